#pragma once
// The settings popup (music, sound effects, volume, language).

#include <functional>

#include "Component/ui/PopLayerBase.h"

class SettingLayer : public PopLayerBase {
public:
    static constexpr const char* kLayoutFile = "setting_cn.csb";

    // The popup in parent at z 200; the callback runs when it is dismissed.
    static void showInNode(engine::Node* parent, std::function<void()> dismissCallback);
    static SettingLayer* create();
    bool init() override;

    void setDismissCallback(std::function<void()> callback) { m_dismissCallback = std::move(callback); }

protected:
    SettingLayer();
    ~SettingLayer() override;

private:
    std::function<void()> m_dismissCallback;
};
