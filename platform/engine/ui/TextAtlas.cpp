/*
 * Draws a string with pictures cut from a texture that is a grid of equal cells, one cell per
 * byte. setProperty takes the texture and the cell size, and rebuildGlyphs turns the text into
 * sprites inside the _glyphs container. The container is a renderer of the widget, and
 * onSizeChanged scales it as a whole when the widget has a size of its own.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace ui {

TextAtlas::TextAtlas() = default;

TextAtlas::~TextAtlas()
{
    safeRelease(_glyphs);
    safeRelease(_texture);
}

TextAtlas* TextAtlas::create()
{
    return engine::create(new TextAtlas());
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startCharacter)
{
    TextAtlas* atlas = create();
    if (atlas) atlas->setProperty(text, charMapFile, itemWidth, itemHeight, startCharacter);
    return atlas;
}

bool TextAtlas::init()
{
    _glyphs = Node::create();
    if (!_glyphs) return false;
    _glyphs->retain();
    if (!Widget::init()) return false;
    // Opacity and colour reach the sprites through this container, so it has to pass both on.
    _glyphs->setCascadeOpacityEnabled(true);
    _glyphs->setCascadeColorEnabled(true);
    addRenderer(_glyphs, -1);
    _ignoreSize = true;
    return true;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                            const std::string& startCharacter)
{
    _text = text;
    _charMapFile = charMapFile;
    // A negative size becomes 0, with which rebuildGlyphs makes no sprites.
    _itemWidth = itemWidth > 0 ? itemWidth : 0;
    _itemHeight = itemHeight > 0 ? itemHeight : 0;
    // Just the first byte counts, read as unsigned so that values above 127 stay positive.
    _startCharacter = startCharacter.empty() ? '0' : static_cast<unsigned char>(startCharacter[0]);
    Texture2D* texture = nullptr;
    if (!charMapFile.empty()) {
        texture = TextureCache::getInstance()->addImage(charMapFile);
        if (!texture) log("TextAtlas: cannot load character map %s", charMapFile.c_str());
    }
    // With no file or a failed load this drops the previous texture too.
    safeAssign(_texture, texture);
    if (_texture && (_itemWidth == 0 || _itemHeight == 0)) log("TextAtlas: cells of %d x %d", itemWidth, itemHeight);
    rebuildGlyphs();
}

void TextAtlas::setString(const std::string& text)
{
    if (text == _text) return;
    _text = text;
    rebuildGlyphs();
}

Size TextAtlas::getVirtualRendererSize() const
{
    // Each byte takes a cell's width, drawn or not: 5 bytes in cells of 20 x 30 give 100 x 30.
    return Size(static_cast<float>(_itemWidth) * static_cast<float>(_text.size()), static_cast<float>(_itemHeight));
}

Node* TextAtlas::getVirtualRenderer()
{
    return _glyphs;
}

void TextAtlas::onSizeChanged()
{
    Widget::onSizeChanged();
    if (!_glyphs) return;
    const Size natural = getVirtualRendererSize();
    // The container is anchored at its middle, so it needs its size before it is placed.
    _glyphs->setContentSize(natural);
    fitRenderer(_glyphs, natural);
}

void TextAtlas::rebuildGlyphs()
{
    if (!_glyphs) return;
    _glyphs->removeAllChildren();
    if (_texture && _itemWidth > 0 && _itemHeight > 0) {
        // Whole cells only; a partial one at the edge is left out.
        const int columns = _texture->getPixelsWide() / _itemWidth;
        const int rows = _texture->getPixelsHigh() / _itemHeight;
        for (size_t i = 0; i < _text.size(); ++i) {
            // With '0' as the start, '7' is cell 7. In 5 columns of 20 x 30 cells that is column
            // 2, row 1, so the rectangle starts at (40, 30).
            const int cell = static_cast<int>(static_cast<unsigned char>(_text[i])) - _startCharacter;
            // A byte outside the grid leaves a gap, since positions go by the index in the text.
            if (cell < 0 || columns <= 0 || cell >= columns * rows) continue;
            const Rect rect(static_cast<float>((cell % columns) * _itemWidth),
                            static_cast<float>((cell / columns) * _itemHeight), static_cast<float>(_itemWidth),
                            static_cast<float>(_itemHeight));
            Sprite* glyph = Sprite::createWithTexture(_texture, rect);
            if (!glyph) continue;
            glyph->setAnchorPoint(Vec2::ZERO);
            glyph->setPosition(Vec2(static_cast<float>(i) * static_cast<float>(_itemWidth), 0.0f));
            _glyphs->addChild(glyph);
        }
    }
    refreshContentSize();
    onSizeChanged();
}

} // namespace ui
} // namespace engine
