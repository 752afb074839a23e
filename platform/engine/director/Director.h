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

class Director {
public:
    static Director* getInstance();

    GLView* getOpenGLView() const { return _glView; }
    // Takes (and retains) the view; its design resolution gives the window size.
    void setOpenGLView(GLView* view);

    // Design resolution in points (the GL view's design size).
    Size getWinSize() const;
    // The part of the design resolution that is on screen, and its origin.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // The frame in pixels.
    Size getFrameSize() const;

    // Scene stack.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const { return _runningScene; }
    // True while a transition is the running scene.
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    size_t getSceneCount() const { return _scenes.size(); }

    // The frame loop: the GL-thread queue and schedules, actions, the draw traversal, then the autorelease pool.
    void mainLoop(float dt);
    // One frame with the measured time since the last one (the desktop program).
    void mainLoop();
    void drawScene();
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return _animationInterval; }
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return !_invalid; }
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }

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

    // Converts between screen pixels (origin top-left) and GL points (origin bottom-left).
    Vec2 convertToGL(const Vec2& screenPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    // Ends every scene and clears the scheduler, actions, listeners and the pool (tests and exit).
    void reset();

private:
    Director();
    ~Director();
    void setNextScene();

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
    float _deltaTime = 0.0f;
    unsigned int _totalFrames = 0;
    double _lastFrameTime = -1.0;

    std::vector<Mat4> _modelViewStack;
    Mat4 _projection;
};

} // namespace engine
