#pragma once
// A smear canvas: an off-screen picture the size of a target picture, onto which a brush is stamped along
// the player's strokes. The canvas's own fragment shader decides what each brush pixel leaves behind: the
// target's pixel under it (strokes reveal the target), a solid colour, or a cut that erases. A 5 x 5 grid
// over a rectangle counts how much of it the stamps have covered.
//
//     SmearNode* canvas = SmearNode::create("makeup/lips.png", "brush/round32.png");
//     parent->addChild(canvas);
//     canvas->draw(previousTouch, currentTouch);   // world points; each stamp is in the canvas at once
//
// Canvas coordinates are the node space of the canvas picture (getSprite()): points from its bottom-left
// corner. Every canvas has a program of its own, so two canvases never share uniform values (the engine
// compiles each shader text once for all of them).

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/renderer/RenderTexture.h"

namespace engine {
class GLProgram;
class Node;
class Sprite;
class Texture2D;
} // namespace engine

class SmearNode : public engine::RenderTexture {
public:
    // What a stamp does; other values are kept but change nothing.
    enum PaintType : int {
        PAINT = 0,
        ERASE = 1,
    };

    // A canvas the size of the target's picture with the brush's picture; the sprites are only read for
    // their textures and sizes. Null (logged) when a sprite is missing or the canvas cannot be made.
    static SmearNode* create(engine::Sprite* target, engine::Sprite* brush);
    // The same from two picture files; null when one does not load.
    static SmearNode* create(const std::string& targetPath, const std::string& brushPath);

    // Picture, program, brush, target and coverage rectangle (the whole target); false when the off-screen
    // picture cannot be made.
    virtual bool init(engine::Sprite* target, engine::Sprite* brush);
    using engine::RenderTexture::init;

    // Stamps once at a world point.
    virtual void draw(const engine::Vec2& point);
    // Stamps along the straight stroke between two world points, the end point excluded: every
    // interpolate value when one is set, else every quarter of the brush's scaled width.
    virtual void draw(const engine::Vec2& from, const engine::Vec2& to);
    // Stamps at each world point; points outside the canvas picture are skipped. The stamps are drawn as
    // one batch, in the canvas before this returns; a percent delegate is called with the stamps before the
    // one that marks a new cell already in the canvas.
    virtual void draw(std::vector<engine::Vec2> points);
    using engine::RenderTexture::draw;
    // Stamps the whole target picture once at the canvas centre (counted for coverage like any stamp),
    // keeping the brush, paint type and hardness.
    virtual void drawSelf();
    // Makes the canvas fully transparent (queued: it runs with the next stamp or frame); coverage stays.
    virtual void clearSelf();

    // The brush picture and the paint type; a picture that does not load (or a null texture) changes
    // nothing, not even the type.
    virtual void setPaint(const std::string& path, PaintType type);
    virtual void setPaint(engine::Texture2D* texture, PaintType type);
    virtual engine::Sprite* getPaint();
    // The picture later stamps reveal; what the canvas holds stays. A picture that does not load, or the
    // one already shown, changes nothing.
    virtual void setTarget(const std::string& path);
    // Later stamps paint this colour (the target sprite keeps its picture).
    virtual void setTarget(const engine::Color4B& color);
    virtual void setTarget(engine::Texture2D* texture);
    virtual engine::Sprite* getTarget();

    // Painting blends the target over the canvas (with brush anti-aliasing) or replaces it; erasing
    // scales what is there by 1 - hardness. The blend follows the type when it is set.
    virtual void setPaintType(PaintType type);
    virtual PaintType getPaintType();
    // Strength of erasing, 0-1; values outside are logged and applied.
    virtual void setPaintHardness(float hardness);
    virtual float getPaintHardness();

    // Linear or point filtering of the canvas picture's texture.
    virtual void antiAliasing();
    virtual void disAntiAliasing();
    // Whether brush alpha scales the stamped colour.
    virtual void setAntiAliasingPaint(bool enabled);

