#pragma once
// A tab bar: lines its toggles up in a row (left to right from x 0) or a column (downwards from y 0, to
// the left of x 0) at whole-point steps. A toggle appended in its clicked look returns the others (not
// the disabled ones) to their normal look.

#include <string>

#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

class TapToggle;

class TapControlView : public engine::Node {
public:
    enum Direction {
        HORIZONTAL = 0,
        VERTICAL = 1,
    };

    static TapControlView* create(Direction direction);
    virtual bool initWithDirection(Direction direction);

    // A toggle already in the bar, or one belonging to another parent, is ignored.
    void appendTapToggle(TapToggle* toggle, bool clicked);
    void removeTapToggle(TapToggle* toggle);
    // Takes the first toggle of that name out of the bar; it stays a child where it was last placed.
    void removeTapToggle(const std::string& name);
    // Every other enabled toggle takes its normal look.
    void onToggleClick(TapToggle* toggle);

    const engine::Vector<TapToggle*>& getToggles() const { return m_vToggles; }

    // The bar is placed by its origin: anchor points do not apply.
    void setAnchorPoint(const engine::Vec2& anchor) override {}
    void update(float dt) override;

protected:
    TapControlView() = default;

private:
    void layoutToggles();

    Direction m_eDirection = HORIZONTAL;
    engine::Vector<TapToggle*> m_vToggles;
    bool m_bLayoutDirty = true;
};
