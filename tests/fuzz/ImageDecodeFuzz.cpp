// Feeds arbitrary bytes to the PNG and JPEG decoders: any input must give a decoded image of
// consistent size or a clean refusal, never a crash, a leak or a read outside the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/renderer/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::Image image;
    if (image.initWithImageData(data, size)) {
        size_t expected = static_cast<size_t>(image.getWidth()) * image.getHeight() * 4;
        if (image.getWidth() <= 0 || image.getHeight() <= 0 || image.getDataLen() != expected) std::abort();
        // Touch the last pixel so a short buffer shows under the sanitizers.
        engine::Color4B last = image.getPixel(image.getWidth() - 1, image.getHeight() - 1);
        if (image.getFileFormat() == engine::Image::Format::Jpeg && last.a != 255) std::abort();
    }
    return 0;
}
