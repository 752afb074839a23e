/*
 * Draws queued between begin() and end() land in an off-screen texture, which a child sprite
 * shows. Both calls change the matrix and projection stacks at once but only queue the GL bind and
 * unbind, and each queued command holds a reference to the object until it has run. newImage()
 * reads the pixels immediately, while saveToFile() queues its read behind earlier commands. After
 * a context loss the framebuffer is gone and is not built again here: isValid() stays false and
 * begin() refuses.
 */
#include "engine/renderer/RenderTexture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/ClipStack.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// Keeps a render texture alive until the queued command holding it has run (or the queue is dropped).
std::shared_ptr<RenderTexture> keepUntilRun(RenderTexture* texture)
{
    // One reference serves all copies of the pointer and is given back when the last copy goes,
    // however often the command is copied.
    texture->retain();
    return std::shared_ptr<RenderTexture>(texture, [](RenderTexture* t) { t->release(); });
}

// Straight colours from the premultiplied ones GL holds, rounded, so that uploading the result again
// (which premultiplies with rounding) gives back exactly the same pixels.
void unpremultiply(std::vector<uint8_t>& pixels)
{
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned a = pixels[i + 3];
        if (a == 255) continue;
        if (a == 0) {
            // Colour under alpha zero cannot be expressed in straight form, and the division below
            // would be by zero.
            pixels[i] = pixels[i + 1] = pixels[i + 2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // Half the alpha is added to round. 64 at alpha 128 gives (16320 + 64) / 128 = 128,
            // and premultiplying that gives (16384 + 127) / 255 = 64 again.
            unsigned v = (pixels[i + c] * 255u + a / 2) / a;
            // Some blends leave a colour larger than its alpha: 200 at alpha 100 gives 510, which
            // would wrap in a byte.
            pixels[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
}

void flipRows(std::vector<uint8_t>& pixels, int width, int height)
{
    size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> row(stride);
    // The middle row of an odd height stays put: of five rows, 0 and 4 then 1 and 3 change places.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels.data() + stride * top;
        uint8_t* b = pixels.data() + stride * bottom;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

} // namespace

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture()
{
    if (_drawing) {
        log("RenderTexture: destroyed between begin and end");
        // Undoes the two pushes of queueBegin(), as end() would have, so that the shared stacks
        // stay balanced.
        Director::getInstance()->getRenderer()->popProjection();
        Director::getInstance()->popMatrix();
    }
    // The listener captures this object without a reference, so it must go before the object does.
    Renderer::removeContextLossListener(this);
    destroyFramebuffer();
    safeRelease(_sprite);
    safeRelease(_texture);
}

RenderTexture* RenderTexture::create(int width, int height)
{
    return create(width, height, PixelFormat::RGBA8888, kDepthStencilNone);
}

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format, unsigned int depthStencilFormat)
{
    return engine::createWith(new RenderTexture(), &RenderTexture::initWithWidthAndHeight, width, height, format,
                              depthStencilFormat);
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, PixelFormat format, unsigned int depthStencilFormat)
{
    if (!Node::init()) return false;
    // The texture is set partway through and stays after a later failure, so an object that failed
    // past that point cannot be initialised again either.
    if (_texture) {
        log("RenderTexture: already initialised");
        return false;
    }
    if (format != PixelFormat::RGBA8888) {
        log("RenderTexture: only RGBA8888 is supported");
        return false;
    }
    if (width <= 0 || height <= 0) {
        log("RenderTexture: bad size %d x %d", width, height);
        return false;
    }
    if (depthStencilFormat != kDepthStencilNone && depthStencilFormat != kDepth24Stencil8) {
        log("RenderTexture: unknown depth-stencil format 0x%04X", depthStencilFormat);
        return false;
    }
    if (!Renderer::isContextCurrent()) {
        log("RenderTexture: no GL context is current");
        return false;
    }
    GLint maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    // The limit is applied even when no depth-stencil buffer is asked for.
    if (width > maxRenderbuffer || height > maxRenderbuffer) {
        log("RenderTexture: %d x %d is larger than GL_MAX_RENDERBUFFER_SIZE %d", width, height, maxRenderbuffer);
        return false;
    }

    auto* texture = new Texture2D();
    // No pixels: the framebuffer clear below makes the new picture transparent.
    if (!texture->initWithData(nullptr, 0, width, height, true)) {
        texture->release();
        return false;
    }
    // From here the object owns the reference made by new, and the destructor gives it back; later
    // failures must not release it.
    _texture = texture;
    _pixelsWide = width;
    _pixelsHigh = height;
    _depthStencilFormat = depthStencilFormat;

    GLint previous = 0;
    // The framebuffer bound now may be another render texture's, or a window's whose name is not
    // 0, so it is asked for and put back.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    if (depthStencilFormat == kDepth24Stencil8) {
        glGenRenderbuffers(1, &_depthStencilBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthStencilBuffer);
        // The packed format is an extension. Where it is missing the storage call fails, and the
        // completeness check below turns that into a failed init.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        // ES 2.0 has no joint depth-stencil attachment point, so the one buffer is attached at
        // both.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencilBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencilBuffer);
    }
    // Set before the check below, because destroyFramebuffer() deletes the names only when the
    // generation matches.
    _contextGeneration = Renderer::getContextGeneration();
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("RenderTexture: framebuffer of %d x %d incomplete (status 0x%04X)", width, height, status);
        // Bound back before the deletion: deleting the bound framebuffer would leave 0 bound
        // instead of the caller's.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        destroyFramebuffer();
        return false;
    }
    // Nothing may mask the first clear; an enclosing scissor must not keep part of the picture undefined.
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 0);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | (_depthStencilBuffer ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // The renderer may skip blended draws of a texture marked transparent, so the mark must agree
    // with the clear just made.
    _texture->setContent(Texture2D::Content::Transparent);

    Renderer::addContextLossListener(this, [this] { destroyFramebuffer(); });

    _sprite = Sprite::createWithTexture(_texture);
    if (!_sprite) {
        destroyFramebuffer();
        return false;
    }
    // This reference, given back in the destructor, keeps the pointer good even if the sprite is
    // removed as a child.
    _sprite->retain();
    // GL's rows run bottom first while a sprite shows v = 0 at its top.
    _sprite->setFlippedY(true);
    addChild(_sprite);
    return true;
}

