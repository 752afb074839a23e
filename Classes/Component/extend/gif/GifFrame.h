#pragma once
// One composed frame of an animated picture as handed out by GIFMovie.

#include <climits>

class Bitmap;

namespace gif {

struct FrameData {
    FrameData() : m_duration(0), m_index(0) {}
    FrameData(unsigned int duration, unsigned int index) : m_duration(duration), m_index(index) {}

    unsigned int m_duration; // ms
    unsigned int m_index;
};

} // namespace gif

struct GifFrame {
    // The empty frame: no canvas, duration and index with all bits set.
    GifFrame() : m_bm(nullptr), m_frameData(UINT_MAX, UINT_MAX) {}
    GifFrame(Bitmap* bitmap, const gif::FrameData& data) : m_bm(bitmap), m_frameData(data) {}

    // The movie's canvas (not owned), valid until the movie composes again.
    Bitmap* m_bm;
    gif::FrameData m_frameData;
};
