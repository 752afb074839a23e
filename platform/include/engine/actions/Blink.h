#pragma once
// Hides and shows a node a number of times over a duration; the node ends as visible as it started.

#include "engine/actions/ActionInterval.h"

namespace engine {

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    bool initWithDuration(float duration, int blinks);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    // Each blink is hidden for the first half of its share of the time and shown for the second.
    void update(float t) override;
    void stop() override;

protected:
    Blink() = default;

    int _blinks = 1;
    bool _originalVisible = true;
};

} // namespace engine
