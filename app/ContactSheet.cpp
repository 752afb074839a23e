#include "ContactSheet.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/text/TextRasterizer.h"

namespace {

// A dark ground, so that white screens stand out from it.
const engine::Color4B kGround(48, 48, 56, 255);
const engine::Color4B kCaptionColour(240, 240, 240, 255);
const float kCaptionSize = 9.0f;
const float kCaptionLineHeight = 10.5f;

} // namespace

ContactSheet::~ContactSheet()
{
    if (_sheet) _sheet->release();
}

ContactSheet::Geometry ContactSheet::geometryFor(int count, int frameWidth, int frameHeight)
{
    Geometry geometry;
    if (count <= 0 || frameWidth <= 0 || frameHeight <= 0) return geometry;
    geometry.tileHeight = std::max(1, frameHeight * kTileWidth / frameWidth);
    const long long rowHeight = geometry.tileHeight + kCaptionHeight + kGap;
    const long long rowsFitting = std::max(1LL, (engine::Image::kMaxDimension - kGap) / rowHeight);
    geometry.columns = static_cast<int>(std::max<long long>(kColumns, (count + rowsFitting - 1) / rowsFitting));
    const long long rows = (count + geometry.columns - 1) / geometry.columns;
    geometry.width = kGap + static_cast<long long>(geometry.columns) * (kTileWidth + kGap);
    geometry.height = kGap + rows * rowHeight;
    return geometry;
}

bool ContactSheet::init(int count, int frameWidth, int frameHeight, const std::string& font)
{
    if (_sheet || count <= 0 || frameWidth <= 0 || frameHeight <= 0) return false;
    _font = font;
    _count = count;
    _geometry = geometryFor(count, frameWidth, frameHeight);
    const long long width = _geometry.width, height = _geometry.height;
    if (width > engine::Image::kMaxDimension || height > engine::Image::kMaxDimension) {
        engine::log("ContactSheet: %d shots need a sheet of %lld x %lld pixels; none is made", count, width, height);
        return false;
    }
    std::vector<uint8_t> ground(static_cast<size_t>(width * height) * 4);
    for (size_t i = 0; i < ground.size(); i += 4) {
        ground[i] = kGround.r;
        ground[i + 1] = kGround.g;
        ground[i + 2] = kGround.b;
        ground[i + 3] = kGround.a;
    }
    _sheet = engine::createWith(new engine::Image(), &engine::Image::initWithRawData, ground.data(), ground.size(),
                                static_cast<int>(width), static_cast<int>(height), 8, false);
    if (!_sheet) return false;
    _sheet->retain();
    return true;
}

void ContactSheet::add(const engine::Image& shot, const std::string& text)
{
    if (!_sheet || _added >= _count) return;
    int left = tileLeft(_added), top = tileTop(_added);
    ++_added;
    shrinkInto(shot, left, top);
    caption(text, left, top + getTileHeight() + 2);
}

void ContactSheet::shrinkInto(const engine::Image& shot, int left, int top)
{
    const int w = shot.getWidth(), h = shot.getHeight();
    if (w <= 0 || h <= 0) return;
    for (int ty = 0; ty < getTileHeight(); ++ty) {
        int y0 = ty * h / getTileHeight(), y1 = std::max(y0 + 1, (ty + 1) * h / getTileHeight());
        for (int tx = 0; tx < kTileWidth; ++tx) {
            int x0 = tx * w / kTileWidth, x1 = std::max(x0 + 1, (tx + 1) * w / kTileWidth);
            unsigned sum[3] = {0, 0, 0}, n = 0;
            for (int y = y0; y < y1 && y < h; ++y) {
                for (int x = x0; x < x1 && x < w; ++x) {
                    engine::Color4B c = shot.getPixel(x, y);
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                    ++n;
                }
            }
            if (n == 0) continue;
            _sheet->setPixel(left + tx, top + ty,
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
            engine::Color4B under = _sheet->getPixel(left + x, top + y);
            auto mix = [&](uint8_t a, uint8_t b) {
                return static_cast<uint8_t>((a * (255 - coverage) + b * coverage) / 255);
            };
            _sheet->setPixel(left + x, top + y,
                             engine::Color4B(mix(under.r, kCaptionColour.r), mix(under.g, kCaptionColour.g),
                                             mix(under.b, kCaptionColour.b), 255));
        }
    }
}

bool ContactSheet::save(const std::string& path) const
{
    if (!_sheet) return false;
    return _sheet->saveToFile(path, true);
}
