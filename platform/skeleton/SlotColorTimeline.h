#pragma once
// Keys of one slot's colour (0-1, alpha included); keyed colours replace the slot's colour.

#include "engine/base/Color.h"
#include "skeleton/KeyCurves.h"
#include "skeleton/Timeline.h"

namespace engine::skeleton {

class SlotColorTimeline : public Timeline {
public:
    explicit SlotColorTimeline(int slotIndex);

    int getSlotIndex() const { return _slotIndex; }
    // Appends a key (times must not decrease); returns its index.
    size_t addKey(float time, const Color4F& color);
    const Color4F& getColor(size_t key) const { return _colors[key]; }
    KeyCurves& getCurves() { return _curves; }

    void apply(Skeleton& skeleton, float time, float alpha) const override;

private:
    int _slotIndex;
    std::vector<Color4F> _colors;
    KeyCurves _curves;
};

} // namespace engine::skeleton
