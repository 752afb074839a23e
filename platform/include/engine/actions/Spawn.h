#pragma once
// Runs actions together; its duration is that of the longest, and shorter ones end at their own time.

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionGroup.h"

namespace engine {

class Spawn : public ActionGroup {
public:
    // Spawn::create(a, b, c, nullptr): the list ends at the first null (the trailing null is optional).
    template <class... More>
    static Spawn* create(FiniteTimeAction* first, More... more)
    {
        return createFromList(upToNull({first, static_cast<FiniteTimeAction*>(more)...}));
    }
    // From a list that must hold at least one action and no null.
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    // The members reversed, still together (null when a member has no reverse).
    Spawn* reverse() const override;
    // Every member starts with the spawn.
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;

    static Spawn* createFromList(const std::vector<FiniteTimeAction*>& actions);

    std::vector<bool> _finished;
};

} // namespace engine
