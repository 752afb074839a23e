/*
 * Holds what was read of a skeleton and owns its skins and animations, along with a reference to
 * the atlas. Names of bones and slots are resolved through index maps, while skins and animations
 * are searched one by one. Parents must be added before their children and bones before their
 * slots, because the add methods check indices against what is already there.
 */
#include "skeleton/SkeletonData.h"

#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/Skin.h"

namespace engine::skeleton {

SkeletonData* SkeletonData::create()
{
    return engine::autoreleased(new SkeletonData());
}

SkeletonData::~SkeletonData()
{
    // Attachments retain page textures the atlas also holds; they go first, the atlas last.
    _skins.clear();
    _animations.clear();
    safeRelease(_atlas);
}

const BoneData* SkeletonData::findBone(const std::string& name) const
{
    int index = findBoneIndex(name);
    // Points into the bone list itself, so do not keep it across a later addBone.
    return index < 0 ? nullptr : &_bones[index];
}

int SkeletonData::findBoneIndex(const std::string& name) const
{
    auto it = _boneIndex.find(name);
    return it == _boneIndex.end() ? -1 : it->second;
}

const SlotData* SkeletonData::findSlot(const std::string& name) const
{
    int index = findSlotIndex(name);
    return index < 0 ? nullptr : &_slots[index];
}

int SkeletonData::findSlotIndex(const std::string& name) const
{
    auto it = _slotIndex.find(name);
    return it == _slotIndex.end() ? -1 : it->second;
}

Skin* SkeletonData::findSkin(const std::string& name) const
{
    for (const auto& skin : _skins) {
        if (skin->getName() == name) return skin.get();
    }
    return nullptr;
}

Animation* SkeletonData::findAnimation(const std::string& name) const
{
    for (const auto& animation : _animations) {
        if (animation->getName() == name) return animation.get();
    }
    return nullptr;
}

void SkeletonData::setAtlas(Atlas* atlas)
{
    safeAssign(_atlas, atlas);
}

bool SkeletonData::addBone(BoneData bone)
{
    int index = static_cast<int>(_bones.size());
    // A parent must have a smaller index, or be -1 for none: the third bone, index 2, may name -1,
    // 0 or 1. This rules out cycles.
    if (_boneIndex.count(bone.name) || bone.parent >= index || bone.parent < -1) return false;
    bone.index = index;
    // The name is copied into the map before the move below takes it away.
    _boneIndex.emplace(bone.name, index);
    _bones.push_back(std::move(bone));
    return true;
}

bool SkeletonData::addSlot(SlotData slot)
{
    if (_slotIndex.count(slot.name) || slot.bone < 0 || slot.bone >= static_cast<int>(_bones.size())) return false;
    slot.index = static_cast<int>(_slots.size());
    _slotIndex.emplace(slot.name, slot.index);
    _slots.push_back(std::move(slot));
    return true;
}

bool SkeletonData::addSkin(std::unique_ptr<Skin> skin)
{
    if (!skin || findSkin(skin->getName())) return false;
    // The bare pointer stays good after the move below, since only the ownership moves and not the
    // skin itself.
    if (skin->getName() == "default") _defaultSkin = skin.get();
    for (const Skin::Entry& entry : skin->getEntries()) _attachments.insert(entry.attachment);
    _skins.push_back(std::move(skin));
    return true;
}

bool SkeletonData::addAnimation(std::unique_ptr<Animation> animation)
{
    if (!animation || findAnimation(animation->getName())) return false;
    _animations.push_back(std::move(animation));
    return true;
}

} // namespace engine::skeleton
