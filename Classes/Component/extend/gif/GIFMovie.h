#pragma once
// A GIF file decoded whole into memory with giflib; frames are composed onto a canvas of the GIF's
// screen size by the disposal rules, incrementally from the frame drawn last.
//
// Damaged content is never read past: colour indices outside the frame's colour table leave the canvas
// pixel as it was, and the parts of frames outside the screen are not drawn (both logged at load).

#include "Component/extend/gif/GifFrame.h"
#include "Component/extend/gif/Movie.h"

struct GifFileType;

class GIFMovie : public Movie {
public:
    // Largest screen accepted (pixels): two canvases of it are held, and one texture per frame may be.
    static constexpr unsigned long long kMaxScreenPixels = 4096ull * 4096ull;

    // A new movie of the file (found through the file utilities) owned by the caller, or null (logged).
    static GIFMovie* create(const char* path);

    ~GIFMovie() override;

    // Reads and decodes the whole file; false (logged) for a null path, an unreadable or undecodable file
    // or a screen larger than kMaxScreenPixels.
    virtual bool init(const char* path);

    // Number of frames (0 when nothing is loaded).
    int getGifCount() const;
    // The frame to show (-1 before any).
    int getCurrentIndex() const { return m_currIndex; }
    // Composes frame index and returns the canvas with the frame's duration and index; the empty frame
    // for a missing movie or an index at or above the count.
    GifFrame getGifFrameByIndex(unsigned int index);

protected:
    GIFMovie();

    bool onGetInfo(Info* info) override;
    bool onSetTime(int time) override;
    bool onGetBitmap(Bitmap* bitmap) override;

private:
    // Logs frames whose rectangle leaves the screen or whose pixels name colours their table lacks.
    void reportDamagedFrames(const char* path) const;

    GifFileType* m_gif;
    int m_currIndex;
    int m_lastDrawIndex;
    // The canvas as it was before a frame that restores it afterwards (disposal 3).
    Bitmap m_backup;
};
