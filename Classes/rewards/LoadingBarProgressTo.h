#pragma once
// Moves a loading bar's percent to a value over a duration, from the percent it has when it starts.

#include "engine/actions/ActionInterval.h"

class LoadingBarProgressTo : public engine::ActionInterval {
public:
    static LoadingBarProgressTo* create(float duration, float percent);
    bool initWithDuration(float duration, float percent);

    ~LoadingBarProgressTo() override;
    // The target must be a loading bar; the start percent is read from it.
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

protected:
    LoadingBarProgressTo() = default;

    float m_fTo = 0.0f;
    float m_fFrom = 0.0f;
};
