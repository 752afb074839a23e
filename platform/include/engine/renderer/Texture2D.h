#pragma once
// A GL texture with RGBA8888 pixels: made from a decoded image or raw pixels, sampled with linear or
// point filtering, clamped to the edge, never mipmapped (pictures of any size work the same).
//
// Pixels are premultiplied on upload unless they already are (see BlendFunc.h for the alpha rule).
// Row 0 of the picture is uploaded first, so texture coordinate v = 0 is the top of the picture.
// One point is one pixel: content size and pixel size are equal here.
//
// A texture belongs to the GL context it was made in: when that context is destroyed the texture
// stays as an object but has no GL name (isValid() false) and draws nothing.
//
// A picture decoded from a file may be set aside while nothing draws it (see setAside): its name is 0
// then, but it is valid, and a queued draw brings its pixels back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;

class Texture2D : public Ref {
public:
    // Filters and wraps of TexParams (each checked against GL's own value).
    static constexpr unsigned int kNearest = 0x2600;
    static constexpr unsigned int kLinear = 0x2601;
    static constexpr unsigned int kRepeat = 0x2901;
    static constexpr unsigned int kClampToEdge = 0x812F;

    // Sampling parameters: kLinear or kNearest filters, kClampToEdge or kRepeat wraps.
    struct TexParams {
        unsigned int minFilter;
        unsigned int magFilter;
        unsigned int wrapS;
        unsigned int wrapT;
    };

    Texture2D();
    ~Texture2D() override;

    // Autoreleased textures, or null (logged) without a GL context or with bad input.
    static Texture2D* createWithImage(Image* image);
    static Texture2D* createWithData(const void* data, size_t length, int pixelsWide, int pixelsHigh,
                                     bool premultiplied = true);

    // Uploads the image's pixels (premultiplying straight alpha). False (logged) for an empty image,
    // one larger than GL_MAX_TEXTURE_SIZE, or without a current context.
    bool initWithImage(Image* image);
    // Uploads width x height RGBA pixels, rows top first; null data leaves the contents undefined (render
    // targets). premultiplied says whether the colours already are; straight ones are premultiplied.
    bool initWithData(const void* data, size_t length, int pixelsWide, int pixelsHigh, bool premultiplied = true);

    // Replaces a width x height block of pixels whose top-left corner is at (x, y) pixels from the top-left
    // (glyph atlases, painted pictures); data is RGBA rows top first, premultiplied or not as said. False
    // (logged, nothing changed) for a block outside the texture or an invalid texture.
    bool updateWithData(const void* data, int x, int y, int width, int height, bool premultiplied = true);

    // The GL texture name (0 when not valid).
    unsigned int getName() const;
    // Whether the texture has a GL name in the context that is alive now.
    bool isValid() const;
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    // Size in points (equal to pixels).
    Size getContentSize() const { return Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh)); }
    Size getContentSizeInPixels() const { return getContentSize(); }
    // Always true after init: uploaded colours are premultiplied.
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    // Whether the source carried meaningful alpha (false for JPEG and opaque PNG).
    bool hasAlpha() const { return _hasAlpha; }

    // What the pixels are known to hold, found when they are uploaded: every pixel (0, 0, 0, 0), every
    // alpha 255, or anything else (also after a partial update, and for render targets until they say).
    // The renderer skips draws of a transparent texture and draws an opaque one without blending where
    // that leaves the same pixels.
    enum class Content {
        Mixed,
        Transparent,
        Opaque
    };
    Content getContent() const { return _content; }
    // Render targets tell what they hold after a clear (the box follows: nothing, or all of it).
    void setContent(Content content);

    // Texels [x0, x1) x [y0, y1) in GL's rows (y = 0 is the first row uploaded, or a render target's
    // bottom row).
    struct TexelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
        bool operator==(const TexelBox& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
    };
    // The box outside which every pixel is (0, 0, 0, 0): found at upload, widened by a partial update
    // and, in a render target, by every draw into it; empty when the texture is transparent, the whole
    // texture when nothing better is known. The renderer draws a picture only over the screen pixels its
    // box can reach.
    const TexelBox& getVisibleBox() const { return _visible; }
    TexelBox getWholeBox() const { return TexelBox{0, 0, _pixelsWide, _pixelsHigh}; }
    // Render targets: a draw may have changed the texels of the box (clamped to the texture).
    void addDrawnBox(const TexelBox& box);
    // The same box for the texels of a region only (a frame of a sheet), clamped to the texture: found from
    // cells of kCellTexels x kCellTexels texels noted at upload, so a few texels wider than they hold.
    TexelBox getVisibleBoxWithin(const TexelBox& region) const;
    static constexpr int kCellTexels = 16;

    // Linear filtering on both sides (the default).
    void setAntiAliasTexParameters();
    // Point filtering: texels stay hard squares when scaled.
    void setAliasTexParameters();
    // Any filtering and wrapping; mipmap filters are refused (logged), there are no mipmaps.
    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return _params; }
    bool isAntiAliased() const;
    // Point sampling for the draws queued next into the render target they run in, the texture keeping
    // its own filtering here: GL gets that back before anything else draws, clears or runs a command, or
    // when the target is left. Queue it (Renderer::addStateCommand) inside the target's begin and end
    // before every batch of draws that wants it: the same target begun again right after keeps it only so.
    void lendPointSampling();

    // The file the texture was loaded from, when the texture cache made it ("" otherwise).
    const std::string& getFilePath() const { return _filePath; }
    void setFilePath(const std::string& path) { _filePath = path; }

    // Deletes the GL texture now (it draws nothing afterwards).
    void releaseGLTexture();

    // A picture the texture cache decoded from a file of the pack (not the writable folder), and whose
    // pixels nothing changed since, can give its GL storage back while nothing draws it: set aside, it
    // stays valid and keeps its size, content and filtering, and the renderer brings it back (decodes the
    // file again) when a draw of it is queued.
    // setAside is false when the texture cannot be set aside; restore is false when the texture has no
    // pixels afterwards (no context, or a file that no longer decodes: then it draws nothing).
    bool setAside();
    bool restore();
    bool isSetAside() const { return _setAside; }
    // The renderer's frame in which a draw of the texture was last queued (0: never).
    uint64_t getLastQueuedFrame() const { return _lastQueuedFrame; }
    // A draw of it is queued in the renderer's frame: noted, and a picture set aside comes back for it.
    void noteQueuedInFrame(uint64_t frame)
    {
        _lastQueuedFrame = frame;
        if (_setAside) restore();
    }

    std::string getDescription() const;

private:
    friend class TextureCache;
    void applyTexParameters();

    unsigned int _name = 0;
    uint64_t _contextGeneration = 0;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    bool _premultiplied = true;
    bool _hasAlpha = true;
    Content _content = Content::Mixed;
    TexelBox _visible;
    // Per cell of kCellTexels texels, rows of cells first row first: whether it holds anything (empty when
    // not known: render targets, partial updates).
    std::vector<uint8_t> _cellHolds;
    int _cellColumns = 0;
    TexParams _params;
    std::string _filePath;
    // Let go of by the texture cache while still shown; the cache forgets it when it goes.
    bool _letGoByCache = false;
    // The pixels are those of _filePath, a file of the pack, as the cache decodes it.
    bool _pixelsFromFile = false;
    bool _setAside = false;
    uint64_t _lastQueuedFrame = 0;
};

} // namespace engine
