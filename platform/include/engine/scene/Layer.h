#pragma once
// A full-screen grouping node: as big as the design resolution, placed by its corner.

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer();
    ~Layer() override;
};

} // namespace engine
