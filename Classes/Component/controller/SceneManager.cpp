/*
 * Runs a loading from the moment its scene goes on stage until the next scene replaces it.
 * pushLoaing or replaceLoaing resets flags and starts a repeating check; layers, scenes and ad
 * callbacks set the flags in the meantime, and the check acts once minimum time, load, ad and
 * pictures are all satisfied. The end is then either the close function or a scene change through
 * gotoNextScene. As there is a single controller, one set of flags serves the whole game, and a
 * new loading overwrites the state of the one before.
 */
#include "Component/controller/SceneManager.h"

#include <memory>

#include "Component/controller/LoadingScene.h"
#include "Scene/HomeScene.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Transition.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Layer.h"

namespace {

const float kLoadingFadeTime = 0.5f;
const float kDefaultFadeTime = 1.0f;

} // namespace

SceneManager* SceneManager::getInstance()
{
    static SceneManager* manager = new SceneManager();
    return manager;
}

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() = default;

engine::Scene* SceneManager::getLoadingScene(engine::Layer* layer)
{
    LoadingScene* scene = LoadingScene::create();
    if (scene) scene->addLoadingLayer(layer);
    return scene;
}

void SceneManager::pushLoaing(engine::Layer* layer)
{
    engine::Scene* scene = getLoadingScene(layer);
    if (!scene) return;
    pushLoaing(engine::TransitionFade::create(kLoadingFadeTime, scene, engine::Color3B::WHITE));
}

void SceneManager::replaceLoaing(engine::Layer* layer)
{
    engine::Scene* scene = getLoadingScene(layer);
    if (!scene) return;
    replaceLoaing(engine::TransitionFade::create(kLoadingFadeTime, scene, engine::Color3B::WHITE),
                  std::vector<std::string>());
}

void SceneManager::pushLoaing(engine::Scene* loading)
{
    if (!loading) {
        engine::log("SceneManager::pushLoaing: no loading scene");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    // While a transition or a loading scene is in front, the request is dropped before any flag is
    // touched, so the running loading is not reset.
    if (dynamic_cast<engine::TransitionScene*>(running) || dynamic_cast<LoadingScene*>(running)) return;
    m_bMinReached = false;
    m_bAdShown = false;
    // Reset before the scene goes on stage, because a loading layer without an ad sets the closed
    // flag in its onEnter; resetting afterwards would undo that.
    m_bAdClosed = false;
    if (running) {
        director->pushScene(loading);
    } else {
        director->runWithScene(loading);
    }
    startLoading();
}

void SceneManager::replaceLoaing(engine::Scene* loading, const std::vector<std::string>& pictures)
{
    if (!loading) {
        engine::log("SceneManager::replaceLoaing: no loading scene");
        return;
    }
    m_vPreloadImgs = pictures;
    m_bImgsReady = false;
    // Pictures an earlier loading still waits for no longer count.
    ++m_uPictureRequest;
    m_bMinReached = false;
    m_bAdShown = false;
    m_bAdClosed = false;
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(loading);
    } else {
        director->runWithScene(loading);
    }
    startLoading();
}

void SceneManager::startLoading()
{
    int64_t millis = engine::currentTimeMillis();
    // For 12345 ms this stores 12 s and 345000 microseconds.
    m_iStartSeconds = millis / 1000;
    m_iStartMicroseconds = (millis % 1000) * 1000;
    scheduleChecks();
}

void SceneManager::scheduleChecks()
{
    // Scheduling again while a check runs keeps that one going.
    engine::Director::getInstance()->getScheduler()->schedule(schedule_selector(SceneManager::timeCheckSchedule), this,
                                                              kCheckInterval, false);
}

void SceneManager::unscheduleChecks()
{
    engine::Director::getInstance()->getScheduler()->unschedule(schedule_selector(SceneManager::timeCheckSchedule),
                                                                this);
}

void SceneManager::asynLoadRes(const std::function<void()>& done)
{
    unsigned int request = ++m_uPictureRequest;
    if (m_vPreloadImgs.empty()) {
        m_bImgsReady = true;
        if (done) done();
        return;
    }
    // Shared by the callbacks of this request: with 3 pictures it falls to 2 and 1, and the
    // callback that brings it to 0 goes on.
    auto remaining = std::make_shared<size_t>(m_vPreloadImgs.size());
    std::vector<std::string> pictures;
    // Taking the list empties the member, so its pictures are requested once.
    pictures.swap(m_vPreloadImgs);
    for (const std::string& path : pictures) {
        // A picture that cannot be read still comes back (as null), so it cannot hold the loading forever.
        engine::TextureCache::getInstance()->addImageAsync(path, [this, request, remaining, done](engine::Texture2D*) {
            // The decrement stands first, so it counts down for outdated requests as well; those
            // never touch the flag or call done.
            if (--*remaining > 0 || request != m_uPictureRequest) return;
            m_bImgsReady = true;
            if (done) done();
        });
    }
}

