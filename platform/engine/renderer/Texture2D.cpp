/*
 * Turns RGBA pixels into a GL texture and keeps a record beside it of where its visible pixels
 * lie. Pixels enter through initWithData, are premultiplied if needed, uploaded and scanned; later
 * updates only widen the record. A texture is in one of three states: it has a name, it is set
 * aside (name deleted, file decoded again by restore), or it is invalid because nothing was
 * loaded, loading failed or its context is gone. Filters and wraps live in _params, so they can be
 * set in any state and reach GL once there is a name.
 */
#include "engine/renderer/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/ClipStack.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Premultiply.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

// _params goes to glTexParameteri unconverted, so the constants of the class must equal GL's own.
static_assert(Texture2D::kNearest == GL_NEAREST && Texture2D::kLinear == GL_LINEAR);
static_assert(Texture2D::kRepeat == GL_REPEAT && Texture2D::kClampToEdge == GL_CLAMP_TO_EDGE);

namespace {

bool isMipmapFilter(unsigned int filter)
{
    return filter == GL_NEAREST_MIPMAP_NEAREST || filter == GL_LINEAR_MIPMAP_NEAREST ||
           filter == GL_NEAREST_MIPMAP_LINEAR || filter == GL_LINEAR_MIPMAP_LINEAR;
}

// Clamped and without mipmaps, a texture of any size is complete in GL ES 2; repeating needs
// power-of-two sides there.
const Texture2D::TexParams kLinearClamped = {GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};

// Works on a copy, because the caller's pixels are const and must stay as they were.
std::vector<uint8_t> premultipliedPixels(const void* data, size_t length)
{
    const auto* src = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> pixels(src, src + length);
    premultiplyRgba(pixels.data(), pixels.size());
    return pixels;
}

// Premultiplied RGBA pixels: all four bytes zero everywhere, alpha 255 everywhere, or neither; and the
// box of the pixels that are not all zero.
Texture2D::Content contentOf(const uint8_t* pixels, int width, int height, Texture2D::TexelBox& visible,
                             std::vector<uint8_t>& cells, int& columns)
{
    constexpr int kCell = Texture2D::kCellTexels;
    // Rounded up, so a partial cell at the right or bottom edge gets its own entry: if cells were
    // 32 texels, a width of 100 would give 4 columns.
    columns = (width + kCell - 1) / kCell;
    cells.assign(static_cast<size_t>(columns) * static_cast<size_t>((height + kCell - 1) / kCell), 0);
    bool opaque = true;
    // Starts inside out so the first visible pixel sets every side. In a 4 x 4 picture whose only
    // visible pixel is at (2, 1), {4, 4, 0, 0} becomes {2, 1, 3, 2}; the right and bottom sides
    // are exclusive.
    visible = Texture2D::TexelBox{width, height, 0, 0};
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + stride * static_cast<size_t>(y);
        int first = -1;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * 4;
            if (p[3] != 255) opaque = false;
            if ((p[0] | p[1] | p[2] | p[3]) != 0) {
                if (first < 0) first = x;
                last = x;
                cells[static_cast<size_t>(y / kCell) * static_cast<size_t>(columns) + static_cast<size_t>(x / kCell)] =
                    1;
            }
        }
        if (first < 0) continue;
        visible.x0 = std::min(visible.x0, first);
        visible.x1 = std::max(visible.x1, last + 1);
        visible.y0 = std::min(visible.y0, y);
        visible.y1 = y + 1;
    }
    if (visible.isEmpty()) {
        visible = Texture2D::TexelBox{};
        return Texture2D::Content::Transparent;
    }
    return opaque ? Texture2D::Content::Opaque : Texture2D::Content::Mixed;
}

// A new GL texture holding the pixels (bound to unit 0), or 0 (logged) when GL refuses them.
GLuint uploadedName(const void* pixels, int pixelsWide, int pixelsHigh, const char* caller)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Null pixels are allowed: GL then allocates the storage and leaves its contents undefined.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        log("Texture2D::%s: GL error 0x%04X uploading %d x %d", caller, error, pixelsWide, pixelsHigh);
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

} // namespace

Texture2D::Texture2D() : _params(kLinearClamped) {}

