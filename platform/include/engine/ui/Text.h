#pragma once
// Text as a widget: a string in a TrueType font file at a size and colour, aligned in an area.
// Without an area size the widget is as large as its text; with one the text wraps and aligns in it.
// A font that cannot be loaded is logged and the widget draws nothing (its string is kept).

#include <string>

#include "engine/base/Color.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class Text : public Widget {
public:
    static Text* create();
    // fontFile: a TTF or TTC file; size in points.
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override;
    virtual bool init(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Characters (UTF-8 code points).
    size_t getStringLength() const;
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    // The glyphs' colour (alpha included); the node's colour and opacity tint it further.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return _hAlignment; }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return _vAlignment; }
    // Zero: the text's own size. Setting one also stops the widget adapting to its text.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return _areaSize; }
    // An outline of size points around the glyphs; 0 removes it.
    void enableOutline(const Color4B& color, float size);
    void disableEffect();

    // The size the text takes when drawn on its own.
    Size getAutoRenderSize() const;
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    Text();
    ~Text() override;
    void onSizeChanged() override;
    // Draws the text again after a change of string, font, size, colour, alignment or area.
    void refreshText();
    void placeRenderer();

    Node* _textRenderer = nullptr;
    std::string _text;
    std::string _fontName;
    float _fontSize = 12.0f;
    Color4B _textColor = Color4B::WHITE;
    TextHAlignment _hAlignment = TextHAlignment::Left;
    TextVAlignment _vAlignment = TextVAlignment::Top;
    Size _areaSize;
    Color4B _outlineColor = Color4B::BLACK;
    float _outlineSize = 0.0f;
    Size _renderedSize;
};

} // namespace ui
} // namespace engine
