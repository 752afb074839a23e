/*
 * Poses one slot's colour in two mixes: first between the neighbouring keys, eased by the curve of
 * the earlier one, then from the slot's present colour towards that result by alpha.
 */
#include "skeleton/SlotColorTimeline.h"

#include "skeleton/Skeleton.h"
#include "skeleton/Slot.h"

namespace engine::skeleton {

namespace {

// Moves every channel of color the share of the way to target.
void mixTowards(Color4F& color, const Color4F& target, float share)
{
    color.r += (target.r - color.r) * share;
    color.g += (target.g - color.g) * share;
    color.b += (target.b - color.b) * share;
    color.a += (target.a - color.a) * share;
}

} // namespace

SlotColorTimeline::SlotColorTimeline(int slotIndex) : _slotIndex(slotIndex) {}

size_t SlotColorTimeline::addKey(float time, const Color4F& color)
{
    _times.push_back(time);
    _colors.push_back(color);
    // Keeps one curve entry for each key, so a key's index fits both.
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
    // The last key has no successor and is held unmixed.
    if (static_cast<size_t>(key) + 1 < _times.size()) {
        mixTowards(target, _colors[key + 1], _curves.ease(key, fractionBetween(key, time)));
    }
    if (alpha >= 1.0f) {
        slot.setColor(target);
        return;
    }
    // Mixes in place: red 0.2 with target 1.0 and alpha 0.5 becomes 0.6.
    mixTowards(slot.getColor(), target, alpha);
}

} // namespace engine::skeleton
