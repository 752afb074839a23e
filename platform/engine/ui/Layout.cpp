/*
 * A panel that draws an optional colour and image behind its children, places them and can clip
 * them to its box. Changes of size or children only set _layoutDirty; visit then runs doLayout
 * before anything is drawn, so several changes cost one pass. The background settings are kept in
 * fields and applied to renderers that are created on first need.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/renderer/ClipStack.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace ui {

namespace {

// The background colour and image sit under every child, the colour under the image.
constexpr int kBackgroundColorZ = -2;
constexpr int kBackgroundImageZ = -1;

// Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 and so 128, and 1.2 gives 255.
uint8_t toByte(float v)
{
    return static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f));
}

} // namespace

// A quad over the panel with one colour per corner.
class Layout::ColorRenderer : public Node {
public:
    static ColorRenderer* create() { return engine::create(new ColorRenderer()); }

    // Corner colours bottom-left, bottom-right, top-left, top-right; opacity 0-255 of the colour alone.
    void setCorners(const Color3B corners[4], uint8_t opacity)
    {
        std::copy(corners, corners + 4, _corners);
        _opacity = opacity;
    }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/) override
    {
        if (!renderer || !Renderer::isContextCurrent()) return;
        // The two opacities multiply: 128 for the colour and 128 displayed by the panel give about
        // 0.25, which is written as 64.
        const float alpha = (_opacity / 255.0f) * (_displayedOpacity / 255.0f);
        if (alpha <= 0.0f) return;
        ProgramState* state = ProgramState::resolveForDrawing(_glProgramState, GLProgram::kPositionColor);
        if (!state) return;
        // The same corner order as in setCorners and in the vertices below; all three must agree
        // or the gradient is twisted.
        const Vec2 points[4] = {Vec2(0.0f, 0.0f), Vec2(_contentSize.width, 0.0f), Vec2(0.0f, _contentSize.height),
                                Vec2(_contentSize.width, _contentSize.height)};
        TexturedQuad quad;
        TexturedVertex* vertices[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
        for (int i = 0; i < 4; ++i) {
            // The corners are transformed here, so the vertices already carry the panel's
            // position, scale and rotation.
            const Vec2 p = transform.transformPoint(points[i]);
            vertices[i]->x = p.x;
            vertices[i]->y = p.y;
            // Premultiplied, tinted by the panel's displayed colour.
            const Color3B& c = _corners[i];
            // For example red 200 with a full displayed colour and alpha 0.5 is stored as 100,
            // which is what the premultiplied blend function expects.
            vertices[i]->color = Color4B(toByte(c.r / 255.0f * _displayedColor.r / 255.0f * alpha),
                                         toByte(c.g / 255.0f * _displayedColor.g / 255.0f * alpha),
                                         toByte(c.b / 255.0f * _displayedColor.b / 255.0f * alpha), toByte(alpha));
        }
        // No texture is passed, because the colour comes from the vertices alone.
        renderer->drawQuads(nullptr, state, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, _globalZOrder);
    }

private:
    Color3B _corners[4];
    uint8_t _opacity = 255;
};

Layout::Layout() = default;

Layout::~Layout()
{
    safeRelease(_colorRenderer);
    safeRelease(_backgroundImage);
}

Layout* Layout::create()
{
    return engine::create(new Layout());
}

bool Layout::init()
{
    if (!Widget::init()) return false;
    // With the anchor at the bottom-left corner, the panel's position is that of its corner and
    // not of its middle.
    setAnchorPoint(Vec2::ZERO);
    return true;
}

// Background

void Layout::setBackGroundColorType(BackGroundColorType type)
{
    _colorType = type;
    updateBackgroundColor();
}

// The solid colour and the gradient are stored apart, and updateBackgroundColor reads the ones the
// type asks for. The setters can therefore be called in any order, even before the type is set.
void Layout::setBackGroundColor(const Color3B& color)
{
    _color = color;
    updateBackgroundColor();
}

void Layout::setBackGroundColor(const Color3B& start, const Color3B& end)
{
    _gradientStart = start;
    _gradientEnd = end;
    updateBackgroundColor();
}

void Layout::setBackGroundColorVector(const Vec2& vector)
{
    _gradientVector = vector;
    updateBackgroundColor();
}

void Layout::setBackGroundColorOpacity(uint8_t opacity)
{
    _colorOpacity = opacity;
    updateBackgroundColor();
}

void Layout::updateBackgroundColor()
{
    if (_colorType == BackGroundColorType::NONE) {
        // The renderer is only hidden, so turning the colour on again reuses it.
        if (_colorRenderer) _colorRenderer->setVisible(false);
        return;
    }
    if (!_colorRenderer) {
        _colorRenderer = ColorRenderer::create();
        // The panel holds its own reference, given back in the destructor.
        _colorRenderer->retain();
        _colorRenderer->setAnchorPoint(Vec2::ZERO);
        addRenderer(_colorRenderer, kBackgroundColorZ);
    }
    _colorRenderer->setVisible(true);
    _colorRenderer->setContentSize(_contentSize);
    Color3B corners[4];
    if (_colorType == BackGroundColorType::SOLID) {
        std::fill(corners, corners + 4, _color);
    } else {
        // Each corner takes the colour of its place along the vector: 0 at the start, 1 at the end.
        const Vec2 unit[4] = {Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f), Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f)};
        // The sum of the absolute parts is the vector's reach across the unit square, so t stays
        // within 0 and 1. With (0, -1) the top corners get 0 and the bottom ones 1; with (1, 1)
        // the bottom-left gets 0, the top-right 1 and the other two 0.5.
        const float span = std::fabs(_gradientVector.x) + std::fabs(_gradientVector.y);
        for (int i = 0; i < 4; ++i) {
            // A zero vector has no direction, so every corner gets the middle colour and the
            // division is avoided.
            float t = 0.5f;
            if (span > 0.0f) t = 0.5f + (unit[i] - Vec2(0.5f, 0.5f)).dot(_gradientVector) / span;
            auto mix = [t](uint8_t a, uint8_t b) {
                return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
            };
            corners[i] = Color3B(mix(_gradientStart.r, _gradientEnd.r), mix(_gradientStart.g, _gradientEnd.g),
                                 mix(_gradientStart.b, _gradientEnd.b));
        }
    }
    _colorRenderer->setCorners(corners, _colorOpacity);
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type)
{
    if (name.empty()) {
        removeBackGroundImage();
        return;
    }
    if (!_backgroundImage) {
        _backgroundImage = Sprite::create();
        _backgroundImage->retain();
        addRenderer(_backgroundImage, kBackgroundImageZ);
    }
    _backgroundImageFile = name;
    _backgroundImageType = type;
    // When loading fails the sprite stays but the file name is dropped, so the name is kept only
    // for an image that loaded.
    if (!loadPicture(_backgroundImage, name, type)) _backgroundImageFile.clear();
    // Applied on each load, so a tint or opacity set before there was an image takes effect now.
    _backgroundImage->setColor(_backgroundImageColor);
    _backgroundImage->setOpacity(_backgroundImageOpacity);
    updateBackgroundImage();
}

void Layout::removeBackGroundImage()
{
    if (!_backgroundImage) return;
    // Taken out of the panel first, while the panel's own reference still keeps the sprite alive.
    removeRenderer(_backgroundImage);
    safeRelease(_backgroundImage);
    _backgroundImageFile.clear();
}

Size Layout::getBackGroundImageTextureSize() const
{
    return _backgroundImage ? _backgroundImage->getContentSize() : Size::ZERO;
}

void Layout::setBackGroundImageColor(const Color3B& color)
{
    _backgroundImageColor = color;
    if (_backgroundImage) _backgroundImage->setColor(color);
}

void Layout::setBackGroundImageOpacity(uint8_t opacity)
{
    _backgroundImageOpacity = opacity;
    if (_backgroundImage) _backgroundImage->setOpacity(opacity);
}

void Layout::updateBackgroundImage()
{
    if (!_backgroundImage) return;
    // Stretched over the panel, whatever the panel's own adapting.
    const Size natural = _backgroundImage->getContentSize();
    _backgroundImage->setAnchorPoint(Vec2(0.5f, 0.5f));
    _backgroundImage->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
    // A panel of 300 by 100 with an image of 100 by 50 gives scales 3 and 2, so proportions are
    // not kept. An image with an empty side keeps its old scale, as there is nothing to divide by.
    if (natural.width > 0.0f && natural.height > 0.0f) {
        _backgroundImage->setScale(_contentSize.width / natural.width, _contentSize.height / natural.height);
    }
}

Size Layout::getVirtualRendererSize() const
{
    return getBackGroundImageTextureSize();
}

void Layout::onSizeChanged()
{
    Widget::onSizeChanged();
    if (_colorRenderer) _colorRenderer->setContentSize(_contentSize);
    updateBackgroundImage();
    // The backgrounds follow the new size at once, but the children wait for the next doLayout.
    _layoutDirty = true;
}

// Clipping

void Layout::setClippingEnabled(bool enabled)
{
    _clippingEnabled = enabled;
}

// Gives the visible box in world space: the panel's own box, cut by that of each clipping Layout
// above it. An own box from 0 to 200 under an ancestor from 50 to 150 leaves 50 to 150. The
// panel's own box counts even when its clipping is off.
Rect Layout::getClippingRect() const
{
    const AffineTransform toWorld = getNodeToWorldAffineTransform();
    Rect rect = toWorld.apply(Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height));
    for (Node* node = _parent; node; node = node->getParent()) {
        auto* layout = dynamic_cast<Layout*>(node);
        if (!layout || !layout->isClippingEnabled()) continue;
        const Size& size = layout->getContentSize();
        rect =
            rect.intersection(layout->getNodeToWorldAffineTransform().apply(Rect(0.0f, 0.0f, size.width, size.height)));
    }
    return rect;
}

// Children

void Layout::addChild(Node* child)
{
    // The short forms fill in the child's own z order and tag and end in the form with a tag,
    // which sets the dirty flag. The null tests only guard these reads; a null child is passed on
    // to Widget::addChild.
    addChild(child, child ? child->getLocalZOrder() : 0);
}

void Layout::addChild(Node* child, int localZOrder)
{
    addChild(child, localZOrder, child ? child->getTag() : Node::kInvalidTag);
}

void Layout::addChild(Node* child, int localZOrder, int tag)
{
    Widget::addChild(child, localZOrder, tag);
    _layoutDirty = true;
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name)
{
    Widget::addChild(child, localZOrder, name);
    _layoutDirty = true;
}

void Layout::removeChild(Node* child, bool cleanup)
{
    Widget::removeChild(child, cleanup);
    _layoutDirty = true;
}

void Layout::doLayout()
{
    if (!_layoutDirty) return;
    // Cleared before the loop, so a change made while the children are being placed marks the
    // panel again for the next pass.
    _layoutDirty = false;
    // Absolute layout: only the children pinned to an edge move.
    for (Node* child : Vector<Node*>(_children)) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (!widget) continue;
        LayoutParameter* parameter = widget->getLayoutParameter();
        const bool pinned = parameter && (parameter->getHorizontalPin() != HorizontalPin::NONE ||
                                          parameter->getVerticalPin() != VerticalPin::NONE);
        // Percent sizes and positions depend on the panel's size just as pins do, so these widgets
        // are updated too. Other children stay where they were put.
        if (pinned || widget->getSizeType() == SizeType::PERCENT ||
            widget->getPositionType() == PositionType::PERCENT) {
            widget->updateSizeAndPosition(_contentSize);
        }
    }
}

void Layout::forceDoLayout()
{
    _layoutDirty = true;
    doLayout();
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) return;
    // Has to come before drawing, or the children would show for one frame at their old places. A
    // hidden panel returns earlier and keeps its flag until it is shown.
    if (_layoutDirty) doLayout();
    if (!_clippingEnabled) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // Used for the clip box alone; Widget::visit gets the parent's transform and not this product.
    const Mat4 modelView = parentTransform * getNodeToParentTransform();
    ClipStack::queueScissorPush(renderer, modelView, Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height),
                                _globalZOrder);
    Widget::visit(renderer, parentTransform, parentFlags);
    // Each push needs its pop, queued after the children and with the same global z order, so that
    // the clip encloses their drawing and ends there.
    ClipStack::queueScissorPop(renderer, _globalZOrder);
}

} // namespace ui
} // namespace engine
