/*
 * Shows one page at a time from a row or column of pages and turns between them by finger or from
 * code. doLayout places the pages around _currentPageIndex, whose page lies at the origin. A drag
 * shifts all pages together through scrollPages, and its release picks a target page for
 * scrollToPage. From there update moves the pages a step per frame until the target is in place,
 * then sends the turning event.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/events/Touch.h"

namespace engine {
namespace ui {

namespace {

// Points of float rounding left over when steps add up to a distance: that much counts as arrived.
constexpr float kDistanceEpsilon = 0.001f;

} // namespace

PageView::PageView() = default;

PageView::~PageView() = default;

PageView* PageView::create()
{
    return engine::create(new PageView());
}

bool PageView::init()
{
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    // The automatic scroll advances only in update, so without this a turned page would never
    // arrive.
    scheduleUpdate();
    return true;
}

// Pages

void PageView::addPage(Layout* page)
{
    insertPage(page, static_cast<int>(_pages.size()));
}

void PageView::insertPage(Layout* page, int index)
{
    if (!page || _pages.contains(page)) {
        log("PageView: page %s", page ? "already in the view" : "is null");
        return;
    }
    // The index is clamped and not refused: with two pages, -3 inserts at the front and 99 at the
    // end.
    const size_t at = static_cast<size_t>(std::max(0, std::min(index, static_cast<int>(_pages.size()))));
    _pages.insert(at, page);
    addChild(page);
    // The first page added becomes the current one; -1 stands for an empty view.
    if (_currentPageIndex < 0) _currentPageIndex = 0;
    _layoutDirty = true;
}

void PageView::removePage(Layout* page)
{
    if (!page || !_pages.contains(page)) return;
    // Keeps the page alive while it leaves both the page list and the children.
    page->retain();
    _pages.eraseObject(page);
    removeChild(page);
    page->release();
    // With pages left, an index now past the end is pulled back by the next
    // updateAllPagesPosition.
    if (_pages.empty()) _currentPageIndex = -1;
    _layoutDirty = true;
}

void PageView::removePageAtIndex(ssize_t index)
{
    // An index out of range gives a null page, which removePage ignores.
    removePage(getPage(index));
}

void PageView::removeAllPages()
{
    for (Layout* page : Vector<Layout*>(_pages)) removeChild(page);
    _pages.clear();
    _currentPageIndex = -1;
    _layoutDirty = true;
}

Layout* PageView::getPage(ssize_t index) const
{
    if (index < 0 || index >= static_cast<ssize_t>(_pages.size())) return nullptr;
    return _pages.at(static_cast<size_t>(index));
}

void PageView::setDirection(Direction direction)
{
    _direction = direction;
    _layoutDirty = true;
}

void PageView::setCustomScrollThreshold(float threshold)
{
    _customScrollThreshold = std::max(0.0f, threshold);
    _usingCustomScrollThreshold = true;
}

// Placing

void PageView::doLayout()
{
    // Takes the place of Layout's own pass: pages are placed by their index and sized to the view,
    // and their pins and percent settings are not looked at.
    if (!_layoutDirty) return;
    updateAllPagesPosition();
    updateAllPagesSize();
    updateBoundaryPages();
    _layoutDirty = false;
}

void PageView::updateAllPagesPosition()
{
    const ssize_t count = static_cast<ssize_t>(_pages.size());
    if (count <= 0) {
        _currentPageIndex = -1;
        return;
    }
    _currentPageIndex = std::max<ssize_t>(0, std::min(_currentPageIndex, count - 1));
    for (ssize_t i = 0; i < count; ++i) {
        // With a width of 300 and page 1 current, the pages go to -300, 0 and 300. Vertically the
        // sign turns, so the next page lies below: with a height of 200 page 2 goes to -200.
        const float steps = static_cast<float>(i - _currentPageIndex);
        Layout* page = _pages.at(static_cast<size_t>(i));
        if (_direction == Direction::HORIZONTAL) {
            page->setPosition(Vec2(steps * _contentSize.width, 0.0f));
        } else {
            page->setPosition(Vec2(0.0f, -steps * _contentSize.height));
        }
    }
    // The pages are in place: a scroll on its way there has nothing left to do.
    _isAutoScrolling = false;
}

void PageView::updateAllPagesSize()
{
    for (Layout* page : _pages) page->setContentSize(_contentSize);
}

void PageView::updateBoundaryPages()
{
    // scrollPages reads its limits from these two pages, so they are renewed with each layout.
    _firstBoundaryPage = _pages.empty() ? nullptr : _pages.front();
    _lastBoundaryPage = _pages.empty() ? nullptr : _pages.back();
}

void PageView::onSizeChanged()
{
    Layout::onSizeChanged();
    _layoutDirty = true;
}

void PageView::movePages(float offset)
{
    const Vec2 move = _direction == Direction::HORIZONTAL ? Vec2(offset, 0.0f) : Vec2(0.0f, offset);
    for (Layout* page : _pages) page->setPosition(page->getPosition() + move);
}

// Moves the pages by at most the given distance and returns false if nothing moved.
bool PageView::scrollPages(float delta)
{
    if (_pages.empty() || !_firstBoundaryPage || !_lastBoundaryPage) return false;
    const bool horizontal = _direction == Direction::HORIZONTAL;
    const float first = horizontal ? _firstBoundaryPage->getPositionX() : _firstBoundaryPage->getPositionY();
    const float last = horizontal ? _lastBoundaryPage->getPositionX() : _lastBoundaryPage->getPositionY();
    // Horizontally the first page never moves right of the view, nor the last one left of it; vertically
    // the first never goes below, nor the last above.
    if (horizontal) {
        // With the first page at -100, a drag of 150 to the right is cut to 100, which brings that
        // page exactly to the edge.
        delta = delta > 0.0f ? std::min(delta, -first) : std::max(delta, -last);
    } else {
        delta = delta > 0.0f ? std::min(delta, -last) : std::max(delta, -first);
    }
    if (delta == 0.0f) return false;
    movePages(delta);
    return true;
}

// The signed distance that would bring the current page back to the origin: a page at -120 gives
// 120.
float PageView::currentPageOffset() const
{
    Layout* page = getPage(_currentPageIndex);
    if (!page) return 0.0f;
    return _direction == Direction::HORIZONTAL ? -page->getPositionX() : -page->getPositionY();
}

// Turning

void PageView::scrollToPage(ssize_t index)
{
    if (_pages.empty()) return;
    // Pages added since the last draw are placed for the old page first, so the scroll starts from
    // where they are seen.
    doLayout();
    _currentPageIndex = std::max<ssize_t>(0, std::min(index, static_cast<ssize_t>(_pages.size()) - 1));
    const float length = _direction == Direction::HORIZONTAL ? _contentSize.width : _contentSize.height;
    // The speed comes from the view's length and not from the distance, so one full page takes
    // kPageTurnTime, a half-dragged one less and a jump over several pages more.
    beginAutoScroll(currentPageOffset(), length / kPageTurnTime);
}

// Jumps without scrolling. The forced layout also stops a scroll on its way, and no turning event
// is sent.
void PageView::setCurrentPageIndex(ssize_t index)
{
    if (_pages.empty()) return;
    _currentPageIndex = std::max<ssize_t>(0, std::min(index, static_cast<ssize_t>(_pages.size()) - 1));
    _layoutDirty = true;
    doLayout();
}

void PageView::beginAutoScroll(float distance, float speed)
{
    _autoScrollDistance = distance;
    _autoScrollSpeed = std::fabs(speed);
    if (_direction == Direction::HORIZONTAL) {
        // A distance of zero counts as left or down and ends at the next update, so the turning
        // event is sent even if the page was already in place.
        _autoScrollDirection = distance > 0.0f ? AutoScrollDirection::RIGHT : AutoScrollDirection::LEFT;
    } else {
        _autoScrollDirection = distance > 0.0f ? AutoScrollDirection::UP : AutoScrollDirection::DOWN;
    }
    _isAutoScrolling = true;
}

void PageView::processAutoScroll(float dt)
{
    if (!_isAutoScrolling) return;
    const float step = _autoScrollSpeed * dt;
    float move = 0.0f;
    bool done = false;
    switch (_autoScrollDirection) {
    case AutoScrollDirection::RIGHT:
    case AutoScrollDirection::UP:
        // The last step moves exactly what is left, so rounding does not leave the page beside its
        // place. A distance of 100 with steps of 40 moves 40, 40 and 20; the other branch mirrors
        // this with negative values.
        if (_autoScrollDistance - step <= kDistanceEpsilon) {
            move = _autoScrollDistance;
            done = true;
        } else {
            move = step;
            _autoScrollDistance -= step;
        }
        break;
    case AutoScrollDirection::LEFT:
    case AutoScrollDirection::DOWN:
        if (_autoScrollDistance + step >= -kDistanceEpsilon) {
            move = _autoScrollDistance;
            done = true;
        } else {
            move = -step;
            _autoScrollDistance += step;
        }
        break;
    }
    movePages(move);
    if (done) {
        _autoScrollDistance = 0.0f;
        // Cleared before the event, so a callback may start another scroll without having it
        // switched off here.
        _isAutoScrolling = false;
        pageTurningEvent();
    }
}

void PageView::pageTurningEvent()
{
    if (!_eventCallback) return;
    EventCallback callback = _eventCallback;
    // The callback may drop the last other reference to the view, and its copy above keeps the
    // function alive if it is replaced.
    retain();
    callback(this, EventType::TURNING);
    release();
}

void PageView::update(float dt)
{
    processAutoScroll(dt);
}

// Finger

void PageView::handlePressLogic(Touch* /*touch*/)
{
    _touchPressed = true;
    // A press is not yet a drag; that begins with the first movement along the view's direction.
    _dragging = false;
    // Placed for the current page before the finger moves them.
    doLayout();
}