unsigned int RenderTexture::getFramebuffer() const
{
    return isValid() ? _framebuffer : 0;
}

bool RenderTexture::isValid() const
{
    // A name that is not zero proves little after a context loss, since the new context can hand
    // out the same number; the generation tells them apart.
    return _framebuffer != 0 && _contextGeneration == Renderer::getContextGeneration() && _texture &&
           _texture->isValid();
}

void RenderTexture::destroyFramebuffer()
{
    // Names of a context that is gone are not ours to delete.
    if (_contextGeneration == Renderer::getContextGeneration() && Renderer::isContextCurrent()) {
        if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
        if (_depthStencilBuffer) glDeleteRenderbuffers(1, &_depthStencilBuffer);
    }
    // Zeroed whether deleted or not, so that a second call, such as the destructor's after a
    // context loss, deletes nothing.
    _framebuffer = 0;
    _depthStencilBuffer = 0;
}

void RenderTexture::begin()
{
    queueBegin(false, Color4F(0, 0, 0, 0), 1.0f, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    queueBegin(true, Color4F(r, g, b, a), 1.0f, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth)
{
    queueBegin(true, Color4F(r, g, b, a), depth, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil)
{
    queueBegin(true, Color4F(r, g, b, a), depth, stencil);
}

void RenderTexture::queueBegin(bool clear, const Color4F& color, float depth, int stencil)
{
    if (!isValid()) {
        log("RenderTexture::begin: the render texture has no framebuffer");
        // Nothing has been pushed and no bind is queued, so an end() that follows without an open
        // begin only logs.
        return;
    }
    if (_drawing) {
        log("RenderTexture::begin: already drawing into this render texture; end() first");
        return;
    }
    _drawing = true;
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    // Drawn as if without a parent: Node::visit() starts from the director's matrix.
    director->pushMatrix();
    director->loadMatrix(Mat4::IDENTITY);
    // One unit is one pixel, with the origin at the bottom left: in a texture 200 wide, x = 100
    // falls on 0 in clip space. Draws copy the projection when they are queued, so it has to be in
    // place now, not when the bind runs.
    renderer->pushProjection(
        Mat4::orthographic(0, static_cast<float>(_pixelsWide), 0, static_cast<float>(_pixelsHigh), -1024, 1024));
    auto keep = keepUntilRun(this);
    // Commands are sorted by global z, so only draws with this node's z stay between the bind and
    // the unbind. With the node at 0, a draw at 1 runs after the unbind. The z must also not
    // change between begin() and end().
    renderer->addRenderTargetCommand(
        [this, keep, clear, color, depth, stencil] { bindAndClear(clear, color, depth, stencil); }, _globalZOrder);
}

void RenderTexture::bindAndClear(bool clear, const Color4F& color, float depth, int stencil)
{
    // The renderer tells the texture what its draws change from here on.
    ClipStack::pushRenderTarget(getFramebuffer(), _pixelsWide, _pixelsHigh, _depthStencilBuffer ? 8 : 0, _texture);
    // The target is pushed even when nothing can be cleared, because the command queued by end()
    // pops it in every case.
    if (!clear || !isValid() || !Renderer::isContextCurrent()) return;
    const bool toNothing = color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0;
    // All four must be zero: colours are premultiplied, so (1, 0, 0, 0) still adds red when
    // blended and counts as mixed.
    _texture->setContent(toNothing ? Texture2D::Content::Transparent : Texture2D::Content::Mixed);
    glClearColor(color.r, color.g, color.b, color.a);
    GLbitfield buffers = GL_COLOR_BUFFER_BIT;
    if (_depthStencilBuffer) {
        glClearDepthf(depth);
        glClearStencil(stencil);
        buffers |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    glClear(buffers);
    // Pushed unscissored with every stencil bit writable.
    if (_depthStencilBuffer && stencil == 0) ClipStack::noteStencilCleared();
}

void RenderTexture::end()
{
    if (!_drawing) {
        log("RenderTexture::end: called without begin");
        return;
    }
    _drawing = false;
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    // Draws already queued carry their own copy of the projection, so taking it off before they
    // run changes nothing for them.
    renderer->popProjection();
    director->popMatrix();
    auto keep = keepUntilRun(this);
    // The captured reference keeps the framebuffer from being deleted while it is still the
    // target.
    renderer->addRenderTargetCommand([keep] { ClipStack::popRenderTarget(); }, _globalZOrder);
}

// Outside a begin and end pair this makes one of its own, which also resets depth to 1 and stencil
// to 0 if there is such a buffer. Inside a pair only the colour is cleared.
void RenderTexture::clear(float r, float g, float b, float a)
{
    if (!_drawing) {
        beginWithClear(r, g, b, a);
        end();
        return;
    }
    // Already bound when this runs: between this texture's begin and end commands.
    auto keep = keepUntilRun(this);
    Color4F color(r, g, b, a);
    Director::getInstance()->getRenderer()->addCommand(
        [this, keep, color] {
            // Mixed even when clearing to nothing: a scissor in force at this point can leave part
            // of the old picture standing.
            _texture->setContent(Texture2D::Content::Mixed);
            if (!isValid() || !Renderer::isContextCurrent()) return;
            glClearColor(color.r, color.g, color.b, color.a);
            glClear(GL_COLOR_BUFFER_BIT);
        },
        _globalZOrder);
}

// Reads what GL holds at the moment of the call, so draws still in the queue are missing. GL gives
// the bottom row first; flipImage puts the top row first. The caller must release the image.
Image* RenderTexture::newImage(bool flipImage)
{
    if (!isValid() || !Renderer::isContextCurrent()) {
        log("RenderTexture::newImage: the render texture has no framebuffer");
        return nullptr;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(_pixelsWide) * _pixelsHigh * 4);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // Keeps rows tightly packed, as the vector is sized for. With an alignment of 8, a row 3
    // pixels wide would take 16 bytes instead of 12 and the read would run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _pixelsWide, _pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));

    // Image gets straight colours, while the framebuffer holds premultiplied ones.
    unpremultiply(pixels);
    if (flipImage) flipRows(pixels, _pixelsWide, _pixelsHigh);
    auto* image = new Image();
    if (!image->initWithRawData(pixels.data(), pixels.size(), _pixelsWide, _pixelsHigh, 8, false)) {
        image->release();
        return nullptr;
    }
    return image;
}

// True means only that the save is queued. The callback runs after a failed write too, so it is no
// proof that the file exists.
bool RenderTexture::saveToFile(const std::string& fileName, bool isRGB, SaveCallback callback)
{
    if (fileName.empty()) {
        log("RenderTexture::saveToFile: no file name");
        return false;
    }
    if (!isValid()) {
        log("RenderTexture::saveToFile: the render texture has no framebuffer");
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->isAbsolutePath(fileName) ? fileName : files->getWritablePath() + fileName;
    auto keep = keepUntilRun(this);
    // Run in its turn, the save includes draws queued before it with the same z. The path and
    // callback are copied, as the caller's are gone by then.
    Director::getInstance()->getRenderer()->addCommand(
        [this, keep, fullPath, isRGB, callback] {
            Image* image = newImage(true);
            bool saved = image && image->saveToFile(fullPath, isRGB);
            if (image) image->release();
            if (!saved) log("RenderTexture::saveToFile: \"%s\" was not written", fullPath.c_str());
            if (callback) callback(this, fullPath);
        },
        _globalZOrder);
    return true;
}

} // namespace engine
