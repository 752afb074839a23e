#pragma once
// Fades a node to full opacity (255) over a duration.

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    // A fade out of the same duration.
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
};

} // namespace engine
