#pragma once
// The nail salon: hand care, then the design of each nail.

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class NailScene : public engine::Layer {
public:
    // A new scene holding a new NailScene.
    static engine::Scene* createScene();
    // An autoreleased layer, or null.
    static NailScene* create();

protected:
    NailScene();
    ~NailScene() override;
};
