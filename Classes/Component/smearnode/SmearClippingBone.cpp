/*
 * Combines the bone canvas with a stencil test, so a stroke over the model reveals the target only
 * where the stencil allows. initWithStencil first builds the canvas and attaches it to the bone,
 * then sets the stencil values on the brush's program. Strokes are converted to the armature's
 * space by SmearBone before SmearNode calls bindPaintPosition for each stamp.
 */
#include "Component/smearnode/SmearClippingBone.h"

#include "Component/smearnode/support/SmearShaders.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/scene/Sprite.h"

using engine::Sprite;
using engine::Vec2;
using engine::armature::Bone;

SmearClippingBone::SmearClippingBone() = default;

SmearClippingBone::~SmearClippingBone() = default;

SmearClippingBone* SmearClippingBone::create(Bone* bone, Sprite* target, Sprite* stencil)
{
    return engine::createWith(new SmearClippingBone(), &SmearClippingBone::initWithStencil, bone, target, stencil);
}

SmearClippingBone* SmearClippingBone::create(Bone* bone, const std::string& targetPath, const std::string& stencilPath)
{
    Sprite* target = Sprite::create(targetPath);
    Sprite* stencil = Sprite::create(stencilPath);
    if (!target || !stencil) return nullptr;
    return create(bone, target, stencil);
}

bool SmearClippingBone::initWithStencil(Bone* bone, Sprite* target, Sprite* stencil)
{
    // initWithBone runs initShader, so the program is in place before the stencil calls below
    // write to it. If it fails, no stencil is set.
    if (!initWithBone(bone, target, Sprite::create())) return false;
    setStencil(stencil);
    setInverted(false);
    setAlphaThreshold(0);
    // The canvas's colours are taken as already multiplied by their alpha, so they are not
    // multiplied again when shown.
    getSprite()->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    return true;
}

void SmearClippingBone::setStencil(Sprite* stencil)
{
    m_stencil.setStencil(m_pPaintSprite, stencil, m_canvaSize, "SmearClippingBone::setStencil");
}

void SmearClippingBone::setAlphaThreshold(float threshold)
{
    m_stencil.setAlphaThreshold(m_pPaintSprite, threshold);
}

void SmearClippingBone::setInverted(bool inverted)
{
    m_stencil.setInverted(m_pPaintSprite, inverted);
}

bool SmearClippingBone::isInverted()
{
    return m_stencil.isInverted();
}

void SmearClippingBone::initShader()
{
    installShader("SmearClippingShaderName", SmearClippingBonePositonTextureColor_frag);
    // The corner differs for each stamp of a pass, so it is kept per stamp like the target's
    // corner.
    markPerStamp("v_texCoord_stencil");
}

void SmearClippingBone::bindPaintPosition(const Vec2& p)
{
    SmearNode::bindPaintPosition(p);
    // The point is already in canvas coordinates, and the stencil corner is worked out in the same
    // way as the target's.
    m_stencil.bindBrushCorner(m_pPaintSprite, brushCornerIn(m_stencil.getSprite(), p));
}

void SmearClippingBone::bindStencilTexture()
{
    m_stencil.bindTexture(m_pPaintSprite);
}
