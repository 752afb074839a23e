#pragma once
// Runs actions one after the other; its duration is the sum of theirs.

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionGroup.h"

namespace engine {

class Sequence : public ActionGroup {
public:
    // Sequence::create(a, b, c, nullptr): the list ends at the first null (the trailing null is optional).
    template <class... More>
    static Sequence* create(FiniteTimeAction* first, More... more)
    {
        return createFromList(upToNull({first, static_cast<FiniteTimeAction*>(more)...}));
    }
    // From a list that must hold at least one action and no null.
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    // The reversed members in reverse order (null when a member has no reverse).
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Finishes, in order, every member whose end the progress has passed (each with update(1), so a long
    // frame still runs every instant member once), then moves the member now running.
    void update(float t) override;

protected:
    Sequence() = default;

    static Sequence* createFromList(const std::vector<FiniteTimeAction*>& actions);

    // The time in seconds at which each member ends.
    std::vector<float> _ends;
    // The member running now, or the count of members once all are done.
    size_t _current = 0;
    bool _currentStarted = false;
};

} // namespace engine
