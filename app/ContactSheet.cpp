/*
 * Builds the sheet as a PNG streamed to disk one row of tiles at a time. init fixes the geometry,
 * opens the temporary file and writes the gap above the first row; add then draws each shot and
 * its caption into the band, an RGBA strip one tile row high, and the band goes to the file as
 * soon as its last column is filled. finish flushes a partly filled band, pads the places never
 * used and renames the temporary file to the real path. A failed write ends in abandon, which
 * drops the file and the band, after which add and finish do nothing.
 */
#include "ContactSheet.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/text/TextRasterizer.h"

namespace {

// A dark ground, so that white screens stand out from it.
const engine::Color4B kGround(48, 48, 56, 255);
const engine::Color4B kCaptionColour(240, 240, 240, 255);
const float kCaptionSize = 9.0f;
const float kCaptionLineHeight = 10.5f;

// libpng requires its error handler not to return. The jump lands in the setjmp of whichever
// Writer function made the call, which then returns false.
void pngFail(png_structp png, png_const_charp message)
{
    engine::log("ContactSheet: PNG error: %s", message);
    png_longjmp(png, 1);
}

void pngIgnoreWarning(png_structp, png_const_charp) {}

// Steps four bytes a pixel, so the image must be 8-bit RGBA, as init creates the band.
void fillGround(engine::Image* image)
{
    unsigned char* p = image->getData();
    for (size_t i = 0; i < image->getDataLen(); i += 4) {
        p[i] = kGround.r;
        p[i + 1] = kGround.g;
        p[i + 2] = kGround.b;
        p[i + 3] = kGround.a;
    }
}

} // namespace

// The PNG being written: libpng's state and the file under its temporary name. The libpng calls sit in
// functions of their own that hold nothing to destroy, as its error jumps require.
struct ContactSheet::Writer {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string partPath;

    bool begin(int width, int height)
    {
        // Each Writer function sets its own jump target, because one left by a function that has
        // already returned would point into a dead stack frame.
        if (setjmp(png_jmpbuf(png))) return false;
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        return true;
    }
    bool row(png_bytep rgb)
    {
        if (setjmp(png_jmpbuf(png))) return false;
        png_write_row(png, rgb);
        return true;
    }
    bool end()
    {
        if (setjmp(png_jmpbuf(png))) return false;
        png_write_end(png, info);
        return true;
    }
    // Closes the file; true when everything reached it.
    bool close()
    {
        // libpng nulls both pointers here and the file is nulled below, so abandon may close again
        // after finish has. A second call returns false, as there is no file left.
        png_destroy_write_struct(&png, &info);
        // Buffered bytes may reach the disk only in fclose, so its result counts as much as those
        // of the row writes.
        bool ok = file && std::fclose(file) == 0;
        file = nullptr;
        return ok;
    }
};

ContactSheet::~ContactSheet()
{
    abandon();
}

// Tolerates a half-built writer (no file, no PNG state) as well as none at all, so init, add,
// finish and the destructor share it. The file is closed before its temporary name is removed;
// after a successful finish that name is already gone and the removal does nothing.
void ContactSheet::abandon()
{
    if (_writer) {
        _writer->close();
        std::remove(_writer->partPath.c_str());
        delete _writer;
        _writer = nullptr;
    }
    if (_band) _band->release();
    _band = nullptr;
}

// With 100 shots of 960 x 640 and the height limit not reached: tiles are 640 * 80 / 960 = 53
// high, a row takes 53 + 34 + 4 = 91, and 20 columns give 5 rows, so the sheet is 4 + 20 * 84 =
// 1684 wide and 4 + 5 * 91 = 459 high. Bad input leaves width and height 0.
ContactSheet::Geometry ContactSheet::geometryFor(int count, int frameWidth, int frameHeight)
{
    Geometry geometry;
    if (count <= 0 || frameWidth <= 0 || frameHeight <= 0) return geometry;
    geometry.tileHeight = std::max(1, frameHeight * kTileWidth / frameWidth);
    const long long rowHeight = geometry.tileHeight + kCaptionHeight + kGap;
    const long long rowsFitting = std::max(1LL, (engine::Image::kMaxDimension - kGap) / rowHeight);
    // Rounded up, so that the rows never exceed what fits: 1010 shots with room for 40 rows need
    // (1010 + 39) / 40 = 26 columns, which makes 39 rows.
    geometry.columns = static_cast<int>(std::max<long long>(kColumns, (count + rowsFitting - 1) / rowsFitting));
    const long long rows = (count + geometry.columns - 1) / geometry.columns;
    geometry.width = kGap + static_cast<long long>(geometry.columns) * (kTileWidth + kGap);
    geometry.height = kGap + rows * rowHeight;
    return geometry;
}

