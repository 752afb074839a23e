#pragma once
// Where a display sits on its bone: offset, draw order, turns, scale and an optional tint. Every display of
// a bone has one, read from the file for the armature's own skins and settable on any skin.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
namespace armature {

struct SkinData {
    // Points, in the bone's space.
    float x = 0.0f;
    float y = 0.0f;
    // Added to the bone's z when the armature orders its bones for drawing.
    int z = 0;
    // Radians: skewX turns the display's y axis clockwise, skewY turns its x axis counter-clockwise, so a
    // plain clockwise rotation r is skewX = r, skewY = -r. A node showing the data gets the rotation skews
    // skewX and -skewY in degrees.
    float skewX = 0.0f;
    float skewY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // When set, the display takes the colour and opacity (0-255) when it is made.
    bool useColor = false;
    Color4B color = Color4B(255, 255, 255, 255);

    // Display to bone, as a node with these settings computes it (its anchor aside).
    AffineTransform toAffine() const;
    Mat4 toMat4() const { return Mat4::fromAffine(toAffine()); }
};

} // namespace armature
} // namespace engine
