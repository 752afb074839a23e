#pragma once
// The scrolling tool shelf: one row of tools in a horizontally scrolling view. A touch on a tool either
// scrolls the row or pulls the tool out, decided as on the paged shelf (ToolShelfGesture); ToolManager
// drives the tool. Only a finger inside the tool area (the row's height from the bottom) scrolls the row.

#include <string>
#include <vector>

#include "Component/runtimeLibs/tool_core/ToolShelfGesture.h"
#include "engine/ui/ScrollView.h"

class Tool;

class ToolScrollControl : public engine::ui::ScrollView {
public:
    // Tools are this far from each other's edges and from the row's start (half on each side).
    static constexpr float kToolGap = 20.0f;

    // A shelf of the visible size whose tool area is the size.
    static ToolScrollControl* create(const engine::Size& toolArea);
    bool initWithToolArea(const engine::Size& toolArea);

    void addTool(Tool* tool);
    // index 0-based: past the last tool (or on an empty shelf) appended, else inserted before it.
    void addTool(Tool* tool, int index);
    // place 1-based; null out of range.
    Tool* getTool(int place) const;
    Tool* getTool(const std::string& tag) const;
    const std::vector<Tool*>& getTools() const { return m_vTools; }
    // Places the row in the inner container and sizes it; a tool without a parent joins it.
    void layoutTools();
    void clearTools();
    const engine::Size& getToolArea() const { return m_toolArea; }
    // The recent finger moves kept for the release fling: displacement and seconds since the one before.
    const std::deque<engine::Vec2>& getFlingDisplacements() const { return _touchMoveDisplacements; }
    const std::deque<float>& getFlingTimes() const { return _touchMoveTimeDeltas; }

    // A move steeper than 45 degrees pulls a tool out.
    bool canDragTool(const engine::Vec2& delta) const;

    bool maskTouchBegin(engine::Touch* touch, engine::Event* event);
    void maskTouchMove(engine::Touch* touch, engine::Event* event);
    void maskTouchEnd(engine::Touch* touch, engine::Event* event);

protected:
    ToolScrollControl() = default;
    ~ToolScrollControl() override = default;

    // Scrolls the row with the finger inside the tool area and keeps the move for the fling.
    void handleMoveLogic(engine::Touch* touch) override;

    ToolShelfGesture m_gesture;
    // Held by the inner container.
    std::vector<Tool*> m_vTools;
    engine::Size m_toolArea;
};
