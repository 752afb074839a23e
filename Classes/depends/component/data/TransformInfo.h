#pragma once
// The placement of one sticker or decoration on a nail, as the design store keeps it: the picture it was
// made from and where it lies in its layer. A plain copyable value.

#include <string>

#include "engine/base/Geometry.h"

struct TransformInfo {
    // The picture path the sprite is rebuilt from.
    std::string name;
    // Where the sprite's anchor lies in the nail's sticker or decoration layer.
    engine::Vec2 position;
    // Uniform scale.
    float scale = 1.0f;
    // Degrees, as the engine's node rotation (clockwise).
    float rotation = 0.0f;
    // Local z order in that layer.
    int zorder = 0;
};
