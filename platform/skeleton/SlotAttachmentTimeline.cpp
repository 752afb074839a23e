/*
 * Switches one slot's attachment to the latest key's name, resolved through the skeleton each time
 * it is applied.
 */
#include "skeleton/SlotAttachmentTimeline.h"

#include "skeleton/Skeleton.h"
#include "skeleton/Slot.h"

namespace engine::skeleton {

SlotAttachmentTimeline::SlotAttachmentTimeline(int slotIndex) : _slotIndex(slotIndex) {}

size_t SlotAttachmentTimeline::addKey(float time, const std::string& attachmentName)
{
    _times.push_back(time);
    _names.push_back(attachmentName);
    // Times and names grow together, so one index serves both.
    return _times.size() - 1;
}

void SlotAttachmentTimeline::apply(Skeleton& skeleton, float time, float /*alpha*/) const
{
    int key = findKey(time);
    if (key < 0) return;
    const auto& slots = skeleton.getSlots();
    // A slot index outside this skeleton leaves the pose alone.
    if (_slotIndex < 0 || static_cast<size_t>(_slotIndex) >= slots.size()) return;
    const std::string& name = _names[key];
    Slot& slot = *slots[_slotIndex];
    // A name that resolves to null empties the slot too.
    slot.setAttachment(name.empty() ? nullptr : skeleton.getAttachment(_slotIndex, name));
}

} // namespace engine::skeleton
