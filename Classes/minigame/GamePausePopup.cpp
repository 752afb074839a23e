/*
 * Puts a pause menu over the running scene and handles its three ways out. show creates the popup
 * with the board's replay action and adds it only when init found the layout. Resume and replay
 * end in dismiss, which fades the layout and then removes the popup; back pops the whole scene
 * instead, ends a running challenge as lost and posts a notification. onEnter and onExit tie the
 * banner ad to the popup's time on stage.
 */
#include "minigame/GamePausePopup.h"

#include "Component/ui/PopupRegistry.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "minigame/CandyPopupLayout.h"
#include "minigame/MissionCfgManager.h"

const char* const CSB_FILE_PAUSE = "rest.csb";

namespace {

// Opened here without a replay action; btn_replay tests m_replay before the call and then just
// closes the popup.
const bool g_registered =
    PopupRegistry::add("GamePausePopup", [](engine::Node*) { return GamePausePopup::show(nullptr) != nullptr; });

} // namespace

GamePausePopup::GamePausePopup() = default;

GamePausePopup::~GamePausePopup() = default;

GamePausePopup* GamePausePopup::show(std::function<void()> replay)
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        engine::log("GamePausePopup: no running scene");
        return nullptr;
    }
    GamePausePopup* popup = engine::create(new GamePausePopup(), std::move(replay));
    if (!popup) return nullptr;
    // Without its layout the popup has no button to leave by: not shown at all.
    if (!popup->m_pRootNode) {
        engine::log("GamePausePopup: %s gave nothing to show", CSB_FILE_PAUSE);
        return nullptr;
    }
    scene->addChild(popup, kZOrder);
    return popup;
}

bool GamePausePopup::init(std::function<void()> replay)
{
    if (!Layer::init()) return false;
    m_replay = std::move(replay);
    candy::playSound("audio/menu_come_in.mp3");

    engine::editor::LayoutReader::Layout layout = candy::attachLayout(this, CSB_FILE_PAUSE);
    m_pRootNode = layout.node;
    // Returns true so that show, which checks the root itself, can log the reason and give back
    // null.
    if (!m_pRootNode) return true;
    // The fade of dismiss reaches every picture of the layout.
    m_pRootNode->setCascadeOpacityEnabled(true);
    engine::editor::Timeline* timeline = layout.timeline;
    // "in" plays once and hands over to "standby", which loops until the popup goes.
    candy::playOnceThen(timeline, "in", [timeline] { timeline->play("standby", true); });

    auto wire = [this](const char* name, std::function<void()> action) {
        auto* button = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekNodeByName(m_pRootNode, name));
        if (!button) {
            engine::log("GamePausePopup: %s has no %s", CSB_FILE_PAUSE, name);
            return;
        }
        button->addClickEventListener([action](engine::Ref*) { action(); });
    };
    // Leaving counts as giving up, so a challenge callback hears false. The config is copied
    // first, and the manager is reset after the call, so when the notification goes out a
    // challenge that had a callback is already cleared.
    wire("btn_back", [this] {
        if (m_bLeaving) return;
        m_bLeaving = true;
        engine::Director::getInstance()->popScene();
        MissionCfgManager* missions = MissionCfgManager::getInstance();
        const CustomLevelConfig challenge = *missions->getCustomLevelConfig();
        if (challenge.resultCallback) {
            challenge.resultCallback(false);
            missions->setCustomLevelConfig(CustomLevelConfig());
        }
        engine::NotificationCenter::getInstance()->postNotification(kBackToMapNotification);
    });
    wire("btn_resume", [this] {
        RVAdsManager::getInstance()->showFullAds("main");
        dismiss();
    });
    // The replay action runs before the fade, so the board restarts while the popup is still
    // fading above it for 0.8 seconds.
    wire("btn_replay", [this] {
        RVAdsManager::getInstance()->showFullAds("main");
        if (m_replay) m_replay();
        dismiss();
    });
    return true;
}

void GamePausePopup::dismiss()
{
    // With no layout there is nothing to fade, and the popup goes at once.
    if (!m_pRootNode) {
        removeFromParent();
        return;
    }
    // The fade runs on the layout root, and the removal is the second step of the sequence, so it
    // cannot come before the fade is over. The nullptr ends the argument list.
    m_pRootNode->runAction(engine::Sequence::create(engine::FadeOut::create(kFadeOutTime),
                                                    engine::CallFunc::create([this] { removeFromParent(); }), nullptr));
}

void GamePausePopup::onEnter()
{
    Layer::onEnter();
    RVAdsManager::getInstance()->showBannerAds();
}

void GamePausePopup::onExit()
{
    // Undoes onEnter. Because the ad follows the stage and not the buttons, no button handler has
    // to remove it.
    RVAdsManager::getInstance()->removeBannerAds();
    Layer::onExit();
}
