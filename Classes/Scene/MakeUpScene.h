#pragma once
// The makeup studio: the current girl's head, made up with the tools of its shelf.

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class MakeUpScene : public engine::Layer {
public:
    // A new scene holding a new MakeUpScene.
    static engine::Scene* createScene();
    // An autoreleased layer, or null.
    static MakeUpScene* create();

protected:
    MakeUpScene();
    ~MakeUpScene() override;
};
