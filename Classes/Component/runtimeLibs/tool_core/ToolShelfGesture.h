#pragma once
// What the two tool shelves share: the decision, within the first 10 points of finger travel, whether a
// touch that landed on a shelf tool scrolls the shelf or pulls the tool out, handing the touch to
// ToolManager either way. After the decision a net upward travel of 30 points still pulls the tool out.

#include <functional>

#include "engine/base/Geometry.h"

namespace engine {
class Event;
class Node;
class Touch;
} // namespace engine

class ToolShelfGesture {
public:
    // What the shelf does with the touch.
    struct Shelf {
        // Whether finger moves scroll the shelf at all (a paged shelf of one page does not).
        std::function<bool()> canScroll;
        // One move of the shelf with the finger.
        std::function<void(engine::Touch*)> scroll;
        // The shelf lets go of the touch (it settles, or flings).
        std::function<void(engine::Touch*)> release;
        // Whether the first move past 10 points pulls the tool out.
        std::function<bool(const engine::Vec2&)> canDragTool;
    };

    static constexpr float kDecisionTravel = 10.0f;
    static constexpr float kPullOutRise = 30.0f;

    using BeganHandler = std::function<bool(engine::Touch*, engine::Event*)>;
    using TouchHandler = std::function<void(engine::Touch*, engine::Event*)>;

    // A move steeper than 45 degrees (a vertical one included).
    static bool isSteep(const engine::Vec2& delta);
    // The shelf's own listener: one finger at a time, swallowing what it takes, in the shelf's place in the
    // scene graph; a cancel ends the touch like an end.
    static void listen(engine::Node* shelf, const BeganHandler& began, const TouchHandler& moved,
                       const TouchHandler& ended);

    // The shelf takes the touch: ToolManager is told the shelf is deciding and offered the touch.
    void begin(engine::Touch* touch, engine::Event* event);
    void move(engine::Touch* touch, engine::Event* event, const Shelf& shelf);
    // Ends (or cancels) the touch; true when the shelf itself must now let go of it.
    bool end(engine::Touch* touch, engine::Event* event);

    bool isToolTouched() const { return m_bToolTouched; }
    bool isPulledOut() const { return m_bPulledOut; }
    float getTravel() const { return m_fTravel; }
    float getVerticalTravel() const { return m_fVerticalTravel; }

private:
    bool m_bToolTouched = false;
    bool m_bPulledOut = false;
    float m_fVerticalTravel = 0.0f;
    float m_fTravel = 0.0f;
};
