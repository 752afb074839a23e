#pragma once
// An instant action that calls a function: the completion step of a sequence.

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    // An empty function is allowed and does nothing.
    static CallFunc* create(const std::function<void()>& function);

    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;

protected:
    explicit CallFunc(const std::function<void()>& function) : _function(function) {}

    std::function<void()> _function;
};

} // namespace engine
