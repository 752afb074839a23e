#pragma once
// How a widget sits in its parent when the layout pass runs: its margins to the parent's edges and the
// edges it keeps them to (a button pinned to the right edge stays 20 points from it on every screen).

#include "engine/base/Ref.h"

namespace engine {
namespace ui {

// Distances in points from the widget's box to the parent's edges.
struct Margin {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    constexpr Margin() = default;
    constexpr Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    bool operator==(const Margin& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const Margin& o) const { return !(*this == o); }

    static const Margin ZERO;
};

// Which parent edges the layout pass keeps the margins to. NONE leaves that axis to the widget's own
// (absolute or percent) position; BOTH keeps both margins and so stretches the widget.
enum class HorizontalPin {
    NONE,
    LEFT,
    RIGHT,
    BOTH
};
enum class VerticalPin {
    NONE,
    TOP,
    BOTTOM,
    BOTH
};

class LayoutParameter : public Ref {
public:
    // An autoreleased parameter with zero margins and no pinned edge.
    static LayoutParameter* create();

    void setMargin(const Margin& margin) { _margin = margin; }
    const Margin& getMargin() const { return _margin; }

    void setHorizontalPin(HorizontalPin pin) { _horizontalPin = pin; }
    HorizontalPin getHorizontalPin() const { return _horizontalPin; }
    void setVerticalPin(VerticalPin pin) { _verticalPin = pin; }
    VerticalPin getVerticalPin() const { return _verticalPin; }

    // An autoreleased copy.
    LayoutParameter* clone() const;

    LayoutParameter() = default;

private:
    Margin _margin;
    HorizontalPin _horizontalPin = HorizontalPin::NONE;
    VerticalPin _verticalPin = VerticalPin::NONE;
};

} // namespace ui
} // namespace engine
