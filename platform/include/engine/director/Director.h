#pragma once
// The director: the GL view, the design resolution, the scene stack and the frame loop.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;

// One per process, on the GL thread; it owns the scheduler, the action manager, the event dispatcher
// and the renderer.
class Director {
public:
    static Director* getInstance();

    GLView* getOpenGLView() const { return _glView; }
    // Takes (and retains) the view; its design resolution gives the window size.
    void setOpenGLView(GLView* view);

    // Design resolution in points (the GL view's design size; zero without a view).
    Size getWinSize() const;
    // The part of the design resolution that is on screen, and its origin.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // The frame in pixels.
    Size getFrameSize() const;

    // Scene stack. Every change takes effect at the start of the next frame's drawing: the scene left gets
    // onExitTransitionDidStart, onExit and (unless it was covered by a push) cleanup; the scene shown gets
    // onEnter and onEnterTransitionDidFinish. A null scene is logged and ignored.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // The running scene stays on the stack, paused off stage, until the pushed one is popped.
    void pushScene(Scene* scene);
    // Popping the last scene ends the director (see end()).
    void popScene();
    void popToRootScene();
    // The scene drawn now; a transition while one plays.
    Scene* getRunningScene() const { return _runningScene; }
    // Whether the scene being left is cleaned up: true after a replace or pop, false after a push.
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    size_t getSceneCount() const { return _scenes.size(); }

    // The frame loop: the GL-thread queue and schedules, actions, the draw traversal, then the autorelease
    // pool. Does nothing while the animation is stopped.
    void mainLoop(float dt);
    // One frame with the measured time since the last one (the desktop program).
    void mainLoop();
    // The scene switch, then clear, visit the running scene, render and swap (GL only when the view is ready).
    void drawScene();
    // Seconds between frames wanted by the program that drives the loop.
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return _animationInterval; }
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return !_invalid; }
    // While paused no schedule or action time passes, but frames are still drawn.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    // The end of this frame drops the textures only the texture cache holds, as a scene change does: for
    // pictures let go of during the frame by nodes that the action manager still held when their owner
    // asked (a layer removed by one of its own actions).
    void dropUnusedTexturesAtFrameEnd() { _dropUnusedTextures = true; }

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    Renderer* getRenderer() const { return _renderer; }

    // The model-view stack the draw traversal uses; custom nodes push their own matrices on it.
    void pushMatrix();
    void popMatrix();
    void loadMatrix(const Mat4& m);
    void multiplyMatrix(const Mat4& m);
    const Mat4& getMatrix() const;
    // The projection for the design resolution.
    const Mat4& getProjection() const { return _projection; }

    // Rebuilds the projection from the view's design resolution (the view calls it when that changes).
    void updateProjection();

    // Converts between screen pixels (origin top-left) and GL points (origin bottom-left).
    Vec2 convertToGL(const Vec2& screenPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    // Ends every scene at the start of the next frame, stops the loop and closes the view; the desktop
    // program quits once isEnded() is true.
    void end();
    bool isEnded() const { return _ended; }

    // Ends every scene, clears the stack, the scheduler, actions, listeners and touches, drops the view and
    // drains the pool: a fresh director for the next test.
    void reset();

private:
    Director();
    ~Director();
    void setNextScene();
    // The pending scene will not be shown: clean it up unless it is the running one.
    void abandonNextScene();
    // onExit and cleanup for every scene, running, pending or stacked; the stack ends empty.
    void endAllScenes();

    // The view, the running scene and the pending one are retained.
    GLView* _glView = nullptr;
    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    Vector<Scene*> _scenes;
    bool _sendCleanupToScene = false;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    Renderer* _renderer = nullptr;

    float _animationInterval = 1.0f / 60.0f;
    bool _invalid = false;
    bool _paused = false;
    bool _purgeInNextLoop = false;
    // Set when the running scene changes; the frame's end then empties the texture cache of what is unused.
    bool _sceneChanged = false;
    bool _dropUnusedTextures = false;
    bool _ended = false;
    float _deltaTime = 0.0f;
    unsigned int _totalFrames = 0;
    double _lastFrameTime = -1.0;

    std::vector<Mat4> _modelViewStack;
    Mat4 _projection;
};

} // namespace engine
