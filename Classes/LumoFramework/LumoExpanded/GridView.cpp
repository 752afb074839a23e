/*
 * Shows item nodes in a clipped container that moves along one axis. Changes to the items, the
 * direction or the spacing only mark the layout dirty; the next visible draw places the cells and
 * computes the scroll bounds that springing back and inertia depend on. A touch picks a pressed
 * item, scrolls the container, and loses its press once it has travelled too far to be a tap.
 * After release, inertia runs on its own schedule, while update carries out springs back and
 * queued scrolls. The grid retains its adapter, which points back without retaining.
 */
#include "LumoFramework/LumoExpanded/GridView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "LumoFramework/LumoExpanded/Adapter.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/ClippingRectangleNode.h"

namespace {

// Separate keys let the long press timer and the inertia be stopped independently of each other
// and of update.
const char* const kLongPressKey = "GridView_longPress";
const char* const kInertiaKey = "GridView_inertia";
// Seconds a press is held before it counts as a long press.
const float kLongPressDelay = 0.5f;
// Points a press may travel and still be a tap.
const float kTapSlop = 10.0f;
// Seconds a spring back takes.
const float kSpringBackTime = 0.3f;
// Inertia keeps this share of the velocity every frame.
const float kInertiaDamping = 0.9f;

} // namespace

GridView::GridView() = default;

GridView::~GridView()
{
    if (m_pAdapter) {
        // The adapter may outlive us if someone else holds it: it must not reach a dead grid.
        if (m_pAdapter->getGridView() == this) m_pAdapter->setGridView(nullptr);
        m_pAdapter->release();
    }
    if (m_pTouchListener) {
        getEventDispatcher()->removeEventListener(m_pTouchListener);
        m_pTouchListener->release();
    }
    engine::safeRelease(m_pContainer);
}

GridView* GridView::create(const engine::Size& viewSize)
{
    return engine::createWith(new GridView(), &GridView::initWithSize, viewSize);
}

bool GridView::initWithSize(const engine::Size& viewSize)
{
    if (!Layer::init()) return false;
    m_szView = viewSize;
    setContentSize(viewSize);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);

    m_pContainer = engine::Layer::create();
    if (!m_pContainer) return false;
    // This reference is the grid's own, given back in the destructor.
    m_pContainer->retain();
    m_pContainer->setContentSize(viewSize);
    m_pContainer->setIgnoreAnchorPointForPosition(false);
    m_pContainer->setAnchorPoint(engine::Vec2::ANCHOR_TOP_LEFT);
    // The top-left corner of the container meets the top-left corner of the view, which is the
    // start position for both directions.
    m_pContainer->setPosition(engine::Vec2(0.0f, viewSize.height));
    // The container scrolls inside a clip of the view's own box.
    m_pClip = engine::ClippingRectangleNode::create();
    if (!m_pClip) return false;
    m_pClip->setContentSize(viewSize);
    addChild(m_pClip, 1);
    m_pClip->addChild(m_pContainer, 1);

    setTouchEnabled(true);
    // Needed for update to run every frame; it drives the automatic scrolls and the queued
    // requests.
    scheduleUpdate();
    return true;
}

void GridView::setDirection(Direction direction, int count)
{
    // Stored even when the count is refused below, which is why that branch marks the layout dirty
    // too.
    m_iDirection = direction;
    if (count < 1) {
        engine::log("GridView::setDirection: count %d ignored, a grid needs at least one row or column", count);
        m_bLayoutDirty = true;
        return;
    }
    // Only the fixed side is set here; layoutItems derives the other from the number of items.
    if (direction == HORIZONTAL) {
        m_iRows = count;
    } else {
        m_iColumns = count;
    }
    m_bLayoutDirty = true;
}

void GridView::setVSpace(float space)
{
    m_fVSpace = space;
    m_bLayoutDirty = true;
}

void GridView::setAdapter(Adapter* adapter)
{
    if (adapter == m_pAdapter) return;
    // The new adapter is retained before the old one is released, so letting go of the old one
    // cannot destroy the new one.
    if (adapter) adapter->retain();
    if (m_pAdapter) m_pAdapter->release();
    m_pAdapter = adapter;
}

void GridView::addGridChild(engine::Node* node)
{
    if (!node) {
        engine::log("GridView::addGridChild: the node is null");
        return;
    }
    // Checked before the parent test: an item already has the container as its parent and would
    // otherwise be reported with the less exact message.
    if (m_vItems.contains(node)) {
        engine::log("GridView::addGridChild: the node is already an item");
        return;
    }
    if (node->getParent()) {
        engine::log("GridView::addGridChild: the node already has a parent");
        return;
    }
    m_vItems.pushBack(node);
    m_pContainer->addChild(node);
    m_bLayoutDirty = true;
}

