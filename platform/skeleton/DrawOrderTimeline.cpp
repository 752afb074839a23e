/*
 * Replaces the skeleton's draw order with the one keyed at the current time. An order cannot be
 * blended, so alpha is ignored and a key holds until the next.
 */
#include "skeleton/DrawOrderTimeline.h"

#include "skeleton/Skeleton.h"
#include "skeleton/Slot.h"

namespace engine::skeleton {

size_t DrawOrderTimeline::addKey(float time, std::vector<int> order)
{
    _times.push_back(time);
    _orders.push_back(std::move(order));
    return _times.size() - 1;
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float time, float /*alpha*/) const
{
    int key = findKey(time);
    if (key < 0) return;
    const auto& slots = skeleton.getSlots();
    const std::vector<int>& order = _orders[key];
    std::vector<Slot*>& drawOrder = skeleton.getDrawOrder();
    // A key made for other data is ignored rather than trusted.
    if (!order.empty() && order.size() != slots.size()) return;
    for (size_t i = 0; i < slots.size(); ++i) {
        // The order {2, 0, 1} draws slot 2 first, at the back. A negative index becomes huge in
        // the cast, so the one range check below catches it too.
        size_t index = order.empty() ? i : static_cast<size_t>(order[i]);
        if (index >= slots.size()) return;
        drawOrder[i] = slots[index].get();
    }
}

} // namespace engine::skeleton