engine::Scene* SceneManager::getNextScene()
{
    // Each call builds a new scene, so call it only where the result is put on stage.
    return m_nextSceneFunc ? m_nextSceneFunc() : nullptr;
}

void SceneManager::setNextScene(const SceneFunc& next)
{
    m_nextSceneFunc = next;
}

void SceneManager::setLoadingCloseCall(const std::function<void()>& close)
{
    m_loadingCloseCall = close;
}

void SceneManager::timeCheckSchedule(float)
{
    // Whole seconds only: the microseconds are left out on purpose, so 3 s may come after 2.x s.
    float elapsed = static_cast<float>(engine::currentTimeMillis() / 1000 - m_iStartSeconds);
    // A start at 10.9 s is stored as 10; at 13.0 s the difference is 3, and the default minimum is
    // met after 2.1 s.
    if (elapsed >= m_fLoadingMinTime) m_bMinReached = true;
    // An ad on show lifts the time limit: the loading then waits for the closed flag however long
    // that takes.
    if (elapsed >= m_fLoadingMaxTime && !m_bAdShown) {
        m_bLoadDone = true;
        m_bAdClosed = true;
    }
    checkGotoNext();
}

float SceneManager::getLoadingMaxTime()
{
    return m_fLoadingMaxTime;
}

void SceneManager::setLoadingMaxTime(float seconds)
{
    m_fLoadingMaxTime = seconds;
}

float SceneManager::getLoadingMinTime()
{
    return m_fLoadingMinTime;
}

void SceneManager::setLoadingMinTime(float seconds)
{
    m_fLoadingMinTime = seconds;
}

void SceneManager::checkGotoNext()
{
    if (!(m_bMinReached && m_bLoadDone && m_bAdClosed && m_bImgsReady)) return;
    // The close function takes precedence over a next scene, which is dropped.
    if (m_loadingCloseCall) {
        exitLoading();
        unscheduleChecks();
        // Cleared before the call, so that a loading the call starts keeps its own functions.
        std::function<void()> close;
        close.swap(m_loadingCloseCall);
        m_nextSceneFunc = nullptr;
        close();
        return;
    }
    // During a transition nothing changes and the checks stay on, so the next one tries again 0.25
    // s later.
    if (gotoNextScene()) unscheduleChecks();
}

bool SceneManager::gotoNextScene()
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    if (dynamic_cast<engine::TransitionScene*>(running)) return false;
    exitLoading();
    if (dynamic_cast<LoadingScene*>(running)) {
        engine::Scene* next = getNextScene();
        if (next) {
            director->replaceScene(next);
        } else if (director->getSceneCount() > 1) {
            // A pushed loading without a next scene returns to the scene below it.
            director->popScene();
        } else {
            // Popping the only scene would end the game: the player goes home instead.
            engine::log("SceneManager: no scene to go to, back to the home screen");
            replaceWithDefaultTransition(HomeScene::createScene());
        }
        // Used up, so a later loading without its own target does not go to this scene again.
        m_nextSceneFunc = nullptr;
    } else {
        engine::log("当前场景不是LoadingScene类,直接调用popScene弹出");
        // The only scene stays: popping it would end the game.
        if (director->getSceneCount() > 1) director->popScene();
    }
    return true;
}

void SceneManager::replaceWithDefaultTransition(engine::Scene* scene)
{
    if (!scene) return;
    replaceWithTransition(engine::TransitionFade::create(kDefaultFadeTime, scene));
}

void SceneManager::pushWithDefaultTransition(engine::Scene* scene)
{
    if (!scene) return;
    pushWithTransition(engine::TransitionFade::create(kDefaultFadeTime, scene));
}

void SceneManager::replaceWithTransition(engine::TransitionScene* transition)
{
    if (!transition) return;
    engine::Director* director = engine::Director::getInstance();
    // With nothing on stage there is no scene to replace, so the director is started with the
    // transition.
    if (director->getRunningScene()) {
        director->replaceScene(transition);
    } else {
        director->runWithScene(transition);
    }
}

void SceneManager::pushWithTransition(engine::TransitionScene* transition)
{
    if (!transition) return;
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene()) {
        director->pushScene(transition);
    } else {
        director->runWithScene(transition);
    }
}

void SceneManager::popScene()
{
    // Unlike gotoNextScene this does not count the scenes first; the caller must make sure another
    // one lies below, or the game ends.
    engine::Director::getInstance()->popScene();
}
