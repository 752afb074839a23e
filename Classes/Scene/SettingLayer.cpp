#include "Scene/SettingLayer.h"

#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"

SettingLayer::SettingLayer() = default;

SettingLayer::~SettingLayer() = default;

void SettingLayer::showInNode(engine::Node* parent, std::function<void()> dismissCallback)
{
    if (!parent) return;
    SettingLayer* layer = create();
    if (!layer) return;
    layer->setDismissCallback(std::move(dismissCallback));
    parent->addChild(layer, 200);
    RVAudioUtil::getInstance()->playEffect("sounds/ui/bt_pop.mp3", false);
}

SettingLayer* SettingLayer::create()
{
    return engine::create(new SettingLayer());
}

bool SettingLayer::init()
{
    return initWithCSBFile(kLayoutFile);
}
