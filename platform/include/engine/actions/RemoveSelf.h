#pragma once
// An instant action that removes its node from its parent, by default with clean-up (its actions and
// schedules stop).

#include "engine/actions/ActionInstant.h"

namespace engine {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    void update(float t) override;

protected:
    explicit RemoveSelf(bool cleanup) : _cleanup(cleanup) {}

    bool _cleanup = true;
};

} // namespace engine
