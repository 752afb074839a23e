/*
 * Shows one word of praise for a large combo and removes itself when the animation is over. show
 * turns away small combos, creates the popup and adds it to the running scene only if init found
 * the layout. init makes one of the three praise nodes visible through praiseNameFor.
 */
#include "minigame/GameEffectsPopup.h"

#include "Component/ui/PopupRegistry.h"
#include "editor/layout/Timeline.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"
#include "minigame/CandyPopupLayout.h"

const char* const CSB_FILE = "effects.csb";

namespace {

const int kWellDoneCombo = 10;
const int kGreatJobCombo = 18;
const char* const kPraiseNames[] = {"combo_abs", "welldone_abs", "greatjob_abs"};

const bool g_registered = PopupRegistry::add(
    "GameEffectsPopup", [](engine::Node*) { return GameEffectsPopup::show(kGreatJobCombo) != nullptr; });

} // namespace

GameEffectsPopup::GameEffectsPopup() = default;

GameEffectsPopup::~GameEffectsPopup() = default;

// Tested from the highest limit down, so the first match is the strongest praise: 6 to 9 give
// "combo_abs", 10 to 17 "welldone_abs", 18 and more "greatjob_abs".
const char* GameEffectsPopup::praiseNameFor(int combo)
{
    if (combo >= kGreatJobCombo) return kPraiseNames[2];
    if (combo >= kWellDoneCombo) return kPraiseNames[1];
    if (combo >= kMinComboShown) return kPraiseNames[0];
    return "";
}

GameEffectsPopup* GameEffectsPopup::show(int combo)
{
    if (combo < kMinComboShown) return nullptr;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        engine::log("GameEffectsPopup: no running scene");
        return nullptr;
    }
    GameEffectsPopup* popup = engine::create(new GameEffectsPopup(), combo);
    // Without its layout the praise would never go: not shown at all.
    if (!popup || !popup->m_pRootNode) return nullptr;
    scene->addChild(popup, kZOrder);
    return popup;
}

// The fallback removal waits for a zero-delay timer because init runs before show adds the popup
// to the scene. Removed at once, it would have no parent yet and would then be added and stay.
bool GameEffectsPopup::init(int combo)
{
    if (!Layer::init()) return false;
    engine::editor::LayoutReader::Layout layout = candy::attachLayout(this, CSB_FILE);
    m_pRootNode = layout.node;
    // Still a success for create; show sees the null root and drops the popup.
    if (!m_pRootNode) return true;

    const std::string shown = praiseNameFor(combo);
    for (const char* name : kPraiseNames) {
        engine::Node* praise = engine::ui::Helper::seekNodeByName(m_pRootNode, name);
        if (praise) {
            // shown is a std::string, so this compares the text and not the pointers.
            praise->setVisible(shown == name);
        } else {
            engine::log("GameEffectsPopup: %s has no %s", CSB_FILE, name);
        }
    }
    // The praise lasts as long as "in"; one that cannot play goes at once.
    if (!candy::playOnceThen(layout.timeline, "in", [this] { removeFromParent(); }))
        scheduleOnce([this](float) { removeFromParent(); }, 0.0f, "praise_gone");
    return true;
}
