/*
 * Shows a window onto an inner container that can be larger than the view, and moves that
 * container by finger, fling or timed scroll. Touches, whether on the view itself or passed up
 * from a child widget, feed the same press, move and release steps. A release ends in a bounce
 * back, a fling or rest, and the frame update carries the first two on. Drags, flings and timed
 * scrolls all set the position through one method, which sends the scroll and edge events.
 * Children added to the view go into the container, so init must succeed before most other calls.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/events/Touch.h"

namespace engine {
namespace ui {

namespace {

// A fling keeps this fraction of its speed after one second.
constexpr float kInertiaKeptPerSecond = 0.05f;
// Past an end the fling brakes hard (it keeps this fraction per second).
constexpr float kOverscrollKeptPerSecond = 1e-12f;
// Slower than this (points per second) a fling ends, and a release starts none.
constexpr float kMinInertiaSpeed = 10.0f;
// A finger resting this long (seconds) before the release throws nothing.
constexpr double kRestBeforeRelease = 0.1;
// The shortest time the recent moves are taken to span (one frame at 60 Hz), so moves within one
// clock tick do not make an endless speed.
constexpr float kMinMoveRecordTime = 1.0f / 60.0f;
// Seconds of rounding allowed when frame times add up to a scroll's time.
constexpr float kTimeEpsilon = 1e-4f;
// Positions closer than this (points) count as equal when ends are tested.
constexpr float kEdgeEpsilon = 0.001f;

// The finger's move along one axis with bouncing: the part of it past an end counts half.
float rubberBand(float position, float delta, float low, float high)
{
    // For example, from -90 with low at -100, a delta of -30 spends 10 points reaching the end and
    // halves the other 20, giving -110. A move back towards the inside matches neither branch and
    // counts in full.
    const float target = position + delta;
    if (delta < 0.0f && target < low) {
        // The clamp to zero covers a position already past the end: no part of the move is inside
        // then, so all of it is halved.
        const float inside = std::max(0.0f, std::min(-delta, position - low));
        return position - inside - (-delta - inside) * 0.5f;
    }
    if (delta > 0.0f && target > high) {
        const float inside = std::max(0.0f, std::min(delta, high - position));
        return position + inside + (delta - inside) * 0.5f;
    }
    return target;
}

float clampf(float value, float low, float high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

ScrollView::ScrollView() = default;

ScrollView::~ScrollView()
{
    safeRelease(_innerContainer);
}

ScrollView* ScrollView::create()
{
    return engine::create(new ScrollView());
}

bool ScrollView::init()
{
    // The container is made before the base init because the child and position overrides here use
    // it without a null check. The retain keeps the pointer valid until the destructor releases
    // it.
    _innerContainer = Layout::create();
    if (!_innerContainer) return false;
    _innerContainer->retain();
    if (!Layout::init()) return false;
    _innerContainer->setAnchorPoint(Vec2::ZERO);
    _innerContainer->setContentSize(_contentSize);
    // The base class's addChild is named outright: the view's own override would try to put the
    // container inside itself.
    Layout::addChild(_innerContainer, 1, Node::kInvalidTag);
    setClippingEnabled(true);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void ScrollView::setDirection(Direction direction)
{
    // This only stores the axis choice. The container stays where it is, even if it was scrolled
    // along an axis that is now locked.
    _direction = direction;
}

// Inner container

void ScrollView::setInnerContainerSize(const Size& size)
{
    if (!_innerContainer) return;
    // The container is never made smaller than the view, so both ranges hold at least the position
    // 0. A 200 by 1000 request in a 300 by 400 view becomes 300 by 1000.
    const Size fitted(std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height));
    const Size before = _innerContainer->getContentSize();
    Vec2 position = _innerContainer->getPosition();
    // The top edge stays where it was.
    position.y += before.height - fitted.height;
    // The new size has to be in place before the clamps, since the minimum positions are worked
    // out from the container's current size.
    _innerContainer->setContentSize(fitted);
    position.x = clampf(position.x, getMinContainerX(), getMaxContainerX());
    position.y = clampf(position.y, getMinContainerY(), getMaxContainerY());
    // The position is set directly, not through setInnerContainerPosition, so a resize sends no
    // scroll or edge events.
    _innerContainer->setPosition(position);
}

const Size& ScrollView::getInnerContainerSize() const
{
    return _innerContainer->getContentSize();
}

// Does not clamp, so drags and flings can use it to go past an end. Setting the position it
// already has sends nothing; otherwise SCROLLING comes first and then the edges reached by this
// step.
void ScrollView::setInnerContainerPosition(const Vec2& position)
{
    const Vec2 previous = _innerContainer->getPosition();
    if (position == previous) return;
    _innerContainer->setPosition(position);
    dispatchEvent(EventType::SCROLLING);
    dispatchEdgeEvents(previous);
}

const Vec2& ScrollView::getInnerContainerPosition() const
{
    return _innerContainer->getPosition();
}

void ScrollView::onSizeChanged()
{
    Layout::onSizeChanged();
    // Passing the container its own size again makes it grow to a larger view if needed and pulls
    // its position back into the new range.
    if (_innerContainer) setInnerContainerSize(_innerContainer->getContentSize());
}

float ScrollView::getMinContainerX() const
{
    return std::min(0.0f, _contentSize.width - _innerContainer->getContentSize().width);
}

float ScrollView::getMaxContainerX() const
{
    return 0.0f;
}

// The lowest y lines up the top edges and 0 lines up the bottom edges. With a view 300 high and a
// container 1000 high, y runs from -700 at the top of the content to 0 at its bottom.
float ScrollView::getMinContainerY() const
{
    return std::min(0.0f, _contentSize.height - _innerContainer->getContentSize().height);
}

float ScrollView::getMaxContainerY() const
{
    return 0.0f;
}

// Drops the axis the view does not scroll along. With NONE everything becomes zero, so a drag
// neither moves the container nor begins a scroll.
Vec2 ScrollView::flattenVectorByDirection(const Vec2& vector) const
{
    switch (_direction) {
    case Direction::VERTICAL:
        return Vec2(0.0f, vector.y);
    case Direction::HORIZONTAL:
        return Vec2(vector.x, 0.0f);
    case Direction::BOTH:
        return vector;
    case Direction::NONE:
        break;
    }
    return Vec2::ZERO;
}

// Returns the correction that would bring the container back in range after the addition, not the
// overshoot itself: with a maximum of 0 and y at 30, the result is -30. An axis outside the scroll
// direction reports zero.
Vec2 ScrollView::getHowMuchOutOfBoundary(const Vec2& addition) const
{
    const Vec2 position = _innerContainer->getPosition() + addition;
    Vec2 out;
    if (position.x < getMinContainerX()) out.x = getMinContainerX() - position.x;
    if (position.x > getMaxContainerX()) out.x = getMaxContainerX() - position.x;
    if (position.y < getMinContainerY()) out.y = getMinContainerY() - position.y;
    if (position.y > getMaxContainerY()) out.y = getMaxContainerY() - position.y;
    return flattenVectorByDirection(out);
}

bool ScrollView::isOutOfBoundary() const
{
    const Vec2 out = getHowMuchOutOfBoundary();
    return std::fabs(out.x) > kEdgeEpsilon || std::fabs(out.y) > kEdgeEpsilon;
}

// Moving

Vec2 ScrollView::moveInnerContainer(const Vec2& delta, bool fromTouch)
{
    // Three cases follow: without bouncing the result is clamped, a finger is slowed past an end,
    // and a fling with bouncing moves by the full amount because its own braking slows it.
    const Vec2 move = flattenVectorByDirection(delta);
    const Vec2 previous = _innerContainer->getPosition();
    Vec2 position = previous + move;
    if (!_bounceEnabled) {
        position.x = clampf(position.x, getMinContainerX(), getMaxContainerX());
        position.y = clampf(position.y, getMinContainerY(), getMaxContainerY());
    } else if (fromTouch) {
        position.x = rubberBand(previous.x, move.x, getMinContainerX(), getMaxContainerX());
        position.y = rubberBand(previous.y, move.y, getMinContainerY(), getMaxContainerY());
    }
    setInnerContainerPosition(position);
    // The returned step is what was really applied after clamping or damping. The fling compares
    // it with what it asked for to notice that it hit an end.
    return position - previous;
}

// An edge event is sent only on the step that crosses into the edge zone, so resting at an end or
// moving further past it does not repeat it. The top is the minimum y and the left is the maximum
// x, because the container moves opposite to the viewed place.
void ScrollView::dispatchEdgeEvents(const Vec2& previous)
{
    const Vec2& now = _innerContainer->getPosition();
    const bool vertical = _direction == Direction::VERTICAL || _direction == Direction::BOTH;
    const bool horizontal = _direction == Direction::HORIZONTAL || _direction == Direction::BOTH;
    if (vertical) {
        const float top = getMinContainerY();
        const float bottom = getMaxContainerY();
        if (now.y <= top + kEdgeEpsilon && previous.y > top + kEdgeEpsilon) dispatchEvent(EventType::SCROLL_TO_TOP);
        if (now.y >= bottom - kEdgeEpsilon && previous.y < bottom - kEdgeEpsilon) {
            dispatchEvent(EventType::SCROLL_TO_BOTTOM);
        }
    }
    if (horizontal) {
        const float left = getMaxContainerX();
        const float right = getMinContainerX();
        if (now.x >= left - kEdgeEpsilon && previous.x < left - kEdgeEpsilon) dispatchEvent(EventType::SCROLL_TO_LEFT);
        if (now.x <= right + kEdgeEpsilon && previous.x > right + kEdgeEpsilon) {
            dispatchEvent(EventType::SCROLL_TO_RIGHT);
        }
    }
}

void ScrollView::dispatchEvent(EventType type)
{
    if (!_eventCallback) return;
    // The callback is called through a copy so that it may replace or clear _eventCallback while
    // running. The retain keeps the view alive for the length of the call, even if the callback
    // removes it.
    EventCallback callback = _eventCallback;
    retain();
    callback(this, type);
    release();
}

void ScrollView::checkScrollingEnded()
{
    // A scroll lasts through drag, fling and bounce as one. SCROLLING_ENDED is sent once, when no
    // finger, timed scroll or fling is left to move the container.
    if (!_scrolling || _touchPressed || _autoScrolling || _inertiaScrolling) return;
    // Cleared before the event, so a callback that starts a new scroll does not have its flag
    // wiped afterwards.
    _scrolling = false;
    dispatchEvent(EventType::SCROLLING_ENDED);
}

// Finger

Vec2 ScrollView::touchMoveDelta(Touch* touch) const
{
    // Through the view's transform, so a scaled or rotated view follows the finger exactly.
    const Vec2 now = convertToNodeSpace(touch->getLocation());
    const Vec2 before = convertToNodeSpace(touch->getPreviousLocation());
    return flattenVectorByDirection(now - before);
}

// Keeps the latest moves and the time each took in two queues of equal length, where the same
// index belongs to the same move. Both must be pushed, popped and cleared together.
void ScrollView::recordTouchMove(const Vec2& delta)
{
    const double now = touchClockSeconds();
    // A clock set back between two moves would give a negative time; it counts as zero instead.
    double elapsed = std::max(0.0, now - _touchMovePreviousTimestamp);
    // After a pause only the moves since say how fast the finger goes.
    if (elapsed > kRestBeforeRelease) {
        _touchMoveDisplacements.clear();
        _touchMoveTimeDeltas.clear();
        elapsed = kRestBeforeRelease;
    }
    while (_touchMoveDisplacements.size() >= static_cast<size_t>(kMoveRecordCount)) {
        _touchMoveDisplacements.pop_front();
        _touchMoveTimeDeltas.pop_front();
    }
    _touchMoveDisplacements.push_back(delta);
    _touchMoveTimeDeltas.push_back(static_cast<float>(elapsed));
    _touchMovePreviousTimestamp = now;
}

// Divides the summed distance by the summed time, with the wait since the last move included.
// Three moves of 20 points taking 0.016 s each, then 0.012 s of rest, give 60 / 0.06 = 1000 points
// per second.
Vec2 ScrollView::calculateTouchMoveVelocity() const
{
    if (_touchMoveDisplacements.empty()) return Vec2::ZERO;
    const double rest = std::max(0.0, touchClockSeconds() - _touchMovePreviousTimestamp);
    if (rest > kRestBeforeRelease) return Vec2::ZERO;
    Vec2 distance;
    float time = static_cast<float>(rest);
    for (size_t i = 0; i < _touchMoveDisplacements.size(); ++i) {
        distance += _touchMoveDisplacements[i];
        time += _touchMoveTimeDeltas[i];
    }
    return distance / std::max(time, kMinMoveRecordTime);
}

// A press catches a running fling or timed scroll at once. The timestamp is set here so that the
// first move is timed from the press and not from an earlier touch.
void ScrollView::handlePressLogic(Touch* /*touch*/)
{
    stopAutoScroll();
    _touchPressed = true;
    _touchMoveDisplacements.clear();
    _touchMoveTimeDeltas.clear();
    _touchMovePreviousTimestamp = touchClockSeconds();
}

