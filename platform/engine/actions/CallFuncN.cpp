#include "engine/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function)
{
    return engine::autoreleased(new CallFuncN(function));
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
