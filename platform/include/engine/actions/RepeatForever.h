#pragma once
// Runs an action again and again until it is stopped; time left over at the end of a run starts the next.

#include "engine/actions/ActionInterval.h"

namespace engine {

class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    ActionInterval* getInnerAction() const { return _inner; }

protected:
    RepeatForever() = default;
    ~RepeatForever() override;

    ActionInterval* _inner = nullptr;
};

} // namespace engine