double ScrollView::touchClockSeconds()
{
    // Held as a double because a float has too few digits for millisecond steps once the clock
    // value is large.
    return static_cast<double>(currentTimeMillis()) / 1000.0;
}

void ScrollView::handleMoveLogic(Touch* touch)
{
    const Vec2 delta = touchMoveDelta(touch);
    if (delta == Vec2::ZERO) return;
    // If the press caught a scroll still in progress, _scrolling is already set and the drag goes
    // on as part of it, with no second SCROLLING_BEGAN.
    if (!_scrolling) {
        _scrolling = true;
        dispatchEvent(EventType::SCROLLING_BEGAN);
    }
    moveInnerContainer(delta, true);
    // The finger's own move is recorded, not the damped step the container made, so rubber banding
    // does not lower the measured speed.
    recordTouchMove(delta);
}

// The bounce back goes first: a container let go past an end returns and is not flung. The speed
// must be read before the records are cleared, and the finger flag must be down before
// checkScrollingEnded, which otherwise returns early.
void ScrollView::handleReleaseLogic(Touch* /*touch*/)
{
    _touchPressed = false;
    if (!startBounceBackIfNeeded() && _inertiaScrollEnabled) {
        const Vec2 velocity = flattenVectorByDirection(calculateTouchMoveVelocity());
        if (velocity.length() > kMinInertiaSpeed) startInertiaScroll(velocity);
    }
    _touchMoveDisplacements.clear();
    _touchMoveTimeDeltas.clear();
    checkScrollingEnded();
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event)
{
    if (!Layout::onTouchBegan(touch, event)) return false;
    _childDragTaken = false;
    handlePressLogic(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event)
{
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event)
{
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event)
{
    Layout::onTouchCancelled(touch, event);
    handleReleaseLogic(nullptr);
}

// Handles a touch that landed on a child widget. The container follows the finger only after it
// has gone further than _childFocusCancelOffset from where the child was touched. From then on the
// drag stays taken, even if the finger comes back near its start.
void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    if (!_touchEnabled || !sender || !touch) return;
    switch (event) {
    case TouchEventType::BEGAN:
        _touchBeganPosition = touch->getLocation();
        _childDragTaken = false;
        handlePressLogic(touch);
        break;
    case TouchEventType::MOVED: {
        _touchMovePosition = touch->getLocation();
        const float offset = (sender->getTouchBeganPosition() - _touchMovePosition).length();
        if (_childDragTaken || offset > _childFocusCancelOffset) {
            // The drag is the view's now: the widget is let go and gets no click.
            _childDragTaken = true;
            sender->setHighlighted(false);
            handleMoveLogic(touch);
        }
        break;
    }
    case TouchEventType::ENDED:
        _touchEndPosition = touch->getLocation();
        if (_childDragTaken) sender->setHighlighted(false);
        handleReleaseLogic(touch);
        break;
    case TouchEventType::CANCELLED:
        handleReleaseLogic(nullptr);
        break;
    }
}

