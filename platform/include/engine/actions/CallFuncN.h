#pragma once
// An instant action that calls a function with the node it runs on.

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

class CallFuncN : public ActionInstant {
public:
    // An empty function is allowed and does nothing.
    static CallFuncN* create(const std::function<void(Node*)>& function);

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void update(float t) override;

protected:
    explicit CallFuncN(const std::function<void(Node*)>& function) : _function(function) {}

    std::function<void(Node*)> _function;
};

} // namespace engine
