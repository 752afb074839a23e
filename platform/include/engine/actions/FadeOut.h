#pragma once
// Fades a node to full transparency (0) over a duration.

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    // A fade in of the same duration.
    FadeTo* reverse() const override;

protected:
    FadeOut() = default;
};

} // namespace engine