// Automatic movement

void ScrollView::update(float dt)
{
    // The fling runs first, so when it ends past an edge the bounce back it starts already
    // advances in the same frame.
    processInertiaScrolling(dt);
    processAutoScrolling(dt);
}

void ScrollView::startInertiaScroll(const Vec2& velocity)
{
    _inertiaVelocity = flattenVectorByDirection(velocity);
    _inertiaScrolling = true;
    // Set here because a fling counts as part of the scroll, whose end is reported only after the
    // container comes to rest.
    _scrolling = true;
}

void ScrollView::processInertiaScrolling(float dt)
{
    if (!_inertiaScrolling || dt <= 0.0f) return;
    // Raising the fraction to the power dt makes the slowdown independent of the frame rate. For a
    // frame of 1/60 s the speed keeps about 0.95 of itself inside the range and about 0.63 past an
    // end.
    const float kept = std::pow(isOutOfBoundary() ? kOverscrollKeptPerSecond : kInertiaKeptPerSecond, dt);
    _inertiaVelocity *= kept;
    const Vec2 wanted = _inertiaVelocity * dt;
    const Vec2 moved = moveInnerContainer(wanted, false);
    // Without bouncing an end stops the fling.
    const bool blocked = (moved - wanted).length() > kEdgeEpsilon;
    // With movement in both directions and no bouncing, being stopped on one axis ends the fling
    // on the other as well.
    if (_inertiaVelocity.length() < kMinInertiaSpeed || blocked) {
        // Cleared first, since checkScrollingEnded does nothing while a fling is marked as
        // running.
        _inertiaScrolling = false;
        if (!startBounceBackIfNeeded()) checkScrollingEnded();
    }
}

