#pragma once
// A sprite frame: a rectangle of a texture shown by a sprite, with the trimming data of sprite sheets.
// (Sprite frames and their cache live in scene/, beside the sprite that shows them.)
//
// rect is in texture pixels (one point per pixel), origin at the top-left of the picture, with the size
// of the picture as shown. A rotated frame is stored in the texture turned 90 degrees clockwise, so it
// covers rect.size.height x rect.size.width texels there. originalSize is the untrimmed picture; offset
// is how far the trimmed centre sits from the untrimmed centre (points, y up).

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // Autoreleased frames, or null (logged) for a null texture or a picture that cannot be loaded.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }

    // An autoreleased copy sharing the texture.
    SpriteFrame* clone() const;

    SpriteFrame();
    ~SpriteFrame() override;

private:
    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

} // namespace engine
