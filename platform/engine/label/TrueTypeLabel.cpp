/*
 * Draws a text set in a TrueType font as a single textured quad. A change to the text, font or
 * style rasterises the text at once in updateContent, which also sets the content size and marks
 * the texture as out of date. The upload waits for draw, where a GL context is known to be
 * current. After an upload the pixels are freed but the bitmap's width and height remain, and a
 * texture lost with its context is made by rasterising the same text again.
 */
#include "engine/label/TrueTypeLabel.h"

#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/text/FontCache.h"
#include "engine/text/TrueTypeFont.h"

namespace engine {

TrueTypeLabel::TrueTypeLabel() = default;

TrueTypeLabel::~TrueTypeLabel()
{
    safeRelease(_texture);
    safeRelease(_font);
}

TrueTypeLabel* TrueTypeLabel::create(const std::string& text, const std::string& fontFile, float fontSize,
                                     const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    return engine::createWith(new TrueTypeLabel(), &TrueTypeLabel::initWithFont, text, fontFile, fontSize, dimensions,
                              hAlignment, vAlignment);
}

bool TrueTypeLabel::initWithFont(const std::string& text, const std::string& fontFile, float fontSize,
                                 const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (!Node::init()) return false;
    TrueTypeFont* font = FontCache::getInstance().getFont(fontFile);
    if (!font) {
        log("TrueTypeLabel: no font \"%s\" for \"%s\"", fontFile.c_str(), text.c_str());
        return false;
    }
    safeAssign(_font, font);
    _text = text;
    _definition.fontPath = fontFile;
    _definition.fontSize = fontSize;
    _definition.dimensions = dimensions;
    _definition.hAlignment = hAlignment;
    _definition.vAlignment = vAlignment;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Needs _font, _text and the whole definition in place, as the picture is made from them.
    updateContent();
    return true;
}

void TrueTypeLabel::setString(const std::string& text)
{
    if (text == _text) return;
    _text = text;
    updateContent();
}

bool TrueTypeLabel::setFontFile(const std::string& fontFile)
{
    // Looked up before anything is changed, so an unknown font leaves the label with its old font
    // and picture.
    TrueTypeFont* font = FontCache::getInstance().getFont(fontFile);
    if (!font) {
        log("TrueTypeLabel: no font \"%s\"; the label keeps \"%s\"", fontFile.c_str(), _definition.fontPath.c_str());
        return false;
    }
    safeAssign(_font, font);
    _definition.fontPath = fontFile;
    updateContent();
    return true;
}

void TrueTypeLabel::setFontSize(float size)
{
    if (size == _definition.fontSize) return;
    _definition.fontSize = size;
    updateContent();
}

void TrueTypeLabel::setTextColor(const Color4B& color)
{
    // The text colour is part of the rasterised picture, so a new one means rendering again. The
    // node's own colour is applied in draw and needs no new picture.
    if (color == _definition.color) return;
    _definition.color = color;
    updateContent();
}

void TrueTypeLabel::enableOutline(const Color4B& color, float size)
{
    // Clamped before the comparison: asking for -2 when the size is already 0 and the colour is
    // the same does nothing.
    if (size < 0.0f) size = 0.0f;
    if (color == _definition.outlineColor && size == _definition.outlineSize) return;
    _definition.outlineColor = color;
    _definition.outlineSize = size;
    updateContent();
}

void TrueTypeLabel::setAdditionalKerning(float kerning)
{
    if (kerning == _definition.additionalKerning) return;
    _definition.additionalKerning = kerning;
    updateContent();
}

void TrueTypeLabel::setLineHeight(float height)
{
    if (height == _definition.lineHeight) return;
    _definition.lineHeight = height;
    updateContent();
}

void TrueTypeLabel::setDimensions(float width, float height)
{
    if (Size(width, height) == _definition.dimensions) return;
    _definition.dimensions = Size(width, height);
    updateContent();
}

void TrueTypeLabel::setAlignment(TextHAlignment hAlignment)
{
    // Keeps the vertical alignment; the overload below decides whether anything changed.
    setAlignment(hAlignment, _definition.vAlignment);
}

void TrueTypeLabel::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (hAlignment == _definition.hAlignment && vAlignment == _definition.vAlignment) return;
    _definition.hAlignment = hAlignment;
    _definition.vAlignment = vAlignment;
    updateContent();
}