void GridView::addGridChildren(const engine::Vector<engine::Node*>& nodes)
{
    for (engine::Node* node : nodes) addGridChild(node);
}

void GridView::removeItem(engine::Node* node)
{
    if (!node || !m_vItems.contains(node)) return;
    // The pressed item is a plain pointer, so it is dropped together with its long press timer;
    // otherwise a later touch event could use a destroyed node.
    if (node == m_pPressedItem) {
        unschedule(kLongPressKey);
        m_pPressedItem = nullptr;
    }
    // Keep it alive for the list removal below: the container may hold the last reference.
    node->retain();
    node->removeFromParent();
    m_vItems.eraseObject(node);
    node->release();
    m_bLayoutDirty = true;
}

engine::Node* GridView::getItemNode(long index) const
{
    if (index < 1 || index > static_cast<long>(m_vItems.size())) return nullptr;
    return m_vItems.at(static_cast<size_t>(index - 1));
}

void GridView::refresh()
{
    m_bLayoutDirty = true;
    if (m_pAdapter) m_pAdapter->refresh();
}

void GridView::setContentOffset(float offset)
{
    if (isHorizontal()) {
        m_pContainer->setPosition(engine::Vec2(offset, m_szView.height));
    } else {
        // A larger offset moves the container up and shows later rows: in a view 400 high, offset
        // 100 puts its top edge at 500, so the first 100 points are hidden above the view.
        m_pContainer->setPosition(engine::Vec2(0.0f, m_szView.height + offset));
    }
}

void GridView::scrollToLeftAndTop(float duration, bool jumpFirst)
{
    // Only records the request; update starts it once the layout has had time to run.
    m_bScrollPending = true;
    m_bScrollToEnd = false;
    m_fScrollDuration = duration;
    m_bScrollJumpFirst = jumpFirst;
}

void GridView::scrollToRightAndBottom(float duration, bool jumpFirst)
{
    m_bScrollPending = true;
    m_bScrollToEnd = true;
    m_fScrollDuration = duration;
    m_bScrollJumpFirst = jumpFirst;
}

void GridView::setTouchEnabled(bool enabled)
{
    // The old listener goes first, so enabling twice does not leave two listeners handling the
    // same touch.
    if (m_pTouchListener) {
        getEventDispatcher()->removeEventListener(m_pTouchListener);
        engine::safeRelease(m_pTouchListener);
    }
    if (!enabled) return;
    m_pTouchListener = engine::EventListenerTouchOneByOne::create();
    m_pTouchListener->retain();
    // A touch accepted by touchBegin is kept from the listeners behind the grid.
    m_pTouchListener->setSwallowTouches(true);
    m_pTouchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return touchBegin(touch, event);
    };
    m_pTouchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { touchMove(touch, event); };
    m_pTouchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { touchEnd(touch, event); };
    m_pTouchListener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        touchCancel(touch, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTouchListener, this);
}

float GridView::getScrollCoordinate() const
{
    return isHorizontal() ? m_pContainer->getPositionX() : m_pContainer->getPositionY();
}

engine::Rect GridView::getViewRectInWorld() const
{
    // The transform's bounds keep the rectangle the right way round under a mirroring scale.
    return getNodeToWorldAffineTransform().apply(engine::Rect(0.0f, 0.0f, m_szView.width, m_szView.height));
}

// Touches

bool GridView::touchBegin(engine::Touch* touch, engine::Event* event)
{
    m_bLongPressed = false;
    // Returning false leaves the touch to other listeners, and this grid gets no move or end for
    // it.
    if (!isVisible() || !getViewRectInWorld().containsPoint(touch->getLocation())) return false;

    // A finger on the grid stops a running automatic scroll, so the two do not pull the container
    // at once.
    m_bAutoScrolling = false;
    m_pPressedItem = nullptr;
    // The first item in list order whose box holds the finger wins. A touch on empty space leaves
    // no pressed item but can still scroll.
    for (engine::Node* item : m_vItems) {
        engine::Rect box(item->convertToWorldSpace(engine::Vec2::ZERO), item->getContentSize());
        if (box.containsPoint(touch->getLocation())) {
            m_pPressedItem = item;
            break;
        }
    }
    m_fTouchDistance = 0.0f;
    // An inertia step that finds this zero counts it as slow and ends the inertia.
    m_vVelocity = engine::Vec2::ZERO;
    if (m_pAdapter && m_pPressedItem) m_pAdapter->itemDown(m_pPressedItem);

    unschedule(kLongPressKey);
    // The flag set here makes touchEnd skip the click. Without an adapter it stays false, so a
    // long hold still ends in a click.
    scheduleOnce(
        [this](float) {
            if (m_pAdapter && m_pPressedItem) {
                m_pAdapter->itemLongClick(m_pPressedItem);
                m_bLongPressed = true;
            }
        },
        kLongPressDelay, kLongPressKey);
    return true;
}