bool ScrollView::startBounceBackIfNeeded()
{
    if (!_bounceEnabled || !isOutOfBoundary()) return false;
    const Vec2 out = getHowMuchOutOfBoundary();
    // The correction points back inside: a positive y correction means a gap at the top.
    if (out.y > kEdgeEpsilon) dispatchEvent(EventType::BOUNCE_TOP);
    if (out.y < -kEdgeEpsilon) dispatchEvent(EventType::BOUNCE_BOTTOM);
    if (out.x < -kEdgeEpsilon) dispatchEvent(EventType::BOUNCE_LEFT);
    if (out.x > kEdgeEpsilon) dispatchEvent(EventType::BOUNCE_RIGHT);
    // The current position plus the correction is exactly the nearest end. The bounce flag is set
    // after this call because the call resets it.
    startAutoScrollToDestination(_innerContainer->getPosition() + out, kBounceBackTime, true);
    _autoScrollIsBounce = true;
    return true;
}

// Shared by the scrolls, the jumps and the bounce back. It replaces a running fling or timed
// scroll and clamps the target on both axes, so a destination outside the content stops at its
// edge.
void ScrollView::startAutoScrollToDestination(const Vec2& destination, float time, bool attenuated)
{
    _inertiaScrolling = false;
    _autoScrollIsBounce = false;
    const Vec2 target(clampf(destination.x, getMinContainerX(), getMaxContainerX()),
                      clampf(destination.y, getMinContainerY(), getMaxContainerY()));
    // With no time to spend the container is placed at once and AUTOSCROLL_ENDED is sent before
    // the call returns. This branch also keeps a zero total time out of the division in
    // processAutoScrolling.
    if (time <= 0.0f) {
        _autoScrolling = false;
        setInnerContainerPosition(target);
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
        checkScrollingEnded();
        return;
    }
    _autoScrolling = true;
    _scrolling = true;
    _autoScrollAttenuated = attenuated;
    _autoScrollStartPosition = _innerContainer->getPosition();
    _autoScrollTargetDelta = target - _autoScrollStartPosition;
    _autoScrollTotalTime = time;
    _autoScrollElapsedTime = 0.0f;
}

