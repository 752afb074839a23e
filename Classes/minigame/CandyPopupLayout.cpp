/*
 * Attaches popup layouts, chains a step to the end of a timeline animation and plays sound
 * effects.
 */
#include "minigame/CandyPopupLayout.h"

#include "LumoFramework/ScreenGlobals.h"
#include "editor/layout/Timeline.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Helper.h"

namespace candy {

engine::editor::LayoutReader::Layout attachLayout(engine::Node* parent, const std::string& file, int zOrder)
{
    engine::editor::LayoutReader::Layout layout = engine::editor::LayoutReader::createLayout(file);
    if (!layout.node) return layout;
    // The size must be set before doLayout, which arranges the children against it.
    layout.node->setContentSize(lumoFramework::SCREEN_SIZE);
    engine::ui::Helper::doLayout(layout.node);
    parent->addChild(layout.node, zOrder);
    if (layout.timeline) {
        layout.node->runAction(layout.timeline);
    } else {
        engine::log("%s has no timeline", file.c_str());
    }
    return layout;
}

bool playOnceThen(engine::editor::Timeline* timeline, const std::string& animation, std::function<void()> step)
{
    if (!timeline || !timeline->isAnimationInfoExists(animation)) {
        engine::log("no animation \"%s\" to play", animation.c_str());
        return false;
    }
    // The callback is installed before play starts, and it holds the timeline as a bare pointer.
    timeline->setLastFrameCallFunc([timeline, step = std::move(step)] {
        // A copy: clearing the callback destroys the closure that holds step.
        std::function<void()> next = step;
        timeline->clearLastFrameCallFunc();
        // Runs after the clearing, so a step that calls playOnceThen again, as when "in" leads to
        // "standby", keeps its newly installed callback.
        if (next) next();
    });
    return timeline->play(animation, false);
}

void playSound(const std::string& file)
{
    engine::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

} // namespace candy
