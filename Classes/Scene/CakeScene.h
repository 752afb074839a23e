#pragma once
// The cake studio: a cupcake decorated with the tools of its shelf.

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class CakeScene : public engine::Layer {
public:
    // A new scene holding a new CakeScene.
    static engine::Scene* createScene();
    // An autoreleased layer, or null.
    static CakeScene* create();

protected:
    CakeScene();
    ~CakeScene() override;
};
