#pragma once
// The steps every painting logic shares: the model check, a bone's canvas (found or made), the fade-out
// clear of a canvas and the logic events.

#include <string>

class OperateLogic;
class SmearBone;
class SmearNode;
class ToolBean;

namespace engine {
namespace armature {
class Armature;
class Bone;
} // namespace armature
} // namespace engine

namespace logic_steps {

// The logged line of a logic whose model is not what it works on.
inline constexpr const char* kWrongDataMessage = "传入数据与逻辑处理类所需数据不符...";
// The logged line of a logic whose bone is missing (with the name).
inline constexpr const char* kMissingBoneMessage = "逻辑要操作的骨骼不存在：%s";

// The bean's model as an armature; null without a bean or model, or for another kind of model (then
// logged with kWrongDataMessage when logMismatch).
engine::armature::Armature* armatureOf(const ToolBean* bean, bool logMismatch = true);
// The bone's canvas: its display when that is a SmearBone; null otherwise (or without a bone).
SmearBone* canvasOfBone(engine::armature::Bone* bone);
// A new canvas installed as the bone's display, with linear filtering on its picture; null when the
// pictures do not load.
SmearBone* createCanvas(engine::armature::Bone* bone, const std::string& targetPath, const std::string& brushPath);
// The canvas of the bone, or a new one when it shows none.
SmearBone* canvasOrCreate(engine::armature::Bone* bone, const std::string& targetPath, const std::string& brushPath);
// Fades the canvas picture to black over 0.3 s, then clears the canvas and shows the picture opaque and
// white again. A canvas that was not running (a model off stage) runs for the fade only; a fade started
// while another is under way replaces it; a canvas that goes during the fade is not touched after.
void fadeOutClear(SmearNode* canvas);
// Dispatches the custom event with a LogicData of the logic's tool and the name (default: a copy of the
// bean's boneName), valid during the dispatch only.
void sendLogicEvent(const char* event, OperateLogic* logic);
void sendLogicEvent(const char* event, OperateLogic* logic, const std::string& name);
// printf into a text (picture paths, "%ld" nail names).
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace logic_steps
