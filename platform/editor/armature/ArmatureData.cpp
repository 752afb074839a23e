/*
 * Holds what is known of one armature: its bones, its movements and the sprite frames of its
 * pictures. Bones and movements each sit in a list, which keeps the order they were added in, and
 * in an index for lookup by name; the two must change together.
 */
#include "editor/armature/ArmatureData.h"

#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {
namespace armature {

ArmatureData* ArmatureData::create(const std::string& name)
{
    return engine::autoreleased(new ArmatureData(name));
}

bool ArmatureData::addBoneData(BoneData* bone)
{
    // Refuses null and repeated names: the first bone of a name stays, and false tells the caller
    // that the new one was left out.
    if (!bone || _boneIndex.count(bone->getName())) return false;
    _bones.pushBack(bone);
    _boneIndex[bone->getName()] = bone;
    return true;
}

BoneData* ArmatureData::getBoneData(const std::string& name) const
{
    auto found = _boneIndex.find(name);
    return found == _boneIndex.end() ? nullptr : found->second;
}

bool ArmatureData::addMovementData(MovementData* movement)
{
    if (!movement || _movementIndex.count(movement->getName())) return false;
    _movements.pushBack(movement);
    _movementIndex[movement->getName()] = movement;
    return true;
}

MovementData* ArmatureData::getMovementData(const std::string& name) const
{
    auto found = _movementIndex.find(name);
    return found == _movementIndex.end() ? nullptr : found->second;
}

std::vector<std::string> ArmatureData::getMovementNames() const
{
    std::vector<std::string> names;
    names.reserve(_movements.size());
    for (MovementData* movement : _movements) names.push_back(movement->getName());
    return names;
}

void ArmatureData::addSpriteFrame(const std::string& name, SpriteFrame* frame)
{
    _frames.insert(name, frame);
}

// The armature's own pictures come first, so they win over a frame of the same name in the shared
// cache.
SpriteFrame* ArmatureData::getSpriteFrame(const std::string& name) const
{
    if (SpriteFrame* frame = _frames.at(name)) return frame;
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

} // namespace armature
} // namespace engine
