/*
 * Plays a button's entrance, loops its idle animation and opens the free store when the button is
 * tapped. showInNode builds the layer and adds it to the parent; onEnter then puts guidance on the
 * button if a video may start, and the tap takes it away.
 */
#include "rewards/AdsRewardUILayer.h"

#include "Component/helper/LmHelper.h"
#include "editor/layout/Timeline.h"
#include "rewards/AdsRewardLayer.h"

AdsRewardUILayer::AdsRewardUILayer() = default;

AdsRewardUILayer::~AdsRewardUILayer() = default;

AdsRewardUILayer* AdsRewardUILayer::showInNode(engine::Node* parent)
{
    AdsRewardUILayer* layer = create(parent);
    if (!layer || !parent) return nullptr;
    parent->addChild(layer, kZOrder);
    return layer;
}

AdsRewardUILayer* AdsRewardUILayer::create(engine::Node* parent)
{
    return engine::createWith(
        new AdsRewardUILayer(), [](AdsRewardUILayer& layer, engine::Node* node) { return layer.init(node); }, parent);
}

bool AdsRewardUILayer::init(engine::Node*)
{
    return initWithCSBFile(kLayoutFile);
}

void AdsRewardUILayer::onEnter()
{
    StudioLayer::onEnter();
    engine::Node* button = findViewByName<engine::Node>(m_pRootNode, "btn_freestore");
    if (AdsRewardLayer::isRewardAdsReady() && button) {
        // onEnter runs again each time the layer returns to the stage, so old guidance is removed
        // before new is added.
        LmHelper::removeGuidance(button);
        LmHelper::addGuidanceToNode(button, engine::Vec2::ZERO);
    }
    if (!m_pActionTimeLine) return;
    // The callback clears itself before starting the loop, so the ends of the looping "standby" do
    // not trigger it again.
    m_pActionTimeLine->setLastFrameCallFunc([this] {
        m_pActionTimeLine->clearLastFrameCallFunc();
        m_pActionTimeLine->play("standby", true);
    });
    m_pActionTimeLine->play("in", false);
}

void AdsRewardUILayer::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (type != engine::ui::Widget::TouchEventType::ENDED || !widget || widget->getName() != "btn_freestore") return;
    LmHelper::removeGuidance(widget);
    AdsRewardLayer::show(nullptr);
}
