/*
 * Builds bones and slots from shared data and keeps the pose, skin and draw order of one instance.
 * Attachments found in a skin pass through adoptAttachment(), which hands back a copy owned by
 * this instance, so the shared originals are not changed through it. Pose changes reach the world
 * transforms, and with them getBounds(), only when updateWorldTransform() is called. Bones and
 * slots keep the index they have in the data, which is what lets name lookups in the data select
 * them here.
 */
#include "skeleton/Skeleton.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "skeleton/Bone.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Skin.h"
#include "skeleton/Slot.h"

namespace engine::skeleton {

Skeleton::Skeleton(SkeletonData* data) : _data(data)
{
    if (!_data) return;
    // Held until the destructor releases it, because bones keep references into the data.
    _data->retain();
    const auto& bones = _data->getBones();
    _bones.reserve(bones.size());
    for (const BoneData& bone : bones) {
        // Only earlier bones exist at this point, so a parent's index must be lower than its
        // child's. The bones are allocated one by one, which keeps the parent pointers valid as
        // the vector fills.
        Bone* parent = bone.parent >= 0 ? _bones[bone.parent].get() : nullptr;
        _bones.push_back(std::make_unique<Bone>(bone, parent));
    }
    const auto& slots = _data->getSlots();
    _slots.reserve(slots.size());
    for (const SlotData& slot : slots) _slots.push_back(std::make_unique<Slot>(slot, *this, *_bones[slot.bone]));
    // The pose comes first, since the world transforms are computed from it; this also fills the
    // draw order.
    setToSetupPose();
    updateWorldTransform();
}

Skeleton::~Skeleton()
{
    // Slots and bones refer to the data; they go before it.
    _drawOrder.clear();
    _slots.clear();
    _bones.clear();
    _copies.clear();
    _foreignCopies.clear();
    safeRelease(_data);
}

Bone* Skeleton::findBone(const std::string& name) const
{
    int index = _data ? _data->findBoneIndex(name) : -1;
    return index < 0 ? nullptr : _bones[index].get();
}

Slot* Skeleton::findSlot(const std::string& name) const
{
    int index = _data ? _data->findSlotIndex(name) : -1;
    return index < 0 ? nullptr : _slots[index].get();
}

bool Skeleton::setSkin(const std::string& name)
{
    if (name.empty()) {
        setSkin(static_cast<Skin*>(nullptr));
        return true;
    }
    Skin* skin = _data ? _data->findSkin(name) : nullptr;
    if (!skin) {
        log("Skeleton: no skin named %s", name.c_str());
        return false;
    }
    setSkin(skin);
    return true;
}

void Skeleton::setSkin(Skin* skin)
{
    // Choosing the current skin again leaves the slots as they are. A null skin clears the choice,
    // but the slots keep showing what they show.
    if (skin == _skin) return;
    if (skin) {
        if (_skin) {
            for (const auto& slot : _slots) {
                Attachment* shown = slot->getAttachment();
                // Attachments that do not belong to the old skin, such as those of the default
                // skin, stay in place.
                if (!shown || shown->getSkin() != _skin) continue;
                // The shown attachment's name serves as the key in the new skin; without a match
                // there the slot keeps the old attachment.
                Attachment* replacement = skin->getAttachment(slot->getIndex(), shown->getName());
                if (replacement) slot->setAttachment(replacement);
            }
        } else {
            for (const auto& slot : _slots) {
                const std::string& key = slot->getData().attachmentName;
                if (key.empty()) continue;
                Attachment* attachment = skin->getAttachment(slot->getIndex(), key);
                if (attachment) slot->setAttachment(attachment);
            }
        }
    }
    // Set last, because the loop above still compares against the old skin.
    _skin = skin;
}

Attachment* Skeleton::getAttachment(int slotIndex, const std::string& key)
{
    if (!_data) return nullptr;
    Attachment* found = _skin ? _skin->getAttachment(slotIndex, key) : nullptr;
    // The default skin is asked only when the current one has nothing under the key, so a skin
    // needs to hold just the attachments it changes.
    if (!found && _data->getDefaultSkin()) found = _data->getDefaultSkin()->getAttachment(slotIndex, key);
    return found ? adoptAttachment(found) : nullptr;
}

Attachment* Skeleton::getAttachment(const std::string& slotName, const std::string& key)
{
    int index = _data ? _data->findSlotIndex(slotName) : -1;
    return index < 0 ? nullptr : getAttachment(index, key);
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& key)
{
    Slot* slot = findSlot(slotName);
    if (!slot) {
        log("Skeleton: no slot named %s", slotName.c_str());
        return false;
    }
    // An empty key clears the slot before any lookup, so it succeeds and is not logged as missing.
    if (key.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    Attachment* attachment = getAttachment(slot->getIndex(), key);
    if (!attachment) {
        log("Skeleton: slot %s has no attachment named %s", slotName.c_str(), key.c_str());
        return false;
    }
    slot->setAttachment(attachment);
    return true;
}

Attachment* Skeleton::adoptAttachment(Attachment* attachment)
{
    // A copy made here earlier comes back as it is, so adopting twice does not copy a copy.
    if (!attachment || _owned.count(attachment)) return attachment;
    if (_data && _data->holdsAttachment(attachment)) {
        auto it = _copies.find(attachment);
        if (it != _copies.end()) return it->second.get();
        std::unique_ptr<Attachment> copy = attachment->clone();
        Attachment* own = copy.get();
        // Registered so that later calls recognise it. The raw pointer stays valid when the map
        // takes over the copy, since only the ownership moves.
        _owned.insert(own);
        _copies.emplace(attachment, std::move(copy));
        return own;
    }
    // No earlier copy is looked up here: adopting the same outside attachment twice gives two
    // copies, and both live as long as the skeleton.
    _foreignCopies.push_back(attachment->clone());
    Attachment* own = _foreignCopies.back().get();
    _owned.insert(own);
    return own;
}

bool Skeleton::ownsAttachment(const Attachment* attachment) const
{
    return _owned.count(attachment) != 0;
}

void Skeleton::updateWorldTransform()
{
    // One pass is enough because parents come before their children in _bones.
    for (const auto& bone : _bones) bone->updateWorldTransform();
}

void Skeleton::setToSetupPose()
{
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose()
{
    for (const auto& bone : _bones) bone->setToSetupPose();
}

void Skeleton::setSlotsToSetupPose()
{
    // Rebuilt with one entry per slot in data order. DrawOrderTimeline::apply() writes to these
    // entries by index and relies on that count.
    _drawOrder.clear();
    for (const auto& slot : _slots) {
        _drawOrder.push_back(slot.get());
        slot->setToSetupPose();
    }
}

Rect Skeleton::getBounds() const
{
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    // The range starts inside out, so the first vertex replaces both ends.
    float maxX = -minX;
    float maxY = -minX;
    std::vector<float> world;
    for (const Slot* slot : _drawOrder) {
        const Attachment* attachment = slot->getAttachment();
        if (!attachment) continue;
        size_t count = 0;
        switch (attachment->getType()) {
        case AttachmentType::Region:
            // Four corners of two floats; the buffer is reused from slot to slot.
            world.resize(8);
            static_cast<const RegionAttachment*>(attachment)->computeWorldVertices(*slot, world.data());
            count = 4;
            break;
        case AttachmentType::Mesh:
        case AttachmentType::WeightedMesh: {
            auto* mesh = static_cast<const MeshAttachment*>(attachment);
            count = mesh->getVertexCount();
            world.resize(count * 2);
            mesh->computeWorldVertices(*slot, world.data());
            break;
        }
        // Hit areas are not drawn, so count stays 0 and they do not widen the bounds.
        case AttachmentType::BoundingBox:
            break;
        }
        for (size_t i = 0; i < count; ++i) {
            minX = std::min(minX, world[i * 2]);
            maxX = std::max(maxX, world[i * 2]);
            minY = std::min(minY, world[i * 2 + 1]);
            maxY = std::max(maxY, world[i * 2 + 1]);
        }
    }
    // Still inside out means that no vertex was counted. Otherwise x values from -10 to 30 give a
    // rectangle starting at -10 with width 40.
    if (minX > maxX) return Rect::ZERO;
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace engine::skeleton