void PageView::handleMoveLogic(Touch* touch)
{
    // Both points are taken into the view's own space, so the pages follow the finger even if the
    // view is scaled or turned.
    const Vec2 now = convertToNodeSpace(touch->getLocation());
    const Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    const float delta = _direction == Direction::HORIZONTAL ? now.x - before.x : now.y - before.y;
    if (delta == 0.0f) return;
    if (!_dragging) {
        // The finger takes the pages from a scroll on its way.
        _dragging = true;
        _isAutoScrolling = false;
    }
    scrollPages(delta);
}

void PageView::handleReleaseLogic(Touch* /*touch*/)
{
    _touchPressed = false;
    // A tap without a drag chooses no page and leaves a running scroll alone.
    if (!_dragging || _pages.empty()) return;
    _dragging = false;
    const bool horizontal = _direction == Direction::HORIZONTAL;
    const float length = horizontal ? _contentSize.width : _contentSize.height;
    const float threshold = _usingCustomScrollThreshold ? _customScrollThreshold : length * 0.5f;
    // How far the current page moved off its place towards the next page: left when horizontal, up
    // when vertical.
    const float towardsNext = horizontal ? currentPageOffset() : -currentPageOffset();
    ssize_t target = _currentPageIndex;
    if (towardsNext >= threshold) {
        target = _currentPageIndex + 1;
    } else if (towardsNext <= -threshold) {
        target = _currentPageIndex - 1;
    }
    // Called even when the target is the current page, since the drag has left it off its place. A
    // target past either end is clamped there.
    scrollToPage(target);
}

