/*
 * Ends a level in two stages over the running scene: a banner animation, then a score card with
 * buttons. show builds the popup, init starts the banner, and the banner's end, or its failure to
 * play, leads to showRootNode, which fills the card, picks the star animation and wires the
 * buttons. The star prefix chosen there is kept, since dismiss needs it to name the closing
 * animation. Next and restart replace the scene with a new board; map and ok pop the scene and
 * report to the challenge callback held by the level manager.
 */
#include "minigame/EndGamePopup.h"

#include "Component/ui/PopupRegistry.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "editor/layout/Timeline.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TextAtlas.h"
#include "minigame/CandyPopupLayout.h"
#include "minigame/MissionCfgManager.h"
#include "minigame/PlayLayer.h"

const char* const CSB_FILE_ANI_SUCESSS = "ending_complete.csb";
const char* const CSB_FILE_ANI_FAILED = "ending_defeated.csb";
const char* const CSB_FILE_SUCESSS = "score.csb";
const char* const CSB_FILE_FAILED = "score_defeated.csb";

namespace {

// The tour opens a won level's card; the score fills the bar.
const bool g_registered = PopupRegistry::add("EndGamePopup", [](engine::Node*) {
    // With no level configured the score passed is 0, which still gets three stars, because the
    // card's threshold is then 0 too.
    MissionCfg* level = MissionCfgManager::getInstance()->getMissionCfg();
    return EndGamePopup::show(true, level ? level->getThreeStarsScore() : 0) != nullptr;
});

const float kFireworksDelay = 0.6f;
const float kFireworksZOrder = 10;
const char* const kFireworks[] = {"fw_921.plist", "fw_831.plist"};
// Star sounds, counted from the card's opening.
const float kStarDelays[] = {0.7f, 1.15f, 1.65f};

} // namespace

EndGamePopup::EndGamePopup() = default;

EndGamePopup::~EndGamePopup() = default;

EndGamePopup* EndGamePopup::show(bool success, int score)
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        engine::log("EndGamePopup: no running scene");
        return nullptr;
    }
    EndGamePopup* popup = engine::create(new EndGamePopup(), success, score);
    if (popup) scene->addChild(popup, kZOrder);
    return popup;
}

bool EndGamePopup::init(bool success, int score)
{
    if (!Layer::init()) return false;
    candy::playSound("audio/menu_come_in.mp3");
    candy::playSound(success ? "audio/mission_complete.mp3" : "audio/mission_fail.mp3");

    engine::editor::LayoutReader::Layout banner =
        candy::attachLayout(this, success ? CSB_FILE_ANI_SUCESSS : CSB_FILE_ANI_FAILED);
    if (success) {
        // The bursts are children of the popup, not of the banner, so removing the banner does not
        // cut them short. A particle file that cannot be loaded is skipped and the other one still
        // plays.
        scheduleOnce(
            [this](float) {
                const engine::Vec2 place(lumoFramework::SCREEN_SIZE.width * 0.5f,
                                         lumoFramework::SCREEN_SIZE.height * 0.65f);
                for (const char* file : kFireworks) {
                    engine::ParticleSystem* fireworks = engine::ParticleSystem::create(file);
                    if (!fireworks) continue;
                    fireworks->setAutoRemoveOnFinish(true);
                    fireworks->setPosition(place);
                    addChild(fireworks, kFireworksZOrder);
                }
            },
            kFireworksDelay, "sc");
    }
    engine::Node* bannerNode = banner.node;
    // The same two steps, banner away and card in, stand in the callback and in the fallback
    // below. Just one of them runs: the callback when "in" plays, the fallback when playOnceThen
    // returns false.
    const bool playing = candy::playOnceThen(banner.timeline, "in", [this, bannerNode, success, score] {
        bannerNode->removeFromParent();
        showRootNode(success, score);
    });
    // A banner that cannot play would leave the level without a way on: go to the card at once.
    if (!playing) {
        engine::log("EndGamePopup: banner of %s does not play", success ? "success" : "failure");
        if (bannerNode) bannerNode->removeFromParent();
        showRootNode(success, score);
    }
    return true;
}

// With a three-star score of 1000, 1000 gives "star3_", 399 gives "star1_" (0.399), and 400 gives
// "star2_", because 0.4 in single precision is slightly above the double 0.4. The first test also
// answers a threshold of 0 for scores from 0 up, before the division is reached.
std::string EndGamePopup::starPrefixFor(int score, int threeStarsScore)
{
    if (score >= threeStarsScore) return "star3_";
    // Single-precision ratio against the double 0.4: two fifths exactly earns the second star.
    const float ratio = static_cast<float>(score) / static_cast<float>(threeStarsScore);
    return static_cast<double>(ratio) <= 0.4 ? "star1_" : "star2_";
}

