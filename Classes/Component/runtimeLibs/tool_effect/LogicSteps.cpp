#include "Component/runtimeLibs/tool_effect/LogicSteps.h"

#include <cstdarg>
#include <cstdio>

#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/OperateLogic.h"
#include "Component/runtimeLibs/tool_core/ToolBean.h"
#include "Component/smearnode/SmearBone.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintTo.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"

namespace logic_steps {

namespace {

constexpr float kFadeDuration = 0.3f;
// The fade's action tag on the canvas picture says who made the canvas run: a fade that entered it must
// leave it, one that found it running (a model on stage) must not.
constexpr int kFadeEnteredTag = 0x5ade1;
constexpr int kFadeFoundRunningTag = 0x5ade0;

} // namespace

engine::armature::Armature* armatureOf(const ToolBean* bean, bool logMismatch)
{
    if (!bean) return nullptr;
    auto* armature = dynamic_cast<engine::armature::Armature*>(bean->model);
    if (!armature && logMismatch) engine::log("%s", kWrongDataMessage);
    return armature;
}

SmearBone* canvasOfBone(engine::armature::Bone* bone)
{
    return bone ? dynamic_cast<SmearBone*>(bone->getDisplayRenderNode()) : nullptr;
}

SmearBone* createCanvas(engine::armature::Bone* bone, const std::string& targetPath, const std::string& brushPath)
{
    if (!bone) return nullptr;
    SmearBone* canvas = SmearBone::createWithBone(bone, targetPath, brushPath);
    if (canvas) canvas->getSprite()->getTexture()->setAntiAliasTexParameters();
    return canvas;
}

SmearBone* canvasOrCreate(engine::armature::Bone* bone, const std::string& targetPath, const std::string& brushPath)
{
    SmearBone* canvas = canvasOfBone(bone);
    return canvas ? canvas : createCanvas(bone, targetPath, brushPath);
}

void fadeOutClear(SmearNode* canvas)
{
    if (!canvas) return;
    engine::Sprite* picture = canvas->getSprite();
    bool entered = false;
    if (picture->getActionByTag(kFadeEnteredTag)) {
        // The running state of the fade under way becomes this fade's to end.
        picture->stopActionByTag(kFadeEnteredTag);
        entered = true;
    } else if (picture->getActionByTag(kFadeFoundRunningTag)) {
        picture->stopActionByTag(kFadeFoundRunningTag);
    } else if (!canvas->isRunning()) {
        // Actions of a node that is not running stay paused.
        canvas->onEnter();
        entered = true;
    }
    // The picture outlives its canvas while the fade runs (the action manager keeps it): the canvas is
    // found again through the picture, and a canvas gone meanwhile is left alone.
    auto finish = engine::CallFunc::create([picture, entered]() {
        auto* owner = dynamic_cast<SmearNode*>(picture->getParent());
        if (!owner) return;
        owner->clearSelf();
        picture->setOpacity(255);
        if (entered && owner->isRunning()) owner->onExit();
    });
    auto* fade = engine::Sequence::create(
        engine::Spawn::create(engine::FadeOut::create(kFadeDuration), engine::TintTo::create(kFadeDuration, 0, 0, 0)),
        finish);
    fade->setTag(entered ? kFadeEnteredTag : kFadeFoundRunningTag);
    picture->runAction(fade);
}

void sendLogicEvent(const char* event, OperateLogic* logic)
{
    ToolBean* bean = logic->getData();
    sendLogicEvent(event, logic, bean ? bean->boneName : std::string());
}

void sendLogicEvent(const char* event, OperateLogic* logic, const std::string& name)
{
    LogicData data(logic->getTool(), name);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, &data);
}

std::string format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

} // namespace logic_steps