Texture2D::~Texture2D()
{
    // While the flag is set, the cache keeps a plain pointer to this texture without a reference.
    // It has to be dropped here, or a later load of the same file would be handed a destroyed
    // object.
    if (_letGoByCache) TextureCache::getInstance()->letGoTextureDestroyed(this);
    releaseGLTexture();
}

Texture2D* Texture2D::createWithImage(Image* image)
{
    return engine::createWith(new Texture2D(), &Texture2D::initWithImage, image);
}

Texture2D* Texture2D::createWithData(const void* data, size_t length, int pixelsWide, int pixelsHigh,
                                     bool premultiplied)
{
    return engine::createWith(new Texture2D(), &Texture2D::initWithData, data, length, pixelsWide, pixelsHigh,
                              premultiplied);
}

bool Texture2D::initWithImage(Image* image)
{
    if (!image || !image->getData()) {
        log("Texture2D::initWithImage: no image pixels");
        return false;
    }
    bool ok = initWithData(image->getData(), image->getDataLen(), image->getWidth(), image->getHeight(),
                           image->hasPremultipliedAlpha());
    // Has to follow initWithData, which sets _hasAlpha to true for want of better knowledge; the
    // image knows the real answer.
    if (ok) _hasAlpha = image->hasAlpha();
    return ok;
}

bool Texture2D::initWithData(const void* data, size_t length, int pixelsWide, int pixelsHigh, bool premultiplied)
{
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        log("Texture2D::initWithData: bad size %d x %d", pixelsWide, pixelsHigh);
        return false;
    }
    // Widened before multiplying, so the product is not computed in int. A 3 x 2 picture needs 24
    // bytes; bytes beyond the needed length are ignored.
    const size_t needed = static_cast<size_t>(pixelsWide) * static_cast<size_t>(pixelsHigh) * 4;
    if (data && length < needed) {
        log("Texture2D::initWithData: %zu bytes for %d x %d pixels (%zu needed)", length, pixelsWide, pixelsHigh,
            needed);
        return false;
    }
    if (!Renderer::isContextCurrent()) {
        log("Texture2D::initWithData: no GL context is current");
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (pixelsWide > maxSize || pixelsHigh > maxSize) {
        log("Texture2D::initWithData: %d x %d is larger than GL_MAX_TEXTURE_SIZE %d", pixelsWide, pixelsHigh, maxSize);
        return false;
    }

    // One rule for alpha everywhere: colours are premultiplied once, here.
    std::vector<uint8_t> premultipliedCopy;
    const void* upload = data;
    if (data && !premultiplied) {
        premultipliedCopy = premultipliedPixels(data, needed);
        upload = premultipliedCopy.data();
    }

    // The checks above leave an existing picture untouched when they refuse. From here on the old
    // one is gone, so a failed upload leaves the object invalid.
    releaseGLTexture();
    GLuint name = uploadedName(upload, pixelsWide, pixelsHigh, "initWithData");
    if (!name) return false;
    _name = name;
    // Raw pixels have no file to come back from. TextureCache sets this after loading a picture
    // from outside the writable path, and until then setAside refuses.
    _pixelsFromFile = false;
    _contextGeneration = Renderer::getContextGeneration();
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _premultiplied = true;
    _hasAlpha = true;
    if (upload) {
        _content =
            contentOf(static_cast<const uint8_t*>(upload), pixelsWide, pixelsHigh, _visible, _cellHolds, _cellColumns);
    } else {
        // The contents are undefined without pixels, so nothing can be ruled out: the whole area
        // counts as visible and no cell map is kept.
        _cellHolds.clear();
        _content = Content::Mixed;
        _visible = getWholeBox();
    }
    // Filters set before a second init are dropped. The name and context generation must already
    // be stored, since applyTexParameters does nothing for an invalid texture.
    _params = kLinearClamped;
    applyTexParameters();
    return true;
}

