#pragma once
// Fades a node to an opacity (0-255) over a duration.

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    // The opacity is rounded to the nearest step and kept within 0-255 when an ease overshoots.
    void update(float t) override;

protected:
    FadeTo() = default;

    uint8_t _from = 0;
    uint8_t _to = 0;
};

} // namespace engine
