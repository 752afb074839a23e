#pragma once
// Keys of what one slot shows: a skin key (looked up in the skeleton's skin, then the default skin) or
// nothing. The slot changes at each key; there is nothing between keys to mix, so alpha plays no part.

#include <string>

#include "skeleton/Timeline.h"

namespace engine::skeleton {

class SlotAttachmentTimeline : public Timeline {
public:
    explicit SlotAttachmentTimeline(int slotIndex);

    int getSlotIndex() const { return _slotIndex; }
    // Appends a key (times must not decrease); "" shows nothing.
    size_t addKey(float time, const std::string& attachmentName);
    const std::string& getAttachmentName(size_t key) const { return _names[key]; }

    void apply(Skeleton& skeleton, float time, float alpha) const override;

private:
    int _slotIndex;
    std::vector<std::string> _names;
};

} // namespace engine::skeleton
