/*
 * List handling for actions made of other actions: collecting, checking, copying and reversing the
 * members. Copying and reversing are all or nothing, so one failing member gives an empty list,
 * which isValidList refuses.
 */
#include "engine/actions/ActionGroup.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

std::vector<FiniteTimeAction*> ActionGroup::upToNull(std::initializer_list<FiniteTimeAction*> actions)
{
    std::vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* action : actions) {
        // The null ends the list: a, b, null, c gives a and b.
        if (!action) break;
        list.push_back(action);
    }
    return list;
}

bool ActionGroup::isValidList(const std::vector<FiniteTimeAction*>& actions, const char* owner)
{
    if (actions.empty()) {
        log("%s: needs at least one action", owner);
        return false;
    }
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            log("%s: a null action in the list", owner);
            return false;
        }
    }
    return true;
}

std::vector<FiniteTimeAction*> ActionGroup::cloneActions() const
{
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : _actions) {
        FiniteTimeAction* copy = action->clone();
        if (!copy) return {};
        copies.push_back(copy);
    }
    return copies;
}

std::vector<FiniteTimeAction*> ActionGroup::reverseActions(bool backwards, const char* owner) const
{
    std::vector<FiniteTimeAction*> members = _actions.data();
    // Works on a copy, so the group keeps its order. Members a, b become the reverse of b, then
    // the reverse of a, as undoing a sequence requires.
    if (backwards) std::reverse(members.begin(), members.end());
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : members) {
        FiniteTimeAction* back = action->reverse();
        if (!back) {
            log("%s: a member has no reverse", owner);
            return {};
        }
        reversed.push_back(back);
    }
    return reversed;
}

} // namespace engine
