// Texts and their looks come from layouts and the strings table: any text, in any size, box, outline,
// spacing and alignment, is measured and drawn with the pack's fonts into a picture that matches its
// own size, and never larger than the rasteriser allows.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzAssets.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/label/TrueTypeLabel.h"

namespace {

// Reads the look from the front of the input; whatever is left is the text.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    float number()
    {
        float value = 0.0f;
        if (_size >= sizeof value) {
            std::memcpy(&value, _data, sizeof value);
            _data += sizeof value;
            _size -= sizeof value;
        }
        return value;
    }
    uint8_t byte()
    {
        if (_size == 0) return 0;
        --_size;
        return *_data++;
    }
    std::string rest() const { return std::string(reinterpret_cast<const char*>(_data), _size); }

private:
    const uint8_t* _data;
    size_t _size;
};

void checkBitmap(const engine::TrueTypeLabel* label)
{
    const engine::TextBitmap& bitmap = label->getBitmap();
    if (bitmap.isEmpty()) return;
    const int maxSide = engine::TextRasterizer::kMaxSide;
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > maxSide || bitmap.height > maxSide) std::abort();
    if (bitmap.pixels.size() != static_cast<size_t>(bitmap.width) * bitmap.height * 4) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    useAssetPackFonts();
    Bytes in(data, size);
    uint8_t flags = in.byte();
    const char* font = flags & 1 ? "assets_ld/xiaoxin.ttf" : "assets_ld/SF_Wonder_Comic_Bold.ttf";
    float fontSize = in.number();
    float width = in.number();
    float height = in.number();
    float outline = in.number();
    float kerning = in.number();
    float lineHeight = in.number();
    auto h = static_cast<engine::TextHAlignment>(in.byte() % 3);
    auto v = static_cast<engine::TextVAlignment>(in.byte() % 3);

    engine::TrueTypeLabel* label = engine::TrueTypeLabel::create(in.rest(), font, fontSize);
    if (label) {
        checkBitmap(label);
        label->setDimensions(width, height);
        label->setAlignment(h, v);
        checkBitmap(label);
        if (flags & 2) label->enableOutline(engine::Color4B(0, 0, 0, 255), outline);
        if (flags & 4) label->setAdditionalKerning(kerning);
        if (flags & 8) label->setLineHeight(lineHeight);
        checkBitmap(label);
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
