#pragma once
// Pixels in memory: 4 bytes per pixel (R, G, B, A), decoded from PNG or JPEG or taken as raw data,
// readable and writable per pixel and saved as PNG. No GL here: textures are made from images elsewhere.
//
// Pixel rows are stored top row first and (x, y) counts from the top-left corner, as image files do;
// GL read-backs arrive bottom row first, so callers flip them with flipVertically().
// An image shares no state with others, so a loader thread may decode one while the GL thread draws.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"

namespace engine {

class Image : public Ref {
public:
    enum class Format {
        None,
        Png,
        Jpeg,
        RawData
    };

    // Larger images are refused: no texture of this game needs more, and it bounds hostile headers.
    static constexpr int kMaxDimension = 16384;

    Image();
    ~Image() override;

    // An autoreleased image decoded from the file, or null (logged).
    static Image* createWithImageFile(const std::string& path);

    // Decodes a PNG or JPEG file found through the file utilities' search paths; the format is told by
    // its first bytes, not by the extension.
    bool initWithImageFile(const std::string& path);
    // Decodes PNG or JPEG bytes held in memory.
    bool initWithImageData(const unsigned char* data, size_t length);
    // Copies width x height RGBA pixels (rows top first); only 8 bits per component. length may exceed
    // width x height x 4 (the rest is ignored) but not fall short.
    bool initWithRawData(const unsigned char* data, size_t length, int width, int height, int bitsPerComponent,
                         bool premultiplied = false);
    // Takes the width x height RGBA pixels (rows top first) without copying them: a frame read back is
    // megabytes. pixels may be longer (trimmed) but not shorter; it is left empty either way.
    bool initWithPixels(std::vector<unsigned char>&& pixels, int width, int height, bool premultiplied = false);

    // Pixel bytes, width x height x 4, or null while the image is empty.
    unsigned char* getData() { return _data.empty() ? nullptr : _data.data(); }
    const unsigned char* getData() const { return _data.empty() ? nullptr : _data.data(); }
    size_t getDataLen() const { return _data.size(); }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // Whether the pixels carry meaning in their alpha bytes (a PNG with alpha or transparency, raw data);
    // a JPEG or an opaque PNG gives false and all alpha bytes are 255.
    bool hasAlpha() const { return _hasAlpha; }
    // Decoded files are not premultiplied until premultiplyAlpha; raw data is what the caller said.
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    // Premultiplies the colours in place, once (a premultiplied image is left as it is): a texture made
    // from the image then uploads its pixels as they are, without a premultiplied copy beside them.
    void premultiplyAlpha();
    Format getFileFormat() const { return _format; }
    // The resolved path of the decoded file ("" for data and raw pixels).
    const std::string& getFilePath() const { return _filePath; }

    // The pixel at column x, row y from the top; outside the image: logged, transparent black.
    Color4B getPixel(int x, int y) const;
    // Writes the pixel at column x, row y from the top; outside the image: logged, nothing changes.
    void setPixel(int x, int y, const Color4B& color);

    // Writes a PNG (whatever the extension): RGBA, or RGB only when isToRGB (the alpha is dropped, not
    // blended). A relative path is taken in the writable folder; the file is replaced atomically, so a
    // reader never sees half of it.
    bool saveToFile(const std::string& path, bool isToRGB = true) const;
    // The same PNG's bytes, for a caller that writes them its own way; false (logged) when the image is
    // empty or cannot be encoded.
    bool encodePng(std::vector<unsigned char>* out, bool isToRGB = true) const;

    // Reverses the order of the rows (turns a GL read-back upright, and back).
    void flipVertically();

    // The format announced by the first bytes of a file.
    static Format detectFormat(const unsigned char* data, size_t length);

private:
    bool decodePng(const unsigned char* data, size_t length);
    bool decodeJpeg(const unsigned char* data, size_t length);
    static bool acceptSize(long long width, long long height, const char* what);
    void clear();

    std::vector<unsigned char> _data;
    int _width = 0;
    int _height = 0;
    bool _hasAlpha = false;
    bool _premultiplied = false;
    Format _format = Format::None;
    std::string _filePath;
};

} // namespace engine
