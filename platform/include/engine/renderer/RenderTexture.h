#pragma once
// A render texture: an off-screen RGBA8888 picture that nodes are drawn into, shown by a child sprite and
// read back into an image or saved as a PNG.
//
//     RenderTexture* canvas = RenderTexture::create(512, 512);
//     canvas->begin();
//     brush->visit();                       // drawn as if it had no parent
//     canvas->end();
//     renderer->executeQueuedCommands();    // the stamp is in the texture now (nothing is flushed)
//
// begin, clear and end queue commands in the renderer, so drawing into the texture keeps its order among
// the frame's other draws; they run when the queue next executes (the end of the frame, or at once with
// Renderer::executeQueuedCommands). Between begin and end, nodes are drawn with the texture's own
// projection (one point per pixel, origin at the bottom-left) and without their parents' transform.
// The commands carry the render texture's global z: what is drawn into it should share that z.
//
// The texture holds premultiplied colours, bottom row first as GL renders them; the display sprite is
// flipped vertically so that it shows the picture upright, centred on the render texture's position.
// A new texture is transparent black. Begin and end pairs nest: end returns to the framebuffer, viewport
// and clipping in force at the matching begin.

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Image;
class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    enum class PixelFormat {
        RGBA8888
    };
    // Depth-stencil formats (GL enum values): none, or 24-bit depth with 8-bit stencil.
    static constexpr unsigned int kDepthStencilNone = 0;
    static constexpr unsigned int kDepth24Stencil8 = 0x88F0; // GL_DEPTH24_STENCIL8_OES

    // Called after saveToFile wrote (or failed to write) the file: the render texture and the full path.
    using SaveCallback = std::function<void(RenderTexture*, const std::string&)>;

    // width x height pixels, RGBA8888 with no depth or stencil buffer; null (logged) for a size of zero,
    // one larger than GL allows, or without a GL context.
    static RenderTexture* create(int width, int height);
    // With a depth-stencil format (kDepthStencilNone or kDepth24Stencil8).
    static RenderTexture* create(int width, int height, PixelFormat format, unsigned int depthStencilFormat);
    bool initWithWidthAndHeight(int width, int height, PixelFormat format,
                                unsigned int depthStencilFormat = kDepthStencilNone);

    // Starts drawing into the texture, keeping what it holds.
    void begin();
    // Starts drawing after clearing to the colour (components 0-1), and depth and stencil when the texture
    // has that buffer (the shorter forms clear them to 1 and 0).
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depth);
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
    // Ends the drawing begun last; without a begin: logged, nothing happens.
    void end();
    // Clears the whole texture to the colour (queued like a begin-end pair).
    void clear(float r, float g, float b, float a);
    // Whether begin was called and end not yet.
    bool isDrawing() const { return _drawing; }

    // The texture and the sprite showing it (a child of this node).
    Texture2D* getTexture() const { return _texture; }
    Sprite* getSprite() const { return _sprite; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    unsigned int getDepthStencilFormat() const { return _depthStencilFormat; }
    // The GL framebuffer object (0 when not valid).
    unsigned int getFramebuffer() const;
    // Whether the framebuffer exists in the GL context alive now.
    bool isValid() const;

    // Reads the pixels drawn so far (what the queue has executed) into a new image the caller releases:
    // straight (not premultiplied) RGBA, upright when flipImage (rows top first, as images keep them),
    // else in GL's order (bottom row first). Null (logged) when not valid.
    Image* newImage(bool flipImage = true);
    // Queues a save: when the renderer next executes its queue, the picture is read back upright and
    // written as a PNG (RGB without alpha when isRGB, else RGBA) to the file, a relative name landing in
    // the writable folder; then the callback runs. False (logged) for an empty name or an invalid texture.
    bool saveToFile(const std::string& fileName, bool isRGB = true, SaveCallback callback = nullptr);

protected:
    RenderTexture();
    ~RenderTexture() override;

private:
    void queueBegin(bool clear, const Color4F& color, float depth, int stencil);
    // Run by the queued commands.
    void bindAndClear(bool clear, const Color4F& color, float depth, int stencil);
    // Deletes the framebuffer's GL objects (when their context is the current one) and forgets them.
    void destroyFramebuffer();

    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    unsigned int _framebuffer = 0;
    unsigned int _depthStencilBuffer = 0;
    uint64_t _contextGeneration = 0;
    unsigned int _depthStencilFormat = kDepthStencilNone;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    bool _drawing = false;
};

} // namespace engine
