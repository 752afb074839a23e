#include "skeleton/SlotColorTimeline.h"

#include "skeleton/Skeleton.h"
#include "skeleton/Slot.h"

namespace engine::skeleton {

SlotColorTimeline::SlotColorTimeline(int slotIndex) : _slotIndex(slotIndex) {}

size_t SlotColorTimeline::addKey(float time, const Color4F& color)
{
    _times.push_back(time);
    _colors.push_back(color);
    _curves.resize(_times.size());
    return _times.size() - 1;
}

void SlotColorTimeline::apply(Skeleton& skeleton, float time, float alpha) const
{
    int key = findKey(time);
    if (key < 0) return;
    const auto& slots = skeleton.getSlots();
    if (_slotIndex < 0 || static_cast<size_t>(_slotIndex) >= slots.size()) return;
    Slot& slot = *slots[_slotIndex];

    Color4F target = _colors[key];
    if (static_cast<size_t>(key) + 1 < _times.size()) {
        float share = _curves.ease(key, fractionBetween(key, time));
        const Color4F& next = _colors[key + 1];
        target.r += (next.r - target.r) * share;
        target.g += (next.g - target.g) * share;
        target.b += (next.b - target.b) * share;
        target.a += (next.a - target.a) * share;
    }
    if (alpha >= 1.0f) {
        slot.setColor(target);
        return;
    }
    Color4F& color = slot.getColor();
    color.r += (target.r - color.r) * alpha;
    color.g += (target.g - color.g) * alpha;
    color.b += (target.b - color.b) * alpha;
    color.a += (target.a - color.a) * alpha;
}

} // namespace engine::skeleton
