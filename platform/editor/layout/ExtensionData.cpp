/*
 * Creates a component with the fixed name kName, set once the base init has succeeded.
 */
#include "editor/layout/ExtensionData.h"

namespace engine {
namespace editor {

const char* const ExtensionData::kName = "ComExtensionData";

ExtensionData* ExtensionData::create()
{
    return engine::create(new ExtensionData());
}

bool ExtensionData::init()
{
    if (!Component::init()) return false;
    setName(kName);
    return true;
}

} // namespace editor
} // namespace engine
