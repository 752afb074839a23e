// The hub's first-visit guides and its reminders.

#include <cstdlib>
#include <string>

#include "Component/helper/LmHelper.h"
#include "Scene/MapScene.h"
#include "Scene/RatingGuideLayer.h"
#include "engine/files/SettingsStore.h"
#include "rewards/DailyBoundsLayer.h"

namespace {

const char* const kMaskSelectModelKey = "first add guide mask select model";
const char* const kModelTipTimeKey = "LATEST_ROLE_TIP_FLAG_TIME";
const long long kSecondsPerDay = 86400;

long long nowSeconds()
{
    return LmHelper::currentTimeMillis() / 1000;
}

} // namespace

void MapScene::showGameGuide() {}

void MapScene::addGuideMaskSelectModel() {}

void MapScene::showEntryGuides()
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    const long long shown = std::atoll(store->getStringForKey(kModelTipTimeKey, "0").c_str());
    engine::Node* modelButton = findViewByName<engine::Node>(m_pRootNode, "btn_model");
    if (modelButton && std::llabs(shown - nowSeconds()) > kSecondsPerDay) {
        LmHelper::addGuidanceToNode(modelButton, engine::Vec2(-15, -15));
    }
    if (store->getBoolForKey(kMaskSelectModelKey, true)) return;
    if (DailyBoundsLayer::showInNode(this, 0, nullptr)) {
        if (engine::Node* bonus = findViewByName<engine::Node>(m_pRootNode, "btn_bonus")) {
            LmHelper::addGuidanceToNode(bonus, engine::Vec2(0, 0));
        }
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
