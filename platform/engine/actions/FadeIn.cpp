/*
 * Fades a node to full opacity, 255; the reverse is a FadeOut of the same duration.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration)
{
    return engine::createWith(new FadeIn(), &FadeIn::initWithDuration, duration, 255);
}

FadeIn* FadeIn::clone() const
{
    return create(_duration);
}

FadeTo* FadeIn::reverse() const
{
    return FadeOut::create(_duration);
}

} // namespace engine