bool ContactSheet::init(int count, int frameWidth, int frameHeight, const std::string& path, const std::string& font)
{
    if (_writer || count <= 0 || frameWidth <= 0 || frameHeight <= 0 || path.empty()) return false;
    _font = font;
    _count = count;
    _path = path;
    _geometry = geometryFor(count, frameWidth, frameHeight);
    const long long width = _geometry.width, height = _geometry.height;
    // Widening keeps the height down but may push the width past the limit instead, so both are
    // checked before anything is allocated or opened.
    if (width > engine::Image::kMaxDimension || height > engine::Image::kMaxDimension) {
        engine::log("ContactSheet: %d shots need a sheet of %lld x %lld pixels; none is made", count, width, height);
        return false;
    }
    // Equals the row height in geometryFor. The two must stay equal, or the rows written would not
    // add up to the height given in the PNG header.
    const int bandHeight = getTileHeight() + kCaptionHeight + kGap;
    std::vector<uint8_t> blank(static_cast<size_t>(width) * bandHeight * 4);
    _band = engine::createWith(new engine::Image(), &engine::Image::initWithRawData, blank.data(), blank.size(),
                               static_cast<int>(width), bandHeight, 8, false);
    if (!_band) return false;
    // Paired with the release in abandon; the band has to outlive this call and serve every add.
    _band->retain();
    fillGround(_band);

    // From here on a failure goes through abandon. Each step below is tried only if the one before
    // succeeded, leaving null pointers that the clean-up accepts.
    _writer = new Writer();
    _writer->partPath = path + ".part";
    _writer->file = std::fopen(_writer->partPath.c_str(), "wb");
    _writer->png =
        _writer->file ? png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngIgnoreWarning) : nullptr;
    _writer->info = _writer->png ? png_create_info_struct(_writer->png) : nullptr;
    if (!_writer->info || !_writer->begin(static_cast<int>(width), static_cast<int>(height)) ||
        !writeGroundRows(kGap)) {
        engine::log("ContactSheet: cannot write \"%s\"", _writer->partPath.c_str());
        abandon();
        return false;
    }
    return true;
}

bool ContactSheet::writeGroundRows(int rows)
{
    // The row buffer lives here and not in Writer::row, so a libpng error jump never skips its
    // destructor.
    std::vector<png_byte> rgb(static_cast<size_t>(_geometry.width) * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = kGround.r;
        rgb[i + 1] = kGround.g;
        rgb[i + 2] = kGround.b;
    }
    for (int y = 0; y < rows; ++y) {
        if (!_writer->row(rgb.data())) return false;
    }
    return true;
}

// Drops the alpha byte of each pixel, since the PNG is declared as RGB.
bool ContactSheet::writeBand()
{
    const int width = _band->getWidth();
    std::vector<png_byte> rgb(static_cast<size_t>(width) * 3);
    const unsigned char* pixels = _band->getData();
    for (int y = 0; y < _band->getHeight(); ++y) {
        const unsigned char* p = pixels + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            rgb[static_cast<size_t>(x) * 3] = p[x * 4];
            rgb[static_cast<size_t>(x) * 3 + 1] = p[x * 4 + 1];
            rgb[static_cast<size_t>(x) * 3 + 2] = p[x * 4 + 2];
        }
        if (!_writer->row(rgb.data())) return false;
    }
    // Back to bare ground, or the next row would show this row's captions and tiles through
    // wherever it draws nothing.
    fillGround(_band);
    ++_bandsWritten;
    return true;
}

void ContactSheet::add(const engine::Image& shot, const std::string& text)
{
    if (!_writer || _added >= _count) return;
    // Taken before the count goes up: the tile's index is the number added so far. The top is 0
    // because the band starts at its row's pictures, not at the top of the sheet.
    const int left = tileLeft(_added);
    ++_added;
    shrinkInto(shot, left, 0);
    caption(text, left, getTileHeight() + 2);
    // True after the last column. A last row that is not full waits for finish.
    if (_added % getColumns() == 0 && !writeBand()) {
        engine::log("ContactSheet: cannot write \"%s\"", _writer->partPath.c_str());
        abandon();
    }
}

