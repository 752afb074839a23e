/*
 * Keeps the entered text as UTF-8 bytes and shows it, a mask or the placeholder through an inner
 * Text renderer. A click reaches releaseUpEvent, which attaches the field; from then on insertText
 * and deleteBackward edit the text, and they do nothing while it is detached. Changes to the text
 * go through refreshShownText, which also refreshes the field's size. The keyboard and
 * outside-touch listeners exist just between attachWithIME and detachWithIME, and the callback
 * hears of each step through dispatchEvent.
 */
#include "engine/ui/TextField.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/ui/Text.h"

namespace engine {
namespace ui {

namespace {

bool isLeadByte(char c)
{
    // Bytes of the form 10xxxxxx continue a character; all others start one. "é" is C3 A9: C3
    // counts, A9 does not.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

size_t countCharacters(const std::string& text)
{
    size_t count = 0;
    for (char c : text) count += isLeadByte(c) ? 1 : 0;
    return count;
}

// The first count characters of the text.
std::string firstCharacters(const std::string& text, size_t count)
{
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isLeadByte(text[i])) {
            // Cuts where the next character starts, so no character is split. For "aéb" and a
            // count of 2 the cut is at byte 3, leaving "aé".
            if (seen == count) return text.substr(0, i);
            ++seen;
        }
    }
    return text;
}

} // namespace

TextField::TextField() = default;

TextField::~TextField()
{
    // Both listeners' callbacks capture this, so they must be gone before the field is. No detach
    // event is sent from here.
    if (_keyboardListener) getEventDispatcher()->removeEventListener(_keyboardListener);
    if (_outsideTouchListener) getEventDispatcher()->removeEventListener(_outsideTouchListener);
    safeRelease(_keyboardListener);
    safeRelease(_outsideTouchListener);
    safeRelease(_renderer);
}

TextField* TextField::create()
{
    return engine::create(new TextField());
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontFile, float fontSize)
{
    TextField* field = create();
    if (!field) return nullptr;
    field->setPlaceHolder(placeholder);
    // The size comes before the font name, because the renderer makes its label once it has a font
    // and so starts at the right size.
    field->setFontSize(fontSize);
    field->setFontName(fontFile);
    return field;
}

bool TextField::init()
{
    _renderer = Text::create();
    if (!_renderer) return false;
    _renderer->retain();
    if (!Widget::init()) return false;
    addRenderer(_renderer, -1);
    _ignoreSize = true;
    // Without touch there is no releaseUpEvent, and a tap could not attach the field.
    setTouchEnabled(true);
    refreshShownText();
    return true;
}

void TextField::setPlaceHolder(const std::string& text)
{
    _placeholder = text;
    refreshShownText();
}

void TextField::setPlaceHolderColor(const Color4B& color)
{
    _placeholderColor = color;
    refreshShownText();
}

void TextField::setTextColor(const Color4B& color)
{
    _textColor = color;
    refreshShownText();
}

void TextField::setFontName(const std::string& fontFile)
{
    // The font, alignment and area setters use the renderer unchecked, so init must have succeeded
    // first.
    _renderer->setFontName(fontFile);
    refreshShownText();
}

const std::string& TextField::getFontName() const
{
    return _renderer->getFontName();
}

void TextField::setFontSize(float size)
{
    _renderer->setFontSize(size);
    refreshShownText();
}

float TextField::getFontSize() const
{
    return _renderer->getFontSize();
}

void TextField::setTextHorizontalAlignment(TextHAlignment alignment)
{
    _renderer->setTextHorizontalAlignment(alignment);
}

void TextField::setTextVerticalAlignment(TextVAlignment alignment)
{
    _renderer->setTextVerticalAlignment(alignment);
}

void TextField::setTextAreaSize(const Size& size)
{
    _renderer->setTextAreaSize(size);
    if (size.width > 0.0f || size.height > 0.0f) {
        _ignoreSize = false;
        setContentSize(size);
    } else {
        refreshShownText();
    }
}

void TextField::setString(const std::string& text)
{
    // The result is a new string before it is assigned, so passing _text itself, as the maximum
    // length setters do, works.
    _text = _maxLengthEnabled ? firstCharacters(text, static_cast<size_t>(_maxLength)) : text;
    refreshShownText();
}

size_t TextField::getStringLength() const
{
    return countCharacters(_text);
}

void TextField::setMaxLengthEnabled(bool enabled)
{
    _maxLengthEnabled = enabled;
    if (enabled) setString(_text);
}

void TextField::setMaxLength(int length)
{
    // At least 1, so the casts to size_t do not meet a negative number.
    _maxLength = length < 1 ? 1 : length;
    if (_maxLengthEnabled) setString(_text);
}

void TextField::setPasswordEnabled(bool enabled)
{
    _passwordEnabled = enabled;
    refreshShownText();
}

void TextField::setPasswordStyleText(const std::string& bullet)
{
    // An empty mask would make a password look like no text at all, so the old one stays.
    if (bullet.empty()) return;
    _passwordStyleText = firstCharacters(bullet, 1);
    refreshShownText();
}

void TextField::attachWithIME()
{
    if (_attached) return;
    // Set before the event goes out, so a callback that attaches again returns at once.
    _attached = true;
    _keyboardListener = EventListenerKeyboard::create();
    _keyboardListener->retain();
    _keyboardListener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
        if (code == EventKeyboard::KeyCode::KEY_ENTER) detachWithIME();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_keyboardListener, this);
    // Heard before every widget, claiming nothing: a touch beginning elsewhere ends the typing.
    _outsideTouchListener = EventListenerTouchOneByOne::create();
    _outsideTouchListener->retain();
    _outsideTouchListener->onTouchBegan = [this](Touch* touch, Event*) {
        // A touch inside the field leaves it attached.
        if (!hitTest(touch->getLocation())) detachWithIME();
        return false;
    };
    getEventDispatcher()->addEventListenerWithFixedPriority(_outsideTouchListener, -1);
    dispatchEvent(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME()
{
    if (!_attached) return;
    // Cleared first: a callback that detaches again finds nothing to do, and one that attaches
    // starts with new listeners.
    _attached = false;
    if (_keyboardListener) getEventDispatcher()->removeEventListener(_keyboardListener);
    if (_outsideTouchListener) getEventDispatcher()->removeEventListener(_outsideTouchListener);
    safeRelease(_keyboardListener);
    safeRelease(_outsideTouchListener);
    dispatchEvent(EventType::DETACH_WITH_IME);
}

void TextField::insertText(const std::string& text)
{
    if (!_attached || text.empty()) return;
    // A line break is the return key.
    const size_t newline = text.find('\n');
    // Without a line break newline is npos and the whole text is taken. "ab\ncd" types "ab", drops
    // "cd" and detaches below.
    std::string typed = text.substr(0, newline);
    if (_maxLengthEnabled) {
        // With a maximum of 10 and 8 characters present, 2 more fit. The comparison keeps the
        // unsigned subtraction from wrapping when the text is already full.
        const size_t room = static_cast<size_t>(_maxLength) > getStringLength()
                                ? static_cast<size_t>(_maxLength) - getStringLength()
                                : 0;
        typed = firstCharacters(typed, room);
    }
    if (!typed.empty()) {
        _text += typed;
        refreshShownText();
        dispatchEvent(EventType::INSERT_TEXT);
    }
    if (newline != std::string::npos) detachWithIME();
}

void TextField::deleteBackward()
{
    if (!_attached || _text.empty()) return;
    // Steps back from the last byte to the start of its character: in "aé" from byte 2 to byte 1,
    // so both bytes of "é" go.
    size_t end = _text.size() - 1;
    while (end > 0 && !isLeadByte(_text[end])) --end;
    _text.erase(end);
    refreshShownText();
    dispatchEvent(EventType::DELETE_BACKWARD);
}

Size TextField::getVirtualRendererSize() const
{
    return _renderer ? _renderer->getContentSize() : Size::ZERO;
}

Node* TextField::getVirtualRenderer()
{
    return _renderer;
}

void TextField::onExit()
{
    // Done before the base class exits, so a field taken off the scene does not go on listening.
    detachWithIME();
    Widget::onExit();
}

void TextField::releaseUpEvent()
{
    // The base class holds the widget just until it returns. Its callbacks may drop the field, and
    // attachWithIME still needs it.
    retain();
    Widget::releaseUpEvent();
    attachWithIME();
    release();
}

void TextField::onSizeChanged()
{
    Widget::onSizeChanged();
    if (!_renderer) return;
    // Only for a fixed size: setTextAreaSize would end the renderer's own adapting, from which an
    // adapting field takes its size.
    if (!_ignoreSize) _renderer->setTextAreaSize(_contentSize);
    _renderer->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
}

void TextField::refreshShownText()
{
    if (!_renderer) return;
    // The placeholder is shown as it is, even with the password mask on.
    if (_text.empty()) {
        _renderer->setString(_placeholder);
        _renderer->setTextColor(_placeholderColor);
    } else {
        std::string shown;
        if (_passwordEnabled) {
            // One mask per character, not per byte: "aé" shows as two.
            for (size_t i = 0, n = getStringLength(); i < n; ++i) shown += _passwordStyleText;
        } else {
            shown = _text;
        }
        _renderer->setString(shown);
        _renderer->setTextColor(_textColor);
    }
    refreshContentSize();
    _renderer->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
}

void TextField::dispatchEvent(EventType type)
{
    if (!_eventCallback) return;
    // The copy lets the callback replace the listener, and the hold lets it remove the field,
    // while it runs.
    EventCallback callback = _eventCallback;
    retain();
    callback(this, type);
    release();
}

} // namespace ui
} // namespace engine
