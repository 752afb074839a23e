// The picture a particle file carries inside itself: any text must decode (base64, then gzip or zlib
// when it is compressed) within the size limit and give a picture or a refusal, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "engine/particles/ParticleImageData.h"
#include "engine/renderer/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    std::string error;
    const std::vector<uint8_t> bytes = engine::ParticleImageData::decode(text, &error);
    if (bytes.empty()) return 0;
    check(bytes.size() <= engine::ParticleImageData::kMaxDecodedBytes);
    engine::Image image;
    if (image.initWithImageData(bytes.data(), bytes.size())) {
        check(image.getWidth() > 0 && image.getHeight() > 0);
        check(image.getDataLen() == static_cast<size_t>(image.getWidth()) * image.getHeight() * 4);
        (void)image.getPixel(image.getWidth() - 1, image.getHeight() - 1);
    }
    return 0;
}
