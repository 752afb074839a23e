// The popups the board opens, kept apart from the board's rules.
#include "engine/base/Log.h"
#include "minigame/PlayLayer.h"

void PlayLayer::openGuide()
{
    engine::log("PlayLayer: how-to-play guide");
}

void PlayLayer::openPause()
{
    engine::log("PlayLayer: pause");
}

void PlayLayer::openComboPraise(int combo)
{
    engine::log("PlayLayer: combo %d", combo);
}

engine::Node* PlayLayer::openExtraMovesOffer()
{
    return nullptr;
}

void PlayLayer::openEndPopup(bool success)
{
    engine::log("PlayLayer: level %s with %d", success ? "won" : "lost", m_nTotalScore);
}
