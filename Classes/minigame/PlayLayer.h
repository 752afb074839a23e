#pragma once
// The candy match-three board, in a scene of its own that the hub pushes over itself.

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class PlayLayer : public engine::Layer {
public:
    // A new scene holding a new board.
    static engine::Scene* createScene();
    static PlayLayer* create();

protected:
    PlayLayer() = default;
};
