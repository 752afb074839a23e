#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(const std::function<void()>& function)
{
    return engine::autoreleased(new CallFunc(function));
}

CallFunc* CallFunc::clone() const
{
    return create(_function);
}

CallFunc* CallFunc::reverse() const
{
    return create(_function);
}

void CallFunc::update(float)
{
    // A copy: the function may stop the actions that own this one.
    if (!_function) return;
    auto function = _function;
    function();
}

} // namespace engine
