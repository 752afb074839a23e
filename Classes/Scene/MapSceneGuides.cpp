// The hub's first-visit guides and its reminders: the masked tour after the first "in", then the
// spotlight on the girl picker's button; on later visits the bonus calendar, the rate-us prompt and a
// hand on the picker's button when it has not been opened for a day.

#include <cstdlib>
#include <string>
#include <vector>

#include "Component/helper/LmHelper.h"
#include "LumoFramework/ScreenGlobals.h"
#include "Scene/GuideLayer.h"
#include "Scene/MapScene.h"
#include "Scene/NoEventGuideLayer.h"
#include "Scene/RatingGuideLayer.h"
#include "engine/base/Log.h"
#include "engine/files/SettingsStore.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "rewards/DailyBoundsLayer.h"

namespace {

const char* const kShowGameGuideKey = "ShowGameGuide";
const char* const kMaskSelectModelKey = "first add guide mask select model";
const char* const kModelTipTimeKey = "LATEST_ROLE_TIP_FLAG_TIME";
const char* const kGuideWordsFile = "configs/guidances.csv";
const char* const kSpotlightMaskFile = "content/public/shade.png";
const float kSpotlightMaskScale = 0.6f;
const long long kSecondsPerDay = 86400;

long long nowSeconds()
{
    return LmHelper::currentTimeMillis() / 1000;
}

// The node's centre in world space, or the off-screen place when the layout lacks it (that step then
// dims the whole hub).
engine::Vec2 holeAt(engine::Node* node, const char* what, const engine::Vec2& offScreen)
{
    if (!node) {
        engine::log("MapScene: no %s for the tour, its step shows no hole", what);
        return offScreen;
    }
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

} // namespace

void MapScene::showGameGuide()
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    if (!store->getBoolForKey(kShowGameGuideKey, true)) return;
    const engine::Vec2 offScreen(-lumoFramework::SCREEN_SIZE.width, -lumoFramework::SCREEN_SIZE.height);
    engine::Node* game = m_pGameBtnNode ? findViewByName<engine::Node>(m_pGameBtnNode, "game") : nullptr;
    const std::vector<engine::Vec2> holes{
        offScreen,
        holeAt(findViewByName<engine::Node>(m_pRootNode, "btn_model"), "\"btn_model\"", offScreen),
        holeAt(m_pModuleBtn1, "makeup entry", offScreen),
        holeAt(m_pModuleBtn2, "dress-up entry", offScreen),
        holeAt(m_pModuleBtn3, "nail salon entry", offScreen),
        holeAt(m_pModuleBtn4, "cake entry", offScreen),
        holeAt(game, "\"game\"", offScreen),
        offScreen,
    };
    NoEventGuideLayer::showGuideWithMaskNodeWithTipConfig(this, holes, kGuideWordsFile, [this] {
        engine::SettingsStore* settings = engine::SettingsStore::getInstance();
        settings->setBoolForKey(kShowGameGuideKey, false);
        settings->flush();
        addGuideMaskSelectModel();
    });
}

void MapScene::addGuideMaskSelectModel()
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    if (!store->getBoolForKey(kMaskSelectModelKey, true)) return;
    store->setBoolForKey(kMaskSelectModelKey, false);
    store->flush();
    engine::Node* model = findViewByName<engine::Node>(m_pRootNode, "btn_model");
    engine::Sprite* mask = engine::Sprite::create(kSpotlightMaskFile);
    if (model && mask) {
        mask->setScale(kSpotlightMaskScale);
        // The spotlight lies in the hub's space: the button's centre taken there, wherever it is nested.
        mask->setPosition(convertToNodeSpace(holeAt(model, "\"btn_model\"", engine::Vec2::ZERO)));
        GuideLayer::showGuideWithMaskNodeWithTipWords(this, mask, {}, 0.5f, 0.0f);
    } else {
        engine::log("MapScene: no spotlight without \"btn_model\" and %s", kSpotlightMaskFile);
    }
    if (engine::Node* bonus = findViewByName<engine::Node>(m_pRootNode, "btn_bonus"))
        LmHelper::addGuidanceToNode(bonus, engine::Vec2(0, 0));
}

void MapScene::showEntryGuides()
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // Taken as an absolute difference: a clock moved back by more than a day brings the hand back too.
    const long long shown = std::atoll(store->getStringForKey(kModelTipTimeKey, "0").c_str());
    engine::Node* modelButton = findViewByName<engine::Node>(m_pRootNode, "btn_model");
    if (modelButton && std::llabs(shown - nowSeconds()) > kSecondsPerDay)
        LmHelper::addGuidanceToNode(modelButton, engine::Vec2(-15, -15));
    if (store->getBoolForKey(kMaskSelectModelKey, true)) return;
    if (DailyBoundsLayer::showInNode(this, 0, nullptr)) {
        if (engine::Node* bonus = findViewByName<engine::Node>(m_pRootNode, "btn_bonus"))
            LmHelper::addGuidanceToNode(bonus, engine::Vec2(0, 0));
    }
    RatingGuideLayer::showInNode(getUILayer(), 0);
}

void MapScene::resetModelGuide()
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setStringForKey(kModelTipTimeKey, std::to_string(nowSeconds()));
    store->flush();
    LmHelper::removeGuidance(findViewByName<engine::Node>(m_pRootNode, "btn_model"));
}

void MapScene::removeBoundsGuideNoti(engine::Ref*)
{
    if (engine::Node* bonus = findViewByName<engine::Node>(m_pRootNode, "btn_bonus")) LmHelper::removeGuidance(bonus);
}
