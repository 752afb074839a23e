/*
 * Shows a tab as a single button child that is removed and built anew at each change of look. Both
 * status setters go through showButton, and the constructor calls one of them, so m_pButton is set
 * before the other methods use it. The toggle takes its content size from the button, and the tab
 * bar reads that size to line its toggles up.
 */
#include "LumoFramework/LumoExpanded/TapToggle.h"

#include "engine/ui/Button.h"

TapToggle::TapToggle(const std::string& normal, const std::string& clicked, const std::string& disabled)
    : m_sNormalPicture(normal), m_sClickedPicture(clicked), m_sDisabledPicture(disabled)
{
    setStatusNormal();
}

TapToggle* TapToggle::create(const std::string& normal, const std::string& clicked, const std::string& disabled)
{
    return engine::autoreleased(new TapToggle(normal, clicked, disabled));
}

void TapToggle::setStatusNormal()
{
    showButton(m_sNormalPicture, true);
}

void TapToggle::setStatusClicked()
{
    showButton(m_sClickedPicture, false);
}

void TapToggle::showButton(const std::string& picture, bool tapClicks)
{
    // A tap may be replacing the very button it came from: the widget keeps itself alive meanwhile.
    if (m_pButton) m_pButton->removeFromParent();
    m_pButton = engine::ui::Button::create(picture, "", m_sDisabledPicture);
    m_pButton->setPressedActionEnabled(true);
    m_pButton->setAnchorPoint(engine::Vec2::ZERO);
    m_pButton->setPosition(engine::Vec2::ZERO);
    if (tapClicks) {
        m_pButton->addClickEventListener([this](engine::Ref*) { setStatusClicked(); });
    } else {
        m_pButton->addClickEventListener([](engine::Ref*) {});
    }
    // A new look must not wake a disabled toggle.
    if (m_bDisabled) m_pButton->setEnabled(false);
    addChild(m_pButton);
    setContentSize(m_pButton->getContentSize());
}

void TapToggle::setDisabledBtn()
{
    // Kept apart from the button, because the next change of look makes a new button that has to
    // be disabled as well.
    m_bDisabled = true;
    m_pButton->setEnabled(false);
    setContentSize(m_pButton->getContentSize());
}

void TapToggle::setEnabledBtn()
{
    m_bDisabled = false;
    m_pButton->setEnabled(true);
    setContentSize(m_pButton->getContentSize());
}
