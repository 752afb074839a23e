/*
 * Shows a button as one of three pictures, with an optional title over them, and zooms them while
 * pressed. The three sprites exist from init on, and the state callbacks choose which one is
 * visible through showOnly and scale them through zoomPictures. The title label is made by
 * updateTitle once both a text and a font are known; the title setters store their value and call
 * it. A change of size refits the pictures and centres the title again. Methods that touch the
 * sprites return early while init has not made them.
 */
#include "engine/ui/Button.h"

#include "engine/actions/ScaleTo.h"
#include "engine/label/TrueTypeLabel.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace ui {

namespace {

constexpr int kPictureZ = -2;
constexpr int kTitleZ = -1;
// Seconds the press zoom takes to grow or shrink.
constexpr float kZoomTime = 0.05f;
// Marks the zoom action, so that zoomPictures can stop its own earlier one without touching other
// actions on the node.
constexpr int kZoomActionTag = 0x5a00;

} // namespace

Button::Button() = default;

Button::~Button()
{
    safeRelease(_normalPicture);
    safeRelease(_pressedPicture);
    safeRelease(_disabledPicture);
    safeRelease(_titleRenderer);
}

Button* Button::create()
{
    return engine::create(new Button());
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type)
{
    return engine::create(new Button(), normal, pressed, disabled, type);
}

bool Button::init()
{
    return init("", "", "", TextureResType::LOCAL);
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type)
{
    // The pictures exist before the base's init asks for the first look.
    _normalPicture = Sprite::create();
    _pressedPicture = Sprite::create();
    _disabledPicture = Sprite::create();
    if (!_normalPicture || !_pressedPicture || !_disabledPicture) return false;
    _normalPicture->retain();
    _pressedPicture->retain();
    _disabledPicture->retain();
    if (!Widget::init()) return false;
    addRenderer(_normalPicture, kPictureZ);
    addRenderer(_pressedPicture, kPictureZ);
    addRenderer(_disabledPicture, kPictureZ);
    _ignoreSize = true;
    setTouchEnabled(true);
    loadTextures(normal, pressed, disabled, type);
    return true;
}

// Pictures

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type)
{
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type)
{
    // A failed load clears both the flag and the remembered name, and the looks then do without
    // this picture. Only the normal picture can give the button its natural size, so this loader
    // refreshes the content size, where the other two just refit.
    _hasNormal = loadPicture(_normalPicture, name, type);
    _normalFile = _hasNormal ? name : std::string();
    _normalSize = _normalPicture->getContentSize();
    refreshContentSize();
    updateLook();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type)
{
    _hasPressed = loadPicture(_pressedPicture, name, type);
    _pressedFile = _hasPressed ? name : std::string();
    _pressedSize = _pressedPicture->getContentSize();
    refitPictures();
    updateLook();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type)
{
    _hasDisabled = loadPicture(_disabledPicture, name, type);
    _disabledFile = _hasDisabled ? name : std::string();
    _disabledSize = _disabledPicture->getContentSize();
    refitPictures();
    updateLook();
}

Sprite* Button::getShownPicture() const
{
    // The tests rely on showOnly leaving one picture visible; with neither of these two visible,
    // the normal one is the answer, which is null before init.
    if (_disabledPicture && _disabledPicture->isVisible()) return _disabledPicture;
    if (_pressedPicture && _pressedPicture->isVisible()) return _pressedPicture;
    return _normalPicture;
}

Size Button::getVirtualRendererSize() const
{
    // The normal picture decides first, then the title, so a button with text alone is as large as
    // its text.
    if (_hasNormal) return _normalSize;
    if (_titleRenderer) return _titleRenderer->getContentSize();
    // Without a picture the size given (a layout file's) keeps the button touchable.
    return _customSize;
}

Node* Button::getVirtualRenderer()
{
    return getShownPicture();
}

void Button::ignoreContentAdaptWithSize(bool ignore)
{
    Widget::ignoreContentAdaptWithSize(ignore);
    refitPictures();
}

void Button::onSizeChanged()
{
    Widget::onSizeChanged();
    refitPictures();
    // The title's position is worked out from the content size, so it must be set again.
    updateTitle();
}

void Button::refitPictures()
{
    if (!_normalPicture) return;
    fitRenderer(_normalPicture, _normalSize);
    fitRenderer(_pressedPicture, _pressedSize);
    fitRenderer(_disabledPicture, _disabledSize);
    // A button resized while held down gets its press zoom applied again on the new base scale, at
    // once and without animation.
    if (_highlighted && _pressedActionEnabled && _enabled && _bright) zoomPictures(1.0f + _zoomScale, 0.0f);
}

