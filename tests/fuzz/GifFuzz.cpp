// Bytes from anywhere (a damaged download, a half-written asset) go through the GIF decoder and the
// frame composition: any input must give a clean refusal or frames of the screen's size composed
// without reading outside giflib's records, in any order and through the clock alike.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Component/extend/gif/GIFMovie.h"
#include "FuzzScratch.h"
#include "engine/files/FileUtils.h"

namespace {

// The canvas has the screen's size, and every pixel is a table colour (opaque) or cleared to
// transparent black; reading all of it shows a short canvas under the sanitizers.
void checkCanvas(const Bitmap* canvas, GIFMovie& movie)
{
    check(canvas && canvas->isValid());
    check(static_cast<int>(canvas->m_width) == movie.width() && static_cast<int>(canvas->m_hight) == movie.height());
    const size_t count = canvas->getPixelLenth();
    for (size_t i = 0; i < count; ++i) {
        const Rgba& p = canvas->getRGBA()[i];
        check(p.a == 255 || (p.a == 0 && p.r == 0 && p.g == 0 && p.b == 0));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader takes a path: one memory file per process holds each input in turn.
    static FuzzScratch scratch("gif-fuzz");
    const std::string& path = scratch.hold(data, size);

    std::unique_ptr<GIFMovie> movie(GIFMovie::create(path.c_str()));
    if (!movie) return 0;
    const int count = movie->getGifCount();
    check(count >= 0);
    // Enough frames to meet every disposal pair; composing each costs a canvas.
    const int frames = count < 32 ? count : 32;
    for (int i = 0; i < frames; ++i) {
        GifFrame frame = movie->getGifFrameByIndex(static_cast<unsigned int>(i));
        check(frame.m_frameData.m_index == static_cast<unsigned int>(i) && frame.m_frameData.m_duration >= 50);
        if (frame.m_bm && frame.m_bm->isValid()) checkCanvas(frame.m_bm, *movie);
    }
    // Back to the start: a new pass over a canvas that holds a later frame.
    if (frames > 1) {
        GifFrame first = movie->getGifFrameByIndex(0);
        if (first.m_bm && first.m_bm->isValid()) checkCanvas(first.m_bm, *movie);
    }
    check(movie->getGifFrameByIndex(static_cast<unsigned int>(count)).m_bm == nullptr);

    const int duration = movie->duration();
    check(count == 0 || duration >= 50);
    for (int time : {0, 1, duration / 2, duration, duration + 1, 3 * duration + 7}) {
        movie->setTime(time);
        if (count > 0) check(movie->getCurrentIndex() >= 0 && movie->getCurrentIndex() < count);
        if (Bitmap* canvas = movie->bitmap()) checkCanvas(canvas, *movie);
    }
    return 0;
}