bool Texture2D::updateWithData(const void* data, int x, int y, int width, int height, bool premultiplied)
{
    // A picture set aside comes back first: the block lands on its own pixels.
    if (!data || !restore() || !Renderer::isContextCurrent()) {
        log("Texture2D::updateWithData: %s", data ? "no valid texture or no GL context" : "no pixels");
        return false;
    }
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > _pixelsWide || y + height > _pixelsHigh) {
        log("Texture2D::updateWithData: block %d,%d %d x %d outside %d x %d", x, y, width, height, _pixelsWide,
            _pixelsHigh);
        return false;
    }
    // The block's rows are tightly packed at the block's own width, not at the width of the
    // texture.
    const size_t length = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::vector<uint8_t> converted;
    if (!premultiplied) converted = premultipliedPixels(data, length);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows top first and v = 0 at the top: GL's row y is the picture's row y.
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                    premultiplied ? data : converted.data());
    _content = Content::Mixed;
    // Its file no longer holds these pixels.
    _pixelsFromFile = false;
    addDrawnBox(TexelBox{x, y, x + width, y + height});
    return true;
}

// Takes the caller's word without looking at pixels. The cell map goes because it may contradict
// that word; Opaque and Mixed both make the whole area visible.
void Texture2D::setContent(Content content)
{
    _content = content;
    _visible = content == Content::Transparent ? TexelBox{} : getWholeBox();
    _cellHolds.clear();
}

// Cuts the region down to the visible box, then to the marked cells inside it. The answer is
// rounded to cells, so it may include transparent texels but leaves out no recorded visible one.
// If cells were 32 texels, with {10, 0, 100, 32} left after the first cut and only the second
// column marked, the result would be {32, 0, 64, 32}.
Texture2D::TexelBox Texture2D::getVisibleBoxWithin(const TexelBox& region) const
{
    const TexelBox in{std::max({region.x0, _visible.x0, 0}), std::max({region.y0, _visible.y0, 0}),
                      std::min({region.x1, _visible.x1, _pixelsWide}), std::min({region.y1, _visible.y1, _pixelsHigh})};
    if (in.isEmpty()) return TexelBox{};
    // An empty map means that cells are not known, not that they are all blank.
    if (_cellHolds.empty()) return in;
    TexelBox found{in.x1, in.y1, in.x0, in.y0};
    // Both loops start at the cell containing the corner, which may begin outside the region; the
    // max and min below trim such cells back to it.
    for (int cy = in.y0 / kCellTexels; cy * kCellTexels < in.y1; ++cy) {
        for (int cx = in.x0 / kCellTexels; cx * kCellTexels < in.x1; ++cx) {
            if (!_cellHolds[static_cast<size_t>(cy) * static_cast<size_t>(_cellColumns) + static_cast<size_t>(cx)])
                continue;
            found.x0 = std::min(found.x0, std::max(in.x0, cx * kCellTexels));
            found.y0 = std::min(found.y0, std::max(in.y0, cy * kCellTexels));
            found.x1 = std::max(found.x1, std::min(in.x1, (cx + 1) * kCellTexels));
            found.y1 = std::max(found.y1, std::min(in.y1, (cy + 1) * kCellTexels));
        }
    }
    return found.isEmpty() ? TexelBox{} : found;
}

// Keeps one bounding box, so gaps between drawings count as visible: {0, 0, 10, 10} and {50, 50,
// 60, 60} give {0, 0, 60, 60}. The cell map describes the pixels before the drawing and is
// dropped.
void Texture2D::addDrawnBox(const TexelBox& box)
{
    const TexelBox clamped{std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, _pixelsWide),
                           std::min(box.y1, _pixelsHigh)};
    if (clamped.isEmpty()) return;
    _content = Content::Mixed;
    _cellHolds.clear();
    // An empty box is replaced rather than merged, since its corners mark no pixel and would
    // stretch the result.
    if (_visible.isEmpty()) {
        _visible = clamped;
        return;
    }
    _visible = TexelBox{std::min(_visible.x0, clamped.x0), std::min(_visible.y0, clamped.y0),
                        std::max(_visible.x1, clamped.x1), std::max(_visible.y1, clamped.y1)};
}

// Also 0 for a texture set aside, although that one is valid; asking for the name does not bring
// the picture back.
unsigned int Texture2D::getName() const
{
    return isValid() ? _name : 0;
}

// Set aside counts as valid so that the cache keeps handing out the same object. The generation
// check rejects names made in an earlier context, where the number means nothing now.
bool Texture2D::isValid() const
{
    return (_name != 0 || _setAside) && _contextGeneration == Renderer::getContextGeneration();
}