void GridView::touchMove(engine::Touch* touch, engine::Event* event)
{
    const engine::Vec2 delta = touch->getDelta();
    // The last delta becomes the starting speed for inertia. The other axis is zeroed so that it
    // neither moves the container nor counts in the slowness test.
    m_vVelocity = isHorizontal() ? engine::Vec2(delta.x, 0.0f) : engine::Vec2(0.0f, delta.y);
    // Once the finger is outside the view the container stops following it and only springs back
    // if it lies beyond a bound.
    if (getViewRectInWorld().containsPoint(touch->getLocation())) {
        handleMoveLogic(touch);
    } else {
        handleReleaseLogic(touch);
    }

    // Adds up the path travelled, not the distance from the start: 6 points right and 6 back make
    // 12 and cancel the press. Past the limit this block is skipped, so itemCancel comes at most
    // once from here.
    if (m_fTouchDistance <= kTapSlop) {
        m_fTouchDistance += delta.length();
        if (m_fTouchDistance > kTapSlop) {
            if (m_pAdapter && m_pPressedItem) m_pAdapter->itemCancel(m_pPressedItem);
            unschedule(kLongPressKey);
            m_pPressedItem = nullptr;
        }
    }
}

void GridView::touchEnd(engine::Touch* touch, engine::Event* event)
{
    handleReleaseLogic(touch);
    unschedule(kLongPressKey);
    m_fTouchDistance = 0.0f;

    if (engine::Node* item = m_pPressedItem) {
        // The adapter or the click may change the items: keep the cell alive until we are done.
        item->retain();
        // itemUp comes before the click, so the cell looks released when the click callback runs.
        if (m_pAdapter) m_pAdapter->itemUp(item);
        if (m_fnItemClick && !m_bLongPressed) {
            // Looked up only now because itemUp may have removed or moved the item; a negative
            // index means it is gone and no click is sent.
            const long index = m_vItems.getIndex(item);
            if (index >= 0) m_fnItemClick(this, index + 1);
        }
        item->release();
    }

    m_bLongPressed = false;
    unschedule(kInertiaKey);
    // Started after taps as well: with zero velocity the first step ends it. If the container is
    // past a bound, that step also starts the spring back again from the new position.
    schedule([this](float dt) { inertiaStep(dt); }, kInertiaKey);
    m_pPressedItem = nullptr;
}

void GridView::touchCancel(engine::Touch* touch, engine::Event* event)
{
    unschedule(kLongPressKey);
    handleReleaseLogic(touch);
    // A cancelled touch restores the cell but sends no click and starts no inertia.
    if (m_pAdapter && m_pPressedItem) m_pAdapter->itemCancel(m_pPressedItem);
    m_pPressedItem = nullptr;
    m_bLongPressed = false;
}

void GridView::handleMoveLogic(engine::Touch* touch)
{
    const engine::Vec2 delta = touch->getDelta();
    moveContainer(isHorizontal() ? delta.x : delta.y);
}

void GridView::handleReleaseLogic(engine::Touch* touch)
{
    springBack();
}

// Scrolling

void GridView::moveContainer(float distance)
{
    engine::Vec2 position = m_pContainer->getPosition();
    if (isHorizontal()) {
        position.x += distance;
    } else {
        position.y += distance;
    }
    // Nothing is clamped here, so callers may pass the bounds; springBack brings the container
    // back.
    m_pContainer->setPosition(position);
}

void GridView::startAutoScroll(float distance, float duration)
{
    if (duration <= 0.0f) {
        // No time to take: arrive at once.
        m_bAutoScrolling = false;
        moveContainer(distance);
        return;
    }
    m_bAutoScrolling = true;
    m_fAutoScrollRemaining = distance;
    // The speed carries the sign of the distance: -300 points in 0.5 s gives -600 per second, or
    // -10 in a frame of 1/60 s.
    m_fAutoScrollSpeed = distance / duration;
}

