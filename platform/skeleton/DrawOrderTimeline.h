#pragma once
// Keys of the draw order: each key gives every slot index once, back to front; an empty key goes back
// to the set-up order (the order of the slots in the data).

#include "skeleton/Timeline.h"

namespace engine::skeleton {

class DrawOrderTimeline : public Timeline {
public:
    DrawOrderTimeline() = default;

    // Appends a key (times must not decrease); order is empty or a permutation of the slot indices.
    size_t addKey(float time, std::vector<int> order);
    const std::vector<int>& getOrder(size_t key) const { return _orders[key]; }

    void apply(Skeleton& skeleton, float time, float alpha) const override;

private:
    std::vector<std::vector<int>> _orders;
};

} // namespace engine::skeleton
