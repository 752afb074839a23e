// The popups the board opens, kept apart from the board's rules.
#include "minigame/AddGameStepLayer.h"
#include "minigame/EndGamePopup.h"
#include "minigame/GameEffectsPopup.h"
#include "minigame/GamePausePopup.h"
#include "minigame/GuidePopup.h"
#include "minigame/PlayLayer.h"

void PlayLayer::openGuide()
{
    GuidePopup::show();
}

void PlayLayer::openPause()
{
    // The callback holds a plain pointer to the board, so the board must still exist when the
    // popup runs it.
    GamePausePopup::show([this] { restartCallFunc(); });
}

void PlayLayer::openComboPraise(int combo)
{
    GameEffectsPopup::show(combo);
}

engine::Node* PlayLayer::openExtraMovesOffer()
{
    AddGameStepLayer* offer = AddGameStepLayer::create(false);
    // Null tells the caller that no offer was added and that onExtraMovesResult will not follow,
    // so it must not wait for an answer.
    if (!offer) return nullptr;
    addChild(offer);
    offer->setResultCallback([this](bool watched) { onExtraMovesResult(watched); });
    return offer;
}

void PlayLayer::openEndPopup(bool success)
{
    EndGamePopup::show(success, m_nTotalScore);
}
