#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    return engine::autoreleased(new RemoveSelf(cleanup));
}

RemoveSelf* RemoveSelf::clone() const
{
    return create(_cleanup);
}

void RemoveSelf::update(float)
{
    // The action manager holds the node until this step is over, so removing the last owner here is safe.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

} // namespace engine
