/*
 * Holds the margin and edge pins that decide how a widget is placed, and copies them into a new
 * autoreleased object.
 */
#include "engine/ui/LayoutParameter.h"

namespace engine {
namespace ui {

const Margin Margin::ZERO;

LayoutParameter* LayoutParameter::create()
{
    return engine::autoreleased(new LayoutParameter());
}

LayoutParameter* LayoutParameter::clone() const
{
    LayoutParameter* copy = create();
    copy->_margin = _margin;
    copy->_horizontalPin = _horizontalPin;
    copy->_verticalPin = _verticalPin;
    return copy;
}

} // namespace ui
} // namespace engine
