/*
 * Holds the screen globals and turns design sizes and points into screen ones with them. The point
 * helpers double the input first when RESOLUTION_TYPE is 1 and shift it afterwards, so the HD
 * doubling does not touch the offset.
 */
#include "LumoFramework/ScreenGlobals.h"

namespace lumoFramework {

engine::Size DESIGN_SIZE;
engine::Size SCREEN_SIZE;
engine::Size DESIGN_OFFSET;
float DESIGN_SCALE = 0.0f;
float BAC_SCALE = 0.0f;
int RESOLUTION_TYPE = 0;
bool IPHONE_X = false;

namespace {

engine::Vec2 scaledForResolution(float x, float y)
{
    return RESOLUTION_TYPE == 1 ? engine::Vec2(x * 2.0f, y * 2.0f) : engine::Vec2(x, y);
}

} // namespace

engine::Size LFSize(const engine::Size& size)
{
    return RESOLUTION_TYPE == 1 ? engine::Size(size.width * 2.0f, size.height * 2.0f) : size;
}

engine::Vec2 LFVec2(const engine::Vec2& point, bool first, bool second)
{
    return LFVec2(point.x, point.y, first, second);
}

engine::Vec2 LFVec2(float x, float y, bool first, bool second)
{
    engine::Vec2 point = scaledForResolution(x, y);
    // first wins when both flags are set. In HD mode with an offset of (20, 0), the point (100,
    // 50) becomes (240, 100) with first and (220, 100) with second alone.
    if (first) {
        point.x += DESIGN_OFFSET.width * 2.0f;
        point.y += DESIGN_OFFSET.height * 2.0f;
    } else if (second) {
        point.x += DESIGN_OFFSET.width;
        point.y += DESIGN_OFFSET.height;
    }
    return point;
}

engine::Vec2 LFVec2(float x, float y, LFFitStrategy strategy)
{
    engine::Vec2 point = scaledForResolution(x, y);
    switch (strategy) {
    case LF_FIT_OFFSET:
        point.x += DESIGN_OFFSET.width;
        point.y += DESIGN_OFFSET.height;
        break;
    case LF_FIT_CENTER_X:
        point.x += SCREEN_SIZE.width * 0.5f;
        point.y += DESIGN_OFFSET.height;
        break;
    default:
        break;
    }
    return point;
}

} // namespace lumoFramework
