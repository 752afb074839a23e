#pragma once
// A one-line text entry: shows its placeholder while empty; a tap attaches it to the keyboard, after
// which typed text arrives through insertText and deleteBackward (where a window's text input is to be
// forwarded) until it is detached (Enter, a line break, a touch elsewhere, or detachWithIME).

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Widget.h"

namespace engine {

class EventListenerKeyboard;
class EventListenerTouchOneByOne;

namespace ui {

class Text;

class TextField : public Widget {
public:
    enum class EventType {
        ATTACH_WITH_IME = 0,
        DETACH_WITH_IME = 1,
        INSERT_TEXT = 2,
        DELETE_BACKWARD = 3,
    };
    using EventCallback = std::function<void(Ref*, EventType)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontFile, float fontSize);
    bool init() override;

    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeholder; }
    void setPlaceHolderColor(const Color4B& color);
    const Color4B& getPlaceHolderColor() const { return _placeholderColor; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);
    void setTextAreaSize(const Size& size);

    // Replaces the text (cut to the maximum length when that is on); no event.
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Characters (UTF-8 code points).
    size_t getStringLength() const;
    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const { return _maxLengthEnabled; }
    // Characters; at least 1.
    void setMaxLength(int length);
    int getMaxLength() const { return _maxLength; }
    // Shows one bullet character per character of the text.
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return _passwordEnabled; }
    void setPasswordStyleText(const std::string& bullet);

    // Keyboard focus.
    void attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const { return _attached; }
    // Typed text while attached (what does not fit the maximum length is dropped); ignored when detached.
    void insertText(const std::string& text);
    // Removes the last character while attached.
    void deleteBackward();

    // One listener: setting one replaces the last.
    void addEventListener(const EventCallback& callback) { _eventCallback = callback; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    void onExit() override;

protected:
    TextField();
    ~TextField() override;
    void releaseUpEvent() override;
    void onSizeChanged() override;
    void refreshShownText();
    void dispatchEvent(EventType type);

    Text* _renderer = nullptr;
    std::string _text;
    std::string _placeholder;
    Color4B _placeholderColor = Color4B(127, 127, 127, 255);
    Color4B _textColor = Color4B::WHITE;
    bool _maxLengthEnabled = false;
    int _maxLength = 10;
    bool _passwordEnabled = false;
    std::string _passwordStyleText = "*";
    bool _attached = false;
    // While attached: Enter detaches, and a touch beginning outside the field detaches.
    EventListenerKeyboard* _keyboardListener = nullptr;
    EventListenerTouchOneByOne* _outsideTouchListener = nullptr;
    EventCallback _eventCallback;
};

} // namespace ui
} // namespace engine
