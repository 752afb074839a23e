#pragma once
// The framework's screen globals: how the 640 x 960 design sits on the frame. Computed once at
// launch, before any scene exists; zero until then. The LFSize / LFVec2 helpers place nodes by them.

#include "engine/base/Geometry.h"

namespace lumoFramework {

// The design size the application asks for.
extern engine::Size DESIGN_SIZE;
// The visible area in design units.
extern engine::Size SCREEN_SIZE;
// Half the spare room around the design on each axis, never negative; read as an x and y offset.
extern engine::Size DESIGN_OFFSET;
// The smaller and the larger of the two frame-to-design ratios.
extern float DESIGN_SCALE;
extern float BAC_SCALE;
// 1 in HD mode, else 0.
extern int RESOLUTION_TYPE;
// The frame's width or height is exactly 2436 pixels.
extern bool IPHONE_X;

// How LFVec2(x, y, strategy) fits a design point to the screen. Based on int: any int value may
// arrive, and an unknown one moves nothing.
enum LFFitStrategy : int {
    // As given.
    LF_FIT_NONE = 0,
    // Shifted by DESIGN_OFFSET on both axes.
    LF_FIT_OFFSET = 1,
    // x measured from the screen's centre, y shifted by the DESIGN_OFFSET height.
    LF_FIT_CENTER_X = 2,
};

// The size doubled in HD mode, else unchanged.
engine::Size LFSize(const engine::Size& size);
// The point doubled in HD mode; then plus twice DESIGN_OFFSET when first is set, else plus
// DESIGN_OFFSET once when second is set.
engine::Vec2 LFVec2(const engine::Vec2& point, bool first, bool second);
engine::Vec2 LFVec2(float x, float y, bool first, bool second);
// The point doubled in HD mode, then moved by the strategy; an unknown strategy moves nothing.
engine::Vec2 LFVec2(float x, float y, LFFitStrategy strategy);

} // namespace lumoFramework