void ScrollView::processAutoScrolling(float dt)
{
    if (!_autoScrolling) return;
    _autoScrollElapsedTime += dt;
    // This is the share of the total time used, capped at 1 so that a long frame cannot overshoot
    // the target. The tolerance below applies to this share: a 2 s scroll may finish 0.0002 s
    // early.
    const float t = std::min(1.0f, _autoScrollElapsedTime / _autoScrollTotalTime);
    // Frame times summed in floats fall a hair short of the total: that last hair is the end.
    if (t >= 1.0f - kTimeEpsilon) {
        // Cleared before the events so that a callback can start the next scroll.
        // checkScrollingEnded then sees that scroll running and does not report an end.
        _autoScrolling = false;
        setInnerContainerPosition(_autoScrollStartPosition + _autoScrollTargetDelta);
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
        checkScrollingEnded();
        return;
    }
    // Ease out: fast at first, settling into place.
    const float eased = _autoScrollAttenuated ? 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t) : t;
    // Each frame is placed from the stored start, so rounding does not build up. With easing, half
    // the time gives 1 - 0.125 = 0.875, which is 175 points of a 200 point scroll.
    setInnerContainerPosition(_autoScrollStartPosition + _autoScrollTargetDelta * eased);
}

// Stops in place and sends no event. _scrolling stays set, so after a press the release can still
// report the end of the scroll.
void ScrollView::stopAutoScroll()
{
    _autoScrolling = false;
    _inertiaScrolling = false;
}

