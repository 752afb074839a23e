/*
 * Maps tween names from layout files to Tween values and back, and bends the progress between two
 * keys by the chosen curve. The reader calls tweenFromName once per key, and Track::apply calls
 * applyTween with the linear progress for the frames after a key. A new tween needs both a row in
 * the table and a case in the switch: without the row its name is not recognised, without the case
 * it runs linearly.
 */
#include "editor/layout/Tween.h"

#include "engine/actions/Easing.h"

namespace engine {
namespace editor {

namespace {

struct TweenEntry {
    Tween tween;
    const char* name;
};

// Names are compared exactly, including case. Each name and each tween occurs once, so a name
// converted to a tween and back stays the same.
const TweenEntry kTweens[] = {
    {Tween::Constant, "constant"},
    {Tween::Linear, "linear"},
    {Tween::SineIn, "sineIn"},
    {Tween::SineOut, "sineOut"},
    {Tween::SineInOut, "sineInOut"},
    {Tween::QuadIn, "quadIn"},
    {Tween::QuadOut, "quadOut"},
    {Tween::QuadInOut, "quadInOut"},
    {Tween::CubicIn, "cubicIn"},
    {Tween::CubicOut, "cubicOut"},
    {Tween::CubicInOut, "cubicInOut"},
    {Tween::ExponentialIn, "exponentialIn"},
    {Tween::ExponentialOut, "exponentialOut"},
    {Tween::ExponentialInOut, "exponentialInOut"},
    {Tween::BackIn, "backIn"},
    {Tween::BackOut, "backOut"},
    {Tween::BackInOut, "backInOut"},
    {Tween::BounceIn, "bounceIn"},
    {Tween::BounceOut, "bounceOut"},
    {Tween::BounceInOut, "bounceInOut"},
    {Tween::ElasticIn, "elasticIn"},
    {Tween::ElasticOut, "elasticOut"},
    {Tween::ElasticInOut, "elasticInOut"},
};

// The period elastic curves use in the editor's files.
constexpr float kElasticPeriod = 0.3f;

} // namespace

// On an unknown name the output is left untouched, so callers must look at the result before using
// it.
bool tweenFromName(const std::string& name, Tween* tween)
{
    for (const TweenEntry& entry : kTweens) {
        if (name == entry.name) {
            *tween = entry.tween;
            return true;
        }
    }
    return false;
}

const char* tweenName(Tween tween)
{
    for (const TweenEntry& entry : kTweens) {
        if (entry.tween == tween) return entry.name;
    }
    // A value without a row is named like the curve applyTween falls back to.
    return "linear";
}

float applyTween(Tween tween, float t)
{
    switch (tween) {
    case Tween::Constant:
        // No progress until the next key takes over. With 100 at frame 10 and 200 at frame 20, the
        // value stays 100 through frame 19 and jumps to 200 at 20.
        return 0.0f;
    case Tween::Linear:
        return easing::linear(t);
    case Tween::SineIn:
        return easing::sineIn(t);
    case Tween::SineOut:
        return easing::sineOut(t);
    case Tween::SineInOut:
        return easing::sineInOut(t);
    case Tween::QuadIn:
        return easing::quadraticIn(t);
    case Tween::QuadOut:
        return easing::quadraticOut(t);
    case Tween::QuadInOut:
        return easing::quadraticInOut(t);
    case Tween::CubicIn:
        return easing::cubicIn(t);
    case Tween::CubicOut:
        return easing::cubicOut(t);
    case Tween::CubicInOut:
        return easing::cubicInOut(t);
    case Tween::ExponentialIn:
        return easing::exponentialIn(t);
    case Tween::ExponentialOut:
        return easing::exponentialOut(t);
    case Tween::ExponentialInOut:
        return easing::exponentialInOut(t);
    // Back and elastic curves can leave the range 0..1, so callers have to cope with values beyond
    // either key.
    case Tween::BackIn:
        return easing::backIn(t);
    case Tween::BackOut:
        return easing::backOut(t);
    case Tween::BackInOut:
        return easing::backInOut(t);
    case Tween::BounceIn:
        return easing::bounceIn(t);
    case Tween::BounceOut:
        return easing::bounceOut(t);
    case Tween::BounceInOut:
        return easing::bounceInOut(t);
    case Tween::ElasticIn:
        return easing::elasticIn(t, kElasticPeriod);
    case Tween::ElasticOut:
        return easing::elasticOut(t, kElasticPeriod);
    case Tween::ElasticInOut:
        return easing::elasticInOut(t, kElasticPeriod);
    }
    // Reached only by a value outside the cases above; the progress passes through unchanged.
    return t;
}

} // namespace editor
} // namespace engine
