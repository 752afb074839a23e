#pragma once
// Runs actions together; its duration is that of the longest, and shorter ones end at their own time.

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vector.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    // Spawn::create(a, b, c, nullptr): the list ends at the first null (the trailing null is optional).
    template <class... More>
    static Spawn* create(FiniteTimeAction* first, More... more)
    {
        return createUpToNull({first, static_cast<FiniteTimeAction*>(more)...});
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

    const Vector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    Spawn() = default;

    static Spawn* createUpToNull(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* createFromList(const std::vector<FiniteTimeAction*>& actions);

    Vector<FiniteTimeAction*> _actions;
    std::vector<bool> _finished;
};

} // namespace engine