// Scrolling to places

void ScrollView::scrollToTop(float time, bool attenuated)
{
    // The current x is passed along, so only y changes unless x was out of range.
    startAutoScrollToDestination(Vec2(getInnerContainerPosition().x, getMinContainerY()), time, attenuated);
}

void ScrollView::scrollToBottom(float time, bool attenuated)
{
    startAutoScrollToDestination(Vec2(getInnerContainerPosition().x, getMaxContainerY()), time, attenuated);
}

void ScrollView::scrollToLeft(float time, bool attenuated)
{
    startAutoScrollToDestination(Vec2(getMaxContainerX(), getInnerContainerPosition().y), time, attenuated);
}

void ScrollView::scrollToRight(float time, bool attenuated)
{
    startAutoScrollToDestination(Vec2(getMinContainerX(), getInnerContainerPosition().y), time, attenuated);
}

void ScrollView::scrollToTopLeft(float time, bool attenuated)
{
    startAutoScrollToDestination(Vec2(getMaxContainerX(), getMinContainerY()), time, attenuated);
}

void ScrollView::scrollToTopRight(float time, bool attenuated)
{
    startAutoScrollToDestination(Vec2(getMinContainerX(), getMinContainerY()), time, attenuated);
}

void ScrollView::scrollToBottomLeft(float time, bool attenuated)
{
    startAutoScrollToDestination(Vec2(getMaxContainerX(), getMaxContainerY()), time, attenuated);
}