void EndGamePopup::showRootNode(bool success, int score)
{
    MissionCfgManager* missions = MissionCfgManager::getInstance();
    const std::string cardFile =
        success ? missions->getGameEndSuccessPopCSBFile() : missions->getGameEndFailedPopCSBFile();
    if (success) candy::playSound("audio/KidsHooray.mp3");

    engine::editor::LayoutReader::Layout card = candy::attachLayout(this, cardFile);
    if (!card.node) return;
    m_pRootNode = card.node;
    m_pTimeline = card.timeline;

    if (auto* label = dynamic_cast<engine::ui::TextAtlas*>(engine::ui::Helper::seekNodeByName(m_pRootNode, "score"))) {
        label->setString(std::to_string(score));
    } else {
        engine::log("EndGamePopup: %s has no score", cardFile.c_str());
    }
    // Level 0 means no challenge, so the picture that the layout itself carries stays in place.
    const CustomLevelConfig* challenge = missions->getCustomLevelConfig();
    if (challenge && challenge->level != 0) {
        if (auto* icon = dynamic_cast<engine::Sprite*>(engine::ui::Helper::seekNodeByName(m_pRootNode, "icon")))
            icon->setTexture(challenge->imagePath);
    }

    MissionCfg* level = missions->getMissionCfg();
    const int threeStars = level ? level->getThreeStarsScore() : 0;
    // The prefix joins with "in", "standby" and "out" to name the card's animations, for example
    // "star2_in". It is stored because dismiss builds the "out" name from it much later.
    m_sStarPrefix = starPrefixFor(score, threeStars);
    engine::editor::Timeline* timeline = m_pTimeline;
    const std::string standby = m_sStarPrefix + "standby";
    candy::playOnceThen(m_pTimeline, m_sStarPrefix + "in", [timeline, standby] { timeline->play(standby, true); });

    if (success) {
        // The prefix depends on the score alone, so a failure card plays its star animation too;
        // just the sounds are kept for a win. Two stars, for example, schedule 1_star.mp3 at 0.7 s
        // and 2_star.mp3 at 1.15 s, each under its own key.
        const int stars = m_sStarPrefix == "star3_" ? 3 : m_sStarPrefix == "star2_" ? 2 : 1;
        for (int star = 1; star <= stars; ++star) {
            const std::string sound = "audio/" + std::to_string(star) + "_star.mp3";
            scheduleOnce([sound](float) { candy::playSound(sound); }, kStarDelays[star - 1],
                         "star_" + std::to_string(star));
        }
    }
    wireButtons();
}

void EndGamePopup::wireButtons()
{
    // A card need not hold all four buttons: a name that is not found, or is not a Button, is
    // passed over without a log line.
    auto wire = [this](const char* name, std::function<void()> action) {
        auto* button = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekNodeByName(m_pRootNode, name));
        if (!button) return;
        button->addClickEventListener([this, action](engine::Ref*) {
            // One way out: a second press while leaving would skip a level or pop the hub too.
            if (m_bLeaving) return;
            m_bLeaving = true;
            action();
        });
    };
    wire("btn_next", [this] {
        RVAdsManager::getInstance()->showFullAds("main");
        MissionCfgManager* missions = MissionCfgManager::getInstance();
        // The level is saved before dismiss, because the new board starts at the level the manager
        // gives by then. After level 19 comes 20; after 20 the sum is 21, above kLevelCount, so
        // play goes back to level 1. btn_restart saves nothing and so repeats the level.
        const int next = missions->getMissionLevel() + 1;
        missions->saveMissionLevel(next > kLevelCount ? 1 : next);
        dismiss();
    });
    wire("btn_restart", [this] { dismiss(); });
    // The argument is the result a running challenge hears: btn_map reports false even from a
    // success card, btn_ok reports true.
    wire("btn_map", [this] { leaveToMap(false); });
    wire("btn_ok", [this] { leaveToMap(true); });
}

void EndGamePopup::leaveToMap(bool challengeWon)
{
    engine::Director::getInstance()->popScene();
    MissionCfgManager* missions = MissionCfgManager::getInstance();
    // Taken by value, so the callback can still be called from this copy whatever happens to the
    // manager's own config. Without a callback there is no one to tell: no ad is shown and the
    // config stays as it is. Otherwise the manager is reset to an empty config after the callback
    // returns.
    const CustomLevelConfig challenge = *missions->getCustomLevelConfig();
    if (!challenge.resultCallback) return;
    if (challengeWon) RVAdsManager::getInstance()->showFullAds("main");
    challenge.resultCallback(challengeWon);
    missions->setCustomLevelConfig(CustomLevelConfig());
}

void EndGamePopup::dismiss()
{
    // One closure serves both ways: run at the end of the "out" animation, or at once when that
    // animation cannot play, so the button press still leads to a new board.
    auto replace = [this] {
        // Kept to the end of this step: removing the popup may release it.
        retain();
        const CustomLevelConfig challenge = *MissionCfgManager::getInstance()->getCustomLevelConfig();
        // A new board at the level the manager now gives, in the same challenge.
        engine::Director::getInstance()->replaceScene(PlayLayer::createSceneWithCustomConfig(challenge));
        removeFromParent();
        release();
    };
    if (!candy::playOnceThen(m_pTimeline, m_sStarPrefix + "out", replace)) replace();
}
