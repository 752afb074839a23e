#pragma once
// An axis-aligned rectangle of the hit tests; y grows upwards, so top is the largest y.

namespace lumoFramework {

struct Rectangl {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

} // namespace lumoFramework
