#pragma once
// The settings popup of the hub and the studios: music and effects switches (a selected box means that
// sound is off), one volume slider for both, the language switch that rebuilds the hub at once, a rate
// button that earns a one-time reward item and a button to the game's web site.

#include <functional>
#include <string>

#include "Component/ui/PopLayerBase.h"

namespace engine {
namespace ui {
class Slider;
}
} // namespace engine

class SettingLayer : public PopLayerBase {
public:
    static constexpr const char* kLayoutFile = "setting_cn.csb";
    static constexpr int kZOrder = 200;

    // The popup in parent at z 200 with its opening sound; null when it cannot be made.
    static SettingLayer* showInNode(engine::Node* parent, std::function<void(std::string&)> dismissCallback);
    static SettingLayer* create();

    ~SettingLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The back key goes on to the screen below.
    bool onBackKeyDown() override;
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void onCheckBoxClick(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;

    void setDismissCallback(std::function<void(std::string&)> callback) { m_dismissCallback = std::move(callback); }

    // The switches and the slider as the audio manager holds them.
    void updateUI();
    // The texture cache emptied and the search paths rebuilt for the language now stored.
    void changeLanguage();
    // "out", then gone.
    void close();
    // The store page's rating result (any thread): the reward item once ever.
    static void showRatingReward();

protected:
    SettingLayer();

private:
    // Stores the language, closes and rebuilds the hub in it.
    void switchLanguage(engine::ui::CheckBox* chosen, const char* otherName, const char* code);

    std::function<void(std::string&)> m_dismissCallback;
    engine::ui::CheckBox* m_pMusicBox = nullptr;
    engine::ui::CheckBox* m_pEffectBox = nullptr;
    engine::ui::Slider* m_pVolumeSlider = nullptr;
};
