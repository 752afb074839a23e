#include "Scene/RatingGuideLayer.h"

RatingGuideLayer* RatingGuideLayer::showInNode(engine::Node*, int)
{
    // No rule allows the prompt yet.
    return nullptr;
}
