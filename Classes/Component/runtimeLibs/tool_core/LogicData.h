#pragma once
// The user data of the logic events: the tool whose logic sends the event and a copy of its bean's bone
// name. The sender builds it on its own stack for one dispatch; listeners copy what they keep.
//
//     LogicData data(getTool());
//     engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kLogicDoneEvent, &data);

#include <string>

class Tool;

// The custom events of the logics ("logic_begin" in touchDown, "logic_move" in touchMove, "logic_done"
// when the job is finished, "logic_click" in touchClick) and of the tool manager ("cancel_current_tool",
// whose user data is the Tool itself).
inline constexpr const char* kLogicBeginEvent = "logic_begin";
inline constexpr const char* kLogicMoveEvent = "logic_move";
inline constexpr const char* kLogicDoneEvent = "logic_done";
inline constexpr const char* kLogicClickEvent = "logic_click";
inline constexpr const char* kCancelCurrentToolEvent = "cancel_current_tool";

class LogicData {
public:
    LogicData() = default;
    LogicData(Tool* tool, const std::string& boneName) : tool(tool), boneName(boneName) {}
    // The tool and its bean's bone name (empty for no tool).
    explicit LogicData(Tool* tool);

    Tool* tool = nullptr;
    std::string boneName;
};
