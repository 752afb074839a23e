/*
 * Runs a millisecond clock over a picture and composes its canvas lazily. setTime moves the clock
 * and marks the canvas stale when the subclass reports another frame; bitmap composes only then,
 * so frames passed between two draws are not composed singly.
 */
#include "Component/extend/gif/Movie.h"

#include <climits>

Movie::Movie() : m_info{-1, 0, 0, false}, m_currTime(-1), m_needDraw(true) {}

Movie::~Movie() = default;

bool Movie::onGetInfo(Info* info)
{
    return false;
}

bool Movie::onSetTime(int time)
{
    return true;
}

void Movie::ensureInfo()
{
    if (m_info.duration != -1) return;
    if (!onGetInfo(&m_info)) m_info = Info{0, 0, 0, false};
}

int Movie::duration()
{
    ensureInfo();
    return m_info.duration;
}

int Movie::width()
{
    ensureInfo();
    return m_info.width;
}

int Movie::height()
{
    ensureInfo();
    return m_info.height;
}

bool Movie::isOpaque()
{
    ensureInfo();
    return m_info.isOpaque;
}

bool Movie::setTime(int time)
{
    // The end itself is kept: with a length of 1000, time 1000 stays and 1001 becomes 1.
    const int length = duration();
    // A picture of no duration has nothing to wrap round.
    if (length > 0 && time > length) time %= length;
    if (time == m_currTime) return false;
    m_currTime = time;
    const bool changed = onSetTime(time);
    if (changed) m_needDraw = true;
    return changed;
}

bool Movie::appendTime(int dt)
{
    // Summed wide and wrapped first, so a long step cannot overflow the clock.
    long long next = static_cast<long long>(m_currTime) + dt;
    const int length = duration();
    if (length > 0 && next > length) next %= length;
    if (next < INT_MIN) next = INT_MIN;
    return setTime(static_cast<int>(next));
}

Bitmap* Movie::bitmap()
{
    if (m_currTime == -1) setTime(0);
    if (m_needDraw) {
        // After a failure m_needDraw stays set, so the next call tries again.
        if (!onGetBitmap(&m_bitmap)) return nullptr;
        m_needDraw = false;
    }
    return &m_bitmap;
}
