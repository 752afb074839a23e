#pragma once
// A sprite: a textured rectangle, transformed on the CPU and drawn through the renderer's quad batches
// with the node's program state (by default the built-in position-texture-colour program).
//
// Its content size is the texture rect's (untrimmed) size; colour and opacity reach the picture through
// the vertex colour, premultiplied by opacity (see BlendFunc.h). A sprite with no texture draws its rect
// in its colour (the renderer's white texel), and with no rect nothing.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/TexturedQuad.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // An empty sprite: no texture, a zero rect.
    static Sprite* create();
    // The whole picture (or a rect of it) through the texture cache; null (logged) when it cannot be read.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // The frame of the sprite-frame cache; null (logged) when there is none.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // Changes the texture; the rect stays (a sprite that had none gets the whole texture) and so does the
    // blend function.
    virtual void setTexture(Texture2D* texture);
    // Through the texture cache; a file that cannot be read leaves the sprite unchanged (logged).
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return _texture; }

    // The part of the texture shown (texture pixels, origin top-left); the content size becomes its size.
    virtual void setTextureRect(const Rect& rect);
    // With rotation (see SpriteFrame) and the untrimmed size as content size.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    // Texture, rect, rotation, offset and original size of the frame (null: unchanged, logged).
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    // An autoreleased frame describing what the sprite shows now (null without a texture).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    // Mirrors the picture inside its rect; the node's geometry does not change.
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // Where the trimmed picture sits in the untrimmed content (points from the bottom-left).
    const Vec2& getOffsetPosition() const { return _offsetPosition; }
    // The quad in the sprite's own space (points), with its texture coordinates and vertex colour.
    const TexturedQuad& getQuad() const { return _quad; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Sprite();
    ~Sprite() override;
    void updateColor() override;
    // Rebuilds the quad's positions, texture coordinates (flips, rotation) and colours.
    void updateQuad();

    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffsetPositionFromCenter;
    Vec2 _offsetPosition;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    TexturedQuad _quad;
    // World-space copy filled at each draw (reused to avoid allocation).
    TexturedQuad _worldQuad;
};

} // namespace engine
