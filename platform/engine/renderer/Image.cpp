/*
 * Turns PNG or JPEG bytes, or raw pixels, into one RGBA8 buffer without padding between rows, and
 * encodes that buffer as PNG. A file is read whole, recognised by its first bytes and passed to
 * the matching decoder, which sizes _data from the header and lets the library write the rows
 * straight into it. Each init call clears the previous picture first, and a failed one leaves the
 * object empty. Errors inside libpng and libjpeg come back by longjmp to the setjmp of the helper
 * that is running, which then returns false to the member function that frees the library's
 * structures.
 */
#include "engine/renderer/Image.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Premultiply.h"

namespace engine {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// libpng leaves its calls by longjmp on errors, so the decoding functions below keep only plain locals
// and every buffer with a destructor belongs to their caller.

struct PngSource {
    const unsigned char* data;
    size_t length;
    size_t offset;
};

void pngReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to offset, so a huge count cannot wrap round.
    // With 100 bytes and offset 90, a request for 12 exceeds the 10 left, and png_error does not
    // return.
    if (count > source->length - source->offset) png_error(png, "the data ends early");
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

// libpng requires that an error handler does not return. The jump lands in the setjmp made last on
// this png, so every helper that calls libpng sets its own: a jump target is dead once its
// function has returned.
void pngFail(png_structp png, png_const_charp message)
{
    log("Image: PNG error: %s", message);
    png_longjmp(png, 1);
}

// Warnings are about ancillary chunks (colour profiles, text) that we do not use.
void pngIgnoreWarning(png_structp, png_const_charp) {}

struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    // Tells that the file carries an alpha channel or a transparency entry, not that some pixel is
    // really transparent.
    bool hasAlpha = false;
};

// Reads the header and sets libpng's transformations so that every row comes out as RGBA8.
bool readPngHeader(png_structp png, png_infop info, PngHeader& header)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &header.width, &header.height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    header.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || transparency;

    // Each source layout has to end as four 8-bit channels. A 4-bit grey picture without
    // transparency is widened to 8 bits, tripled to RGB and given a filler of 0xFF as opaque
    // alpha; a palette picture with transparency becomes RGB plus the alpha from its table. The
    // filler is for pictures without alpha, which otherwise would have three channels.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparency) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!header.hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // The pass count it returns is not needed, because png_read_image runs through all passes
    // itself.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Valid only after png_read_update_info, which works out the converted row size. The rows are
    // laid out width * 4 bytes apart, 1200 for a width of 300, so a longer row would run into the
    // next one and past the end of the buffer at the last.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(header.width) * 4) {
        png_error(png, "rows do not convert to RGBA8");
    }
    return true;
}

bool readPngRows(png_structp png, png_infop info, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reading to the end catches a file cut short after its pixels.
    png_read_end(png, nullptr);
    return true;
}

// manager has to stay the first member: libjpeg hands back a pointer to it, and the callbacks cast
// that pointer to the whole struct.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool endedEarly;
};

