/*
 * Puts a modal message box with a row of buttons over the running scene and reports which button
 * was chosen. show builds the dialog through initWith, which lays out the panel, registers a touch
 * and a key listener and records the dialog as the one shown. A finger lifted on a button, or the
 * back key, leads to close, which takes the dialog off the scene and then calls the answer. onExit
 * undoes the registrations, so a dialog that leaves the stage by another route goes without
 * answering.
 */
#include "android/AlertDialog.h"

#include <algorithm>
#include <climits>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/label/TrueTypeLabel.h"
#include "engine/scene/Scene.h"

namespace android {

namespace {

// Over everything the game puts on its scene, and heard before any of its listeners.
constexpr int kDialogZ = INT_MAX - 1;
constexpr int kListenerPriority = INT_MIN + 1;
const engine::Color4B kShade(0, 0, 0, 140);
const engine::Color4B kPanel(255, 250, 252, 255);
const engine::Color4B kText(70, 40, 60, 255);
const engine::Color4B kButton(236, 92, 150, 255);
const engine::Color4B kButtonText(255, 255, 255, 255);
constexpr float kMessageSize = 30.0f;
constexpr float kButtonTextSize = 28.0f;
constexpr float kMargin = 36.0f;
constexpr float kButtonHeight = 76.0f;
constexpr float kButtonGap = 24.0f;

std::string g_latinFont = "assets_ld/SF_Wonder_Comic_Bold.ttf";
std::string g_otherFont = "assets_ld/xiaoxin.ttf";
AlertDialog* g_shown = nullptr;

bool isAscii(const std::string& text)
{
    // The cast matters where char is signed: the byte 0xC3 would be -61 there and pass as ASCII.
    // Empty text counts as ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// One character outside ASCII switches the whole label to the other font. The zero height leaves
// the height to the wrapped text, and initWith reads it back to size the panel.
engine::TrueTypeLabel* makeLabel(const std::string& text, float size, float width, engine::TextHAlignment align)
{
    return engine::TrueTypeLabel::create(text, isAscii(text) ? g_latinFont : g_otherFont, size,
                                         engine::Size(width, 0), align, engine::TextVAlignment::Center);
}

} // namespace

AlertDialog* AlertDialog::show(const std::string& message, const std::vector<std::string>& buttons, Answer answer)
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Without a scene the answer is dropped uncalled, and the null result is the caller's only
    // sign of it.
    if (!scene) {
        engine::log("AlertDialog: no scene to show \"%s\" on", message.c_str());
        return nullptr;
    }
    AlertDialog* dialog = engine::createWith(new AlertDialog(), &AlertDialog::initWith, message, buttons,
                                             std::move(answer));
    if (dialog) scene->addChild(dialog, kDialogZ);
    return dialog;
}

AlertDialog* AlertDialog::getShown()
{
    return g_shown;
}

// The fonts are read when a label is made, so a dialog already on the screen keeps its old ones.
void AlertDialog::setFonts(const std::string& latinFont, const std::string& otherFont)
{
    g_latinFont = latinFont;
    g_otherFont = otherFont;
}

bool AlertDialog::initWith(const std::string& message, const std::vector<std::string>& buttons, Answer answer)
{
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    if (!initWithColor(kShade, visible.width, visible.height)) return false;
    setPosition(director->getVisibleOrigin());
    _message = message;
    _buttonTexts = buttons;
    _answer = std::move(answer);

    // The panel: the message over a row of buttons, centred on the screen.
    const float width = visible.width * 0.8f;
    const float inner = width - 2 * kMargin;
    engine::TrueTypeLabel* text = makeLabel(message, kMessageSize, inner, engine::TextHAlignment::Center);
    const float textHeight = text ? text->getContentSize().height : 0.0f;
    // With text 40 high this gives 36 + 40 + 36 = 112 without buttons, and 76 + 36 more, 224, with
    // them.
    const float height = kMargin + textHeight + kMargin + (buttons.empty() ? 0.0f : kButtonHeight + kMargin);
    engine::LayerColor* panel = engine::LayerColor::create(kPanel, width, height);
    panel->setPosition(engine::Vec2((visible.width - width) / 2, (visible.height - height) / 2));
    addChild(panel);
    if (text) {
        text->setTextColor(kText);
        text->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // y grows upwards from the panel's bottom edge, so the message is measured down from the
        // top while the buttons stand on the bottom margin.
        text->setPosition(engine::Vec2(width / 2, height - kMargin - textHeight / 2));
        panel->addChild(text);
    }
    const int count = static_cast<int>(buttons.size());
    // For a visible width of 960 the panel is 768 and inner 696, so two buttons are (696 - 24) / 2
    // = 336 wide. They start at 36 and 396, and the second ends at 732, one margin short of the
    // panel's edge.
    const float buttonWidth = count ? (inner - kButtonGap * (count - 1)) / count : 0.0f;
    for (int i = 0; i < count; ++i) {
        engine::LayerColor* button = engine::LayerColor::create(kButton, buttonWidth, kButtonHeight);
        button->setPosition(engine::Vec2(kMargin + i * (buttonWidth + kButtonGap), kMargin));
        panel->addChild(button);
        if (engine::TrueTypeLabel* label =
                makeLabel(buttons[static_cast<size_t>(i)], kButtonTextSize, buttonWidth, engine::TextHAlignment::Center)) {
            label->setTextColor(kButtonText);
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            label->setPosition(engine::Vec2(buttonWidth / 2, kButtonHeight / 2));
            button->addChild(label);
        }
        // The position in this list is the number that the answer receives.
        _buttons.push_back(button);
    }

    // Modal: every finger is taken; a button answers when the finger is lifted on it.
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Claiming the touch here is what brings its end to onTouchEnded.
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // Only the place where the finger is lifted counts, so one that slides onto a button chooses
    // it too. The loop must stop at close, which may give up the last reference to the dialog.
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        for (int i = 0; i < static_cast<int>(_buttons.size()); ++i) {
            if (getButtonBox(i).containsPoint(touch->getLocation())) return close(i);
        }
    };
    auto* keys = engine::EventListenerKeyboard::create();
    // The press is stopped as well as the release, so the game sees neither half of a keystroke.
    keys->onKeyPressed = [](engine::EventKeyboard::KeyCode, engine::Event* event) { event->stopPropagation(); };
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        event->stopPropagation();
        if (code == engine::EventKeyboard::KeyCode::KEY_BACK) close(kCancelled);
    };
    engine::EventDispatcher* events = director->getEventDispatcher();
    // Listeners with a fixed priority belong to no node, so onExit has to remove them itself.
    events->addEventListenerWithFixedPriority(touches, kListenerPriority);
    events->addEventListenerWithFixedPriority(keys, kListenerPriority);
    _touches = touches;
    _keys = keys;
    // A newer dialog covers an older one, as on the phone.
    g_shown = this;
    return true;
}

