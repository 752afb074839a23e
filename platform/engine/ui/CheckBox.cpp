/*
 * Draws a two-state box by stacking five sprites and switching their visibility. init makes and
 * keeps the sprites, the loaders fill them and record in the _has flags which pictures are there,
 * and refreshLook picks the visible ones from those flags and the widget's state. Changes of size
 * go through refitPictures, which fits the sprites to the box. A finished tap ends in
 * releaseUpEvent, which flips _selected and then tells the callback.
 */
#include "engine/ui/CheckBox.h"

#include "engine/scene/Sprite.h"

namespace engine {
namespace ui {

namespace {

// The crosses sit one step above the three backgrounds, so a cross covers whichever background is
// visible, and both stay under children at z 0 or more.
constexpr int kBackgroundZ = -2;
constexpr int kCrossZ = -1;

} // namespace

CheckBox::CheckBox() = default;

// Gives back the references init took with retain.
CheckBox::~CheckBox()
{
    safeRelease(_background);
    safeRelease(_backgroundSelected);
    safeRelease(_cross);
    safeRelease(_backgroundDisabled);
    safeRelease(_crossDisabled);
}

CheckBox* CheckBox::create()
{
    return engine::create(new CheckBox());
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled, TextureResType type)
{
    CheckBox* box = create();
    if (box) box->loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
    return box;
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type)
{
    return create(background, "", cross, "", "", type);
}

// The sprites are made before Widget::init, so a hook it may set off finds all five of them.
// refreshLook and refitPictures test only _background and then use the others without a check.
bool CheckBox::init()
{
    Sprite** pictures[5] = {&_background, &_backgroundSelected, &_cross, &_backgroundDisabled, &_crossDisabled};
    for (Sprite** picture : pictures) {
        *picture = Sprite::create();
        if (!*picture) return false;
        (*picture)->retain();
    }
    if (!Widget::init()) return false;
    addRenderer(_background, kBackgroundZ);
    addRenderer(_backgroundSelected, kBackgroundZ);
    addRenderer(_backgroundDisabled, kBackgroundZ);
    addRenderer(_cross, kCrossZ);
    addRenderer(_crossDisabled, kCrossZ);
    _ignoreSize = true;
    setTouchEnabled(true);
    refreshLook();
    return true;
}

// The background goes first, so its size is already known when the later pictures are fitted
// against it.
void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type)
{
    loadTextureBackGround(background, type);
    loadTextureBackGroundSelected(backgroundSelected, type);
    loadTextureFrontCross(cross, type);
    loadTextureBackGroundDisabled(backgroundDisabled, type);
    loadTextureFrontCrossDisabled(crossDisabled, type);
}

// The background decides the natural size of the box, so loading it has to refresh the content
// size and not only the fit.
void CheckBox::loadTextureBackGround(const std::string& name, TextureResType type)
{
    _hasBackground = loadPicture(_background, name, type);
    _backgroundSize = _background->getContentSize();
    refreshContentSize();
    refreshLook();
}

// This picture has no part in the natural size, so refitting is enough.
void CheckBox::loadTextureBackGroundSelected(const std::string& name, TextureResType type)
{
    _hasBackgroundSelected = loadPicture(_backgroundSelected, name, type);
    refitPictures();
    refreshLook();
}

// Without a background the box takes its size from the cross, so the content size is refreshed
// here too.
void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type)
{
    _hasCross = loadPicture(_cross, name, type);
    refreshContentSize();
    refreshLook();
}

void CheckBox::loadTextureBackGroundDisabled(const std::string& name, TextureResType type)
{
    _hasBackgroundDisabled = loadPicture(_backgroundDisabled, name, type);
    refitPictures();
    refreshLook();
}

void CheckBox::loadTextureFrontCrossDisabled(const std::string& name, TextureResType type)
{
    _hasCrossDisabled = loadPicture(_crossDisabled, name, type);
    refitPictures();
    refreshLook();
}

// Changes only the look. The event is sent from releaseUpEvent, so setting the state from code
// does not call the callback.
void CheckBox::setSelected(bool selected)
{
    if (_selected == selected) return;
    _selected = selected;
    refreshLook();
}

Size CheckBox::getVirtualRendererSize() const
{
    if (_hasBackground) return _backgroundSize;
    if (_hasCross) return _cross->getContentSize();
    return _customSize;
}

Node* CheckBox::getVirtualRenderer()
{
    return _background;
}

void CheckBox::onSizeChanged()
{
    Widget::onSizeChanged();
    refitPictures();
}

void CheckBox::refitPictures()
{
    if (!_background) return;
    // Every picture is fitted to the box by the background's natural size, so crosses keep their
    // proportion to it.
    const Size natural = _hasBackground ? _backgroundSize : _contentSize;
    // Each background is measured by its own size, but the crosses by the background's: a cross 20
    // wide on a background 40 wide is fitted against 40.
    for (Sprite* picture : {_background, _backgroundSelected, _backgroundDisabled}) {
        fitRenderer(picture, picture->getContentSize());
    }
    for (Sprite* picture : {_cross, _crossDisabled}) fitRenderer(picture, natural);
}

// Works out all five visibilities from the current flags, so it can be called after any change and
// in any order. A missing disabled picture falls back to the normal one: a selected, disabled box
// with no disabled cross still shows _cross.
void CheckBox::refreshLook()
{
    if (!_background) return;
    const bool disabled = !_enabled || !_bright;
    _background->setVisible(!disabled || !_hasBackgroundDisabled);
    _backgroundDisabled->setVisible(disabled && _hasBackgroundDisabled);
    // The selected background shows while pressed.
    const bool pressed = _highlighted && !disabled && _hasBackgroundSelected;
    _backgroundSelected->setVisible(pressed);
    if (pressed) _background->setVisible(false);
    _cross->setVisible(_selected && (!disabled || !_hasCrossDisabled));
    _crossDisabled->setVisible(_selected && disabled && _hasCrossDisabled);
}

// The three press hooks carry no state of their own: _highlighted, _enabled and _bright must be up
// to date before they run.
void CheckBox::onPressStateChangedToNormal()
{
    refreshLook();
}

void CheckBox::onPressStateChangedToPressed()
{
    refreshLook();
}

void CheckBox::onPressStateChangedToDisabled()
{
    refreshLook();
}

void CheckBox::releaseUpEvent()
{
    // The touch callback may remove the box from the screen.
    retain();
    Widget::releaseUpEvent();
    // Flipped after the base class has run, so code called from there still sees the old state,
    // while the selection callback gets the new one.
    setSelected(!_selected);
    dispatchSelectedEvent(_selected);
    release();
}

void CheckBox::dispatchSelectedEvent(bool selected)
{
    if (!_eventCallback) return;
    // Called through a copy, so a callback that replaces _eventCallback does not destroy the
    // function that is running.
    EventCallback callback = _eventCallback;
    callback(this, selected ? EventType::SELECTED : EventType::UNSELECTED);
}

} // namespace ui
} // namespace engine
