#pragma once
// A bone canvas that paints only where a stencil picture passes an alpha test (or, inverted, only where
// it fails it). The stencil lies over the canvas by its centre and is sampled under each brush pixel.
// The brush is set after creation with setPaint; until then stamps leave nothing.

#include <string>

#include "Component/smearnode/SmearBone.h"
#include "Component/smearnode/support/SmearStencil.h"

class SmearClippingBone : public SmearBone {
public:
    // Null when the canvas cannot be made (see SmearBone::createWithBone).
    static SmearClippingBone* create(engine::armature::Bone* bone, engine::Sprite* target, engine::Sprite* stencil);
    static SmearClippingBone* create(engine::armature::Bone* bone, const std::string& targetPath,
                                     const std::string& stencilPath);

    // The bone canvas with an empty brush, the stencil, not inverted, threshold 0.
    virtual bool initWithStencil(engine::armature::Bone* bone, engine::Sprite* target, engine::Sprite* stencil);
    // A sprite without a picture, or with the stencil already shown, is ignored.
    virtual void setStencil(engine::Sprite* stencil);
    // Stencil alpha at or below which (not inverted) a pixel is dropped; not range-checked.
    virtual void setAlphaThreshold(float threshold);
    virtual void setInverted(bool inverted);
    virtual bool isInverted();

    void initShader() override;
    // The brush corner in the target's and in the stencil's pixels.
    void bindPaintPosition(const engine::Vec2& p) override;

    void bindStencilTexture();

protected:
    SmearClippingBone();
    ~SmearClippingBone() override;

    // The stencil picture and the alpha test, shared with the other clipping canvas.
    SmearStencil m_stencil;
};
