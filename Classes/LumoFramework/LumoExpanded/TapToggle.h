#pragma once
// One tab of a tab bar: a button showing a normal, a clicked or a disabled picture. A tap on the normal
// look switches to the clicked look; the clicked look ignores taps.

#include <string>

#include "engine/scene/Node.h"

namespace engine::ui {
class Button;
}

class TapToggle : public engine::Node {
public:
    static TapToggle* create(const std::string& normal, const std::string& clicked, const std::string& disabled);

    void setStatusNormal();
    void setStatusClicked();
    // A disabled toggle takes no taps and shows its disabled picture.
    void setDisabledBtn();
    void setEnabledBtn();
    bool getIsDisabled() const { return m_bDisabled; }

    // The button showing the toggle now.
    engine::ui::Button* getButton() const { return m_pButton; }

protected:
    TapToggle(const std::string& normal, const std::string& clicked, const std::string& disabled);

private:
    // Replaces the button with one showing picture, tapping through to the clicked look when asked.
    void showButton(const std::string& picture, bool tapClicks);

    std::string m_sNormalPicture;
    std::string m_sClickedPicture;
    std::string m_sDisabledPicture;
    engine::ui::Button* m_pButton = nullptr;
    bool m_bDisabled = false;
};