// Averages a box of frame pixels for each tile pixel. The shot is read as tightly packed RGBA and
// its alpha is ignored.
void ContactSheet::shrinkInto(const engine::Image& shot, int left, int top)
{
    const int w = shot.getWidth(), h = shot.getHeight();
    const unsigned char* pixels = shot.getData();
    if (w <= 0 || h <= 0 || !pixels) return;
    // Read straight from the rows: a tile per step of a long tour, pixel calls would cost more than the frame.
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int ty = 0; ty < getTileHeight(); ++ty) {
        // Neighbouring boxes meet without gaps: 640 rows into 53 give rows 0-11 for the first and
        // 627-639 for the last. The max keeps a box at least one pixel large when the frame is
        // smaller than the tile.
        int y0 = ty * h / getTileHeight(), y1 = std::min(h, std::max(y0 + 1, (ty + 1) * h / getTileHeight()));
        for (int tx = 0; tx < kTileWidth; ++tx) {
            int x0 = tx * w / kTileWidth, x1 = std::min(w, std::max(x0 + 1, (tx + 1) * w / kTileWidth));
            unsigned sum[3] = {0, 0, 0}, n = 0;
            for (int y = y0; y < y1; ++y) {
                const unsigned char* p = pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(x0) * 4;
                for (int x = x0; x < x1; ++x, p += 4) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    ++n;
                }
            }
            if (n == 0) continue;
            _band->setPixel(left + tx, top + ty,
                            engine::Color4B(static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
                                            static_cast<uint8_t>(sum[2] / n), 255));
        }
    }
}

void ContactSheet::caption(const std::string& text, int left, int top)
{
    engine::TextDefinition definition;
    definition.fontPath = _font;
    definition.fontSize = kCaptionSize;
    definition.lineHeight = kCaptionLineHeight;
    definition.dimensions = engine::Size(kTileWidth, kCaptionHeight - 2);
    definition.color = kCaptionColour;
    engine::TextBitmap bitmap = engine::TextRasterizer::renderText(text, definition, engine::TextBitmapFormat::Alpha8);
    // Lines past the box are left out: the box holds three.
    for (int y = 0; y < bitmap.height && y < kCaptionHeight - 2; ++y) {
        for (int x = 0; x < bitmap.width && x < kTileWidth; ++x) {
            unsigned coverage = bitmap.pixels[static_cast<size_t>(y) * bitmap.width + x];
            if (coverage == 0) continue;
            engine::Color4B under = _band->getPixel(left + x, top + y);
            // Linear blend by coverage: ground 48 under text 240 at coverage 128 gives (48 * 127 +
            // 240 * 128) / 255 = 144.
            auto mix = [&](uint8_t a, uint8_t b) {
                return static_cast<uint8_t>((a * (255 - coverage) + b * coverage) / 255);
            };
            _band->setPixel(left + x, top + y,
                            engine::Color4B(mix(under.r, kCaptionColour.r), mix(under.g, kCaptionColour.g),
                                            mix(under.b, kCaptionColour.b), 255));
        }
    }
}

bool ContactSheet::finish()
{
    if (!_writer) return false;
    const int rows = (_count + getColumns() - 1) / getColumns();
    const int bandHeight = _band->getHeight();
    // The operands run left to right, and writeBand raises _bandsWritten before the padding is
    // computed. With 45 places in 20 columns and 25 shots added, one band is already out, the
    // flush makes two, and one band of ground completes the 3 rows promised in the header.
    bool ok = (_added % getColumns() == 0 || writeBand()) && writeGroundRows((rows - _bandsWritten) * bandHeight) &&
              _writer->end();
    // close stands first so that it runs even after a failed write. The rename comes only after a
    // good close, so the final path never receives a partial sheet.
    ok = _writer->close() && ok;
    ok = ok && std::rename(_writer->partPath.c_str(), _path.c_str()) == 0;
    if (!ok) engine::log("ContactSheet: cannot write \"%s\"", _path.c_str());
    abandon();
    return ok;
}