bool PageView::onTouchBegan(Touch* touch, Event* event)
{
    // If the base class turns the touch down, no press is recorded.
    if (!Layout::onTouchBegan(touch, event)) return false;
    handlePressLogic(touch);
    return true;
}

void PageView::onTouchMoved(Touch* touch, Event* event)
{
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(touch);
}

void PageView::onTouchEnded(Touch* touch, Event* event)
{
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(touch);
}

void PageView::onTouchCancelled(Touch* touch, Event* event)
{
    Layout::onTouchCancelled(touch, event);
    handleReleaseLogic(touch);
}

// Lets a drag that starts on a child widget turn the pages: the child's touches are passed in here
// and go through the same press, move and release steps as the view's own.
void PageView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    if (!_touchEnabled || !sender || !touch) return;
    switch (event) {
    case TouchEventType::BEGAN:
        _touchBeganPosition = touch->getLocation();
        handlePressLogic(touch);
        break;
    case TouchEventType::MOVED: {
        _touchMovePosition = touch->getLocation();
        const float offset = (sender->getTouchBeganPosition() - _touchMovePosition).length();
        // Small movements still belong to the child. Once a drag has begun the distance is not
        // asked for again, so moving back near the start does not hand the touch back.
        if (_dragging || offset > _childFocusCancelOffset) {
            // The pages have the drag now: the widget is let go and gets no click.
            sender->setHighlighted(false);
            handleMoveLogic(touch);
        }
        break;
    }
    case TouchEventType::ENDED:
    case TouchEventType::CANCELLED:
        _touchEndPosition = touch->getLocation();
        // Repeated at the end, in case the child was highlighted again during the drag.
        if (_dragging) sender->setHighlighted(false);
        handleReleaseLogic(touch);
        break;
    }
}

} // namespace ui
} // namespace engine
