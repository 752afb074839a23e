#include "engine/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function)
{
    auto* action = new CallFuncN();
    action->_function = function;
    action->autorelease();
    return action;
}

CallFuncN* CallFuncN::clone() const
{
    return create(_function);
}

CallFuncN* CallFuncN::reverse() const
{
    return create(_function);
}

void CallFuncN::update(float)
{
    // A copy: the function may stop the actions that own this one.
    if (!_function) return;
    auto function = _function;
    function(_target);
}

} // namespace engine
