#pragma once
// The rate-us prompt, shown only when its own rules allow.

#include "Component/ui/PopLayerBase.h"

namespace engine {
class Node;
}

class RatingGuideLayer : public PopLayerBase {
public:
    // The prompt in parent when the rules allow, else null.
    static RatingGuideLayer* showInNode(engine::Node* parent, int type);
};
