/*
 * An interval described by its duration alone, so clone and reverse both build the same wait
 * again.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration)
{
    return engine::createWith(new DelayTime(), &DelayTime::initWithDuration, duration);
}

DelayTime* DelayTime::clone() const
{
    return create(_duration);
}

DelayTime* DelayTime::reverse() const
{
    return create(_duration);
}

} // namespace engine
