/*
 * Sets a text in a bitmap font and draws it as textured quads grouped by font page. Changes to the
 * text or its layout options end in updateContent, which lays the text out and rebuilds the quads
 * in label space without touching a texture. Drawing loads the page textures when the GL context
 * is new, transforms a copy of each page's quads and hands it to the renderer. _pageQuads and
 * _pageTextures share the page number as index and take their size from the font's page list.
 */
#include "engine/label/BitmapFontLabel.h"

#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/text/BitmapFont.h"

namespace engine {

BitmapFontLabel::BitmapFontLabel() = default;

BitmapFontLabel::~BitmapFontLabel()
{
    for (Texture2D*& texture : _pageTextures) safeRelease(texture);
    safeRelease(_font);
}

BitmapFontLabel* BitmapFontLabel::create(const std::string& text, const std::string& fntFile, TextHAlignment hAlignment,
                                         float maxLineWidth)
{
    return engine::createWith(new BitmapFontLabel(), &BitmapFontLabel::initWithFont, text, fntFile, hAlignment,
                              maxLineWidth);
}

bool BitmapFontLabel::initWithFont(const std::string& text, const std::string& fntFile, TextHAlignment hAlignment,
                                   float maxLineWidth)
{
    if (!Node::init()) return false;
    BitmapFont* font = BitmapFont::create(fntFile);
    if (!font || font->isEmpty()) {
        log("BitmapFontLabel: no bitmap font \"%s\" for \"%s\"", fntFile.c_str(), text.c_str());
        return false;
    }
    safeAssign(_font, font);
    _fntFile = fntFile;
    _text = text;
    _options.hAlignment = hAlignment;
    // A limit of 0 or less is stored as width 0, which never wraps: -5 becomes 0. The height of 0
    // lets the box fit the lines.
    _options.dimensions = Size(maxLineWidth > 0.0f ? maxLineWidth : 0.0f, 0.0f);
    // One empty slot per page; loadPages assigns by index and relies on this size.
    _pageTextures.assign(_font->getPageFiles().size(), nullptr);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Comes after the font, text and options are set, because the layout is made from all three.
    updateContent();
    return true;
}

void BitmapFontLabel::setString(const std::string& text)
{
    if (text == _text) return;
    _text = text;
    updateContent();
}

void BitmapFontLabel::setAlignment(TextHAlignment hAlignment)
{
    setAlignment(hAlignment, _options.vAlignment);
}

void BitmapFontLabel::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (hAlignment == _options.hAlignment && vAlignment == _options.vAlignment) return;
    _options.hAlignment = hAlignment;
    _options.vAlignment = vAlignment;
    updateContent();
}

void BitmapFontLabel::setDimensions(float width, float height)
{
    if (Size(width, height) == _options.dimensions) return;
    _options.dimensions = Size(width, height);
    updateContent();
}

void BitmapFontLabel::setAdditionalKerning(float kerning)
{
    if (kerning == _options.additionalKerning) return;
    _options.additionalKerning = kerning;
    updateContent();
}

void BitmapFontLabel::setLineHeight(float height)
{
    if (height == _options.lineHeight) return;
    _options.lineHeight = height;
    updateContent();
}

const std::vector<TexturedQuad>& BitmapFontLabel::getPageQuads(int page) const
{
    static const std::vector<TexturedQuad> kNone;
    // A page out of range gets the shared empty list. The returned reference follows the label:
    // the next updateContent replaces what it shows.
    return page >= 0 && page < static_cast<int>(_pageQuads.size()) ? _pageQuads[page] : kNone;
}