void TrueTypeLabel::updateContent()
{
    _bitmap = TextRasterizer::renderText(_font, _text, _definition, TextBitmapFormat::Rgba8);
    // Remembered apart from the bitmap, because uploadTexture frees the pixels and an empty bitmap
    // then no longer means that the text has no picture.
    _hasPicture = !_bitmap.isEmpty();
    // An empty text still has its box when dimensions are given.
    Size size = _bitmap.contentSize;
    if (!_hasPicture) size = _definition.dimensions;
    setContentSize(size);
    // Only marked here, since a setter may run while no GL context is current.
    _textureDirty = true;
}

void TrueTypeLabel::uploadTexture()
{
    // Cleared before the attempt, so a failed upload is not repeated at each draw; the next
    // content change sets it again.
    _textureDirty = false;
    // The old picture goes first: when no new one can be made, the label draws nothing instead of
    // an outdated text.
    safeRelease(_texture);
    if (!_hasPicture) return;
    // The pixels went with the last upload: the same text is drawn again, to the same picture.
    if (_bitmap.isEmpty()) _bitmap = TextRasterizer::renderText(_font, _text, _definition, TextBitmapFormat::Rgba8);
    // Rendering again can also come back empty, and then there is nothing to upload.
    if (_bitmap.isEmpty()) return;
    // The rasteriser gives straight alpha; the texture premultiplies it on upload.
    Texture2D* texture =
        Texture2D::createWithData(_bitmap.pixels.data(), _bitmap.pixels.size(), _bitmap.width, _bitmap.height, false);
    if (!texture) {
        log("TrueTypeLabel: no texture for \"%s\" (%d x %d)", _text.c_str(), _bitmap.width, _bitmap.height);
        return;
    }
    safeAssign(_texture, texture);
    // GL has its copy: a label's picture is not kept twice, as a cached one is not.
    std::vector<uint8_t>().swap(_bitmap.pixels);
}

void TrueTypeLabel::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/)
{
    // _hasPicture is tested instead of the bitmap, whose pixels are normally gone after the first
    // draw.
    if (!renderer || !_hasPicture || !Renderer::isContextCurrent()) return;
    // A texture of a context that went away is made again from the text.
    if (_textureDirty || (_texture && !_texture->isValid())) uploadTexture();
    // Reached without a texture when the upload failed, now or at an earlier draw.
    if (!_texture) return;
    ProgramState* state = ProgramState::resolveForDrawing(_glProgramState, GLProgram::kPositionTextureColor);
    if (!state) return;

    // The tint is premultiplied to match the texture, whose alpha is premultiplied on upload.
    const Color4B color = Color4B::premultiplied(_displayedColor, _displayedOpacity);
    // The size outlives the freed pixels, so the quad can be built without rendering the text
    // again.
    const float w = static_cast<float>(_bitmap.width);
    const float h = static_cast<float>(_bitmap.height);
    // Fills every field of a vertex, so nothing from the previous draw stays in _quad. For a
    // picture of 120 x 40, the bottom left corner is (0, 0) with v = 1 and the top right (120, 40)
    // with v = 0, each then moved by the transform.
    auto corner = [&](TexturedVertex& v, float x, float y, float u, float tv) {
        const Vec2 p = transform.transformPoint(Vec2(x, y));
        v.x = p.x;
        v.y = p.y;
        v.z = 0.0f;
        v.color = color;
        v.u = u;
        v.v = tv;
    };
    // Row 0 of the picture (v = 0) is the top of the label.
    corner(_quad.bl, 0.0f, 0.0f, 0.0f, 1.0f);
    corner(_quad.br, w, 0.0f, 1.0f, 1.0f);
    corner(_quad.tl, 0.0f, h, 0.0f, 0.0f);
    corner(_quad.tr, w, h, 1.0f, 0.0f);
    renderer->drawQuads(_texture, state, _blendFunc, &_quad, 1, _globalZOrder);
}

} // namespace engine
