/*
 * Listens for key releases and passes the back key to registered screens. addDelegate and
 * removeDelegate keep the list in order of arrival, and keyBackClicked walks it backwards until a
 * screen reports the key as handled. getInstance also checks that the listener is still
 * registered, so ordinary use of the centre repairs a lost registration.
 */
#include "Component/ui/KeypadDispatchCenter.h"

#include "Component/ui/KeypadDelegate.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"

namespace {

// After the scene graph: a screen's own key listener hears the key first.
const int kKeyListenerPriority = 1;

} // namespace

KeypadDispatchCenter* KeypadDispatchCenter::getInstance()
{
    static KeypadDispatchCenter* center = new KeypadDispatchCenter();
    center->listenToKeys();
    return center;
}

KeypadDispatchCenter::KeypadDispatchCenter()
{
    engine::log("%s", "KeypadDispatchCenter");
    m_pKeyListener = engine::EventListenerKeyboard::create();
    // The centre's own reference keeps the listener alive when the dispatcher drops it, so
    // listenToKeys can register the same object again.
    m_pKeyListener->retain();
    m_pKeyListener->onKeyPressed = [](engine::EventKeyboard::KeyCode code, engine::Event*) {
        engine::logAt(engine::LogLevel::Debug, "%s %d onKeyPressed", "operator()", static_cast<int>(code));
    };
    m_pKeyListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
        engine::logAt(engine::LogLevel::Debug, "%s %d onKeyReleased", "operator()", static_cast<int>(code));
        // Acts on the release and not on the press, so holding the key down does not send it
        // repeatedly.
        if (code == engine::EventKeyboard::KeyCode::KEY_BACK) keyBackClicked();
    };
}

KeypadDispatchCenter::~KeypadDispatchCenter()
{
    if (m_pKeyListener->isRegistered()) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_pKeyListener);
    }
    m_pKeyListener->release();
}

void KeypadDispatchCenter::listenToKeys()
{
    if (m_pKeyListener->isRegistered()) return;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(m_pKeyListener,
                                                                                             kKeyListenerPriority);
}

void KeypadDispatchCenter::addDelegate(engine::Ref* screen)
{
    if (!screen) return;
    // Duplicates are kept, so a screen added twice needs two removals before it stops hearing the
    // key.
    m_delegates.pushBack(screen);
}

void KeypadDispatchCenter::removeDelegate(engine::Ref* screen)
{
    // eraseObject drops the first match only.
    if (screen && m_delegates.contains(screen)) m_delegates.eraseObject(screen);
}

void KeypadDispatchCenter::keyBackClicked()
{
    // A handler may close screens: walk a copy, and skip screens that left meanwhile.
    engine::Vector<engine::Ref*> screens = m_delegates;
    // The index is unsigned, so it is tested before it is lowered: three screens are visited as 2,
    // 1, 0, and an empty list ends at once.
    for (size_t i = screens.size(); i-- > 0;) {
        engine::Ref* screen = screens.at(i);
        if (!m_delegates.contains(screen)) continue;
        // The list holds plain Ref pointers, so the interface has to be looked up at run time. An
        // entry that does not implement it is passed over.
        auto* delegate = dynamic_cast<KeypadDelegate*>(screen);
        if (!delegate) continue;
        if (delegate->onBackKeyDown()) return;
    }
}

void KeypadDispatchCenter::keyMenuClicked() {}
