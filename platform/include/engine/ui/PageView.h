#pragma once
// A page view: panels (pages) side by side, one page shown at a time, turned by dragging or by
// scrollToPage. Pages are the view's size; page i sits at ((i - current) x view width, 0) horizontally,
// or (0, -(i - current) x view height) vertically (the next page below).
//
// A drag moves every page with the finger (not past the first or last page). On release the pages turn
// to the neighbour when they moved farther than the scroll threshold (half the view, or a custom
// threshold), else they go back. Turning is an automatic scroll: a remaining distance (points, signed:
// positive moves the pages right or up), a speed (points per second) and a direction, advanced every
// frame; when the distance is used up the scroll stops and the page-turning event is reported.
// Subclasses may start such a scroll themselves by setting that state (see beginAutoScroll).

#include <sys/types.h>

#include <functional>

#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

class PageView : public Layout {
public:
    enum class EventType {
        TURNING = 0,
    };
    enum class Direction {
        HORIZONTAL = 0,
        VERTICAL = 1,
    };
    using EventCallback = std::function<void(Ref*, EventType)>;

    // Seconds the automatic scroll of scrollToPage takes per page length.
    static constexpr float kPageTurnTime = 0.25f;

    static PageView* create();
    bool init() override;

    // Pages are added as children; a null page or one already in the view is logged and ignored.
    void addPage(Layout* page);
    // At index (clamped to 0..count).
    void insertPage(Layout* page, int index);
    void removePage(Layout* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    const Vector<Layout*>& getPages() const { return _pages; }
    // Null outside 0..count - 1.
    Layout* getPage(ssize_t index) const;
    size_t getPageCount() const { return _pages.size(); }

    // Makes the page current at once (clamped to the pages) and scrolls it into place.
    void scrollToPage(ssize_t index);
    // Makes the page current and places the pages at once (no scroll, no event).
    void setCurrentPageIndex(ssize_t index);
    // -1 without pages.
    ssize_t getCurrentPageIndex() const { return _currentPageIndex; }

    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }

    // Points the pages must move for a release to turn the page (instead of half the view).
    void setCustomScrollThreshold(float threshold);
    float getCustomScrollThreshold() const { return _customScrollThreshold; }
    void setUsingCustomScrollThreshold(bool use) { _usingCustomScrollThreshold = use; }
    bool isUsingCustomScrollThreshold() const { return _usingCustomScrollThreshold; }

    // One listener: setting one replaces the last.
    void addEventListener(const EventCallback& callback) { _eventCallback = callback; }

    bool isAutoScrolling() const { return _isAutoScrolling; }
    bool isTouchPressed() const { return _touchPressed; }

    // Lays the pages out when the layout is marked (pages added, removed or resized).
    void doLayout() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // A drag that began on a widget on a page turns the pages once it passes the child-focus distance.
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void update(float dt) override;

protected:
    enum class AutoScrollDirection {
        LEFT,
        RIGHT,
        UP,
        DOWN,
    };

    PageView();
    ~PageView() override;
    void onSizeChanged() override;

    // Places every page for the current index; stops a running automatic scroll.
    virtual void updateAllPagesPosition();
    // Gives every page the view's size.
    void updateAllPagesSize();
    // Remembers the first and last page, which limit dragging.
    void updateBoundaryPages();

    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);

    // Moves every page by offset along the direction (x horizontally, y vertically).
    void movePages(float offset);
    // Moves the pages with the finger, not past the first or last page; false when nothing moved.
    bool scrollPages(float delta);
    // Starts the automatic scroll over a signed distance at a speed (points per second).
    void beginAutoScroll(float distance, float speed);
    void processAutoScroll(float dt);
    // The distance along the direction from the current page's place to where it should be.
    float currentPageOffset() const;
    // The automatic scroll ended: reports the page turn.
    virtual void pageTurningEvent();

    Vector<Layout*> _pages;
    ssize_t _currentPageIndex = -1;
    Direction _direction = Direction::HORIZONTAL;
    Layout* _firstBoundaryPage = nullptr;
    Layout* _lastBoundaryPage = nullptr;

    // The automatic scroll: remaining distance (signed), speed, direction and whether it runs.
    float _autoScrollDistance = 0.0f;
    float _autoScrollSpeed = 0.0f;
    AutoScrollDirection _autoScrollDirection = AutoScrollDirection::LEFT;
    bool _isAutoScrolling = false;

    float _customScrollThreshold = 0.0f;
    bool _usingCustomScrollThreshold = false;
    // Points a drag that began on a widget on a page travels before the pages take it over.
    float _childFocusCancelOffset = 10.0f;
    bool _touchPressed = false;
    bool _dragging = false;
    EventCallback _eventCallback;
};

} // namespace ui
} // namespace engine
