/*
 * Fades a node to opacity 0; the reverse is a FadeIn of the same duration, ending at 255.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration)
{
    return engine::createWith(new FadeOut(), &FadeOut::initWithDuration, duration, 0);
}

FadeOut* FadeOut::clone() const
{
    return create(_duration);
}

FadeTo* FadeOut::reverse() const
{
    return FadeIn::create(_duration);
}

} // namespace engine
