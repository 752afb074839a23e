#pragma once
// The dress-up studio: the current girl's full-body model and her clothes.

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class DressUpScene : public engine::Layer {
public:
    // A new scene holding a new DressUpScene.
    static engine::Scene* createScene();
    // An autoreleased layer, or null.
    static DressUpScene* create();

protected:
    DressUpScene();
    ~DressUpScene() override;
};
