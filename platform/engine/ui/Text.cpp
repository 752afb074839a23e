/*
 * Draws a string through a TrueTypeLabel held as a renderer of the widget, not as a child. The
 * setters store their value and lead to refreshText, which creates, replaces or updates the label,
 * measures it and then refreshes the widget's size. While _ignoreSize is on, the widget takes the
 * label's size; otherwise the label is laid out in the widget's own box. Size changes come back
 * through onSizeChanged, which lays the label out again and centres it.
 */
#include "engine/ui/Text.h"

#include "engine/label/TrueTypeLabel.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace ui {

Text::Text() = default;

Text::~Text()
{
    safeRelease(_textRenderer);
}

Text* Text::create()
{
    return engine::create(new Text());
}

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize)
{
    return engine::create(new Text(), text, fontFile, fontSize);
}

bool Text::init()
{
    return init("", "", 12.0f);
}

bool Text::init(const std::string& text, const std::string& fontFile, float fontSize)
{
    if (!Widget::init()) return false;
    // Set before the first refresh, so that the widget starts out as large as its label.
    _ignoreSize = true;
    _text = text;
    _fontName = fontFile;
    _fontSize = fontSize;
    refreshText();
    return true;
}

void Text::setString(const std::string& text)
{
    if (text == _text) return;
    _text = text;
    refreshText();
}

size_t Text::getStringLength() const
{
    // Counts decoded code points, not bytes: "é" takes two bytes but counts as 1.
    return utf8ToUtf32(_text).size();
}

void Text::setFontName(const std::string& fontFile)
{
    if (fontFile == _fontName) return;
    _fontName = fontFile;
    refreshText();
}

void Text::setFontSize(float size)
{
    _fontSize = size;
    refreshText();
}

void Text::setTextColor(const Color4B& color)
{
    _textColor = color;
    refreshText();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment)
{
    _hAlignment = alignment;
    refreshText();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment)
{
    _vAlignment = alignment;
    refreshText();
}

void Text::setTextAreaSize(const Size& size)
{
    _areaSize = size;
    if (size.width > 0.0f || size.height > 0.0f) {
        // A real box ends the adapting; setContentSize then reaches onSizeChanged, which gives the
        // label the new box.
        _ignoreSize = false;
        setContentSize(size);
    } else {
        refreshText();
    }
}

void Text::enableOutline(const Color4B& color, float size)
{
    _outlineColor = color;
    _outlineSize = size;
    refreshText();
}

void Text::disableEffect()
{
    enableOutline(_outlineColor, 0.0f);
}

Size Text::getAutoRenderSize() const
{
    auto* label = static_cast<TrueTypeLabel*>(_textRenderer);
    return label ? label->getBitmap().textSize : Size::ZERO;
}

Size Text::getVirtualRendererSize() const
{
    return _renderedSize;
}

Node* Text::getVirtualRenderer()
{
    return _textRenderer;
}

void Text::ignoreContentAdaptWithSize(bool ignore)
{
    Widget::ignoreContentAdaptWithSize(ignore);
    // The base class has measured with _renderedSize, which still belongs to the old box. This
    // lays the label out for the new mode and measures again.
    refreshText();
}

void Text::onSizeChanged()
{
    Widget::onSizeChanged();
    // A box of its own lays the text out in it; an adapting text already has the label's size.
    if (!_ignoreSize && _textRenderer) {
        auto* label = static_cast<TrueTypeLabel*>(_textRenderer);
        // After refreshText in a fixed box the label already has these dimensions, so a second
        // layout is skipped.
        if (label->getDimensions() != _contentSize) {
            label->setDimensions(_contentSize.width, _contentSize.height);
            _renderedSize = label->getContentSize();
        }
    }
    placeRenderer();
}

void Text::refreshText()
{
    auto* label = static_cast<TrueTypeLabel*>(_textRenderer);
    // A change of font replaces the label; the other settings are applied to the existing one.
    if (label && label->getFontFile() != _fontName) {
        removeRenderer(label);
        safeRelease(_textRenderer);
        label = nullptr;
    }
    // No font: nothing to draw yet (a layout file names it after the text). A font that cannot be
    // loaded is logged by the label.
    if (!label && !_fontName.empty()) {
        // If this fails, the rendered size becomes zero and the next refresh tries again.
        label = TrueTypeLabel::create(_text, _fontName, _fontSize);
        if (label) {
            _textRenderer = label;
            _textRenderer->retain();
            addRenderer(_textRenderer, -1);
        }
    }
    if (label) {
        label->setString(_text);
        label->setFontSize(_fontSize);
        label->setTextColor(_textColor);
        label->setAlignment(_hAlignment, _vAlignment);
        label->enableOutline(_outlineColor, _outlineSize);
        // An adapting text is laid out in the requested area, a fixed one in the widget's own
        // size.
        const Size box = _ignoreSize ? _areaSize : _customSize;
        label->setDimensions(box.width, box.height);
        _renderedSize = label->getContentSize();
    } else {
        _renderedSize = Size::ZERO;
    }
    refreshContentSize();
    placeRenderer();
}

void Text::placeRenderer()
{
    if (!_textRenderer) return;
    // Centre on centre: a widget of 200 x 50 puts the label at (100, 25).
    _textRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    _textRenderer->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
}

} // namespace ui
} // namespace engine
