#include "Scene/SettingLayer.h"

#include "engine/base/Log.h"

SettingLayer* SettingLayer::showInNode(engine::Node*, std::function<void(std::string&)>)
{
    engine::log("SettingLayer: the settings popup is not available");
    return nullptr;
}
