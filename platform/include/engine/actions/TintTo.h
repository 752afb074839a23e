/*
 * Declares an interval action whose requested colour comes in as three bytes or as a Color3B;
 * neither form carries an alpha, so a caller cannot ask for an opacity here.
 */
#pragma once
// Tints a node to a colour over a duration.

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    bool initWithDuration(float duration, const Color3B& color);

    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;

    Color3B _from;
    Color3B _to;
};

} // namespace engine