// Takes the place of libjpeg's default handler, which ends the process.
void jpegFail(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    log("Image: JPEG error: %s", message);
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// libjpeg only warns about a file cut short and fills the rest with grey: we refuse such a picture.
void jpegMessage(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    // Negative levels are warnings, the others trace output. Replacing the default callback also
    // means counting the warnings here.
    if (level >= 0) return;
    if (errors->manager.msg_code == JWRN_JPEG_EOF) errors->endedEarly = true;
    errors->manager.num_warnings++;
}

struct JpegHeader {
    JDIMENSION width = 0;
    JDIMENSION height = 0;
};

bool readJpegHeader(jpeg_decompress_struct* info, JpegErrors* errors, const unsigned char* data, size_t length,
                    JpegHeader& header)
{
    if (setjmp(errors->jump)) return false;
    // libjpeg reads from the caller's bytes without copying them, so they must stay in place until
    // the rows are done.
    jpeg_mem_src(info, data, static_cast<unsigned long>(length));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
    header.width = info->image_width;
    header.height = info->image_height;
    return true;
}

// pixels must hold width * height * 4 bytes by the header's size. No scaling is asked for, so the
// output size equals it.
bool readJpegRows(jpeg_decompress_struct* info, JpegErrors* errors, unsigned char* pixels)
{
    if (setjmp(errors->jump)) return false;
    // jpeg_read_header sets a default here, so the choice has to come after it and before
    // jpeg_start_decompress. JCS_EXT_RGBA belongs to libjpeg-turbo, which fills the fourth byte
    // with 0xFF.
    info->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(info);
    if (info->output_components != 4) {
        log("Image: JPEG decodes to %d components", info->output_components);
        return false;
    }
    size_t stride = static_cast<size_t>(info->output_width) * 4;
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = pixels + stride * info->output_scanline;
        if (jpeg_read_scanlines(info, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(info);
    // A file cut short still delivers all its rows, so only the mark left by jpegMessage() tells
    // it from a whole one.
    return !errors->endedEarly;
}

void pngWriteToMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Passed instead of null, because null would select libpng's own flush, which takes the io pointer
// for a FILE.
void pngFlushNothing(png_structp) {}

bool writePngRows(std::vector<uint8_t>* out, png_structp png, png_infop info, int width, int height, bool isToRGB,
                  png_bytep* rows)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, pngWriteToMemory, pngFlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 isToRGB ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Fast over small: every frame a tour writes and every picture the game saves is encoded on the frame
    // loop's thread, where the default level spends several times longer for files a fifth smaller.
    png_set_compression_level(png, 1);
    // One fixed filter, the difference to the pixel on the left, spares libpng from trying several
    // on every row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    // The rows stay RGBA in memory; for RGB libpng skips the fourth byte of every pixel.
    if (isToRGB) png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

Image::Image() = default;

Image::~Image() = default;

Image* Image::createWithImageFile(const std::string& path)
{
    return engine::createWith(new Image(), &Image::initWithImageFile, path);
}

bool Image::initWithImageFile(const std::string& path)
{
    std::string fullPath = path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    std::vector<uint8_t> bytes;
    // An empty path is not looked up, and an empty file counts as unreadable.
    if (!fullPath.empty()) bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (bytes.empty()) {
        log("Image: cannot read \"%s\"", path.c_str());
        clear();
        return false;
    }
    if (!initWithImageData(bytes.data(), bytes.size())) {
        log("Image: cannot decode \"%s\"", path.c_str());
        return false;
    }
    // Set last, because initWithImageData() starts by clearing it.
    _filePath = fullPath;
    return true;
}

bool Image::initWithImageData(const unsigned char* data, size_t length)
{
    clear();
    if (!data || length == 0) {
        log("Image: no data to decode");
        return false;
    }
    bool decoded = false;
    // The content decides, so a file with the wrong extension still decodes.
    switch (detectFormat(data, length)) {
    case Format::Png:
        decoded = decodePng(data, length);
        break;
    case Format::Jpeg:
        decoded = decodeJpeg(data, length);
        break;
    default:
        log("Image: data is neither PNG nor JPEG (%zu bytes)", length);
        break;
    }
    // A decoder that fails midway has already sized _data, so the partial picture is dropped here.
    if (!decoded) clear();
    return decoded;
}

bool Image::initWithRawData(const unsigned char* data, size_t length, int width, int height, int bitsPerComponent,
                            bool premultiplied)
{
    // data must not point into this picture's own buffer, which is released here before anything
    // is copied.
    clear();
    if (bitsPerComponent != 8) {
        log("Image: raw data with %d bits per component is not supported", bitsPerComponent);
        return false;
    }
    // Checked before the size is multiplied out, so negative sides do not reach the conversion to
    // size_t.
    if (!acceptSize(width, height, "raw data")) return false;
    const size_t needed = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // Only what the picture needs is copied; a short buffer is refused by initWithPixels.
    const size_t copied = data ? std::min(length, needed) : 0;
    // For 2 x 2 pixels 16 bytes are needed: of 20 given, 16 are copied; of 12 given, all are
    // copied and then refused. Null data copies nothing and is refused the same way.
    return initWithPixels(std::vector<unsigned char>(data, data + copied), width, height, premultiplied);
}

bool Image::initWithPixels(std::vector<unsigned char>&& pixels, int width, int height, bool premultiplied)
{
    // Taken over before any check, so the caller's vector is empty afterwards even when the pixels
    // are refused.
    std::vector<unsigned char> taken = std::move(pixels);
    pixels.clear();
    clear();
    if (!acceptSize(width, height, "raw data")) return false;
    size_t needed = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (taken.size() < needed) {
        log("Image: raw data of %zu bytes is short of %zu for %d x %d", taken.size(), needed, width, height);
        return false;
    }
    // Cuts off surplus bytes, so that _data is exactly width * height * 4 long, as premultiplying
    // by its size expects.
    taken.resize(needed);
    _data = std::move(taken);
    _width = width;
    _height = height;
    // The pixels are not searched for transparency, so raw data counts as having alpha.
    _hasAlpha = true;
    _premultiplied = premultiplied;
    _format = Format::RawData;
    return true;
}

// Takes long long because the decoders pass unsigned 32-bit sizes: 4294967295 stays that number
// and is refused, where an int could turn it into -1.
bool Image::acceptSize(long long width, long long height, const char* what)
{
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) {
        log("Image: %s of %lld x %lld pixels refused (1 to %d per side)", what, width, height, kMaxDimension);
        return false;
    }
    return true;
}

bool Image::decodePng(const unsigned char* data, size_t length)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngIgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        log("Image: out of memory for the PNG reader");
        // Accepts a null png, so one call serves whether the first or the second allocation
        // failed.
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{data, length, 0};
    png_set_read_fn(png, &source, pngReadFromMemory);
    // libpng checks the limit before it allocates anything for the rows.
    png_set_user_limits(png, kMaxDimension, kMaxDimension);

    PngHeader header;
    bool ok = readPngHeader(png, info, header) && acceptSize(header.width, header.height, "PNG");
    std::vector<png_bytep> rows;
    if (ok) {
        _data.resize(static_cast<size_t>(header.width) * header.height * 4);
        rows.resize(header.height);
        size_t stride = static_cast<size_t>(header.width) * 4;
        // The row pointers lead into _data, which must not be resized until libpng is done with
        // them.
        for (png_uint_32 y = 0; y < header.height; ++y) rows[y] = _data.data() + stride * y;
        ok = readPngRows(png, info, rows.data());
    }
    // Reached on success and failure alike, since the helpers return false instead of jumping past
    // this function.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return false;
    // Written only once every row is in, so a size is not set for a picture that failed.
    _width = static_cast<int>(header.width);
    _height = static_cast<int>(header.height);
    _hasAlpha = header.hasAlpha;
    _format = Format::Png;
    return true;
}

bool Image::decodeJpeg(const unsigned char* data, size_t length)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    // Fills in all callbacks, so the two replacements have to come after it, and all of them
    // before jpeg_create_decompress, which can already report errors.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFail;
    errors.manager.emit_message = jpegMessage;
    errors.endedEarly = false;
    jpeg_create_decompress(&info);

    JpegHeader header;
    bool ok = readJpegHeader(&info, &errors, data, length, header) && acceptSize(header.width, header.height, "JPEG");
    if (ok) {
        _data.resize(static_cast<size_t>(header.width) * header.height * 4);
        ok = readJpegRows(&info, &errors, _data.data());
        // libjpeg raised no error in this case, so jpegFail() has logged nothing.
        if (!ok && errors.endedEarly) log("Image: JPEG data ends early");
    }
    jpeg_destroy_decompress(&info);
    if (!ok) return false;
    _width = static_cast<int>(header.width);
    _height = static_cast<int>(header.height);
    _hasAlpha = false;
    _format = Format::Jpeg;
    return true;
}

