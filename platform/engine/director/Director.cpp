#include "engine/director/Director.h"

#include <malloc.h>

#include <chrono>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/director/GLView.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchInput.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

constexpr float kDefaultAnimationInterval = 1.0f / 60.0f;

double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

Director* Director::getInstance()
{
    // Never freed: nodes destroyed at exit still reach the scheduler and the dispatcher through it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _scheduler(new Scheduler()),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()),
      _renderer(new Renderer()),
      _modelViewStack(1, Mat4::IDENTITY)
{
    TouchInput::getInstance().setEventDispatcher(_eventDispatcher);
}

Director::~Director()
{
    reset();
    TouchInput::getInstance().setEventDispatcher(nullptr);
    delete _renderer;
    safeRelease(_eventDispatcher);
    safeRelease(_actionManager);
    safeRelease(_scheduler);
}

// The view

void Director::setOpenGLView(GLView* view)
{
    if (view == _glView) return;
    safeAssign(_glView, view);
    updateProjection();
}

Size Director::getWinSize() const
{
    return _glView ? _glView->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getVisibleSize() const
{
    return _glView ? _glView->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const
{
    return _glView ? _glView->getVisibleOrigin() : Vec2::ZERO;
}

Size Director::getFrameSize() const
{
    return _glView ? _glView->getFrameSize() : Size::ZERO;
}

void Director::updateProjection()
{
    Size win = getWinSize();
    // Design points to clip space; z room for nodes that lift themselves off the plane.
    _projection =
        win.width > 0 && win.height > 0 ? Mat4::orthographic(0, win.width, 0, win.height, -1024, 1024) : Mat4::IDENTITY;
    _renderer->setBaseProjection(_projection);
}

Vec2 Director::convertToGL(const Vec2& screenPoint) const
{
    if (_glView) return _glView->convertScreenToDesign(screenPoint);
    return Vec2(screenPoint.x, -screenPoint.y);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const
{
    if (_glView) return _glView->convertDesignToScreen(glPoint);
    return Vec2(glPoint.x, -glPoint.y);
}

// Scene stack

void Director::runWithScene(Scene* scene)
{
    if (!scene) {
        log("Director::runWithScene: the scene is null");
        return;
    }
    if (!_scenes.empty()) {
        log("Director::runWithScene: a scene already runs; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        log("Director::replaceScene: the scene is null");
        return;
    }
    if (_scenes.empty()) {
        runWithScene(scene);
        return;
    }
    if (scene == _nextScene) return;
    abandonNextScene();
    _sendCleanupToScene = true;
    _scenes.replace(_scenes.size() - 1, scene);
    safeAssign(_nextScene, scene);
}

void Director::pushScene(Scene* scene)
{
    if (!scene) {
        log("Director::pushScene: the scene is null");
        return;
    }
    _sendCleanupToScene = false;
    _scenes.pushBack(scene);
    safeAssign(_nextScene, scene);
}

void Director::popScene()
{
    if (_scenes.empty()) {
        log("Director::popScene: no scene to pop");
        return;
    }
    if (_nextScene == _scenes.back()) abandonNextScene();
    _scenes.popBack();
    if (_scenes.empty()) {
        end();
        return;
    }
    _sendCleanupToScene = true;
    safeAssign(_nextScene, _scenes.back());
}

void Director::popToRootScene()
{
    if (_scenes.size() <= 1) return;
    while (_scenes.size() > 1) {
        Scene* top = _scenes.back();
        // The running scene leaves at the switch like any other; the covered ones are off stage already.
        if (top != _runningScene) {
            if (top->isRunning()) top->onExit();
            top->cleanup();
        }
        _scenes.popBack();
    }
    _sendCleanupToScene = true;
    safeAssign(_nextScene, _scenes.back());
}

void Director::abandonNextScene()
{
    if (!_nextScene) return;
    if (_nextScene != _runningScene) {
        if (_nextScene->isRunning()) {
            _nextScene->onExitTransitionDidStart();
            _nextScene->onExit();
        }
        _nextScene->cleanup();
    }
    safeRelease(_nextScene);
}

void Director::setNextScene()
{
    // Taken first: a callback below may ask for the next change, which waits for the next frame.
    Scene* next = _nextScene;
    _nextScene = nullptr;
    Scene* old = _runningScene;

    if (old != next) {
        // A transition keeps its out scene on stage while it plays and ends it itself.
        auto* transition = dynamic_cast<TransitionScene*>(next);
        bool handedToTransition = transition && transition->getOutScene() == old;
        if (old && !handedToTransition) {
            if (old->isRunning()) {
                old->onExitTransitionDidStart();
                old->onExit();
            }
            if (_sendCleanupToScene) old->cleanup();
        }
    }

    // Only a scene left counts: the first scene leaves nothing behind.
    if (old && old != next) _sceneChanged = true;
    _runningScene = next;
    if (next && next != old) {
        // The in scene of a finished transition is on stage already; it only hears that the transition ended.
        if (!next->isRunning()) next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    if (old) old->release();
}

void Director::endAllScenes()
{
    Vector<Scene*> scenes = _scenes;
    if (_runningScene && !scenes.contains(_runningScene)) scenes.pushBack(_runningScene);
    if (_nextScene && !scenes.contains(_nextScene)) scenes.pushBack(_nextScene);
    _scenes.clear();
    safeRelease(_nextScene);
    Scene* running = _runningScene;
    _runningScene = nullptr;
    for (Scene* scene : scenes) {
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
    }
    for (Scene* scene : scenes) scene->cleanup();
    if (running) running->release();
}

void Director::end()
{
    _purgeInNextLoop = true;
}

// The frame loop

void Director::mainLoop(float dt)
{
    if (_purgeInNextLoop) {
        _purgeInNextLoop = false;
        endAllScenes();
        stopAnimation();
        if (_glView) _glView->end();
        _ended = true;
        AutoreleasePool::getInstance().drain();
        return;
    }
    if (_invalid) return;
    _deltaTime = dt < 0 ? 0 : dt;
    if (!_paused) {
        _scheduler->update(_deltaTime);
        _actionManager->update(_deltaTime);
    }
    drawScene();
    // Last: objects made during the frame live through its drawing.
    AutoreleasePool::getInstance().drain();
    if (_sceneChanged || _dropUnusedTextures) {
        // The scene left is gone now: pictures only the cache still holds belong to no running scene.
        const bool sceneChanged = _sceneChanged;
        _sceneChanged = false;
        _dropUnusedTextures = false;
        TextureCache::getInstance()->removeUnusedTextures();
        // Pictures held elsewhere (a model kept for a later screen) that the new scene's first frame did not
        // draw give their GL storage back until they are drawn again. Not while a transition runs: a fade
        // shows the scene it brings only from its middle on, and would have all its pictures decoded twice.
        if (sceneChanged && !dynamic_cast<TransitionScene*>(_runningScene))
            TextureCache::getInstance()->setAsideUndrawnTextures(_renderer->getRenderedFrameCount());
        // What the scene and its pictures held (GL's copies of them too) goes back to the system: the C
        // library would keep the freed heap resident for the next scene to grow into.
        malloc_trim(0);
    }
}

void Director::mainLoop()
{
    double now = steadySeconds();
    float dt = _lastFrameTime < 0 ? _animationInterval : static_cast<float>(now - _lastFrameTime);
    _lastFrameTime = now;
    mainLoop(dt);
}

void Director::drawScene()
{
    if (_nextScene) setNextScene();
    updateProjection();

    bool ready = _glView && _glView->isOpenGLReady();
    if (ready) _glView->makeCurrent();
    const Renderer::ContextScope context;
    if (ready) {
        _glView->applyViewport();
        _renderer->clear(Color4F(0, 0, 0, 1));
    }
    _modelViewStack.assign(1, Mat4::IDENTITY);
    if (_runningScene) _runningScene->visit(_renderer, Mat4::IDENTITY, 0);
    // Also without a view: the queue must not grow, and commands check for a context themselves.
    _renderer->render();
    if (ready) _glView->swapBuffers();
    ++_totalFrames;
}

void Director::setAnimationInterval(float seconds)
{
    if (seconds <= 0) {
        log("Director::setAnimationInterval: %g s ignored", seconds);
        return;
    }
    _animationInterval = seconds;
}

void Director::stopAnimation()
{
    _invalid = true;
}

void Director::startAnimation()
{
    _invalid = false;
    // The time spent stopped is not a frame's time.
    _lastFrameTime = -1.0;
}

void Director::pause()
{
    _paused = true;
}

void Director::resume()
{
    _paused = false;
    _lastFrameTime = -1.0;
}

// The model-view stack

void Director::pushMatrix()
{
    _modelViewStack.push_back(_modelViewStack.back());
}

void Director::popMatrix()
{
    if (_modelViewStack.size() <= 1) {
        log("Director::popMatrix: the model-view stack is empty");
        return;
    }
    _modelViewStack.pop_back();
}

void Director::loadMatrix(const Mat4& m)
{
    _modelViewStack.back() = m;
}

void Director::multiplyMatrix(const Mat4& m)
{
    _modelViewStack.back() = _modelViewStack.back() * m;
}

const Mat4& Director::getMatrix() const
{
    return _modelViewStack.back();
}

// Tests and exit

void Director::reset()
{
    endAllScenes();
    _scheduler->unscheduleAll();
    _scheduler->removeAllFunctionsToBePerformedInGLThread();
    _scheduler->setTimeScale(1.0f);
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->setEnabled(true);
    TouchInput::getInstance().reset();
    safeRelease(_glView);

    _sendCleanupToScene = false;
    _animationInterval = kDefaultAnimationInterval;
    _invalid = false;
    _paused = false;
    _purgeInNextLoop = false;
    _sceneChanged = false;
    _ended = false;
    _deltaTime = 0.0f;
    _totalFrames = 0;
    _lastFrameTime = -1.0;
    _modelViewStack.assign(1, Mat4::IDENTITY);
    updateProjection();
    // Last: what the scenes and managers let go of dies now.
    AutoreleasePool::getInstance().drain();
    _dropUnusedTextures = false;
}

} // namespace engine
