#pragma once
// Runs an action faster or slower: its steps are scaled by a speed factor (1 is normal).

#include "engine/actions/ActionInterval.h"

namespace engine {

class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    bool initWithAction(ActionInterval* action, float speed);

    Speed* clone() const override;
    Speed* reverse() const override;
    bool isDone() const override { return _inner->isDone(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _inner; }

protected:
    Speed() = default;
    ~Speed() override;

    ActionInterval* _inner = nullptr;
    float _speed = 1.0f;
};

} // namespace engine
