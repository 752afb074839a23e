#pragma once
// The clipped, scrolling grid of item cells a studio opens for a tool's category. It lays the item nodes
// out in rows or columns, scrolls them with the finger (inertia, spring back at the ends), clips them to
// its view and turns taps into presses, releases, cancels, long presses and a click with a 1-based index.
// What a cell shows is its adapter's business.
//
// Coordinates: the grid is placed by its centre; the container of the items hangs from the grid's
// top-left corner (anchor (0, 1)) and scrolling moves it along one axis.

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"

namespace engine {
class ClippingRectangleNode;
class Event;
class EventListenerTouchOneByOne;
class Renderer;
class Touch;
} // namespace engine

class Adapter;

class GridView : public engine::Layer {
public:
    enum Direction {
        HORIZONTAL = 0,
        VERTICAL = 1,
    };
    using ItemClickCallback = std::function<void(GridView*, long)>;

    // A grid showing a window of viewSize points; null on failure.
    static GridView* create(const engine::Size& viewSize);
    virtual bool initWithSize(const engine::Size& viewSize);

    // Horizontal: count is the row count; vertical: the column count. Another direction keeps the count
    // as the column count and lays nothing out. A count below 1 is logged and ignored.
    void setDirection(Direction direction, int count);
    int getDirection() const { return m_iDirection; }
    // Points between rows.
    void setVSpace(float space);
    void setOnItemClick(const ItemClickCallback& callback) { m_fnItemClick = callback; }
    // Retains the adapter, releasing the one before.
    void setAdapter(Adapter* adapter);
    Adapter* getAdapter() const { return m_pAdapter; }

    // Appends a node to the items and the container. Null, an item already there or a node with another
    // parent is logged and refused.
    void addGridChild(engine::Node* node);
    void addGridChildren(const engine::Vector<engine::Node*>& nodes);
    // Takes an item out of the grid; a node that is not an item is ignored.
    void removeItem(engine::Node* node);
    // Item index (1-based), or null outside 1..count.
    engine::Node* getItemNode(long index) const;
    const engine::Vector<engine::Node*>& getItems() const { return m_vItems; }
    engine::Layer* getContainer() const { return m_pContainer; }

    // Lays the items out again at the next draw and lets the adapter refill the cells.
    void refresh();
    // Places the container: horizontal at (offset, view height), vertical at (0, view height + offset).
    void setContentOffset(float offset);
    // Queue a scroll to the first or the last item over duration seconds, optionally jumping to the other
    // end first; a later request replaces one not yet run. It runs a couple of frames later, once the
    // layout has been drawn.
    void scrollToLeftAndTop(float duration, bool jumpFirst);
    void scrollToRightAndBottom(float duration, bool jumpFirst);

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_pTouchListener != nullptr; }

    const engine::Size& getViewSize() const { return m_szView; }
    // The lowest and highest container coordinate along the scroll axis (from the last layout).
    float getMinScrollBound() const { return m_fMinBound; }
    float getMaxScrollBound() const { return m_fMaxBound; }
    // The container's coordinate along the scroll axis.
    float getScrollCoordinate() const;
    bool isAutoScrolling() const { return m_bAutoScrolling; }
    // The view window in world coordinates.
    engine::Rect getViewRectInWorld() const;

    // The touch listener's handlers.
    virtual bool touchBegin(engine::Touch* touch, engine::Event* event);
    virtual void touchMove(engine::Touch* touch, engine::Event* event);
    virtual void touchEnd(engine::Touch* touch, engine::Event* event);
    virtual void touchCancel(engine::Touch* touch, engine::Event* event);
    // The container follows the finger along the axis (past its bounds too).
    virtual void handleMoveLogic(engine::Touch* touch);
    // Springs back into the bounds.
    virtual void handleReleaseLogic(engine::Touch* touch);

    void update(float dt) override;
    using engine::Node::visit;
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    GridView();
    ~GridView() override;

private:
    bool isHorizontal() const { return m_iDirection == HORIZONTAL; }
    void layoutItems();
    void moveContainer(float distance);
    void startAutoScroll(float distance, float duration);
    void springBack();
    void inertiaStep(float dt);
    void runScrollRequest();

    engine::Size m_szView;
    // A child of the view; the container is its child.
    engine::ClippingRectangleNode* m_pClip = nullptr;
    engine::Layer* m_pContainer = nullptr;
    engine::Vector<engine::Node*> m_vItems;
    int m_iDirection = VERTICAL;
    int m_iRows = 1;
    int m_iColumns = 1;
    float m_fVSpace = 0.0f;
    bool m_bLayoutDirty = true;
    float m_fMinBound = 0.0f;
    float m_fMaxBound = 0.0f;
    Adapter* m_pAdapter = nullptr;
    ItemClickCallback m_fnItemClick;

    engine::Node* m_pPressedItem = nullptr;
    float m_fTouchDistance = 0.0f;
    bool m_bLongPressed = false;
    // Points per frame, along the scroll axis.
    engine::Vec2 m_vVelocity;

    bool m_bAutoScrolling = false;
    float m_fAutoScrollRemaining = 0.0f;
    // Points per second.
    float m_fAutoScrollSpeed = 0.0f;
    bool m_bScrollPending = false;
    bool m_bScrollToEnd = false;
    float m_fScrollDuration = 0.0f;
    bool m_bScrollJumpFirst = false;
    int m_iScrollFrames = 0;

    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;
};
