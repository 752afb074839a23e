#pragma once
// A text label set in a bitmap font (".fnt" and its page pictures): one textured quad per glyph, cut
// from the glyph's page and drawn in one batch per page.
//
// The content size follows the text (or is the box when dimensions are given); the anchor point is the
// middle. The node's colour and opacity tint the glyphs. Page pictures load through the texture cache at
// the first draw with a GL context; a page that cannot be loaded is logged and its glyphs not drawn.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/TexturedQuad.h"
#include "engine/scene/Node.h"
#include "engine/text/BitmapTextLayout.h"

namespace engine {

class BitmapFont;
class Texture2D;

class BitmapFontLabel : public Node {
public:
    // An autoreleased label, or null (logged) when the font file cannot be read. A maxLineWidth above 0
    // wraps lines at that width (points).
    static BitmapFontLabel* create(const std::string& text, const std::string& fntFile,
                                   TextHAlignment hAlignment = TextHAlignment::Left, float maxLineWidth = 0.0f);
    bool initWithFont(const std::string& text, const std::string& fntFile, TextHAlignment hAlignment,
                      float maxLineWidth);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    const std::string& getFontFile() const { return _fntFile; }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    // The box; a width of 0 never wraps, a height of 0 fits the lines.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _options.dimensions; }
    void setMaxLineWidth(float width) { setDimensions(width, _options.dimensions.height); }
    // Points added between neighbouring glyphs, on top of the font's kerning.
    void setAdditionalKerning(float kerning);
    float getAdditionalKerning() const { return _options.additionalKerning; }
    // From one line's top to the next; 0 takes the font's.
    void setLineHeight(float height);
    float getLineHeight() const { return _options.lineHeight; }

    int getLineCount() const { return _layout.lineCount; }
    // The glyph quads of one page in the label's own space (points, y up), white: the node's colour is
    // applied when drawing.
    const std::vector<TexturedQuad>& getPageQuads(int page) const;
    int getPageCount() const { return static_cast<int>(_pageQuads.size()); }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    BitmapFontLabel();
    ~BitmapFontLabel() override;

private:
    // Lays the text out again and rebuilds the quads.
    void updateContent();
    void loadPages();

    std::string _text;
    std::string _fntFile;
    BitmapFont* _font = nullptr;
    BitmapTextOptions _options;
    BitmapTextLayout _layout;
    std::vector<std::vector<TexturedQuad>> _pageQuads;
    std::vector<Texture2D*> _pageTextures;
    uint64_t _pagesGeneration = 0;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<TexturedQuad> _worldQuads;
};

} // namespace engine
