#pragma once
// The base of Sequence and Spawn: the member actions they run, retained, and what both do with the list.

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vector.h"

namespace engine {

class ActionGroup : public ActionInterval {
public:
    const Vector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    ActionGroup() = default;

    // The actions of a create(a, b, c, nullptr) call: those before the first null.
    static std::vector<FiniteTimeAction*> upToNull(std::initializer_list<FiniteTimeAction*> actions);
    // Whether the list holds at least one action and no null; logged under the owner's name when not.
    static bool isValidList(const std::vector<FiniteTimeAction*>& actions, const char* owner);
    // A clone of every member, or an empty list when one cannot be cloned.
    std::vector<FiniteTimeAction*> cloneActions() const;
    // The reverse of every member, the last member first when backwards; an empty list (logged) when a
    // member has none.
    std::vector<FiniteTimeAction*> reverseActions(bool backwards, const char* owner) const;

    Vector<FiniteTimeAction*> _actions;
};

} // namespace engine
