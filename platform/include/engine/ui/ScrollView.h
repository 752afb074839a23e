#pragma once
// A scroll view: a clipping panel (the view) over a larger inner container that the finger drags
// vertically, horizontally or both. Released with speed, the container goes on with inertia, slowing
// down; pulled past an end with bouncing on, it springs back within kBounceBackTime. Children added to
// the scroll view go into the inner container (getChildren and the lookups answer for it too).
//
// Coordinates: the inner container has anchor (0, 0); its position is its bottom-left corner in the
// view. It is never smaller than the view. At the top it sits at y = view height - inner height, at
// the bottom at y = 0; at the left x = 0, at the right x = view width - inner width. Vertical percents
// run from 0 at the top to 100 at the bottom, horizontal ones from 0 at the left to 100 at the right.
//
// Time: flings and spring-backs advance with the per-frame update (the director's dt); the finger's
// recent moves are timed with the wall clock (engine::currentTimeMillis, in seconds), the time base
// subclasses record their own moves in.

#include <deque>
#include <functional>

#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

class ScrollView : public Layout {
public:
    enum class Direction {
        NONE = 0,
        VERTICAL = 1,
        HORIZONTAL = 2,
        BOTH = 3,
    };

    enum class EventType {
        // The container's edge reached the view's edge (once each time it arrives there).
        SCROLL_TO_TOP = 0,
        SCROLL_TO_BOTTOM = 1,
        SCROLL_TO_LEFT = 2,
        SCROLL_TO_RIGHT = 3,
        // The container moved.
        SCROLLING = 4,
        // A spring back started from past that end.
        BOUNCE_TOP = 5,
        BOUNCE_BOTTOM = 6,
        BOUNCE_LEFT = 7,
        BOUNCE_RIGHT = 8,
        // A drag started moving the container; the container came to rest after a drag, fling or scroll.
        SCROLLING_BEGAN = 9,
        SCROLLING_ENDED = 10,
        // An automatic scroll (scrollTo..., spring back) reached its target.
        AUTOSCROLL_ENDED = 11,
    };
    using EventCallback = std::function<void(Ref*, EventType)>;

    // Seconds a spring back takes.
    static constexpr float kBounceBackTime = 0.3f;

    static ScrollView* create();
    bool init() override;

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }

    Layout* getInnerContainer() const { return _innerContainer; }
    // At least the view's size; the top of the content stays where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Places the container (no clamping; events as for a move).
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaScrollEnabled; }
    // Kept for layout files and callers; the stand-in draws no scroll bar.
    void setScrollBarEnabled(bool enabled) { _scrollBarEnabled = enabled; }
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }

    // Scrolls in time seconds; attenuated slows down towards the end (ease out), else constant speed.
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToTopLeft(float time, bool attenuated);
    void scrollToTopRight(float time, bool attenuated);
    void scrollToBottomLeft(float time, bool attenuated);
    void scrollToBottomRight(float time, bool attenuated);
    // Percents 0-100 (see above).
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);

    // Places the container at once (stopping any scroll).
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    void jumpToTopRight();
    void jumpToBottomLeft();
    void jumpToBottomRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);

    // Where the container is now, in percents (see above); 0 on an axis with nothing to scroll.
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    // Stops an automatic scroll or fling where the container is.
    void stopAutoScroll();
    // A scroll, fling or spring back is moving the container.
    bool isAutoScrolling() const { return _autoScrolling; }
    bool isInertiaScrolling() const { return _inertiaScrolling; }
    // A finger holds the view.
    bool isTouchPressed() const { return _touchPressed; }

    // One listener: setting one replaces the last.
    void addEventListener(const EventCallback& callback) { _eventCallback = callback; }

    // Children go into the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // The inner container's children.
    const Vector<Node*>& getChildren() const;
    Vector<Node*>& getChildren();
    size_t getChildrenCount() const;
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T getChildByName(const std::string& name) const
    {
        return dynamic_cast<T>(getChildByName(name));
    }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // A drag that began on a widget inside moves the view once it passes the child-focus distance;
    // the widget is then let go (no click).
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void update(float dt) override;

protected:
    ScrollView();
    ~ScrollView() override;
    void onSizeChanged() override;

    // The three steps of a drag; subclasses override them to follow the finger their own way.
    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);

    // The touch's movement since its previous event, in the view's space, along the scroll direction.
    Vec2 touchMoveDelta(Touch* touch) const;
    // Moves the container by delta (past an end only with bouncing on, and then half as far as the
    // finger), reporting the move and the ends reached. Returns the movement made.
    virtual Vec2 moveInnerContainer(const Vec2& delta, bool fromTouch);
    // Records one finger move for the release speed (the last kMoveRecordCount are kept).
    void recordTouchMove(const Vec2& delta);
    // The wall clock in seconds, the time of the fling records.
    static double touchClockSeconds();
    // Points per second from the recent moves; zero when the finger rested before the release.
    virtual Vec2 calculateTouchMoveVelocity() const;
    virtual void startInertiaScroll(const Vec2& velocity);
    void processInertiaScrolling(float dt);
    // Scrolls to a container position in time seconds.
    void startAutoScrollToDestination(const Vec2& destination, float time, bool attenuated);
    void processAutoScrolling(float dt);
    // Starts a spring back when the container is past an end; true when one started.
    bool startBounceBackIfNeeded();
    // How far the container is past its ends (plus an offset tried): the move that brings it back.
    Vec2 getHowMuchOutOfBoundary(const Vec2& addition = Vec2::ZERO) const;
    bool isOutOfBoundary() const;
    // The container's allowed positions.
    float getMinContainerX() const;
    float getMaxContainerX() const;
    float getMinContainerY() const;
    float getMaxContainerY() const;
    Vec2 flattenVectorByDirection(const Vec2& vector) const;
    // Reports ends reached by a move from previous to the current position.
    void dispatchEdgeEvents(const Vec2& previous);
    void dispatchEvent(EventType type);
    // Ends a gesture: SCROLLING_ENDED once the container rests after having moved.
    void checkScrollingEnded();

    static constexpr int kMoveRecordCount = 6;

    Layout* _innerContainer = nullptr;
    Direction _direction = Direction::VERTICAL;
    bool _bounceEnabled = false;
    bool _inertiaScrollEnabled = true;
    bool _scrollBarEnabled = true;
    EventCallback _eventCallback;

    bool _touchPressed = false;
    // Points a drag that began on a child widget travels before the view takes it over.
    float _childFocusCancelOffset = 10.0f;
    // The view took over the drag that began on a child widget (until the next press).
    bool _childDragTaken = false;
    // The recent finger moves (the fling records): displacement (points, in the view's space) and the
    // seconds since the move before it, newest last; and the wall-clock time of the last one (seconds).
    std::deque<Vec2> _touchMoveDisplacements;
    std::deque<float> _touchMoveTimeDeltas;
    double _touchMovePreviousTimestamp = 0.0;
    // The container moved during this gesture (for SCROLLING_BEGAN / SCROLLING_ENDED).
    bool _scrolling = false;

    bool _inertiaScrolling = false;
    Vec2 _inertiaVelocity;

    bool _autoScrolling = false;
    bool _autoScrollAttenuated = false;
    bool _autoScrollIsBounce = false;
    Vec2 _autoScrollStartPosition;
    Vec2 _autoScrollTargetDelta;
    float _autoScrollTotalTime = 0.0f;
    float _autoScrollElapsedTime = 0.0f;
};

} // namespace ui
} // namespace engine
