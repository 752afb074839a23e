#pragma once
// The framework's screen globals: how the 640 x 960 design sits on the frame. Computed once at
// launch, before any scene exists; zero until then.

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

} // namespace lumoFramework
