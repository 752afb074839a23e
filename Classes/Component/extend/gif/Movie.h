#pragma once
// A timed picture: a clock in milliseconds over a sequence of frames, composed on demand into one canvas.

#include "Component/extend/gif/Bitmap.h"

class Movie {
public:
    struct Info {
        int duration; // ms, -1 until known
        int width;
        int height;
        bool isOpaque;
    };

    // From the info, fetched once (all zero when the picture cannot give it).
    int duration();
    int width();
    int height();
    bool isOpaque();

    // Moves the clock to time ms (wrapped into the duration); true when a different frame is now due.
    bool setTime(int time);
    // Moves the clock on by dt ms.
    bool appendTime(int dt);
    // The canvas showing the frame due at the clock (composed when needed), or null when it cannot be.
    Bitmap* bitmap();

protected:
    Movie();

    // Fills the info; false when there is no picture.
    virtual bool onGetInfo(Info* info);
    // The clock moved to time ms; true when that changes the frame shown.
    virtual bool onSetTime(int time);
    // Composes the frame due into the canvas; false when it cannot.
    virtual bool onGetBitmap(Bitmap* bitmap) = 0;

public:
    virtual ~Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

protected:
    Bitmap m_bitmap;
    Info m_info;
    int m_currTime;
    bool m_needDraw;

private:
    void ensureInfo();
};
