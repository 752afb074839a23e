/*
 * Shows a picture cut to a percentage of its width, starting from the left or the right edge. The
 * setters and changes of size all end in updateBar, which works from the full rect saved at load
 * time and never from the last cut, so repeated changes do not add up.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/scene/Sprite.h"

namespace engine {
namespace ui {

LoadingBar::LoadingBar() = default;

LoadingBar::~LoadingBar()
{
    safeRelease(_bar);
}

LoadingBar* LoadingBar::create()
{
    return engine::create(new LoadingBar());
}

LoadingBar* LoadingBar::create(const std::string& name, float percent)
{
    return create(name, TextureResType::LOCAL, percent);
}

LoadingBar* LoadingBar::create(const std::string& name, TextureResType type, float percent)
{
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(name, type);
    bar->setPercent(percent);
    return bar;
}

bool LoadingBar::init()
{
    _bar = Sprite::create();
    if (!_bar) return false;
    _bar->retain();
    if (!Widget::init()) return false;
    addRenderer(_bar, -1);
    _ignoreSize = true;
    return true;
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type)
{
    _hasPicture = loadPicture(_bar, name, type);
    _textureFile = _hasPicture ? name : std::string();
    _fullRect = _bar->getTextureRect();
    _rotated = _bar->isTextureRectRotated();
    // The size of the whole picture, which stays the natural size at any percent; the sprite's own
    // size shrinks with the cut.
    _pictureSize = _hasPicture ? _fullRect.size : Size::ZERO;
    refreshContentSize();
    updateBar();
}

void LoadingBar::setDirection(Direction direction)
{
    _direction = direction;
    updateBar();
}

void LoadingBar::setPercent(float percent)
{
    // Kept within 0 and 100, so the cut in updateBar cannot become negative or reach past the
    // picture.
    _percent = std::max(0.0f, std::min(percent, 100.0f));
    updateBar();
}

Size LoadingBar::getVirtualRendererSize() const
{
    return _hasPicture ? _pictureSize : _customSize;
}

Node* LoadingBar::getVirtualRenderer()
{
    return _bar;
}

void LoadingBar::onSizeChanged()
{
    Widget::onSizeChanged();
    updateBar();
}

void LoadingBar::updateBar()
{
    if (!_bar) return;
    _bar->setVisible(_hasPicture);
    if (!_hasPicture) return;
    // Cut the picture's rect to the percent. A rotated frame is stored turned a quarter clockwise, so
    // the picture's left edge is the stored region's top: the same rect origin works, and the right
    // part starts lower down instead of further right.
    const float shownWidth = _fullRect.size.width * _percent / 100.0f;
    Rect shown = _fullRect;
    shown.size.width = shownWidth;
    if (_direction == Direction::RIGHT) {
        // For a picture 200 wide at 25 percent, 50 is shown and 150 is cut: an origin of 10 moves
        // to 160 when the right part is wanted.
        const float cut = _fullRect.size.width - shownWidth;
        if (_rotated) {
            shown.origin.y += cut;
        } else {
            shown.origin.x += cut;
        }
    }
    _bar->setTextureRect(shown, _rotated, shown.size);
    const bool fromLeft = _direction == Direction::LEFT;
    // Anchored at the edge the bar grows from, so that edge stays still while the percent changes.
    _bar->setAnchorPoint(Vec2(fromLeft ? 0.0f : 1.0f, 0.5f));
    _bar->setPosition(Vec2(fromLeft ? 0.0f : _contentSize.width, _contentSize.height * 0.5f));
    // Scaled by the whole picture and not by the visible part. A picture 200 wide in a widget 400
    // wide gets scale 2, so a shown part of 50 covers 100, which is again 25 percent.
    if (!_ignoreSize && _pictureSize.width > 0.0f && _pictureSize.height > 0.0f) {
        _bar->setScale(_contentSize.width / _pictureSize.width, _contentSize.height / _pictureSize.height);
    } else {
        _bar->setScale(1.0f);
    }
}

} // namespace ui
} // namespace engine
