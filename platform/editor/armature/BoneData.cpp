/*
 * Creates named bone data, returned autoreleased, so a caller keeping it must retain it.
 */
#include "editor/armature/BoneData.h"

namespace engine {
namespace armature {

BoneData* BoneData::create(const std::string& name)
{
    return engine::autoreleased(new BoneData(name));
}

} // namespace armature
} // namespace engine
