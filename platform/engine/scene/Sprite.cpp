/*
 * Shows a rectangle of a texture as one coloured quad. The factories and init functions end in the
 * three-argument initWithTexture(), which sets defaults and then the rectangle. Changes to
 * texture, rectangle, frame or flip go through updateQuad(), which rebuilds the corners in the
 * node's own space from _rect, _contentSize, the trim offset and the flip flags. draw() only
 * transforms those stored corners and hands them to the renderer, so state must be followed by
 * updateQuad() to become visible. A sprite frame is copied into these fields, not kept.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {

// Columns 0 and 1 carry the x and y axes and m[12] to m[14] the translation, so with no turn or
// scale and a translation of (100, 50), the corner (14, 14) lands on (114, 64). No w is computed,
// so there is no perspective divide here.
void setVertex(TexturedVertex& v, const Mat4& m, float x, float y)
{
    // Column-major: only the 2D part and the translation matter for z = 0.
    v.x = m.m[0] * x + m.m[4] * y + m.m[12];
    v.y = m.m[1] * x + m.m[5] * y + m.m[13];
    v.z = m.m[2] * x + m.m[6] * y + m.m[14];
}

} // namespace

Sprite::Sprite() = default;

Sprite::~Sprite()
{
    // Gives up the sprite's own reference, which lets the texture outlive the frame it was taken
    // from.
    safeRelease(_texture);
}

Sprite* Sprite::create()
{
    return engine::create(new Sprite());
}

Sprite* Sprite::create(const std::string& filename)
{
    // The lambda picks the overload: initWithFile has two forms, so its bare address would not
    // tell the template which one is meant.
    return engine::createWith(new Sprite(), [&](Sprite& s) { return s.initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect)
{
    return engine::createWith(new Sprite(), [&](Sprite& s) { return s.initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return engine::createWith(new Sprite(), [&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    return engine::createWith(new Sprite(), [&](Sprite& s) { return s.initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return engine::createWith(new Sprite(), &Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    return engine::createWith(new Sprite(), &Sprite::initWithSpriteFrameName, name);
}

bool Sprite::init()
{
    // A null texture is accepted by this overload, and the zero rectangle makes draw() return
    // early until a picture or a rectangle is set.
    return initWithTexture(nullptr, Rect::ZERO, false);
}

bool Sprite::initWithFile(const std::string& filename)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Sprite: no picture \"%s\"", filename.c_str());
        return false;
    }
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Sprite: no picture \"%s\"", filename.c_str());
        return false;
    }
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    // Null has to be refused here, unlike in the three-argument form, because the rectangle comes
    // from the texture's own size.
    if (!texture) {
        log("Sprite::initWithTexture: null texture");
        return false;
    }
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _flippedX = _flippedY = false;
    // Offset and flips are reset before setTextureRect() below, since updateQuad() reads them.
    _unflippedOffsetPositionFromCenter = Vec2::ZERO;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    // Without a current context no program state is fetched here; draw() names the same program
    // when it resolves the state.
    if (Renderer::isContextCurrent())
        setGLProgramState(ProgramState::getOrCreateWithGLProgramName(GLProgram::kPositionTextureColor));
    // The texture must be in place before the rectangle, because updateQuad() divides by its pixel
    // size.
    safeAssign(_texture, texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("Sprite::initWithSpriteFrame: null frame");
        return false;
    }
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // initWithTexture() has cleared the trim offset and taken the trimmed size as content size;
    // this second step puts in the frame's offset and original size.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame \"%s\"", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

void Sprite::setTexture(Texture2D* texture)
{
    if (texture == _texture) return;
    safeAssign(_texture, texture);
    // Only a sprite with an empty rectangle takes the size of the new texture. Otherwise the
    // rectangle stays, but its texture coordinates still need rebuilding: x = 50 is 0.25 of a
    // texture 200 pixels wide and 0.125 of one 400 wide.
    if (_texture && _rect.size.width == 0 && _rect.size.height == 0)
        setTextureRect(Rect(Vec2::ZERO, _texture->getContentSize()));
    else
        updateQuad();
}

void Sprite::setTexture(const std::string& filename)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("Sprite::setTexture: no picture \"%s\"; the sprite is unchanged", filename.c_str());
        return;
    }
    setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect)
{
    setTextureRect(rect, false, rect.size);
}

// rect.size is the upright size of the stored picture, even when it is rotated in the texture,
// while untrimmedSize becomes the content size. updateQuad() centres the first within the second,
// so it has to run after both are stored.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    _rect = rect;
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    updateQuad();
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("Sprite::setSpriteFrame: null frame; the sprite is unchanged");
        return;
    }
    _unflippedOffsetPositionFromCenter = frame->getOffset();
    // Assigned directly, not through setTexture(), which would rebuild the quad with the new
    // texture and the old rectangle; setTextureRect() below rebuilds it once with everything in
    // place.
    if (frame->getTexture() != _texture) safeAssign(_texture, frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite::setSpriteFrame: no sprite frame \"%s\"; the sprite is unchanged", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    if (!_texture) return nullptr;
    // Builds a new frame on each call, so comparing its pointer with the frame once passed in
    // tells nothing; isFrameDisplayed() compares by value for that purpose.
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffsetPositionFromCenter,
                                          _contentSize);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    // Textures are compared by pointer, the rest by value. The original size and the flips play no
    // part.
    return frame && frame->getTexture() == _texture && frame->getRect() == _rect &&
           frame->isRotated() == _rectRotated && frame->getOffset() == _unflippedOffsetPositionFromCenter;
}

void Sprite::setFlippedX(bool flipped)
{
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    // A flip changes the trim offset as well as the texture coordinates, so the whole quad is
    // rebuilt.
    updateQuad();
}

void Sprite::setFlippedY(bool flipped)
{
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    updateQuad();
}

void Sprite::updateColor()
{
    // Premultiplied by opacity, as every texture is.
    Color4B color = Color4B::premultiplied(_displayedColor, _displayedOpacity);
    _quad.bl.color = _quad.br.color = _quad.tl.color = _quad.tr.color = color;
}

void Sprite::updateQuad()
{
    // Where the trimmed picture sits in the untrimmed content; a flip mirrors the trim offset too.
    Vec2 offset = _unflippedOffsetPositionFromCenter;
    if (_flippedX) offset.x = -offset.x;
    if (_flippedY) offset.y = -offset.y;
    // Half the trimmed-away space centres the picture, then the offset shifts it. An 80x60 picture
    // in 100x100 content with offset (4, -6) starts at (4 + 10, -6 + 20) = (14, 14) and ends at
    // (94, 74). Flipped in x it spans 6 to 86, the exact mirror image within the width of 100.
    _offsetPosition = Vec2(offset.x + (_contentSize.width - _rect.size.width) * 0.5f,
                           offset.y + (_contentSize.height - _rect.size.height) * 0.5f);
    float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
    float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
    _quad.bl.x = x1, _quad.bl.y = y1;
    _quad.br.x = x2, _quad.br.y = y1;
    _quad.tl.x = x1, _quad.tl.y = y2;
    _quad.tr.x = x2, _quad.tr.y = y2;
    _quad.bl.z = _quad.br.z = _quad.tl.z = _quad.tr.z = 0.0f;

    // Texture coordinates of the picture's upright corners (v from the top of the texture).
    struct UV {
        float u, v;
    } tl{0, 0}, tr{1, 0}, bl{0, 1}, br{1, 1};
    // With no texture, or one without pixels, the unit coordinates above stay in use and the
    // divisions are avoided.
    if (_texture && _texture->getPixelsWide() > 0 && _texture->getPixelsHigh() > 0) {
        const float w = static_cast<float>(_texture->getPixelsWide());
        const float h = static_cast<float>(_texture->getPixelsHigh());
        const float left = _rect.origin.x / w;
        const float top = _rect.origin.y / h;
        // The stored region is rect.size.height wide and rect.size.width high. For origin (10, 20)
        // and size 30x50 in a 200x100 texture, right is (10 + 50) / 200 = 0.3 and bottom is (20 +
        // 30) / 100 = 0.5, so the upright top edge runs from (0.3, 0.2) to (0.3, 0.5).
        if (_rectRotated) {
            // Stored turned 90 degrees clockwise: the picture's top edge is the stored region's right edge.
            const float right = (_rect.origin.x + _rect.size.height) / w;
            const float bottom = (_rect.origin.y + _rect.size.width) / h;
            tl = {right, top};
            tr = {right, bottom};
            bl = {left, top};
            br = {left, bottom};
        } else {
            const float right = (_rect.origin.x + _rect.size.width) / w;
            const float bottom = (_rect.origin.y + _rect.size.height) / h;
            tl = {left, top};
            tr = {right, top};
            bl = {left, bottom};
            br = {right, bottom};
        }
    }
    // Flipping swaps texture coordinates between corners and leaves the positions alone. As the
    // corners are already upright here, the same swaps serve rotated and unrotated pictures.
    if (_flippedX) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    if (_flippedY) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    _quad.tl.u = tl.u, _quad.tl.v = tl.v;
    _quad.tr.u = tr.u, _quad.tr.v = tr.v;
    _quad.bl.u = bl.u, _quad.bl.v = bl.v;
    _quad.br.u = br.u, _quad.br.v = br.v;
    updateColor();
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/)
{
    if (!renderer || _rect.size.width <= 0 || _rect.size.height <= 0) return;
    if (!Renderer::isContextCurrent()) return;
    // Only a texture that is present but not valid stops the drawing; a null one is passed on to
    // the renderer.
    if (_texture && !_texture->isValid()) return;
    ProgramState* state = ProgramState::resolveForDrawing(_glProgramState, GLProgram::kPositionTextureColor);
    if (!state) return;
    // The copy brings along texture coordinates and colours; only positions are replaced. _quad
    // itself must stay in node space, or the next draw would apply the transform twice.
    _worldQuad = _quad;
    setVertex(_worldQuad.bl, transform, _quad.bl.x, _quad.bl.y);
    setVertex(_worldQuad.br, transform, _quad.br.x, _quad.br.y);
    setVertex(_worldQuad.tl, transform, _quad.tl.x, _quad.tl.y);
    setVertex(_worldQuad.tr, transform, _quad.tr.x, _quad.tr.y);
    renderer->drawQuads(_texture, state, _blendFunc, &_worldQuad, 1, _globalZOrder);
}

} // namespace engine
