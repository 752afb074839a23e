/*
 * The common base of the widgets: a node with a look, touch handling, a layout and renderers of
 * its own. Touches come in through the onTouch methods, which update the highlight, tell the
 * widget parents and then run the user's callbacks. A size change goes through setContentSize to
 * onSizeChanged and on to the child widgets, which work out their size and position from the
 * parent's new size. Renderers are kept apart from the children, so drawing, entering, leaving,
 * clean-up, opacity and colour are passed on to them here by hand.
 */
#include "engine/ui/Widget.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

namespace {

// Holds a reference for the length of a callback that may remove the widget from its parent.
class KeepAlive {
public:
    explicit KeepAlive(Ref* ref) : _ref(ref) { _ref->retain(); }
    ~KeepAlive() { _ref->release(); }
    // A copy would release a reference it had not retained.
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    Ref* _ref;
};

float fraction(float value, float whole)
{
    // 50 of 200 gives 0.25; a parent without extent gives 0 instead of a division by zero.
    return whole != 0.0f ? value / whole : 0.0f;
}

} // namespace

Widget::Widget() = default;

Widget::~Widget()
{
    // The listener's callbacks capture this, so it has to go before the widget does.
    removeTouchListener();
    safeRelease(_layoutParameter);
    // A renderer still held elsewhere would otherwise point to a destroyed parent.
    for (Node* renderer : _renderers) renderer->setParent(nullptr);
    _renderers.clear();
}

Widget* Widget::create()
{
    return engine::create(new Widget());
}

bool Widget::init()
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Calls a virtual hook while a subclass may be halfway through its own init, so an override
    // must cope with parts not yet made.
    updateLook();
    return true;
}

// Looks

void Widget::setEnabled(bool enabled)
{
    if (_enabled == enabled) return;
    _enabled = enabled;
    // A press in progress is let go, and onTouchEnded also checks _enabled, so it does not become
    // a click.
    if (!enabled) _highlighted = false;
    updateLook();
}

void Widget::setBright(bool bright)
{
    if (_bright == bright) return;
    _bright = bright;
    updateLook();
}

void Widget::setBrightStyle(BrightStyle style)
{
    // NONE stands for the disabled look, which follows from the enabled and bright flags and
    // cannot be asked for here.
    if (style == BrightStyle::NONE) return;
    // The flags stay as they are, so this look lasts until updateLook next runs.
    _brightStyle = style;
    if (style == BrightStyle::HIGHLIGHT) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

void Widget::setHighlighted(bool highlighted)
{
    if (_highlighted == highlighted) return;
    _highlighted = highlighted;
    updateLook();
}

void Widget::updateLook()
{
    // Disabled or not bright wins over highlighted: a highlighted widget that is not bright still
    // shows the disabled look.
    if (!_enabled || !_bright) {
        _brightStyle = BrightStyle::NONE;
        onPressStateChangedToDisabled();
    } else if (_highlighted) {
        _brightStyle = BrightStyle::HIGHLIGHT;
        onPressStateChangedToPressed();
    } else {
        _brightStyle = BrightStyle::NORMAL;
        onPressStateChangedToNormal();
    }
}

// Touch

void Widget::setTouchEnabled(bool enabled)
{
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        createTouchListener();
    } else {
        removeTouchListener();
        // With the listener gone no touch end would clear the highlight.
        _highlighted = false;
        updateLook();
    }
}