void GridView::springBack()
{
    const float coordinate = getScrollCoordinate();
    float distance = 0.0f;
    // With a view 400 high and content 1000 high the bounds are 400 and 1000: at 350 the way back
    // is +50, at 1030 it is -30. Between the bounds nothing starts, and a scroll under way goes
    // on.
    if (coordinate < m_fMinBound) {
        distance = m_fMinBound - coordinate;
    } else if (coordinate > m_fMaxBound) {
        distance = m_fMaxBound - coordinate;
    } else {
        return;
    }
    startAutoScroll(distance, kSpringBackTime);
}

void GridView::inertiaStep(float dt)
{
    // From 20 points per frame the speed goes 18, 16.2 and so on, dropping below 1 at the 29th
    // step.
    m_vVelocity = m_vVelocity * kInertiaDamping;
    moveContainer(isHorizontal() ? m_vVelocity.x : m_vVelocity.y);
    const float coordinate = getScrollCoordinate();
    const bool slow = std::fabs(m_vVelocity.x) <= 1.0f && std::fabs(m_vVelocity.y) <= 1.0f;
    // Crossing a bound ends the inertia at once, even at high speed, and leaves the rest to
    // springBack.
    if (slow || coordinate < m_fMinBound || coordinate > m_fMaxBound) {
        unschedule(kInertiaKey);
        springBack();
    }
}

void GridView::runScrollRequest()
{
    const float height = m_pContainer->getContentSize().height;
    const float width = m_pContainer->getContentSize().width;
    float distance = 0.0f;
    if (!m_bScrollToEnd) {
        if (isHorizontal()) {
            if (m_bScrollJumpFirst) setContentOffset(m_fMinBound);
            distance = std::max(-m_pContainer->getPositionX(), 0.0f);
        } else {
            // Jumps to the far end first: this offset puts the container's y at its full height,
            // the maximum bound.
            if (m_bScrollJumpFirst) setContentOffset(height - m_szView.height);
            // With a view of 400 and y at 1000 this gives -600. The limit at 0 means a container
            // already before the start is not pushed further that way.
            distance = std::min(m_szView.height - m_pContainer->getPositionY(), 0.0f);
        }
    } else {
        // Offset 0 is the start in both directions, so this jump needs no case for the axis.
        if (m_bScrollJumpFirst) setContentOffset(0.0f);
        if (isHorizontal()) {
            distance = std::min(m_szView.width - width - m_pContainer->getPositionX(), 0.0f);
        } else {
            // With content 1000 high and y at 400 the way to the end is 600; at or past the end it
            // is 0.
            distance = std::max(height - m_pContainer->getPositionY(), 0.0f);
        }
    }
    startAutoScroll(distance, m_fScrollDuration);
}

void GridView::update(float dt)
{
    if (m_bScrollPending) {
        // Wait for a drawn frame, so the layout (done at draw time) has placed the items.
        if (m_iScrollFrames > 1) {
            m_bScrollPending = false;
            m_iScrollFrames = 0;
            runScrollRequest();
        }
        // Also raised in the frame that runs a request, so the count then continues from 1: the
        // first request runs on the third update, a later one on the second.
        ++m_iScrollFrames;
    }

    if (!m_bAutoScrolling) return;
    float step = m_fAutoScrollSpeed * dt;
    m_fAutoScrollRemaining -= step;
    // The remaining distance has reached zero or changed sign, whichever way the scroll goes. A
    // scroll of zero distance ends here in its first frame.
    if ((step > 0.0f && m_fAutoScrollRemaining <= 0.0f) || (step <= 0.0f && m_fAutoScrollRemaining >= 0.0f)) {
        // The last step lands exactly on the target.
        m_bAutoScrolling = false;
        // With 4 points left and a step of 10 the remainder is -6, so the step is cut to 4.
        step += m_fAutoScrollRemaining;
    }
    moveContainer(step);
}

// Layout and drawing

