#pragma once
// The hub map that leads to every studio.

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class MapScene : public engine::Layer {
public:
    // A new scene holding a new MapScene.
    static engine::Scene* createScene();
    // An autoreleased layer, or null.
    static MapScene* create();

protected:
    MapScene();
    ~MapScene() override;
};
