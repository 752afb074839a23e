/*
 * Paints the target picture through a stencil: the fragment shader gets the stencil beside the
 * brush and target, and m_stencil keeps the stencil sprite and its alpha test. Creation runs
 * SmearNode's init, which calls initShader, and only then sets the stencil values on the brush's
 * program. During a stroke, each stamp passes through bindPaintPosition, which places the brush
 * over both pictures.
 */
#include "Component/smearnode/SmearClipping.h"

#include "Component/smearnode/support/SmearShaders.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/scene/Sprite.h"

using engine::Sprite;
using engine::Vec2;

SmearClipping::SmearClipping() = default;

SmearClipping::~SmearClipping() = default;

SmearClipping* SmearClipping::create(Sprite* target, Sprite* stencil)
{
    return engine::createWith(new SmearClipping(), &SmearClipping::initWithStencil, target, stencil);
}

SmearClipping* SmearClipping::create(const std::string& targetPath, const std::string& stencilPath)
{
    Sprite* target = Sprite::create(targetPath);
    Sprite* stencil = Sprite::create(stencilPath);
    if (!target || !stencil) return nullptr;
    return create(target, stencil);
}

bool SmearClipping::initWithStencil(Sprite* target, Sprite* stencil)
{
    // The empty sprite satisfies init's need for a brush; a real one comes later through setPaint.
    if (!init(target, Sprite::create())) return false;
    setStencil(stencil);
    setInverted(false);
    setAlphaThreshold(0);
    getSprite()->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    return true;
}

void SmearClipping::setStencil(Sprite* stencil)
{
    m_stencil.setStencil(m_pPaintSprite, stencil, m_canvaSize, "SmearClipping::setStencil");
}

void SmearClipping::setAlphaThreshold(float threshold)
{
    m_stencil.setAlphaThreshold(m_pPaintSprite, threshold);
}

void SmearClipping::setInverted(bool inverted)
{
    m_stencil.setInverted(m_pPaintSprite, inverted);
}

bool SmearClipping::isInverted()
{
    return m_stencil.isInverted();
}

void SmearClipping::initShader()
{
    installShader("SmearClippingShaderName", SmearClippingPositonTextureColor_frag);
    // Stamps are queued and drawn together, so each one needs its own stencil corner.
    markPerStamp("v_texCoord_stencil");
}

void SmearClipping::bindPaintPosition(const Vec2& p)
{
    // The base call places the brush over the target; without it only the stencil lookup would
    // move.
    SmearNode::bindPaintPosition(p);
    m_stencil.bindBrushCorner(m_pPaintSprite, brushCornerIn(m_stencil.getSprite(), p));
}

void SmearClipping::bindStencilTexture()
{
    m_stencil.bindTexture(m_pPaintSprite);
}