void GridView::layoutItems()
{
    // Cleared before the direction test, so an unknown direction is not tried again at every draw,
    // only after the next change.
    m_bLayoutDirty = false;
    if (m_iDirection != HORIZONTAL && m_iDirection != VERTICAL) return;

    const int count = static_cast<int>(m_vItems.size());
    const bool horizontal = isHorizontal();
    if (horizontal) {
        // Rounds up: 7 items in 3 rows need (7 + 2) / 3 = 3 columns, and no items give 0.
        m_iColumns = (count + m_iRows - 1) / m_iRows;
    } else {
        m_iRows = (count + m_iColumns - 1) / m_iColumns;
    }
    // Horizontal grids fill column by column, vertical ones row by row: with 3 rows, row 1 of
    // column 1 holds index 1 * 3 + 1 = 4, the fifth item.
    auto indexAt = [&](int row, int column) { return horizontal ? column * m_iRows + row : row * m_iColumns + column; };

    std::vector<float> rowHeights(static_cast<size_t>(std::max(m_iRows, 0)), 0.0f);
    std::vector<float> columnWidths(static_cast<size_t>(std::max(m_iColumns, 0)), 0.0f);
    for (int row = 0; row < m_iRows; ++row) {
        for (int column = 0; column < m_iColumns; ++column) {
            const int index = indexAt(row, column);
            // The last row or column may be only partly filled, so cells past the last item are
            // skipped.
            if (index >= count) continue;
            const engine::Size& size = m_vItems.at(static_cast<size_t>(index))->getContentSize();
            rowHeights[static_cast<size_t>(row)] = std::max(rowHeights[static_cast<size_t>(row)], size.height);
            columnWidths[static_cast<size_t>(column)] = std::max(columnWidths[static_cast<size_t>(column)], size.width);
        }
    }
    float totalHeight = 0.0f;
    for (size_t row = 0; row < rowHeights.size(); ++row) {
        totalHeight += rowHeights[row];
        // Space goes only between rows: three rows of 100 with a space of 10 make 320, not 330.
        if (row + 1 < rowHeights.size()) totalHeight += m_fVSpace;
    }
    float totalWidth = 0.0f;
    for (float width : columnWidths) totalWidth += width;

    // Never smaller than the view, so short content gets equal bounds and springs back to the
    // start after a drag.
    const float width = std::max(totalWidth, m_szView.width);
    const float height = std::max(totalHeight, m_szView.height);
    m_pContainer->setContentSize(engine::Size(width, height));
    if (horizontal) {
        m_fMaxBound = 0.0f;
        // Zero or negative: a view 300 wide over content 900 wide scrolls from 0 down to -600.
        m_fMinBound = m_szView.width - width;
    } else {
        // The vertical bounds are positions of the container's top edge: the view height shows the
        // first row, the full height shows the last.
        m_fMinBound = m_szView.height;
        m_fMaxBound = height;
    }

    if (!horizontal) {
        // Rows are placed downwards from the container's top edge, so y shrinks from row to row.
        float y = height;
        for (int row = 0; row < m_iRows; ++row) {
            float x = 0.0f;
            for (int column = 0; column < m_iColumns; ++column) {
                const int index = indexAt(row, column);
                // The index grows along the row, so the remaining cells of this row are empty too.
                if (index >= count) break;
                engine::Node* item = m_vItems.at(static_cast<size_t>(index));
                const engine::Size& size = item->getContentSize();
                item->setIgnoreAnchorPointForPosition(false);
                item->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
                // The anchor is the middle of the cell, hence the half sizes: a 100 by 80 cell at
                // x = 0 under a top edge of 400 is placed at (50, 360).
                item->setPosition(engine::Vec2(x + size.width / 2.0f, y - size.height / 2.0f));
                x += size.width;
            }
            // The tallest cell sets the step, so a lower neighbour cannot make the next row
            // overlap it.
            y -= rowHeights[static_cast<size_t>(row)] + m_fVSpace;
        }
    } else {
        float x = 0.0f;
        for (int column = 0; column < m_iColumns; ++column) {
            float y = height;
            for (int row = 0; row < m_iRows; ++row) {
                const int index = indexAt(row, column);
                if (index >= count) break;
                engine::Node* item = m_vItems.at(static_cast<size_t>(index));
                const engine::Size& size = item->getContentSize();
                item->setIgnoreAnchorPointForPosition(false);
                item->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
                const engine::Vec2 position(x + size.width / 2.0f, y - size.height / 2.0f);
                item->setPosition(position);
                engine::log("x = %f,y = %f", position.x, position.y);
                // Cells stack by their own height within a column, while the step to the next
                // column below uses the widest cell.
                y -= size.height + m_fVSpace;
            }
            x += columnWidths[static_cast<size_t>(column)];
        }
    }
}

void GridView::visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags)
{
    // A hidden grid skips the layout but keeps the dirty flag, so the layout is made at the first
    // draw after it is shown.
    if (!isVisible()) return;
    // Must come before the base visit, which draws the children at the positions set here.
    if (m_bLayoutDirty) layoutItems();
    Layer::visit(renderer, parentTransform, parentFlags);
}
