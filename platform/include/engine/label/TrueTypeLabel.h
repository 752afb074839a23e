#pragma once
// A text label drawn with a TrueType font: the text is rasterised on the CPU into one picture
// (TextRasterizer) whenever it or its look changes, uploaded as a texture at the next draw and drawn as
// one quad the size of the label.
//
// The content size follows the text: the box when dimensions are given, else the laid-out lines
// (outline included). The anchor point is the middle. Two colours apply: the text colour is drawn into
// the picture (setTextColor), the node's colour and opacity tint the quad (setColor, setOpacity), as
// for any node.

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/TexturedQuad.h"
#include "engine/scene/Node.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRasterizer.h"

namespace engine {

class Texture2D;
class TrueTypeFont;

class TrueTypeLabel : public Node {
public:
    // An autoreleased label, or null (logged) when the font file cannot be loaded. Sizes in points;
    // a zero dimension fits the text on that side (a zero width never wraps).
    static TrueTypeLabel* create(const std::string& text, const std::string& fontFile, float fontSize,
                                 const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::Left,
                                 TextVAlignment vAlignment = TextVAlignment::Top);
    bool initWithFont(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                      TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    // Another font file; false (logged, label unchanged) when it cannot be loaded.
    bool setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return _definition.fontPath; }
    void setFontSize(float size);
    float getFontSize() const { return _definition.fontSize; }

    // The glyphs' colour in the picture (alpha scales their coverage).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _definition.color; }
    // An outline of the given width (points) around every glyph, under it; a width of 0 removes it.
    void enableOutline(const Color4B& color, float size);
    void disableOutline() { enableOutline(_definition.outlineColor, 0.0f); }
    float getOutlineSize() const { return _definition.outlineSize; }

    // Points added between neighbouring glyphs (negative pulls them together).
    void setAdditionalKerning(float kerning);
    float getAdditionalKerning() const { return _definition.additionalKerning; }
    // From one baseline to the next, points; 0 takes the font's.
    void setLineHeight(float height);
    float getLineHeight() const { return _definition.lineHeight; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _definition.dimensions; }
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment, _definition.vAlignment); }
    void setVerticalAlignment(TextVAlignment alignment) { setAlignment(_definition.hAlignment, alignment); }
    TextHAlignment getHorizontalAlignment() const { return _definition.hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _definition.vAlignment; }

    // Lines of the laid-out text.
    int getLineCount() const { return _bitmap.lineCount; }
    // The rasterised text (straight-alpha RGBA, rows top first) the texture is made from; its pixels are
    // let go once uploaded (sizes and line count stay).
    const TextBitmap& getBitmap() const { return _bitmap; }
    // The texture of the current text; null until the first draw with a GL context after a change.
    Texture2D* getTexture() const { return _texture; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    TrueTypeLabel();
    ~TrueTypeLabel() override;

private:
    // Rasterises the text again and takes its size.
    void updateContent();
    void uploadTexture();

    std::string _text;
    TextDefinition _definition;
    TrueTypeFont* _font = nullptr;
    TextBitmap _bitmap;
    // The text rasterises to a picture (the bitmap's pixels may be gone to GL).
    bool _hasPicture = false;
    Texture2D* _texture = nullptr;
    bool _textureDirty = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    TexturedQuad _quad;
};

} // namespace engine
