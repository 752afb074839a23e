#include "rewards/UQCManager.h"

#include <climits>

#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "depends/component/data/GameData.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/SettingsStore.h"
#include "engine/label/TrueTypeLabel.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "rewards/RemoteSwitchJNI.h"

namespace {

const char* const kIconPlace = "icon";
const char* const kCaptionPicture = "res-normal/assets_ld/map/packages_btn/name_bg.png";
const int kCaptionTag = 11111;
const char* const kCaptionText = "更多游戏";
const char* const kCaptionFont = "assets_ld/xiaoxin.ttf";
const float kCaptionFontSize = 32.0f;
const float kCaptionKerning = -5.0f;
const char* const kWalletKey = "data_key_vgc";

} // namespace

UQCManager* UQCManager::getInstance()
{
    static UQCManager instance;
    return &instance;
}

UQCManager::UQCManager() = default;

// The process is ending: the engine that owns the container's scene may already be gone, so the
// container is left to the exit rather than released here.
UQCManager::~UQCManager() = default;

void UQCManager::addVGC(int amount)
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey(kWalletKey, getTotalVGC() + amount);
    store->flush();
}

int UQCManager::getTotalVGC()
{
    return engine::SettingsStore::getInstance()->getIntegerForKey(kWalletKey, 0);
}

void UQCManager::setTotalVGC(int value)
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey(kWalletKey, value);
    store->flush();
}

bool UQCManager::getSwitchState(const char* name)
{
    return RemoteSwitchJNI::getInstance()->getSwitchState(name);
}

bool UQCManager::showRatingntrance()
{
    return RemoteSwitchJNI::getInstance()->showRatingntrance();
}

void UQCManager::showNativeIconAdWithContainer(engine::Node* container, int x, int y, int width, int height)
{
    GameData::getInstance()->setShowNativeIconParent(container);
    engine::safeAssign(m_pIconContainer, container);

    // The icon ad is not behind the show-ads switch: Java alone says whether one is loaded.
    RVAdsManager* ads = RVAdsManager::getInstance();
    if (!ads->hasNativeAd(kIconPlace)) return;
    GameData::getInstance()->setCurSceneShowNativeIconPos(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    ads->showNativeIconAd(x, y, width, height);

    if (!container) return;
    engine::Sprite* caption = engine::Sprite::create(kCaptionPicture);
    if (!caption) {
        engine::log("UQCManager: no icon caption %s", kCaptionPicture);
        return;
    }
    caption->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    caption->setScale(1.0f, 0.72f);
    caption->setTag(kCaptionTag);
    m_pIconCaption = caption;
    container->addChild(caption, INT_MAX);
    caption->setPosition(static_cast<float>(x - 12), static_cast<float>(y - height + 10));

    engine::TrueTypeLabel* label =
        engine::TrueTypeLabel::create(kCaptionText, kCaptionFont, kCaptionFontSize, engine::Size::ZERO,
                                      engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    if (!label) return;
    label->setAdditionalKerning(kCaptionKerning);
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    label->enableOutline(engine::Color4B(187, 19, 67, 255), 1.0f);
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    const engine::Size& size = caption->getContentSize();
    label->setPosition(size.width * 0.5f, size.height * 0.5f);
    caption->addChild(label);
}

void UQCManager::hideNativeIconAdWithContainer()
{
    RVAdsManager::getInstance()->hideNativeIconAd();
    if (!m_pIconContainer) return;
    if (engine::Node* caption = m_pIconContainer->getChildByTag(kCaptionTag)) {
        m_pIconContainer->removeChild(caption, true);
        m_pIconCaption = nullptr;
    }
    // The screens hide the icon as they leave: held on, the container would keep the whole screen and
    // its pictures alive through the next scenes. With no caption left a later hide has nothing in it
    // to remove, so it is let go (and forgotten in GameData, where it would be left dangling), unless
    // it is a popup's hide on the running scene, whose popups show the icon in it again when they close.
    // A screen leaving through a transition hides while the transition is the running scene.
    if (m_pIconContainer->getChildByTag(kCaptionTag)) return;
    GameData* data = GameData::getInstance();
    if (data->getCurSceneShowNativeIcon() &&
        m_pIconContainer->getScene() == engine::Director::getInstance()->getRunningScene())
        return;
    if (data->getShowNativeIconParent() == m_pIconContainer) data->setShowNativeIconParent(nullptr);
    engine::safeRelease(m_pIconContainer);
}