    // Makes the canvas's own program and installs it on the brush sprite.
    virtual void initShader();
    // Binds where the next stamp's brush lies over the target (p: the stamp centre, canvas coordinates).
    virtual void bindPaintPosition(const engine::Vec2& p);

    virtual bool getPrecentEnable();
    virtual void setPrecentEnable(bool enabled);
    virtual int getPrecentCount();
    virtual void setPrecentCount(int count);
    virtual engine::Size getPerCellSize();
    virtual void setPerCellSize(const engine::Size& size);
    virtual std::function<void(float)> getPercentDelegate();
    virtual void setPercentDelegate(const std::function<void(float)>& delegate);
    virtual engine::Size getCanvaSize();
    virtual void setCanvaSize(const engine::Size& size);

    // Fixed spacing in points between the stamps of a two-point stroke; 0 or less follows the brush.
    void setInterpolateValue(int value);

    // The rectangle (canvas coordinates) whose 5 x 5 cells are counted; the cells start unmarked again but
    // the count stays until resetPercentage.
    void setPercentRect(const engine::Rect& rect);
    // Count 0, every cell unmarked.
    void resetPercentage();
    // Marks the cell under p (canvas coordinates) and tells the delegate the covered fraction when the
    // cell is new; points outside the rectangle count nothing.
    void updateDrawStatus(const engine::Vec2& p);

    // Brush alpha at or below which a pixel is dropped, and target alpha below which it is; 0-1 (values
    // outside are logged and bound).
    void bindPaintAlphaValue(float value);
    void bindTargetAlphaValue(float value);
    void bindAntiAliasingPaint(bool enabled);
    void bindPaintTexture();
    void bindTargetTexture();

    // Sets the program on the node and on every descendant of it, in child order.
    void setGLProgram(engine::Node* node, engine::GLProgram* program);
    using engine::RenderTexture::setGLProgram;

    static constexpr int kCellsPerSide = 5;
    static constexpr int kCellCount = kCellsPerSide * kCellsPerSide;

protected:
    SmearNode();
    ~SmearNode() override;

    // Makes the program of the given fragment shader under the cache name made from keyName and this
    // canvas, and installs it with the alpha thresholds, hardness and brush texture (the derived canvases
    // install theirs this way too).
    void installShader(const char* keyName, const char* fragmentSource);
    // Stamps the target picture at the canvas centre through the plain stamping path (a bone canvas's
    // mapping of screen points does not apply to a point that is already the canvas's own).
    void stampTargetAtCentre();
    // Where the top-left corner of the brush stamped at p (canvas coordinates) lies in the pixel
    // coordinates (from the top-left) of a picture placed on the canvas by its centre.
    engine::Vec2 brushCornerIn(engine::Sprite* picture, const engine::Vec2& p) const;
    // Marks a vec2 the shader reads as the stamp's own, so that the stamps of one call are drawn together.
    void markPerStamp(const char* name);

    engine::Sprite* m_pTargetSprite = nullptr;
    engine::Sprite* m_pPaintSprite = nullptr;
    PaintType m_ePaintType = PAINT;
    bool m_bPaintAntiAliasing = false;
    float m_fHardness = 1.0f;
    int m_iInterpolateValue = 0;
    engine::Rect m_percentRect;
    std::vector<bool> m_vDrawStatus;
    bool m_bPrecentEnable = false;
    int m_iPrecentCount = 0;
    engine::Size m_perCellSize;
    std::function<void(float)> m_percentDelegate;
    engine::Size m_canvaSize;

private:
    // The coverage cell p (canvas coordinates) would mark, or -1 (outside the rectangle, or marked).
    int newCellAt(const engine::Vec2& p) const;
    // Whether every lookup of the target picture lands on a texel centre (so point sampling reads it the same).
    bool targetLookupsOnTexelCentres() const;

    // The cache name of this canvas's program, dropped from the program cache with the canvas.
    std::string m_sProgramKey;
};
