/*
 * Keeps the owner count that decides when an object deletes itself.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

Ref::Ref() = default;

Ref::~Ref() = default;

void Ref::retain()
{
    ENGINE_ASSERT(_referenceCount > 0, "retain on a released object");
    ++_referenceCount;
}

void Ref::release()
{
    ENGINE_ASSERT(_referenceCount > 0, "release on a released object");
    // A release made while the destructor runs finds 0 and stops here, so the object is not
    // deleted twice.
    if (_referenceCount == 0) return;
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

} // namespace engine
