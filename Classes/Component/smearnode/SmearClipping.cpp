#include "Component/smearnode/SmearClipping.h"

#include "Component/smearnode/support/GLProgramUtility.h"
#include "Component/smearnode/support/SmearShaders.h"
#include "engine/base/Log.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

SmearClipping::SmearClipping()
{
    m_pStencilSprite = Sprite::create();
    m_pStencilSprite->retain();
}

SmearClipping::~SmearClipping()
{
    engine::safeRelease(m_pStencilSprite);
}

SmearClipping* SmearClipping::create(Sprite* target, Sprite* stencil)
{
    auto* canvas = new SmearClipping();
    if (canvas->initWithStencil(target, stencil)) {
        canvas->autorelease();
        return canvas;
    }
    delete canvas;
    return nullptr;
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
    if (!init(target, Sprite::create())) return false;
    setStencil(stencil);
    setInverted(false);
    setAlphaThreshold(0);
    getSprite()->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    return true;
}

void SmearClipping::setStencil(Sprite* stencil)
{
    engine::Texture2D* texture = stencil ? stencil->getTexture() : nullptr;
    if (!texture) {
        engine::log("SmearClipping::setStencil: the stencil has no picture");
        return;
    }
    if (texture == m_pStencilSprite->getTexture()) return;
    m_pStencilSprite->setSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
    m_pStencilSprite->setPosition(m_canvaSize.width / 2, m_canvaSize.height / 2);
    bindStencilTexture();
}

void SmearClipping::setAlphaThreshold(float threshold)
{
    m_fAlphaThreshold = threshold;
    GLProgramUtility::bindUniformFloat(m_pPaintSprite, "f_alpha_threshold", threshold);
}

void SmearClipping::setInverted(bool inverted)
{
    m_bInverted = inverted;
    GLProgramUtility::bindUniformInt(m_pPaintSprite, "b_stencil_inverted", inverted ? 1 : 0);
}

bool SmearClipping::isInverted()
{
    return m_bInverted;
}

void SmearClipping::initShader()
{
    installShader("SmearClippingShaderName", SmearClippingPositonTextureColor_frag);
}

void SmearClipping::bindPaintPosition(const Vec2& p)
{
    SmearNode::bindPaintPosition(p);
    GLProgramUtility::bindUniformVec2(m_pPaintSprite, "v_texCoord_stencil", brushCornerIn(m_pStencilSprite, p));
}

void SmearClipping::bindStencilTexture()
{
    const Size size = m_pStencilSprite->getContentSize();
    GLProgramUtility::bindUniformVec2(m_pPaintSprite, "v_texSize_stencil", Vec2(size.width, size.height));
    GLProgramUtility::bindUniformTexture(m_pPaintSprite, "s_texture_stencil", m_pStencilSprite->getTexture());
}
