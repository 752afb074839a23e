/*
 * Runs a horizontal loop by moving whichever item is at one end to the other end as the container
 * scrolls. onEnter spreads the items over the container once; after that each scroll event goes to
 * the caller's listener, then to the position and scale update, and last the container's x is
 * stored for the next comparison. The head and tail pointers and the tags must stay in step, since
 * the tags tell which neighbour becomes the new end.
 */
#include "LumoFramework/LumoExpanded/CircleScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace {

// Scale lost at half a screen width from the centre, and the smallest scale.
const float kScaleFalloff = 0.2f;
// Reached at 1.5 half-widths from the centre: 1 - 1.5 * 0.2 = 0.7.
const float kMinScale = 0.7f;

} // namespace

CircleScrollView::CircleScrollView() = default;

CircleScrollView::~CircleScrollView() = default;

CircleScrollView* CircleScrollView::create(const engine::Size& size)
{
    return engine::createWith(new CircleScrollView(), &CircleScrollView::initWithSize, size);
}

bool CircleScrollView::initWithSize(const engine::Size& size)
{
    if (!ScrollView::init()) return false;
    setContentSize(size);
    setDirection(Direction::HORIZONTAL);
    setScrollBarEnabled(false);
    // The base class is named because this class's own addEventListener only stores the caller's
    // listener, which onScrollViewEvent then calls.
    ScrollView::addEventListener([this](engine::Ref* sender, EventType type) { onScrollViewEvent(sender, type); });
    return true;
}

void CircleScrollView::onScrollViewEvent(engine::Ref* sender, engine::ui::ScrollView::EventType type)
{
    if (m_fnListener) m_fnListener(this, type);
    udpateItemPositionAndScale();
    // Stored after the update, which needs the previous value to tell the direction of the move.
    m_fLastContainerX = _innerContainer->getPositionX();
}

void CircleScrollView::onEnter()
{
    ScrollView::onEnter();
    // Only the first time: spreading the items again would push them off the container.
    if (!m_pHeadItem) startLoop();
}

void CircleScrollView::startLoop()
{
    // Settles the child order first, since the head, the tail and the tags are all taken from it.
    _innerContainer->sortAllChildren();
    engine::Vector<engine::Node*>& items = _innerContainer->getChildren();
    if (items.empty()) {
        engine::log("CircleScrollView: no items to loop; add them before the view comes on stage");
        return;
    }
    m_pHeadItem = items.front();
    m_pTailItem = items.back();

    setInnerContainerSize(engine::Size(kLoopWidth, _innerContainer->getContentSize().height));
    const float half = kLoopWidth / 2.0f;
    // The shift of the items and the container's opposite shift below cancel out: an item at x =
    // 100 moves to 500100, the container to -500000, and the item still appears at 100.
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Node* item = items.at(i);
        item->setTag(static_cast<int>(i) + 1);
        item->setPositionX(item->getPositionX() + half);
    }
    // Placed directly: this is no scroll, so no event.
    _innerContainer->setPosition(engine::Vec2(-half, 0.0f));
    m_fLastContainerX = -half;
}

void CircleScrollView::udpateItemPositionAndScale()
{
    if (!m_pHeadItem || !m_pTailItem) return;
    const int count = static_cast<int>(_innerContainer->getChildrenCount());
    const engine::Vec2 visibleOrigin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size visibleSize = engine::Director::getInstance()->getVisibleSize();
    const float containerX = _innerContainer->getPositionX();

    if (containerX > m_fLastContainerX) {
        // Moved right: a gap is about to open at the left end.
        if (m_pHeadItem->convertToWorldSpace(engine::Vec2::ZERO).x > visibleOrigin.x) {
            engine::Node* oldTail = m_pTailItem;
            // The old tail goes one head width to the left of the head: with the head at 500000
            // and a width of 200 it lands at 499800.
            oldTail->setPositionX(m_pHeadItem->getPositionX() - m_pHeadItem->getContentSize().width);
            m_pHeadItem = oldTail;
            // The new tail is the previous tag, wrapping at 1: of 5 items, moving tag 5 leaves 4
            // as the tail, and moving tag 1 leaves 5.
            const int tag = oldTail->getTag() > 1 ? oldTail->getTag() - 1 : count;
            m_pTailItem = _innerContainer->getChildByTag(tag);
        }
    } else if (containerX < m_fLastContainerX) {
        // Moved left: a gap is about to open at the right end.
        if (m_pTailItem->convertToWorldSpace(engine::Vec2::ZERO).x < visibleOrigin.x + visibleSize.width) {
            engine::Node* oldHead = m_pHeadItem;
            oldHead->setPositionX(m_pTailItem->getPositionX() + m_pTailItem->getContentSize().width);
            m_pTailItem = oldHead;
            // The mirror case: the next tag becomes the head, and after the last tag comes 1.
            const int tag = oldHead->getTag() < count ? oldHead->getTag() + 1 : 1;
            m_pHeadItem = _innerContainer->getChildByTag(tag);
        }
    }
    if (!m_pHeadItem || !m_pTailItem) {
        // Someone retagged or removed an item: stop looping rather than follow a lost end.
        engine::log("CircleScrollView: an item of the loop is missing, the loop stops");
        m_pHeadItem = nullptr;
        m_pTailItem = nullptr;
        return;
    }

    const float centreX = visibleOrigin.x + visibleSize.width / 2.0f;
    const float halfWidth = visibleSize.width / 2.0f;
    for (engine::Node* item : _innerContainer->getChildren()) {
        const engine::Size& size = item->getContentSize();
        const float x = item->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f)).x;
        const float distance = std::fabs(x - centreX);
        // On a screen 1000 wide, an item centred 250 from the middle gets 1 - 250 / 500 * 0.2 =
        // 0.9. The clamp stops far items from shrinking to nothing or flipping.
        item->setScale(std::clamp(1.0f - distance / halfWidth * kScaleFalloff, kMinScale, 1.0f));
    }
}