// Looks

void Button::showOnly(Sprite* picture)
{
    _normalPicture->setVisible(picture == _normalPicture);
    _pressedPicture->setVisible(picture == _pressedPicture);
    _disabledPicture->setVisible(picture == _disabledPicture);
}

// The factor applies to the scale that fits the node to the button, not to its current scale, so
// repeated presses do not add up. A picture 50 wide in a button 100 wide has a base of 2, and a
// factor of 1.1 gives 2.2. With _ignoreSize set the base is 1.
void Button::zoomPictures(float factor, float time)
{
    auto zoom = [&](Node* node, const Size& natural) {
        if (!node) return;
        float baseX = 1.0f;
        float baseY = 1.0f;
        if (!_ignoreSize && natural.width > 0.0f && natural.height > 0.0f) {
            baseX = _contentSize.width / natural.width;
            baseY = _contentSize.height / natural.height;
        }
        // A zoom still running would keep changing the scale against the new one.
        node->stopActionByTag(kZoomActionTag);
        // A node outside a running scene would not advance an action, so its scale is set
        // directly.
        if (time > 0.0f && node->isRunning()) {
            Action* action = ScaleTo::create(time, baseX * factor, baseY * factor);
            action->setTag(kZoomActionTag);
            node->runAction(action);
        } else {
            node->setScale(baseX * factor, baseY * factor);
        }
    };
    zoom(_normalPicture, _normalSize);
    zoom(_pressedPicture, _pressedSize);
    zoom(_disabledPicture, _disabledSize);
    // A zero natural size keeps the base at 1: the title zooms with the pictures but is not
    // stretched to the button.
    if (_titleRenderer) zoom(_titleRenderer, Size::ZERO);
}

void Button::onPressStateChangedToNormal()
{
    if (!_normalPicture) return;
    showOnly(_normalPicture);
    // Without the press action the time is 0, which sets the scale at once.
    zoomPictures(1.0f, _pressedActionEnabled ? kZoomTime : 0.0f);
}

void Button::onPressStateChangedToPressed()
{
    if (!_normalPicture) return;
    // Without a pressed picture the normal one stays, and the zoom alone can show the press.
    showOnly(_hasPressed ? _pressedPicture : _normalPicture);
    zoomPictures(_pressedActionEnabled ? 1.0f + _zoomScale : 1.0f, _pressedActionEnabled ? kZoomTime : 0.0f);
}

void Button::onPressStateChangedToDisabled()
{
    if (!_normalPicture) return;
    showOnly(_hasDisabled ? _disabledPicture : _normalPicture);
    // A disabled button drops a press zoom at once, including one still running.
    zoomPictures(1.0f, 0.0f);
}

// Title

void Button::setTitleText(const std::string& text)
{
    _titleText = text;
    updateTitle();
}

void Button::setTitleColor(const Color3B& color)
{
    _titleColor = color;
    updateTitle();
}

void Button::setTitleFontSize(float size)
{
    _titleFontSize = size;
    updateTitle();
}

void Button::setTitleFontName(const std::string& fontFile)
{
    if (_titleFontName == fontFile) return;
    _titleFontName = fontFile;
    // The label gets its font file when it is created, so a new name drops the label and
    // updateTitle builds another. With an empty name the button is left without a title.
    if (_titleRenderer) {
        removeRenderer(_titleRenderer);
        safeRelease(_titleRenderer);
    }
    updateTitle();
}

Node* Button::getTitleRenderer() const
{
    return _titleRenderer;
}

void Button::updateTitle()
{
    if (!_titleRenderer) {
        // Nothing to show until there are both a text and a font.
        if (_titleText.empty() || _titleFontName.empty()) return;
        TrueTypeLabel* label = TrueTypeLabel::create(_titleText, _titleFontName, _titleFontSize);
        // The stored text, font and size remain, so the next setter or size change tries again.
        if (!label) return;
        _titleRenderer = label;
        _titleRenderer->retain();
        addRenderer(_titleRenderer, kTitleZ);
    }
    auto* label = static_cast<TrueTypeLabel*>(_titleRenderer);
    // An existing label is kept when the text becomes empty; it just receives the empty string.
    label->setString(_titleText);
    label->setFontSize(_titleFontSize);
    label->setColor(_titleColor);
    // With the anchor in its middle the label is centred by position alone: a button of 120 x 40
    // puts it at (60, 20). The press zoom then grows it around that point.
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
}

} // namespace ui
} // namespace engine
