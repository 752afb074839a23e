/*
 * Draws a bar with a ball that the user drags to pick a whole number from 0 to a maximum. A touch
 * is turned into a percent, stored, and reported to the callback if it changed. Changes to the
 * value, the pictures, the size or the press state all lead to one refresh that places and shows
 * the sprites from the current fields. Values set by code take the same path but send no event.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace ui {

namespace {

// The order puts the filled strip over the bar and the ball over both. The three balls share one
// level because only one of them shows at a time.
constexpr int kBarZ = -3;
constexpr int kProgressZ = -2;
constexpr int kBallZ = -1;

} // namespace

Slider::Slider() = default;

Slider::~Slider()
{
    safeRelease(_bar);
    safeRelease(_progressBar);
    safeRelease(_ballNormal);
    safeRelease(_ballPressed);
    safeRelease(_ballDisabled);
}

Slider* Slider::create()
{
    return engine::create(new Slider());
}

Slider* Slider::create(const std::string& bar, const std::string& ball, TextureResType type)
{
    Slider* slider = create();
    if (!slider) return nullptr;
    slider->loadBarTexture(bar, type);
    slider->loadBallTextureNormal(ball, type);
    return slider;
}

bool Slider::init()
{
    // All five sprites exist before the base init runs, so a refresh reached from there finds each
    // of them. Each is retained here and released in the destructor.
    Sprite** pictures[5] = {&_bar, &_progressBar, &_ballNormal, &_ballPressed, &_ballDisabled};
    for (Sprite** picture : pictures) {
        *picture = Sprite::create();
        if (!*picture) return false;
        (*picture)->retain();
    }
    if (!Widget::init()) return false;
    addRenderer(_bar, kBarZ);
    addRenderer(_progressBar, kProgressZ);
    addRenderer(_ballNormal, kBallZ);
    addRenderer(_ballPressed, kBallZ);
    addRenderer(_ballDisabled, kBallZ);
    _progressBar->setAnchorPoint(Vec2(0.0f, 0.5f));
    _ignoreSize = true;
    setTouchEnabled(true);
    updateVisuals();
    return true;
}

void Slider::loadBarTexture(const std::string& name, TextureResType type)
{
    _hasBar = loadPicture(_bar, name, type);
    // getVirtualRendererSize answers from _hasBar and _barSize, so both are set before the content
    // size is refreshed.
    _barSize = _bar->getContentSize();
    refreshContentSize();
    updateVisuals();
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type)
{
    _hasProgressBar = loadPicture(_progressBar, name, type);
    // The full frame is remembered here because updateVisuals cuts the sprite's own rectangle
    // down. Cutting from the sprite's current rectangle would shrink the strip further with each
    // refresh.
    _progressRect = _progressBar->getTextureRect();
    _progressRotated = _progressBar->isTextureRectRotated();
    updateVisuals();
}

void Slider::loadBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                              TextureResType type)
{
    loadBallTextureNormal(normal, type);
    loadBallTexturePressed(pressed, type);
    loadBallTextureDisabled(disabled, type);
}

void Slider::loadBallTextureNormal(const std::string& name, TextureResType type)
{
    loadPicture(_ballNormal, name, type);
    updateVisuals();
}

void Slider::loadBallTexturePressed(const std::string& name, TextureResType type)
{
    _hasBallPressed = loadPicture(_ballPressed, name, type);
    updateVisuals();
}

void Slider::loadBallTextureDisabled(const std::string& name, TextureResType type)
{
    _hasBallDisabled = loadPicture(_ballDisabled, name, type);
    updateVisuals();
}

void Slider::setPercent(int percent)
{
    _percent = std::max(0, std::min(percent, _maxPercent));
    updateVisuals();
}

void Slider::setMaxPercent(int maximum)
{
    // The maximum is at least 1, since updateVisuals divides by it. Setting the percent again
    // pulls it into the new range: 80 with a new maximum of 50 becomes 50.
    _maxPercent = std::max(1, maximum);
    setPercent(_percent);
}

Size Slider::getVirtualRendererSize() const
{
    return _hasBar ? _barSize : _customSize;
}

Node* Slider::getVirtualRenderer()
{
    return _bar;
}

void Slider::onSizeChanged()
{
    Widget::onSizeChanged();
    updateVisuals();
}

void Slider::updateVisuals()
{
    if (!_bar) return;
    fitRenderer(_bar, _barSize);

    const float fraction = static_cast<float>(_percent) / static_cast<float>(_maxPercent);
    if (_hasProgressBar) {
        // The left part of the picture, as much as the percent (see LoadingBar for rotated frames).
        Rect shown = _progressRect;
        // With percent 30 of 120 the fraction is 0.25, so a strip 160 wide is cut to 40.
        shown.size.width = _progressRect.size.width * fraction;
        _progressBar->setTextureRect(shown, _progressRotated, shown.size);
        _progressBar->setAnchorPoint(Vec2(0.0f, 0.5f));
        _progressBar->setPosition(Vec2(0.0f, _contentSize.height * 0.5f));
        const Size natural = _progressRect.size;
        // The scale comes from the full frame, not from the cut one. On a slider 200 wide the 160
        // wide strip scales by 1.25, so its 40 shown points cover 50, right up to the ball's
        // centre. The size checks avoid a division by zero.
        if (!_ignoreSize && natural.width > 0.0f && natural.height > 0.0f) {
            _progressBar->setScale(_contentSize.width / natural.width, _contentSize.height / natural.height);
        } else {
            _progressBar->setScale(1.0f);
        }
    }
    _progressBar->setVisible(_hasProgressBar);

    const Vec2 ballPosition(_contentSize.width * fraction, _contentSize.height * 0.5f);
    const bool disabled = !_enabled || !_bright;
    // The hidden balls are moved too, so a change of state swaps pictures in place.
    for (Sprite* ball : {_ballNormal, _ballPressed, _ballDisabled}) ball->setPosition(ballPosition);
    _ballDisabled->setVisible(disabled && _hasBallDisabled);
    _ballPressed->setVisible(!disabled && _highlighted && _hasBallPressed);
    // The normal ball fills in when the current state has no picture of its own. It reads the
    // visibility of the other two, so it must be set last.
    _ballNormal->setVisible(!_ballDisabled->isVisible() && !_ballPressed->isVisible());
}

void Slider::onPressStateChangedToNormal()
{
    updateVisuals();
}

void Slider::onPressStateChangedToPressed()
{
    updateVisuals();
}

void Slider::onPressStateChangedToDisabled()
{
    updateVisuals();
}

// The ball's centre sits on the slider's edge at either end, so part of it lies outside the
// content area. Testing its box as well lets the user grab that part.
bool Slider::hitTest(const Vec2& worldPoint) const
{
    if (Widget::hitTest(worldPoint)) return true;
    const Vec2 local = convertToNodeSpace(worldPoint);
    return _ballNormal && _ballNormal->getBoundingBox().containsPoint(local);
}

int Slider::percentAt(const Vec2& worldPoint) const
{
    if (_contentSize.width <= 0.0f) return _percent;
    const float x = convertToNodeSpace(worldPoint).x;
    // Rounds to the nearest step: x at 61 on a slider 200 wide with a maximum of 10 gives 3.05, so
    // 3. A finger beyond either end is clamped below.
    const int percent = static_cast<int>(std::lround(x / _contentSize.width * static_cast<float>(_maxPercent)));
    return std::max(0, std::min(percent, _maxPercent));
}

void Slider::setPercentFromTouch(int percent)
{
    // Small moves within the same step stop here, so the callback hears only real changes.
    if (percent == _percent) return;
    setPercent(percent);
    dispatchEvent(EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch, Event* event)
{
    if (!Widget::onTouchBegan(touch, event)) return false;
    // The callback may drop the last outside reference to the slider between the two events. The
    // retain keeps it alive until both are done.
    retain();
    dispatchEvent(EventType::ON_SLIDEBALL_DOWN);
    setPercentFromTouch(percentAt(_touchBeganPosition));
    release();
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event)
{
    retain();
    Widget::onTouchMoved(touch, event);
    // The ball follows the finger wherever it goes, and the slider stays held.
    setHighlighted(true);
    setPercentFromTouch(percentAt(_touchMovePosition));
    release();
}

void Slider::onTouchEnded(Touch* touch, Event* event)
{
    // The last percent set by the press or a move stands; the release only reports that the ball
    // was let go.
    retain();
    Widget::onTouchEnded(touch, event);
    dispatchEvent(EventType::ON_SLIDEBALL_UP);
    release();
}

void Slider::onTouchCancelled(Touch* touch, Event* event)
{
    retain();
    Widget::onTouchCancelled(touch, event);
    dispatchEvent(EventType::ON_SLIDEBALL_CANCEL);
    release();
}

void Slider::dispatchEvent(EventType type)
{
    if (!_eventCallback) return;
    // The copy lets the callback replace itself while it runs. The object is kept alive by the
    // retain in the touch handlers, so a new caller has to hold one too.
    EventCallback callback = _eventCallback;
    callback(this, type);
}

} // namespace ui
} // namespace engine
