#pragma once
// The combo praise: after a settled move of six candies or more, one word plays once over the board
// ("combo", "well done" or "great job" by the count) and goes.

#include "engine/scene/Layer.h"

// The praise layout.
extern const char* const CSB_FILE;

class GameEffectsPopup : public engine::Layer {
public:
    static constexpr int kZOrder = 999;
    // Combos up to this earn no praise.
    static constexpr int kMinComboShown = 6;

    // The praise over the running scene; null for a combo of 5 or less.
    static GameEffectsPopup* show(int combo);

    using engine::Layer::init;
    bool init(int combo);

    // The praise node shown for the combo: "combo_abs", "welldone_abs" or "greatjob_abs" (empty below 6).
    static const char* praiseNameFor(int combo);

    engine::Node* getRootNode() const { return m_pRootNode; }

protected:
    GameEffectsPopup();
    ~GameEffectsPopup() override;

private:
    engine::Node* m_pRootNode = nullptr;
};