void Widget::setSwallowTouches(bool swallow)
{
    // Kept as well as applied, because a listener made later takes its setting from here.
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

void Widget::createTouchListener()
{
    // Keeps the widget at one listener; a second would report each touch twice.
    removeTouchListener();
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->retain();
    _touchListener->setSwallowTouches(_swallowTouches);
    _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Widget::removeTouchListener()
{
    if (!_touchListener) return;
    // The node's clean-up may already have taken it off the dispatcher; the reference held here is
    // released either way.
    if (_touchListener->isRegistered()) getEventDispatcher()->removeEventListener(_touchListener);
    safeRelease(_touchListener);
}

bool Widget::hitTest(const Vec2& worldPoint) const
{
    // Tested in the widget's own space, so its unscaled content size is the right box even when it
    // is scaled or moved.
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const
{
    // Goes through all ancestors, because a widget scrolled out of any clipping layout is not seen
    // there and must not take the touch.
    for (Node* node = _parent; node; node = node->getParent()) {
        auto* layout = dynamic_cast<Layout*>(node);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::isAncestorsVisible() const
{
    // Starts at the widget itself, whereas isAncestorsEnabled starts at its parent; onTouchBegan
    // checks _enabled on its own.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool Widget::isAncestorsEnabled() const
{
    for (Node* node = _parent; node; node = node->getParent()) {
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget && !widget->isEnabled()) return false;
    }
    return true;
}

Vec2 Widget::getWorldPosition() const
{
    return convertToWorldSpace(_anchorPointInPoints);
}

Widget* Widget::getWidgetParent() const
{
    // Plain nodes in between are skipped, so the result need not be the direct parent.
    for (Node* node = _parent; node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) return widget;
    }
    return nullptr;
}

bool Widget::onTouchBegan(Touch* touch, Event* /*event*/)
{
    _hit = false;
    if (_enabled && isAncestorsVisible() && isAncestorsEnabled()) {
        _touchBeganPosition = touch->getLocation();
        _hit = hitTest(_touchBeganPosition) && isClippingParentContainsPoint(_touchBeganPosition);
    }
    // Declining comes before any highlight, event or callback, so a missed touch leaves no trace
    // but _hit.
    if (!_hit) return false;
    KeepAlive keep(this);
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*event*/)
{
    KeepAlive keep(this);
    _touchMovePosition = touch->getLocation();
    // The highlight follows the finger off the widget and back on. It is set before the parents
    // are told, so that a parent can clear it again in reply.
    setHighlighted(hitTest(_touchMovePosition));
    propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event* /*event*/)
{
    KeepAlive keep(this);
    _touchEndPosition = touch->getLocation();
    propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Released over the widget (and not let go by a parent taking the drag): a click.
    bool click = _highlighted && _enabled;
    setHighlighted(false);
    if (click) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event* /*event*/)
{
    KeepAlive keep(this);
    setHighlighted(false);
    propagateTouchEvent(TouchEventType::CANCELLED, this, touch);
    cancelUpEvent();
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    // A plain widget passes the event on up with its original sender, so a container several
    // levels higher can still react to it.
    propagateTouchEvent(event, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    // Turning this off also stops events that come up from widgets further down.
    if (!_propagateTouchEvents) return;
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

// A copy of the callback runs: it may set a new one while it runs.
void Widget::pushDownEvent()
{
    if (!_touchCallback) return;
    TouchCallback callback = _touchCallback;
    callback(this, TouchEventType::BEGAN);
}

void Widget::moveEvent()
{
    if (!_touchCallback) return;
    TouchCallback callback = _touchCallback;
    callback(this, TouchEventType::MOVED);
}

void Widget::releaseUpEvent()
{
    // The touch callback may remove the widget, and the click callback is read from it afterwards.
    KeepAlive keep(this);
    if (_touchCallback) {
        TouchCallback callback = _touchCallback;
        callback(this, TouchEventType::ENDED);
    }
    if (_clickCallback) {
        ClickCallback callback = _clickCallback;
        callback(this);
    }
}

void Widget::cancelUpEvent()
{
    if (!_touchCallback) return;
    TouchCallback callback = _touchCallback;
    callback(this, TouchEventType::CANCELLED);
}

// Layout

void Widget::setSizeType(SizeType type)
{
    _sizeType = type;
    if (type == SizeType::PERCENT && _parent) updateSizeAndPosition(_parent->getContentSize());
}

void Widget::setSizePercent(const Vec2& percent)
{
    _sizePercent = percent;
    // Without a parent, or while the size follows the content, the percentage is just stored.
    // Otherwise (0.5, 0.25) in a parent of 400 x 200 gives 200 x 50.
    if (_sizeType == SizeType::PERCENT && _parent && !_ignoreSize) {
        const Size& parentSize = _parent->getContentSize();
        setContentSize(Size(parentSize.width * percent.x, parentSize.height * percent.y));
    }
}

void Widget::setPositionType(PositionType type)
{
    _positionType = type;
    // Applies the stored percentage at once; without a parent it waits for updateSizeAndPosition.
    if (type == PositionType::PERCENT) setPositionPercent(_positionPercent);
}

void Widget::setPositionPercent(const Vec2& percent)
{
    _positionPercent = percent;
    if (_positionType == PositionType::PERCENT && _parent) {
        const Size& parentSize = _parent->getContentSize();
        Node::setPosition(Vec2(parentSize.width * percent.x, parentSize.height * percent.y));
    }
}

void Widget::ignoreContentAdaptWithSize(bool ignore)
{
    if (_ignoreSize == ignore) return;
    _ignoreSize = ignore;
    refreshContentSize();
}

Size Widget::getVirtualRendererSize() const
{
    return Size::ZERO;
}

Node* Widget::getVirtualRenderer()
{
    return nullptr;
}

void Widget::refreshContentSize()
{
    // While adapting, the natural size replaces the custom one; otherwise the custom size is
    // applied again. Either way onSizeChanged runs.
    if (_ignoreSize) _customSize = getVirtualRendererSize();
    setContentSize(_customSize);
}

void Widget::setLayoutParameter(LayoutParameter* parameter)
{
    safeAssign(_layoutParameter, parameter);
}

void Widget::updateSizeAndPosition()
{
    if (_parent) updateSizeAndPosition(_parent->getContentSize());
}

void Widget::updateSizeAndPosition(const Size& parentSize)
{
    // Size first, then position, as the position depends on the resulting box. An absolute size
    // keeps its value and has its percentage worked out anew; a percentage size does the reverse.
    // Pins then override the axis they concern.
    Size size = _customSize;
    if (_sizeType == SizeType::PERCENT) {
        size = Size(parentSize.width * _sizePercent.x, parentSize.height * _sizePercent.y);
    } else {
        _sizePercent = Vec2(fraction(size.width, parentSize.width), fraction(size.height, parentSize.height));
    }
    const Margin margin = _layoutParameter ? _layoutParameter->getMargin() : Margin::ZERO;
    const HorizontalPin hPin = _layoutParameter ? _layoutParameter->getHorizontalPin() : HorizontalPin::NONE;
    const VerticalPin vPin = _layoutParameter ? _layoutParameter->getVerticalPin() : VerticalPin::NONE;
    // Pinned on both sides, the widget fills what the margins leave: 400 with margins of 10 and 30
    // gives 360. Margins wider than the parent give 0, not a negative size.
    if (hPin == HorizontalPin::BOTH) size.width = std::max(0.0f, parentSize.width - margin.left - margin.right);
    if (vPin == VerticalPin::BOTH) size.height = std::max(0.0f, parentSize.height - margin.top - margin.bottom);
    if (!_ignoreSize) setContentSize(size);

    Vec2 position = _position;
    if (_positionType == PositionType::PERCENT) {
        position = Vec2(parentSize.width * _positionPercent.x, parentSize.height * _positionPercent.y);
    }
    // The box in the parent's space, scale included, placed by its anchor.
    const Vec2 anchor = _ignoreAnchorPointForPosition ? Vec2::ZERO : _anchorPoint;
    // Must follow setContentSize, which may have changed _contentSize just above.
    const float width = _contentSize.width * _scaleX;
    const float height = _contentSize.height * _scaleY;
    switch (hPin) {
    case HorizontalPin::LEFT:
    case HorizontalPin::BOTH:
        position.x = margin.left + anchor.x * width;
        break;
    case HorizontalPin::RIGHT:
        // Parent 400, margin 10, anchor 0.5 and width 100 give x = 340, so the right edge lies at
        // 390.
        position.x = parentSize.width - margin.right - (1.0f - anchor.x) * width;
        break;
    case HorizontalPin::NONE:
        break;
    }
    switch (vPin) {
    case VerticalPin::TOP:
    case VerticalPin::BOTH:
        // y grows upwards, so the top margin is taken from the parent's height: 300 with margin
        // 20, anchor 0.5 and height 40 gives 260.
        position.y = parentSize.height - margin.top - (1.0f - anchor.y) * height;
        break;
    case VerticalPin::BOTTOM:
        position.y = margin.bottom + anchor.y * height;
        break;
    case VerticalPin::NONE:
        break;
    }
    Node::setPosition(position);
    if (_positionType == PositionType::ABSOLUTE) {
        // Kept in step, so that a later switch to PERCENT leaves the widget where it is.
        _positionPercent = Vec2(fraction(position.x, parentSize.width), fraction(position.y, parentSize.height));
    }
}

void Widget::setContentSize(const Size& size)
{
    const Size before = _contentSize;
    // The requested size is remembered even while adapting, when the natural size is the one
    // applied.
    _customSize = size;
    Node::setContentSize(_ignoreSize ? getVirtualRendererSize() : size);
    if (_parent && _sizeType == SizeType::ABSOLUTE) {
        const Size& parentSize = _parent->getContentSize();
        _sizePercent =
            Vec2(fraction(_customSize.width, parentSize.width), fraction(_customSize.height, parentSize.height));
    }
    // Runs even if the size is the same, so overrides should be cheap or check for a change
    // themselves.
    onSizeChanged();
    // Only a real change goes down the tree. The loop runs over a copy, since laying out a child
    // may change the list of children.
    if (before != _contentSize) {
        for (Node* child : Vector<Node*>(_children)) {
            if (auto* widget = dynamic_cast<Widget*>(child)) widget->updateSizeAndPosition(_contentSize);
        }
    }
}

void Widget::setPosition(const Vec2& position)
{
    Node::setPosition(position);
    if (_parent && _positionType == PositionType::ABSOLUTE) {
        const Size& parentSize = _parent->getContentSize();
        _positionPercent = Vec2(fraction(position.x, parentSize.width), fraction(position.y, parentSize.height));
    }
}

void Widget::onSizeChanged() {}

// Renderers

void Widget::addRenderer(Node* renderer, int localZOrder)
{
    if (!renderer || _renderers.contains(renderer)) return;
    renderer->setLocalZOrder(localZOrder);
    _renderers.pushBack(renderer);
    // The renderer is not among the children, so parent, opacity, colour and entering, which
    // addChild would otherwise see to, are done here.
    renderer->setParent(this);
    _renderersSortDirty = true;
    renderer->updateDisplayedOpacity(_cascadeOpacityEnabled ? _displayedOpacity : 255);
    renderer->updateDisplayedColor(_cascadeColorEnabled ? _displayedColor : Color3B::WHITE);
    // A renderer added to a running widget has missed onEnter and is entered now.
    if (_running) renderer->onEnter();
}

void Widget::removeRenderer(Node* renderer)
{
    if (!renderer || !_renderers.contains(renderer)) return;
    if (renderer->isRunning()) renderer->onExit();
    renderer->cleanup();
    renderer->setParent(nullptr);
    // Comes last, as it may drop the final reference to the renderer.
    _renderers.eraseObject(renderer);
}

void Widget::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);

    Director* director = Director::getInstance();
    director->pushMatrix();
    director->loadMatrix(_modelViewTransform);

    sortAllChildren();
    if (_renderersSortDirty) {
        // A stable sort keeps renderers of equal order in the sequence they were added.
        std::stable_sort(_renderers.data().begin(), _renderers.data().end(),
                         [](Node* a, Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
        _renderersSortDirty = false;
    }
    size_t r = 0;
    size_t c = 0;
    // Drawing order: renderers below 0, children below 0, the widget itself, the other renderers,
    // the other children. A renderer at -1 thus lies behind all children, even one at -5. Both
    // indexes carry on in the later loops, so nothing is drawn twice.
    for (; r < _renderers.size() && _renderers.data()[r]->getLocalZOrder() < 0; ++r) {
        _renderers.data()[r]->visit(renderer, _modelViewTransform, flags);
    }
    for (; c < _children.size() && _children.data()[c]->getLocalZOrder() < 0; ++c) {
        _children.data()[c]->visit(renderer, _modelViewTransform, flags);
    }
    draw(renderer, _modelViewTransform, flags);
    for (; r < _renderers.size(); ++r) _renderers.data()[r]->visit(renderer, _modelViewTransform, flags);
    for (; c < _children.size(); ++c) _children.data()[c]->visit(renderer, _modelViewTransform, flags);

    director->popMatrix();
}

void Widget::onEnter()
{
    Node::onEnter();
    for (Node* renderer : Vector<Node*>(_renderers)) {
        // One added while the widget was already running has been entered by addRenderer.
        if (!renderer->isRunning()) renderer->onEnter();
    }
    // Clean-up on an earlier removal dropped the listener.
    if (_touchEnabled && !_touchListener) createTouchListener();
}

void Widget::onExit()
{
    for (Node* renderer : Vector<Node*>(_renderers)) {
        if (renderer->isRunning()) renderer->onExit();
    }
    // A widget taken away in mid-press would otherwise still look pressed when it comes back.
    if (_highlighted) {
        _highlighted = false;
        updateLook();
    }
    Node::onExit();
}

void Widget::cleanup()
{
    Node::cleanup();
    // The node's clean-up covers the children, and the renderers are not among them.
    for (Node* renderer : Vector<Node*>(_renderers)) renderer->cleanup();
    // The node's clean-up took the listener off the dispatcher; onEnter makes a new one.
    if (_touchListener) {
        removeTouchListener();
    }
}

void Widget::updateDisplayedOpacity(uint8_t parentOpacity)
{
    Node::updateDisplayedOpacity(parentOpacity);
    for (Node* renderer : _renderers)
        renderer->updateDisplayedOpacity(_cascadeOpacityEnabled ? _displayedOpacity : 255);
}

void Widget::updateDisplayedColor(const Color3B& parentColor)
{
    Node::updateDisplayedColor(parentColor);
    for (Node* renderer : _renderers) {
        renderer->updateDisplayedColor(_cascadeColorEnabled ? _displayedColor : Color3B::WHITE);
    }
}

// Pictures

bool Widget::loadPicture(Sprite* sprite, const std::string& name, TextureResType type)
{
    if (!sprite) return false;
    bool loaded = false;
    if (!name.empty()) {
        if (type == TextureResType::PLIST) {
            SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
            if (frame) {
                sprite->setSpriteFrame(frame);
                loaded = true;
            } else {
                log("Widget: no sprite frame named %s", name.c_str());
            }
        } else {
            Texture2D* texture = TextureCache::getInstance()->addImage(name);
            if (texture) {
                sprite->setTexture(texture);
                const Size size = texture->getContentSize();
                // The rectangle is reset to the whole picture, as the previous one may have had
                // another size.
                sprite->setTextureRect(Rect(0.0f, 0.0f, size.width, size.height), false, size);
                loaded = true;
            } else {
                log("Widget: cannot load picture %s", name.c_str());
            }
        }
    }
    // Failure clears the sprite, so the previous picture does not stay on show. An empty name ends
    // here too, without a log line, and can be used to remove a picture.
    if (!loaded) {
        sprite->setTexture(nullptr);
        sprite->setTextureRect(Rect::ZERO, false, Size::ZERO);
    }
    return loaded;
}

void Widget::fitRenderer(Node* renderer, const Size& naturalSize)
{
    if (!renderer) return;
    renderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    renderer->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
    // An adapting widget already has the natural size, and an empty renderer would mean dividing
    // by zero.
    if (_ignoreSize || naturalSize.width <= 0.0f || naturalSize.height <= 0.0f) {
        renderer->setScale(1.0f);
    } else {
        // Each axis is stretched on its own, so proportions may change: 100 x 50 in a widget of
        // 200 x 50 is scaled by 2 and 1.
        renderer->setScale(_contentSize.width / naturalSize.width, _contentSize.height / naturalSize.height);
    }
}

} // namespace ui
} // namespace engine
