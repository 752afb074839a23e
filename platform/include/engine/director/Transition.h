#pragma once
// Scene transitions: a scene that plays between the running scene (out) and the next one (in), then
// hands over to the in scene.
//
// While it plays the transition is the director's running scene. It starts with the out scene hearing
// onExitTransitionDidStart and the in scene onEnter; when it ends the out scene hears onExit (and cleanup
// when it was replaced, not pushed) and the in scene onEnterTransitionDidFinish.

#include "engine/base/Color.h"
#include "engine/scene/Scene.h"

namespace engine {

class LayerColor;

class TransitionScene : public Scene {
public:
    // A cut to the scene after duration seconds.
    static TransitionScene* create(float duration, Scene* scene);
    // The out scene is the director's running scene now (an empty scene when none runs). A null scene, or
    // the running scene itself, is logged and refused.
    virtual bool initWithDuration(float duration, Scene* scene);

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    // Ends the transition: the director shows the in scene at the next frame. Ignored once finished, and
    // when another scene has taken over from this transition.
    void finish();
    bool isFinished() const { return _finished; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // Draws the in or the out scene, whichever the transition shows now.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    TransitionScene();
    ~TransitionScene() override;
    // Called on entering with 0 and every frame with the part of the duration played, up to 1 (which
    // finishes the transition); subclasses animate here. The base shows the out scene until the end.
    virtual void updateTransition(float progress);
    void tick(float dt);

    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0.0f;
    float _elapsed = 0.0f;
    bool _finished = false;
    bool _inSceneShown = false;
    // Taken from the director on entering: a push keeps the out scene for later.
    bool _sendCleanupToOutScene = true;
};

// Fades the out scene to a colour, switches, then fades the colour away from the in scene.
class TransitionFade : public TransitionScene {
public:
    // Through black.
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene) override;
    virtual bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    const Color3B& getColor() const { return _color; }
    // The colour layer laid over both scenes; its opacity is the fade's progress (0-255).
    LayerColor* getFadeLayer() const { return _fadeLayer; }

protected:
    TransitionFade();
    ~TransitionFade() override;
    void updateTransition(float progress) override;

    Color3B _color = Color3B::BLACK;
    LayerColor* _fadeLayer = nullptr;
};

} // namespace engine
