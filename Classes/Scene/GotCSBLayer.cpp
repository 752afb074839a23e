/*
 * Shows a reward popup and hands the reward over once. The static entry builds the popup from its
 * layout and attaches it to a parent; onEnter and onExit then bracket the time it listens for
 * rewarded video events. Button touches arrive in onButtonClick, which passes collecting on to
 * clickBtnGet. From there a currency reward goes to the currency bar of the running scene, while
 * an item reward opens a separate overlay that outlives the popup.
 */
#include "Scene/GotCSBLayer.h"

#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/ads/RVRewardManager.h"
#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "SharedConstants.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "rewards/UQCManager.h"
#include "rewards/VirtualCurrencyLayer.h"

namespace {

const float kItemScale = 1.5f;

void playEffect(const char* file)
{
    RVAudioUtil::getInstance()->playEffect(file, false);
}

} // namespace

GotCSBLayer::GotCSBLayer() = default;

GotCSBLayer::~GotCSBLayer() = default;

// Returns null when there is no parent or the popup cannot be built. On success the parent holds
// the popup and the caller gets a plain pointer, valid while the popup stays attached.
GotCSBLayer* GotCSBLayer::showGotCSBLayer(engine::Node* parent, GiftType type, std::string icon, int quantity,
                                          bool flag, std::function<void()> onDone)
{
    if (!parent) return nullptr;
    // Only the popup hears video results from now on.
    if (auto* listener = dynamic_cast<ZBRewardAdsDelegate*>(parent))
        RVRewardManager::getInstance()->removeDelegate(listener);
    GotCSBLayer* layer = create(type, std::move(icon), quantity, flag, std::move(onDone));
    if (layer) parent->addChild(layer, kZOrder);
    return layer;
}

GotCSBLayer* GotCSBLayer::create(GiftType type, std::string icon, int quantity, bool flag, std::function<void()> onDone)
{
    return engine::createWith(
        new GotCSBLayer(),
        [](GotCSBLayer& layer, GiftType t, std::string i, int q, bool f, std::function<void()> d) {
            return layer.init(t, std::move(i), q, f, std::move(d));
        },
        type, std::move(icon), quantity, flag, std::move(onDone));
}

bool GotCSBLayer::init(GiftType type, std::string icon, int quantity, bool, std::function<void()> onDone)
{
    // Without its layout there is nothing to show and no button to collect or close with.
    if (!initWithCSBFile(kLayoutFile) || !m_pRootNode) return false;
    m_onDone = std::move(onDone);
    m_iQuantity = quantity;
    m_type = type;
    // The argument is moved from here, so the code below must read m_sIcon and not icon.
    m_sIcon = std::move(icon);
    if (auto* text = findViewByName<engine::ui::Text>(m_pRootNode, "quantity"))
        text->setString(std::to_string(quantity));
    if (auto* picture = findViewByName<engine::Sprite>(m_pRootNode, "gift_candie")) {
        picture->setTexture(m_sIcon);
        if (m_type == GiftTypeItem) picture->setScale(kItemScale);
    }
    playEffect("sounds/ui/magic.mp3");
    playThenLoop("in", "standby");
    return true;
}

void GotCSBLayer::onEnter()
{
    StudioLayer::onEnter();
    // Paired with the removal in onExit, so the manager calls the popup only while it is on stage.
    RVRewardManager::getInstance()->addDelegate(this);
}

void GotCSBLayer::onExit()
{
    RVRewardManager::getInstance()->removeDelegate(this);
    StudioLayer::onExit();
}

void GotCSBLayer::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    // Kept while this handler runs: "btn_ok" removes the popup.
    retain();
    const std::string name = button->getName();
    if (name == "btn_get" || name == "btn_get_1") {
        clickBtnGet(false);
    } else if (name == "btn_getfree") {
        RVAudioUtil::getInstance()->pauseBackgroundMusic();
        // The music is paused before the video is requested. When no video starts there is no
        // playback to wait for, so the music comes back at once; otherwise onRewardAdsPlayed
        // resumes it.
        if (!RVAdsManager::getInstance()->showRewardAds()) RVAudioUtil::getInstance()->resumeBackgroundMusic();
    } else if (name == "btn_ok") {
        clickBtnGet(true);
        removeFromParent();
    }
    // Each named button works once. After "btn_ok" the popup is already detached, and the button
    // is still alive here only because of the retain above.
    button->setTouchEnabled(false);
    playEffect("sounds/ui/bt_common.mp3");
    release();
}

void GotCSBLayer::clickBtnGet(bool doubled)
{
    // Stands before the collected check, so this path closes the popup even when the reward has
    // already been given.
    if (!doubled) removeAfterAnimation("getit");
    // Both collect buttons may be pressed: the reward is given once.
    if (m_bCollected) return;
    // Set before anything is handed out, so a second call made from within m_onDone stops at the
    // check above.
    m_bCollected = true;
    if (m_type == GiftTypeItem) {
        loadGetCSB();
        return;
    }
    VirtualCurrencyLayer* bar = VirtualCurrencyLayer::findInRunningScene();
    if (!bar) return;
    if (m_onDone) m_onDone();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The amount starts from the middle of the visible area. With a quantity of 50, "btn_ok" adds
    // 100 and the plain collect buttons add 50.
    bar->addVirtualCurrencyWithAction(doubled ? m_iQuantity * 2 : m_iQuantity,
                                      engine::Vec2(visible.width / 2, visible.height / 2), nullptr, false, false,
                                      false);
}

void GotCSBLayer::loadGetCSB()
{
    RVAdsManager::getInstance()->showFullAds("main");
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* node = engine::editor::LayoutReader::createNode(kGetLayoutFile);
    engine::editor::Timeline* timeline = engine::editor::LayoutReader::createTimeline(kGetLayoutFile);
    if (!scene || !node || !timeline) {
        engine::log("GotCSBLayer: no item overlay %s", kGetLayoutFile);
        return;
    }
    node->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::ui::Helper::doLayout(node);
    // Attached to the scene and not to this popup, because the popup is removed while the overlay
    // still plays. For the same reason the last-frame function captures the node and the timeline
    // but not this.
    scene->addChild(node, kOverlayZOrder);
    node->runAction(timeline);
    if (auto* star = findViewByName<engine::Node>(node, "star")) star->setVisible(false);
    if (auto* text = findViewByName<engine::ui::Text>(node, "quantity")) text->setString("1");
    if (auto* icon = findViewByName<engine::Sprite>(node, "dress_icon")) {
        icon->setVisible(true);
        icon->setTexture(m_sIcon);
    }
    timeline->setLastFrameCallFunc([node, timeline] {
        timeline->clearLastFrameCallFunc();
        node->removeFromParent();
    });
    // Played without looping: reaching the last frame is what removes the overlay.
    timeline->play("in", false);
}

void GotCSBLayer::onRewardAdsStateChanged()
{
    auto* button = findViewByName<engine::ui::Button>(m_pRootNode, "btn_getfree");
    if (!button) return;
    RVAdsManager* ads = RVAdsManager::getInstance();
    // All four conditions must hold, and they are asked again on each state change. Without a
    // network the check ends at the first one.
    button->setEnabled(RVSystemFunction().checkNetworkAvailable() && ads->needShowAdsTips() &&
                       ads->isRewardAvailable() && UQCManager::getInstance()->getSwitchState("incentive_ad"));
}

void GotCSBLayer::onRewardAdsPlayed(const std::string&, int, bool, const std::string&, int, int)
{
    // The result arguments are not read: the music resumes whether the video was finished or
    // skipped.
    RVAudioUtil::getInstance()->resumeBackgroundMusic();
}