void ScrollView::scrollToBottomRight(float time, bool attenuated)
{
    startAutoScrollToDestination(Vec2(getMinContainerX(), getMaxContainerY()), time, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated)
{
    // Zero percent is the top and 100 the bottom. With y running from -700 to 0, 25 percent gives
    // -700 + 700 * 0.25 = -525.
    const float y =
        getMinContainerY() + (getMaxContainerY() - getMinContainerY()) * clampf(percent, 0.0f, 100.0f) / 100.0f;
    startAutoScrollToDestination(Vec2(getInnerContainerPosition().x, y), time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated)
{
    // Zero percent is the left, where x is at its maximum, so a growing percent lowers x: with a
    // minimum of -700, 25 percent gives -175.
    const float x =
        getMaxContainerX() + (getMinContainerX() - getMaxContainerX()) * clampf(percent, 0.0f, 100.0f) / 100.0f;
    startAutoScrollToDestination(Vec2(x, getInnerContainerPosition().y), time, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated)
{
    const float x =
        getMaxContainerX() + (getMinContainerX() - getMaxContainerX()) * clampf(percent.x, 0.0f, 100.0f) / 100.0f;
    const float y =
        getMinContainerY() + (getMaxContainerY() - getMinContainerY()) * clampf(percent.y, 0.0f, 100.0f) / 100.0f;
    startAutoScrollToDestination(Vec2(x, y), time, attenuated);
}

void ScrollView::jumpToTop()
{
    // The jumps pass a time of zero, which takes the immediate path in
    // startAutoScrollToDestination; the easing flag has no effect there.
    scrollToTop(0.0f, false);
}
void ScrollView::jumpToBottom()
{
    scrollToBottom(0.0f, false);
}
void ScrollView::jumpToLeft()
{
    scrollToLeft(0.0f, false);
}
void ScrollView::jumpToRight()
{
    scrollToRight(0.0f, false);
}
void ScrollView::jumpToTopLeft()
{
    scrollToTopLeft(0.0f, false);
}
void ScrollView::jumpToTopRight()
{
    scrollToTopRight(0.0f, false);
}
void ScrollView::jumpToBottomLeft()
{
    scrollToBottomLeft(0.0f, false);
}
void ScrollView::jumpToBottomRight()
{
    scrollToBottomRight(0.0f, false);
}
void ScrollView::jumpToPercentVertical(float percent)
{
    scrollToPercentVertical(percent, 0.0f, false);
}
void ScrollView::jumpToPercentHorizontal(float percent)
{
    scrollToPercentHorizontal(percent, 0.0f, false);
}
void ScrollView::jumpToPercentBothDirection(const Vec2& percent)
{
    scrollToPercentBothDirection(percent, 0.0f, false);
}

// The inverse of scrollToPercentVertical, without its clamp: during an overscroll it goes below 0
// or above 100. With a minimum of -700, y at -770 reads -10. Content that just fits has no range
// and reads 0.
float ScrollView::getScrolledPercentVertical() const
{
    const float range = getMaxContainerY() - getMinContainerY();
    if (range <= 0.0f) return 0.0f;
    return (getInnerContainerPosition().y - getMinContainerY()) / range * 100.0f;
}

float ScrollView::getScrolledPercentHorizontal() const
{
    const float range = getMaxContainerX() - getMinContainerX();
    if (range <= 0.0f) return 0.0f;
    return (getMaxContainerX() - getInnerContainerPosition().x) / range * 100.0f;
}

// Children

void ScrollView::addChild(Node* child)
{
    // The whole child interface is passed on to the container, so callers see only their own
    // content and the container never shows up in the list or the count.
    _innerContainer->addChild(child);
}

void ScrollView::addChild(Node* child, int localZOrder)
{
    _innerContainer->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int localZOrder, int tag)
{
    _innerContainer->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name)
{
    _innerContainer->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup)
{
    // The container is part of the view, and the scrolling code uses it without a check, so a
    // request to remove it is ignored.
    if (child == _innerContainer) return;
    _innerContainer->removeChild(child, cleanup);
}

void ScrollView::removeAllChildren()
{
    _innerContainer->removeAllChildren();
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup)
{
    _innerContainer->removeAllChildrenWithCleanup(cleanup);
}

const Vector<Node*>& ScrollView::getChildren() const
{
    return _innerContainer->getChildren();
}

Vector<Node*>& ScrollView::getChildren()
{
    return _innerContainer->getChildren();
}

size_t ScrollView::getChildrenCount() const
{
    return _innerContainer->getChildrenCount();
}

Node* ScrollView::getChildByTag(int tag) const
{
    return _innerContainer->getChildByTag(tag);
}

Node* ScrollView::getChildByName(const std::string& name) const
{
    return _innerContainer->getChildByName(name);
}

} // namespace ui
} // namespace engine
