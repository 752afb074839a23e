#pragma once
// The stencil of a clipping canvas (SmearClipping, SmearClippingBone): the stencil picture laid over the
// canvas by its centre, and the alpha test's values bound on the canvas's brush program. Both canvases
// keep one and forward to it, so the painting and the bone canvas clip the same way.

#include "engine/base/Geometry.h"

namespace engine {
class Sprite;
}

class SmearStencil {
public:
    SmearStencil();
    ~SmearStencil();
    SmearStencil(const SmearStencil&) = delete;
    SmearStencil& operator=(const SmearStencil&) = delete;

    // Shows the stencil's picture centred on a canvas of canvasSize and binds it on the brush. A sprite
    // without a picture is logged as "<owner>: the stencil has no picture"; the picture already shown
    // changes nothing.
    void setStencil(engine::Sprite* brush, engine::Sprite* stencil, const engine::Size& canvasSize, const char* owner);
    void setAlphaThreshold(engine::Sprite* brush, float threshold);
    void setInverted(engine::Sprite* brush, bool inverted);
    bool isInverted() const { return _inverted; }
    float getAlphaThreshold() const { return _alphaThreshold; }

    // The stencil's picture size and texture on the brush.
    void bindTexture(engine::Sprite* brush);
    // Where the brush's top-left corner lies in the stencil's pixels (see SmearNode::brushCornerIn).
    void bindBrushCorner(engine::Sprite* brush, const engine::Vec2& corner);

    engine::Sprite* getSprite() const { return _sprite; }

private:
    engine::Sprite* _sprite = nullptr;
    bool _inverted = false;
    float _alphaThreshold = 0.0f;
};