void Image::clear()
{
    _data.clear();
    // clear() keeps the capacity; this asks for the memory back, which for a large picture is
    // megabytes.
    _data.shrink_to_fit();
    _width = 0;
    _height = 0;
    _hasAlpha = false;
    _premultiplied = false;
    _format = Format::None;
    _filePath.clear();
}

void Image::premultiplyAlpha()
{
    // A second pass would darken the picture again: a red of 200 at alpha 128 becomes about 100,
    // then about 50.
    if (_premultiplied || _data.empty()) return;
    premultiplyRgba(_data.data(), _data.size());
    _premultiplied = true;
}

Color4B Image::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        log("Image: pixel (%d, %d) is outside %d x %d", x, y, _width, _height);
        return Color4B();
    }
    // At width 10, pixel (3, 2) starts at (2 * 10 + 3) * 4 = byte 92. The cast keeps the product
    // out of int. The values are those stored, so after premultiplyAlpha() they are the
    // premultiplied ones.
    const unsigned char* p = _data.data() + (static_cast<size_t>(y) * _width + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

// Stores the colour as given. For a premultiplied picture the caller passes premultiplied values.
void Image::setPixel(int x, int y, const Color4B& color)
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        log("Image: pixel (%d, %d) is outside %d x %d", x, y, _width, _height);
        return;
    }
    unsigned char* p = _data.data() + (static_cast<size_t>(y) * _width + x) * 4;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

