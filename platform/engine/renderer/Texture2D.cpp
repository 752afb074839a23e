#include "engine/renderer/Texture2D.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Premultiply.h"
#include "engine/renderer/Renderer.h"

namespace engine {

static_assert(Texture2D::kNearest == GL_NEAREST && Texture2D::kLinear == GL_LINEAR);
static_assert(Texture2D::kRepeat == GL_REPEAT && Texture2D::kClampToEdge == GL_CLAMP_TO_EDGE);

namespace {

bool isMipmapFilter(unsigned int filter)
{
    return filter == GL_NEAREST_MIPMAP_NEAREST || filter == GL_LINEAR_MIPMAP_NEAREST ||
           filter == GL_NEAREST_MIPMAP_LINEAR || filter == GL_LINEAR_MIPMAP_LINEAR;
}

const Texture2D::TexParams kLinearClamped = {GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};

std::vector<uint8_t> premultipliedPixels(const void* data, size_t length)
{
    const auto* src = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> pixels(src, src + length);
    premultiplyRgba(pixels.data(), pixels.size());
    return pixels;
}

// Premultiplied RGBA pixels: all four bytes zero everywhere, alpha 255 everywhere, or neither.
Texture2D::Content contentOf(const uint8_t* pixels, size_t length)
{
    bool transparent = true;
    bool opaque = true;
    for (size_t i = 0; i + 3 < length && (transparent || opaque); i += 4) {
        const uint8_t alpha = pixels[i + 3];
        if (alpha != 255) opaque = false;
        if ((pixels[i] | pixels[i + 1] | pixels[i + 2] | alpha) != 0) transparent = false;
    }
    if (transparent) return Texture2D::Content::Transparent;
    return opaque ? Texture2D::Content::Opaque : Texture2D::Content::Mixed;
}

} // namespace

Texture2D::Texture2D() : _params(kLinearClamped) {}

Texture2D::~Texture2D()
{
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
    if (ok) _hasAlpha = image->hasAlpha();
    return ok;
}

bool Texture2D::initWithData(const void* data, size_t length, int pixelsWide, int pixelsHigh, bool premultiplied)
{
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        log("Texture2D::initWithData: bad size %d x %d", pixelsWide, pixelsHigh);
        return false;
    }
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

    releaseGLTexture();
    GLuint name = 0;
    glGenTextures(1, &name);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, upload);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        log("Texture2D::initWithData: GL error 0x%04X uploading %d x %d", error, pixelsWide, pixelsHigh);
        glDeleteTextures(1, &name);
        return false;
    }
    _name = name;
    _contextGeneration = Renderer::getContextGeneration();
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _premultiplied = true;
    _hasAlpha = true;
    _content = upload ? contentOf(static_cast<const uint8_t*>(upload), needed) : Content::Mixed;
    _params = kLinearClamped;
    applyTexParameters();
    return true;
}

bool Texture2D::updateWithData(const void* data, int x, int y, int width, int height, bool premultiplied)
{
    if (!data || !isValid() || !Renderer::isContextCurrent()) {
        log("Texture2D::updateWithData: %s", data ? "no valid texture or no GL context" : "no pixels");
        return false;
    }
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > _pixelsWide || y + height > _pixelsHigh) {
        log("Texture2D::updateWithData: block %d,%d %d x %d outside %d x %d", x, y, width, height, _pixelsWide,
            _pixelsHigh);
        return false;
    }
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
    return true;
}

unsigned int Texture2D::getName() const
{
    return isValid() ? _name : 0;
}

bool Texture2D::isValid() const
{
    return _name != 0 && _contextGeneration == Renderer::getContextGeneration();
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

bool Texture2D::isAntiAliased() const
{
    return _params.magFilter == GL_LINEAR;
}

void Texture2D::applyTexParameters()
{
    if (!isValid() || !Renderer::isContextCurrent()) return;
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
        GLuint name = _name;
        glDeleteTextures(1, &name);
    }
    _name = 0;
}

std::string Texture2D::getDescription() const
{
    char text[160];
    std::snprintf(text, sizeof text, "<Texture2D | name = %u | %d x %d%s>", getName(), _pixelsWide, _pixelsHigh,
                  _filePath.empty() ? "" : " | file");
    std::string description = text;
    if (!_filePath.empty()) description.insert(description.size() - 1, " = " + _filePath);
    return description;
}

} // namespace engine
