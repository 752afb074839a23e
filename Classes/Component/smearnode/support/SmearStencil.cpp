/*
 * Keeps one retained sprite that shows the stencil picture centred on the canvas, and writes the
 * clipping values as uniforms on the brush passed in. The brush is not stored, so each setter
 * needs it again. setStencil ends in bindTexture, which reads size and texture back from the
 * sprite, while bindBrushCorner follows the brush from stamp to stamp.
 */
#include "Component/smearnode/support/SmearStencil.h"

#include "Component/smearnode/support/GLProgramUtility.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

SmearStencil::SmearStencil()
{
    _sprite = Sprite::create();
    _sprite->retain();
}

SmearStencil::~SmearStencil()
{
    engine::safeRelease(_sprite);
}

void SmearStencil::setStencil(Sprite* brush, Sprite* stencil, const Size& canvasSize, const char* owner)
{
    engine::Texture2D* texture = stencil ? stencil->getTexture() : nullptr;
    if (!texture) {
        engine::log("%s: the stencil has no picture", owner);
        return;
    }
    // The sprite's own texture is the record of what is shown. With the same picture, position and
    // uniforms stay as they are, so another brush needs its own bindTexture call.
    if (texture == _sprite->getTexture()) return;
    // Takes the whole texture, even when the stencil sprite shows only a part of it.
    _sprite->setSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
    _sprite->setPosition(canvasSize.width / 2, canvasSize.height / 2);
    bindTexture(brush);
}

void SmearStencil::setAlphaThreshold(Sprite* brush, float threshold)
{
    _alphaThreshold = threshold;
    GLProgramUtility::bindUniformFloat(brush, "f_alpha_threshold", threshold);
}

void SmearStencil::setInverted(Sprite* brush, bool inverted)
{
    _inverted = inverted;
    GLProgramUtility::bindUniformInt(brush, "b_stencil_inverted", inverted ? 1 : 0);
}

void SmearStencil::bindTexture(Sprite* brush)
{
    const Size size = _sprite->getContentSize();
    GLProgramUtility::bindUniformVec2(brush, "v_texSize_stencil", Vec2(size.width, size.height));
    GLProgramUtility::bindUniformTexture(brush, "s_texture_stencil", _sprite->getTexture());
}

void SmearStencil::bindBrushCorner(Sprite* brush, const Vec2& corner)
{
    // Once per stamp: a name made once.
    static const std::string kStencilCorner = "v_texCoord_stencil";
    GLProgramUtility::bindUniformVec2(brush, kStencilCorner, corner);
}
