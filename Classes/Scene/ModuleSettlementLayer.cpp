/*
 * Shows the reward popup, pays its random amount into the running scene's currency bar and closes
 * itself. showInNode builds the layer and records it in a static pointer, which leave and the
 * destructor clear again. A collect button pays the plain amount through getCoin. After a video
 * that was not skipped, closeModuleSettlementLayer arms the "got_abs" panel instead, and a tap on
 * it pays double through the same method. Both ways end in leave, which runs the close callback
 * last.
 */
#include "Scene/ModuleSettlementLayer.h"

#include <cstdio>

#include "Component/helper/LmHelper.h"
#include "Component/ui/PopupRegistry.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/ads/RVRewardManager.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/VirtualCurrencyLayer.h"

namespace {

// The constant exists for its initialiser, which hands the registry an opener at static
// initialisation. The opener returns true whenever a popup is open afterwards, even one that was
// opened before the call.
const bool g_registered = PopupRegistry::add("ModuleSettlementLayer", [](engine::Node* parent) {
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    ModuleSettlementLayer::showInNode(parent, nullptr);
    return ModuleSettlementLayer::m_pModuleSettlementLayer != nullptr;
});

void playEffect(const char* file)
{
    RVAudioUtil::getInstance()->playEffect(file, false);
}

} // namespace

ModuleSettlementLayer* ModuleSettlementLayer::m_pModuleSettlementLayer = nullptr;

ModuleSettlementLayer::ModuleSettlementLayer() = default;

ModuleSettlementLayer::~ModuleSettlementLayer()
{
    // A popup that went with its parent is no longer open.
    if (m_pModuleSettlementLayer == this) m_pModuleSettlementLayer = nullptr;
}

void ModuleSettlementLayer::showInNode(engine::Node* parent, std::function<void()> onClose)
{
    if (parent) {
        if (auto* listener = dynamic_cast<ZBRewardAdsDelegate*>(parent))
            RVRewardManager::getInstance()->removeDelegate(listener);
        if (!m_pModuleSettlementLayer) {
            // create gives null when the layout fails to load. The static pointer then stays null,
            // so the next call tries again.
            if (ModuleSettlementLayer* layer = create(parent, std::move(onClose))) {
                m_pModuleSettlementLayer = layer;
                parent->addChild(layer, kZOrder);
                layer->showModuleSettlementLayer();
                playEffect("sounds/ui/bt_pop.mp3");
            }
        }
    }
    playEffect("sounds/ui/bt_common.mp3");
}

ModuleSettlementLayer* ModuleSettlementLayer::create(engine::Node* parent, std::function<void()> onClose)
{
    return engine::create(new ModuleSettlementLayer(), parent, std::move(onClose));
}

bool ModuleSettlementLayer::init(engine::Node*, std::function<void()> onClose)
{
    if (!initWithCSBFile(kLayoutFile) || !m_pRootNode) return false;
    m_onClose = std::move(onClose);
    m_pBg = findViewByName<engine::Node>(m_pRootNode, "bg");
    // Whole numbers 5 to 10, each as likely.
    m_iAmount = static_cast<int>(LmHelper::randomF(5, 10, 2));
    if (auto* text = findViewByName<engine::ui::Text>(m_pRootNode, "quantity")) {
        char shown[16];
        std::snprintf(shown, sizeof(shown), "+%d", m_iAmount);
        text->setString(shown);
    }
    return true;
}

void ModuleSettlementLayer::showModuleSettlementLayer()
{
    playThenLoop("in", "standby");
}

void ModuleSettlementLayer::onEnter()
{
    StudioLayer::onEnter();
    for (const char* name : {"btn_getfree", "btn_get"}) {
        if (auto* button = findViewByName<engine::Node>(m_pRootNode, name)) button->setVisible(false);
    }
}

void ModuleSettlementLayer::onExit()
{
    StudioLayer::onExit();
}

bool ModuleSettlementLayer::onBackKeyDown()
{
    return false;
}

void ModuleSettlementLayer::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "btn_get" || name == "btn_get_1") {
        getCoin(false);
        if (m_pActionTimeLine) m_pActionTimeLine->play("getit", false);
    } else if (name == "btn_getfree") {
        playEffect("sounds/ui/bt_common.mp3");
        RVRewardManager::getInstance()->showRewardAd("map", 0);
        RVAudioUtil::getInstance()->pauseBackgroundMusic();
    }
}

void ModuleSettlementLayer::getCoin(bool doubled)
{
    if (m_bPaid) return;
    m_bPaid = true;
    // The doubling uses the amount drawn in init: a popup showing +7 pays 14 here.
    const int amount = doubled ? m_iAmount * 2 : m_iAmount;
    if (VirtualCurrencyLayer* bar = VirtualCurrencyLayer::findInRunningScene()) {
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        bar->addVirtualCurrencyWithAction(amount, engine::Vec2(screen.width / 2, screen.height / 2), nullptr, false,
                                          false, false);
        bar->updateUI();
    } else {
        engine::log("ModuleSettlementLayer: no currency bar in the running scene, %d not shown", amount);
    }
    // A layout without "bg" still closes.
    engine::Node* runner = m_pBg ? m_pBg : this;
    // leave runs as an action, not as a direct call: onButtonClick still reads m_pActionTimeLine
    // after getCoin returns, and removing the popup here could free it first.
    runner->runAction(engine::Sequence::create(engine::CallFunc::create([this] { leave(); }), nullptr));
}

void ModuleSettlementLayer::leave()
{
    // Kept until the close callback has run: the removal may free the popup.
    retain();
    // Cleared before the callback runs, so a callback that calls showInNode again can open a new
    // popup.
    if (m_pModuleSettlementLayer == this) m_pModuleSettlementLayer = nullptr;
    removeFromParent();
    if (m_onClose) m_onClose();
    release();
}

void ModuleSettlementLayer::closeModuleSettlementLayer(bool)
{
    if (m_pActionTimeLine) m_pActionTimeLine->play("click", true);
    if (auto* panel = findViewByName<engine::ui::Widget>(m_pRootNode, "got_abs")) {
        panel->setTouchEnabled(true);
        panel->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            onResultNodeClicked(sender, type);
        });
    }
    // With "btn_get" still live, a tap on it would use up the single payout at the plain amount
    // before the panel is tapped.
    for (const char* name : {"btn_get", "btn_getfree"}) {
        if (auto* button = findViewByName<engine::ui::Widget>(m_pRootNode, name)) button->setTouchEnabled(false);
    }
}

void ModuleSettlementLayer::onResultNodeClicked(engine::Ref*, engine::ui::Widget::TouchEventType type)
{
    if (type == engine::ui::Widget::TouchEventType::ENDED) getCoin(true);
}

void ModuleSettlementLayer::onRewardAdsStateChanged()
{
    // Called when the state of reward videos changes: the video button can be pressed only while a
    // video is ready.
    if (auto* button = findViewByName<engine::ui::Button>(m_pRootNode, "btn_getfree"))
        button->setEnabled(RVAdsManager::getInstance()->isRewardAvailable());
}

void ModuleSettlementLayer::onRewardAdsPlayed(const std::string&, int code, bool skipped, const std::string&, int, int)
{
    // Any other code, or a skipped video, leaves the popup as it was. The music that "btn_getfree"
    // paused comes back in either case.
    if ((code == 1 || code == 5) && !skipped) closeModuleSettlementLayer(true);
    RVAudioUtil::getInstance()->resumeBackgroundMusic();
}
