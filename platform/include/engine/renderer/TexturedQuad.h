#pragma once
// The vertex every batched draw uses: a position already transformed into the scene's space (points),
// a premultiplied colour and a texture coordinate (0-1, origin at the top-left of the picture).

#include "engine/base/Color.h"

namespace engine {

struct TexturedVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    Color4B color = Color4B::WHITE;
    float u = 0.0f, v = 0.0f;
};

// Four corners drawn as two triangles (bl, br, tl) and (tl, br, tr).
struct TexturedQuad {
    TexturedVertex bl;
    TexturedVertex br;
    TexturedVertex tl;
    TexturedVertex tr;
};

} // namespace engine
