#include "editor/armature/BoneData.h"

namespace engine {
namespace armature {

BoneData* BoneData::create(const std::string& name)
{
    auto* data = new BoneData(name);
    data->autorelease();
    return data;
}

} // namespace armature
} // namespace engine
