#pragma once
// The listener of the offer wall: a reward arrives as the decimal text of its amount, on the Java
// thread that reported it.

#include <string>

class ZBMoreGameDelegate {
public:
    virtual void onIntegralWallReward(const std::string& amount) {}

protected:
    ~ZBMoreGameDelegate() = default;
};
