#pragma once
// How a key frame moves towards the next one: held (constant), linear, or one of the engine's easing
// curves, named in layout files as FORMAT.md lists them.

#include <string>

namespace engine {
namespace editor {

enum class Tween {
    Constant,
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
};

// The tween of a file's name ("linear", "sineOut", ...); false for a name it does not know.
bool tweenFromName(const std::string& name, Tween* tween);
const char* tweenName(Tween tween);
// Eased progress for t in 0..1; Constant stays 0 until the next key frame takes over.
float applyTween(Tween tween, float t);

} // namespace editor
} // namespace engine