// Frees the GL memory but keeps size, parameters, content and visible box, which still hold when
// restore uploads the same file. Returns true only if this call deleted the texture.
bool Texture2D::setAside()
{
    if (!_pixelsFromFile || _setAside || !isValid() || !Renderer::isContextCurrent()) return false;
    ClipStack::forgetLent(this);
    GLuint name = _name;
    glDeleteTextures(1, &name);
    _name = 0;
    _setAside = true;
    return true;
}

bool Texture2D::restore()
{
    if (!_setAside) return isValid();
    if (!isValid() || !Renderer::isContextCurrent()) return false;
    // Decoded and premultiplied as the cache did it, so the texels are the same as before.
    auto* image = new Image();
    GLuint name = 0;
    // The size must match, because the visible box, the cell map and _pixelsWide and _pixelsHigh
    // are kept from the first load.
    if (image->initWithImageFile(_filePath) && image->getWidth() == _pixelsWide && image->getHeight() == _pixelsHigh) {
        image->premultiplyAlpha();
        name = uploadedName(image->getData(), _pixelsWide, _pixelsHigh, "restore");
    }
    image->release();
    // Either way it is not set aside any more: a file that no longer decodes leaves it empty, said once.
    _setAside = false;
    // With no name and no longer set aside, the texture is invalid, so the cache drops it and
    // decodes afresh at the next addImage.
    if (!name) {
        log("Texture2D::restore: \"%s\" cannot be decoded again; the picture draws nothing", _filePath.c_str());
        _pixelsFromFile = false;
        return false;
    }
    _name = name;
    // The new name starts with GL's defaults, including a mipmap filter; this also applies
    // parameters changed while the picture was set aside.
    applyTexParameters();
    return true;
}

void Texture2D::setAntiAliasTexParameters()
{
    TexParams params = _params;
    params.minFilter = GL_LINEAR;
    params.magFilter = GL_LINEAR;
    setTexParameters(params);
}

void Texture2D::setAliasTexParameters()
{
    TexParams params = _params;
    params.minFilter = GL_NEAREST;
    params.magFilter = GL_NEAREST;
    setTexParameters(params);
}

// A mipmap filter would make the texture incomplete, and it would sample as black. The whole set
// is refused then, wraps included.
void Texture2D::setTexParameters(const TexParams& params)
{
    if (isMipmapFilter(params.minFilter) || isMipmapFilter(params.magFilter)) {
        log("Texture2D::setTexParameters: mipmap filter 0x%04X refused: textures have no mipmaps",
            isMipmapFilter(params.minFilter) ? params.minFilter : params.magFilter);
        return;
    }
    _params = params;
    applyTexParameters();
}

// _params stays as it is, so isAntiAliased and a later applyTexParameters still go by the
// texture's own filters.
void Texture2D::lendPointSampling()
{
    if (_params.minFilter == GL_NEAREST && _params.magFilter == GL_NEAREST) return;
    ClipStack::lendPointSampling(this);
}

// Only the magnifying filter decides; a texture with linear minifying and nearest magnifying
// counts as not anti-aliased.
bool Texture2D::isAntiAliased() const
{
    return _params.magFilter == GL_LINEAR;
}

// Without a name or context the values simply wait in _params. Otherwise the texture is left bound
// to unit 0.
void Texture2D::applyTexParameters()
{
    ClipStack::forgetLent(this);
    if (!isValid() || _setAside || !Renderer::isContextCurrent()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(_params.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(_params.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(_params.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(_params.wrapT));
}

void Texture2D::releaseGLTexture()
{
    // A name of a context already destroyed must not be deleted: the new context may use it.
    if (isValid() && Renderer::isContextCurrent()) {
        // This is 0 for a texture set aside, which glDeleteTextures ignores.
        GLuint name = _name;
        glDeleteTextures(1, &name);
    }
    _name = 0;
    _setAside = false;
}

std::string Texture2D::getDescription() const
{
    char text[160];
    std::snprintf(text, sizeof text, "<Texture2D | name = %u | %d x %d%s>", getName(), _pixelsWide, _pixelsHigh,
                  _filePath.empty() ? "" : " | file");
    std::string description = text;
    // The path is added outside the fixed buffer so its length does not matter, and goes before
    // the closing bracket: "| file>" becomes "| file = a.png>".
    if (!_filePath.empty()) description.insert(description.size() - 1, " = " + _filePath);
    return description;
}

} // namespace engine