engine::Rect AlertDialog::getButtonBox(int index) const
{
    if (index < 0 || index >= static_cast<int>(_buttons.size())) return engine::Rect();
    engine::LayerColor* button = _buttons[static_cast<size_t>(index)];
    const engine::Size size = button->getContentSize();
    // The button lies inside the panel, which lies inside the dialog, so its corner is converted
    // to world space to compare with a touch's location. The size is used as it is, which fits as
    // long as nothing above the button is scaled.
    const engine::Vec2 corner = button->convertToWorldSpace(engine::Vec2::ZERO);
    return engine::Rect(corner.x, corner.y, size.width, size.height);
}

void AlertDialog::close(int button)
{
    // An empty _answer marks a dialog that has closed already, so the answer is given at most
    // once.
    if (!_answer) return;
    Answer answer = std::move(_answer);
    // A moved-from function object is not guaranteed to be empty, and the check above relies on
    // it.
    _answer = nullptr;
    // Kept until the answer is given: the answer may show another dialog.
    retain();
    removeFromParent();
    answer(button);
    release();
}

void AlertDialog::onExit()
{
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListener** listener : {&_touches, &_keys}) {
        if (*listener) events->removeEventListener(*listener);
        *listener = nullptr;
    }
    // An older dialog leaving from beneath a newer one must not clear the newer one's record.
    if (g_shown == this) g_shown = nullptr;
    engine::LayerColor::onExit();
}

} // namespace android
