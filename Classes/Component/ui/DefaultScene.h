#pragma once
// The logo splash, the program's first scene: the logo fades in on white over 1.2 s, holds for
// 0.75 s, and then the completion function runs (the launch hands over to the home screen there).

#include <functional>

#include "engine/scene/Layer.h"

class GifBase;

namespace engine {
class Scene;
}

class DefaultScene : public engine::Layer {
public:
    // A new scene holding the splash; without the splash when it cannot be built.
    static engine::Scene* sceneWithDelegate(std::function<void()> done);
    // An autoreleased splash, or null.
    static DefaultScene* createWithDelegate(std::function<void()> done);
    virtual bool initWithDelegate(std::function<void()> done);

    void onEnter() override;
    void onExit() override;

    // The ending of a splash that plays an animated logo, called on the GIF's last frame: the music
    // stops, the studio logo fades in below the centre with its jingle, and 5 s later the completion
    // function runs and the GIF goes.
    void gifLastFrameCallBack(GifBase* gif);

    // A copy of the completion function.
    virtual std::function<void()> getDelegate();
    virtual void setDelegate(std::function<void()> done);

protected:
    // Preloads the splash's voice line.
    DefaultScene();
    // Frees every texture nothing else holds any more: the splash's pictures are not seen again.
    ~DefaultScene() override;

private:
    std::function<void()> m_delegate;
};
