/*
 * Shows one sprite as a widget. Loading a texture or cutting a rect from it updates _pictureSize,
 * which serves both as the widget's natural size and as the reference for fitting the sprite to
 * the content size.
 */
#include "engine/ui/ImageView.h"

#include "engine/scene/Sprite.h"

namespace engine {
namespace ui {

ImageView::ImageView() = default;

ImageView::~ImageView()
{
    safeRelease(_picture);
}

ImageView* ImageView::create()
{
    return engine::create(new ImageView());
}

ImageView* ImageView::create(const std::string& name, TextureResType type)
{
    ImageView* view = create();
    if (view) view->loadTexture(name, type);
    return view;
}

bool ImageView::init()
{
    _picture = Sprite::create();
    if (!_picture) return false;
    _picture->retain();
    if (!Widget::init()) return false;
    addRenderer(_picture, -1);
    _ignoreSize = true;
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type)
{
    _hasPicture = loadPicture(_picture, name, type);
    // A failed load leaves no file name behind, and the natural size falls back to _customSize.
    _textureFile = _hasPicture ? name : std::string();
    _pictureSize = _picture->getContentSize();
    refreshContentSize();
    // Fitted here as well as in onSizeChanged, so the fit does not depend on the new picture
    // having changed the widget's size.
    fitRenderer(_picture, _pictureSize);
}

void ImageView::setTextureRect(const Rect& rect)
{
    // Without a loaded picture there is nothing to cut, and the rect is not remembered for a later
    // load.
    if (!_hasPicture) return;
    _picture->setTextureRect(rect);
    _pictureSize = _picture->getContentSize();
    refreshContentSize();
    fitRenderer(_picture, _pictureSize);
}

Size ImageView::getVirtualRendererSize() const
{
    return _hasPicture ? _pictureSize : _customSize;
}

Node* ImageView::getVirtualRenderer()
{
    return _picture;
}

void ImageView::ignoreContentAdaptWithSize(bool ignore)
{
    Widget::ignoreContentAdaptWithSize(ignore);
    fitRenderer(_picture, _pictureSize);
}

void ImageView::onSizeChanged()
{
    Widget::onSizeChanged();
    fitRenderer(_picture, _pictureSize);
}

} // namespace ui
} // namespace engine