void BitmapFontLabel::updateContent()
{
    _layout = BitmapTextLayout::layout(*_font, _text, _options);
    setContentSize(_layout.contentSize);
    // Starts every page with an empty list, so no glyph of the previous text is left behind.
    _pageQuads.assign(_font->getPageFiles().size(), {});
    // Texture coordinates measure the glyph in the page size the file declares.
    const float pageW = _font->getPageWidth() > 0 ? static_cast<float>(_font->getPageWidth()) : 1.0f;
    // A page size of 0 or less, in either direction, becomes 1 to keep the divisions below from
    // dividing by zero.
    const float pageH = _font->getPageHeight() > 0 ? static_cast<float>(_font->getPageHeight()) : 1.0f;
    for (const PlacedGlyph& glyph : _layout.glyphs) {
        // The page number of a glyph is checked because it indexes _pageQuads below; a glyph on an
        // unlisted page is logged and left out while the rest of the text is still built.
        if (glyph.page < 0 || glyph.page >= static_cast<int>(_pageQuads.size())) {
            log("BitmapFontLabel: glyph %u of \"%s\" is on page %d, which the font lacks", glyph.id, _fntFile.c_str(),
                glyph.page);
            continue;
        }
        const Rect& q = glyph.quad;
        // For a source rect at x 64 with width 32 on a page 256 wide, u0 is 64 / 256 = 0.25 and u1
        // is 96 / 256 = 0.375. As fractions they do not depend on the pixel size of the loaded
        // picture.
        const float u0 = glyph.source.getMinX() / pageW;
        const float u1 = glyph.source.getMaxX() / pageW;
        const float v0 = glyph.source.getMinY() / pageH;
        const float v1 = glyph.source.getMaxY() / pageH;
        TexturedQuad quad;
        auto corner = [](TexturedVertex& v, float x, float y, float u, float tv) {
            v.x = x;
            v.y = y;
            v.u = u;
            v.v = tv;
        };
        // The source rect's top row (v0) is the quad's top edge.
        corner(quad.bl, q.getMinX(), q.getMinY(), u0, v1);
        corner(quad.br, q.getMaxX(), q.getMinY(), u1, v1);
        corner(quad.tl, q.getMinX(), q.getMaxY(), u0, v0);
        corner(quad.tr, q.getMaxX(), q.getMaxY(), u1, v0);
        _pageQuads[glyph.page].push_back(quad);
    }
}

void BitmapFontLabel::loadPages()
{
    // Once per GL context: the pages of a context that went away are loaded again in the new one.
    const uint64_t generation = Renderer::getContextGeneration();
    if (_pagesGeneration == generation) return;
    // Noted before loading, so a page that fails is logged once per context and not tried again at
    // each draw.
    _pagesGeneration = generation;
    const std::vector<std::string>& files = _font->getPageFiles();
    for (size_t i = 0; i < files.size(); ++i) {
        // A page without a file name counts as one that failed: its slot becomes null and draw
        // passes over it.
        Texture2D* texture = files[i].empty() ? nullptr : TextureCache::getInstance()->addImage(files[i]);
        safeAssign(_pageTextures[i], texture);
        if (!texture) {
            log("BitmapFontLabel: page %zu \"%s\" of \"%s\" cannot be loaded", i, files[i].c_str(), _fntFile.c_str());
        }
    }
}

void BitmapFontLabel::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/)
{
    // The context check has to come before loadPages, which creates textures and records the
    // context's generation as done.
    if (!renderer || _layout.glyphs.empty() || !Renderer::isContextCurrent()) return;
    loadPages();
    ProgramState* state = ProgramState::resolveForDrawing(_glProgramState, GLProgram::kPositionTextureColor);
    if (!state) return;
    // Worked out at each draw, so a change of the node's colour or opacity needs no new layout.
    const Color4B color = Color4B::premultiplied(_displayedColor, _displayedOpacity);
    for (size_t page = 0; page < _pageQuads.size(); ++page) {
        Texture2D* texture = _pageTextures[page];
        // Pages stand alone: one without a usable texture is skipped and the glyphs of the others
        // still appear.
        if (!texture || !texture->isValid() || _pageQuads[page].empty()) continue;
        // Works on a copy, since transforming _pageQuads in place would apply the transform again
        // at each draw. The buffer is a member so its storage is reused, and it is refilled for
        // the next page, so the renderer must not hold on to the pointer it gets.
        _worldQuads = _pageQuads[page];
        for (TexturedQuad& quad : _worldQuads) {
            for (TexturedVertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
                const Vec2 p = transform.transformPoint(Vec2(v->x, v->y));
                v->x = p.x;
                v->y = p.y;
                v->color = color;
            }
        }
        renderer->drawQuads(texture, state, _blendFunc, _worldQuads.data(), _worldQuads.size(), _globalZOrder);
    }
}

} // namespace engine