// Writes a PNG whatever extension the path has.
bool Image::saveToFile(const std::string& path, bool isToRGB) const
{
    if (path.empty()) {
        log("Image: save without a path");
        return false;
    }
    std::vector<uint8_t> encoded;
    // A relative path lands in the writable folder; the file is replaced atomically.
    if (encodePng(&encoded, isToRGB) && FileUtils::getInstance()->writeDataToFile(encoded, path)) return true;
    log("Image: saving \"%s\" failed", path.c_str());
    return false;
}

// Colours go out as stored, premultiplied or not. With isToRGB the alpha is left out and the
// colours are not blended with anything.
bool Image::encodePng(std::vector<unsigned char>* out, bool isToRGB) const
{
    out->clear();
    if (_data.empty()) {
        log("Image: nothing to encode");
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngIgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr;
    if (ok) {
        std::vector<png_bytep> rows(_height);
        // libpng takes non-const rows but only reads them while writing.
        auto* pixels = const_cast<unsigned char*>(_data.data());
        for (int y = 0; y < _height; ++y) rows[y] = pixels + static_cast<size_t>(y) * _width * 4;
        ok = writePngRows(out, png, info, _width, _height, isToRGB, rows.data());
    }
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        // libpng may have delivered some bytes before it failed; a caller must not take them for a
        // file.
        out->clear();
        log("Image: cannot encode a PNG");
    }
    return ok;
}

void Image::flipVertically()
{
    size_t stride = static_cast<size_t>(_width) * 4;
    std::vector<unsigned char> row(stride);
    // With 5 rows it swaps 0 with 4 and 1 with 3, and row 2 stays. An empty picture starts with
    // bottom at -1, so nothing is touched.
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = _data.data() + stride * top;
        unsigned char* b = _data.data() + stride * bottom;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

Image::Format Image::detectFormat(const unsigned char* data, size_t length)
{
    if (!data) return Format::None;
    // The length is tested before the bytes are compared, so input shorter than a signature is not
    // read past its end.
    if (length >= sizeof(kPngSignature) && std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0) {
        return Format::Png;
    }
    // Start-of-image marker followed by the start of another marker.
    if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
    return Format::None;
}

} // namespace engine
