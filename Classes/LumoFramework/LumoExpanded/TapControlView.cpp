/*
 * Keeps an ordered list of toggles and places them one after another in that order. Adding,
 * removing and clicking only set m_bLayoutDirty; update, scheduled at init, then runs one layout
 * pass for all changes since the last one. A toggle's position is therefore current only after the
 * next update. m_vToggles decides which toggles are laid out and switched, and after a removal by
 * name it no longer matches the child list.
 */
#include "LumoFramework/LumoExpanded/TapControlView.h"

#include "LumoFramework/LumoExpanded/TapToggle.h"
#include "engine/base/Log.h"

TapControlView* TapControlView::create(Direction direction)
{
    return engine::createWith(new TapControlView(), &TapControlView::initWithDirection, direction);
}

bool TapControlView::initWithDirection(Direction direction)
{
    if (!Node::init()) return false;
    m_eDirection = direction;
    m_bLayoutDirty = true;
    scheduleUpdate();
    return true;
}

void TapControlView::appendTapToggle(TapToggle* toggle, bool clicked)
{
    if (!toggle) {
        engine::log("TapControlView::appendTapToggle: the toggle is null");
        return;
    }
    if (m_vToggles.contains(toggle)) return;
    if (toggle->getParent() && toggle->getParent() != this) {
        engine::log("TapControlView::appendTapToggle: the toggle belongs to another node");
        return;
    }
    m_vToggles.pushBack(toggle);
    // A toggle taken out by name is still our child.
    if (!toggle->getParent()) addChild(toggle);
    m_bLayoutDirty = true;
    if (clicked) {
        // The toggle is already in m_vToggles here; onToggleClick skips it there, so it keeps its
        // clicked look.
        toggle->setStatusClicked();
        onToggleClick(toggle);
    }
}

void TapControlView::removeTapToggle(TapToggle* toggle)
{
    if (!toggle || !m_vToggles.contains(toggle)) return;
    // The parent and the list both let go of the toggle below; the extra reference keeps the
    // pointer usable until both are done.
    toggle->retain();
    toggle->removeFromParent();
    m_vToggles.eraseObject(toggle);
    toggle->release();
    m_bLayoutDirty = true;
}

void TapControlView::removeTapToggle(const std::string& name)
{
    for (TapToggle* toggle : m_vToggles) {
        if (toggle->getName() == name) {
            // Erasing changes the list being looped over, so the method has to return without
            // another step of the loop.
            m_vToggles.eraseObject(toggle);
            m_bLayoutDirty = true;
            return;
        }
    }
}

void TapControlView::onToggleClick(TapToggle* toggle)
{
    // The looks may have pictures of different sizes, so the positions are worked out again.
    m_bLayoutDirty = true;
    for (TapToggle* other : m_vToggles) {
        if (other != toggle && !other->getIsDisabled()) other->setStatusNormal();
    }
}

void TapControlView::update(float dt)
{
    if (m_bLayoutDirty) layoutToggles();
}

void TapControlView::layoutToggles()
{
    if (m_eDirection == HORIZONTAL) {
        float x = 0.0f;
        for (TapToggle* toggle : m_vToggles) {
            toggle->setAnchorPoint(engine::Vec2::ZERO);
            toggle->setPosition(engine::Vec2(x, 0.0f));
            // The cast drops the fraction: widths of 50.5 and 60.4 put the second toggle at x 50
            // and the third at 110.
            x = static_cast<float>(static_cast<int>(x + toggle->getContentSize().width));
        }
    } else {
        float y = 0.0f;
        for (TapToggle* toggle : m_vToggles) {
            toggle->setAnchorPoint(engine::Vec2::ANCHOR_TOP_RIGHT);
            toggle->setPosition(engine::Vec2(-toggle->getContentSize().width, y));
            y = static_cast<float>(static_cast<int>(y - toggle->getContentSize().height));
        }
    }
    Node::setContentSize(engine::Size(100.0f, 100.0f));
    m_bLayoutDirty = false;
}
