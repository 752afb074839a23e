/*
 * Defines the circle's copy constructor and destructor out of line, both defaulted.
 */
#include "LumoFramework/ZembraLibrary/utils/Circle.h"

namespace lumoFramework {

Circle::Circle(const Circle& other) = default;

Circle::~Circle() = default;

} // namespace lumoFramework
