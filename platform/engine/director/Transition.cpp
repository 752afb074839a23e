/*
 * Plays the change from one scene to another while the transition itself is the running scene.
 * initWithDuration takes hold of both scenes, onEnter schedules tick, and tick turns elapsed time
 * into a progress from 0 to 1 for updateTransition. At progress 1, finish hands the in scene to
 * the director. draw visits one of the two scenes, chosen by _inSceneShown, and TransitionFade
 * adds a colour layer whose opacity follows the same progress.
 */
#include "engine/director/Transition.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"

namespace engine {

namespace {

const char* const kTransitionScheduleKey = "engine.transition";

} // namespace

TransitionScene::TransitionScene() = default;

TransitionScene::~TransitionScene()
{
    safeRelease(_inScene);
    safeRelease(_outScene);
}

TransitionScene* TransitionScene::create(float duration, Scene* scene)
{
    return engine::createWith(new TransitionScene(), &TransitionScene::initWithDuration, duration, scene);
}

bool TransitionScene::initWithDuration(float duration, Scene* scene)
{
    if (!scene) {
        log("TransitionScene: the in scene is null");
        return false;
    }
    Director* director = Director::getInstance();
    if (scene == director->getRunningScene()) {
        log("TransitionScene: the in scene is the running scene");
        return false;
    }
    if (!Scene::init()) return false;
    // A negative duration becomes 0, and tick then reports progress 1 on its first call.
    _duration = std::max(0.0f, duration);
    safeAssign(_inScene, scene);
    Scene* out = director->getRunningScene();
    // With nothing running yet, a new scene stands in, so later steps can use _outScene without a
    // null check.
    if (!out) out = Scene::create();
    if (!out) return false;
    safeAssign(_outScene, out);
    return true;
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    // Kept from the moment of entry because cleanup needs it later.
    _sendCleanupToOutScene = Director::getInstance()->isSendCleanupToScene();
    _outScene->onExitTransitionDidStart();
    if (!_inScene->isRunning()) _inScene->onEnter();
    _elapsed = 0.0f;
    _finished = false;
    // Puts the picture for progress 0 in place before the first tick.
    updateTransition(0.0f);
    schedule([this](float dt) { tick(dt); }, kTransitionScheduleKey);
}

void TransitionScene::tick(float dt)
{
    _elapsed += dt;
    // With a duration of 0.5, elapsed 0.2 gives 0.4 and elapsed 0.6 is capped at 1. The zero test
    // avoids a division by zero.
    float progress = _duration > 0 ? std::min(1.0f, _elapsed / _duration) : 1.0f;
    updateTransition(progress);
    if (progress >= 1.0f) {
        // Played out: a transition superseded by a newer one just stays on its last picture.
        unschedule(kTransitionScheduleKey);
        finish();
    }
}

void TransitionScene::updateTransition(float progress)
{
    _inSceneShown = progress >= 1.0f;
}

void TransitionScene::finish()
{
    if (_finished) return;
    Director* director = Director::getInstance();
    // Superseded by a newer scene or transition: that one decides what comes next.
    if (director->getRunningScene() != this) return;
    // Set before the scene is replaced, because onExit and cleanup read it: once finished, the in
    // scene must stay entered and keep its state.
    _finished = true;
    _inSceneShown = true;
    unschedule(kTransitionScheduleKey);
    director->replaceScene(_inScene);
}

void TransitionScene::onExit()
{
    Scene::onExit();
    unschedule(kTransitionScheduleKey);
    if (_outScene->isRunning()) _outScene->onExit();
    // Left before the end: the in scene will never be shown.
    if (!_finished && _inScene->isRunning()) {
        _inScene->onExitTransitionDidStart();
        _inScene->onExit();
    }
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
    if (_sendCleanupToOutScene) _outScene->cleanup();
    // After a normal finish the in scene lives on as the director's scene, so it is cleaned up
    // here only when the transition was cut short.
    if (!_finished) _inScene->cleanup();
}

void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    Scene* shown = _inSceneShown ? _inScene : _outScene;
    if (shown) shown->visit(renderer, transform, flags);
}

TransitionFade::TransitionFade() = default;

TransitionFade::~TransitionFade() = default;

TransitionFade* TransitionFade::create(float duration, Scene* scene)
{
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color)
{
    return engine::createWith(new TransitionFade(),
                              [&](TransitionFade& fade) { return fade.initWithDuration(duration, scene, color); });
}

bool TransitionFade::initWithDuration(float duration, Scene* scene)
{
    return initWithDuration(duration, scene, Color3B::BLACK);
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color)
{
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    _color = color;
    _fadeLayer = LayerColor::create(Color4B(color, 0));
    if (!_fadeLayer) return false;
    // Over everything, the transition's own extra children included.
    addChild(_fadeLayer, INT_MAX);
    return true;
}

void TransitionFade::updateTransition(float progress)
{
    // First half: the out scene sinks into the colour; second half: the in scene rises out of it.
    _inSceneShown = progress >= 0.5f;
    // Progress 0.25 and 0.75 both give cover 0.5, which rounds to opacity 128. At 0.5 the cover is
    // 1 (opacity 255), which hides the switch of scenes.
    float cover = _inSceneShown ? (1.0f - progress) * 2.0f : progress * 2.0f;
    _fadeLayer->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255.0f)));
}

} // namespace engine
