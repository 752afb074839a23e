#pragma once
// The title screen, the first screen after the logo splash.

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class HomeScene : public engine::Layer {
public:
    // A new scene holding a new HomeScene.
    static engine::Scene* createScene();
    // An autoreleased layer, or null.
    static HomeScene* create();

protected:
    HomeScene();
    ~HomeScene() override;
};
