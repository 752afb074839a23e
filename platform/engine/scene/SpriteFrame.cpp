/*
 * Describes one picture inside a texture: its rectangle, whether it is stored rotated, its trim
 * offset and its untrimmed size. The create functions all lead to initWithTexture(), which refuses
 * a null texture. Each frame holds its own reference to the texture until it is destroyed.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

SpriteFrame::SpriteFrame() = default;

SpriteFrame::~SpriteFrame()
{
    safeRelease(_texture);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect)
{
    return create(filename, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("SpriteFrame::create: no texture for \"%s\"", filename.c_str());
        return nullptr;
    }
    return createWithTexture(texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    // An untrimmed picture: no offset, and the original size equals the rectangle's.
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize)
{
    return engine::createWith(new SpriteFrame(), &SpriteFrame::initWithTexture, texture, rect, rotated, offset,
                              originalSize);
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize)
{
    if (!texture) {
        log("SpriteFrame: null texture");
        return false;
    }
    safeAssign(_texture, texture);
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

void SpriteFrame::setTexture(Texture2D* texture)
{
    // Only the texture changes; the rectangle keeps its pixel values. Sprites already set from
    // this frame keep their own texture.
    safeAssign(_texture, texture);
}

SpriteFrame* SpriteFrame::clone() const
{
    auto* copy = new SpriteFrame();
    copy->_texture = _texture;
    // The pointer was copied by hand, so the copy needs its own reference to match the release in
    // its destructor. The texture itself is shared.
    if (_texture) _texture->retain();
    copy->_rect = _rect;
    copy->_rotated = _rotated;
    copy->_offset = _offset;
    copy->_originalSize = _originalSize;
    return engine::autoreleased(copy);
}

} // namespace engine
