#pragma once
// The base of the UI widgets: a node that can be touched, enabled, lit and laid out in percent.
//
// Touches: a touch-enabled widget registers a one-by-one listener at its scene-graph place. A touch is
// taken when it begins inside the widget's box (edges included) and inside the box of every clipping
// layout above it, while the widget and its ancestors are visible and enabled; a taken touch is hidden
// from the widgets below unless swallowing is off. The widget then reports began, moved, ended (released
// over the widget: a click) or cancelled (released elsewhere, or the system took the finger) to its touch
// callback, and passes each phase to its parent widgets (interceptTouchEvent), so a scroll view can take
// over a drag that began on one of its buttons.
//
// Pictures and text of a widget are drawn by nodes it keeps for itself (its renderers): they are not
// among getChildren(), so a layout's children are only the widgets and nodes put there.
//
// Layout: size and position may be given as a fraction of the parent's size; the layout pass
// (Helper::doLayout, or a parent widget's size change) recomputes them, and the widget's layout
// parameter pins it to parent edges with margins.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"
#include "engine/ui/LayoutParameter.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;

namespace ui {

// The phases reported to touch callbacks.
enum class TouchEventType {
    BEGAN = 0,
    MOVED = 1,
    ENDED = 2,
    CANCELLED = 3,
};

// Where a picture comes from: a file, or a frame of the sprite-frame cache (sheets are property lists).
enum class TextureResType {
    LOCAL = 0,
    PLIST = 1,
};

// The look of a widget that is enabled: NORMAL, or HIGHLIGHT while a finger holds it.
enum class BrightStyle {
    NONE = -1,
    NORMAL = 0,
    HIGHLIGHT = 1,
};

enum class SizeType {
    ABSOLUTE = 0,
    PERCENT = 1,
};

enum class PositionType {
    ABSOLUTE = 0,
    PERCENT = 1,
};

class Widget : public Node {
public:
    using TouchEventType = ui::TouchEventType;
    using TextureResType = ui::TextureResType;
    using BrightStyle = ui::BrightStyle;
    using SizeType = ui::SizeType;
    using PositionType = ui::PositionType;
    // (sender, phase). One per widget: setting one replaces the last.
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    // (sender), after the ended phase of a touch released over the widget.
    using ClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    bool init() override;

    // A disabled widget takes no touches (nor do the widgets inside it) and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // A widget that is not bright shows its disabled look but still takes touches.
    virtual void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return _brightStyle; }
    // Whether a finger holds the widget now (the pressed look).
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    // Registers (or removes) the widget's touch listener.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // On by default: a touch the widget takes reaches nothing below it.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // On by default: the widget's touch phases are also passed to its parent widgets.
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    void addTouchEventListener(const TouchCallback& callback) { _touchCallback = callback; }
    void addClickEventListener(const ClickCallback& callback) { _clickCallback = callback; }

    // Whether a world point is inside the widget's box, edges included (rotation and scale applied).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether every clipping layout above the widget contains the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    bool isAncestorsVisible() const;
    bool isAncestorsEnabled() const;

    // World points of the last touch's began, latest move and end.
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }
    // The anchor point in world space.
    Vec2 getWorldPosition() const;

    // The nearest ancestor that is a widget, or null.
    Widget* getWidgetParent() const;

    // Size and position as fractions of the parent's content size (applied now when there is a parent,
    // and by every layout pass). Absolute ones keep their points; their fractions follow them.
    void setSizeType(SizeType type);
    SizeType getSizeType() const { return _sizeType; }
    void setSizePercent(const Vec2& percent);
    const Vec2& getSizePercent() const { return _sizePercent; }
    void setPositionType(PositionType type);
    PositionType getPositionType() const { return _positionType; }
    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent() const { return _positionPercent; }
    // True: the content size follows the widget's picture or text (the default for pictures and text);
    // false: the size given is kept and the picture is stretched to it.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    // The size last given with setContentSize, whether or not the picture decides the content size.
    const Size& getCustomSize() const { return _customSize; }
    // The natural size of the widget's picture or text (zero for a plain widget).
    virtual Size getVirtualRendererSize() const;
    // The node that draws the widget's main picture or text, or null.
    virtual Node* getVirtualRenderer();

    // The margins and pinned edges used by the layout pass (null: none). Retained.
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter() const { return _layoutParameter; }
    // Recomputes percent size and position and the pinned edges for a parent of this size.
    virtual void updateSizeAndPosition(const Size& parentSize);
    // The same for the parent's content size (nothing without a parent).
    void updateSizeAndPosition();

    void setContentSize(const Size& size) override;
    void setPosition(const Vec2& position) override;
    using Node::setPosition;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    // The touch listener's handlers; subclasses override them and call the base.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A touch phase of a widget inside this one; the default passes it on to the parent widget.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    // Passes a phase of this widget's touch to its parent widget (when propagation is on).
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);

protected:
    Widget();
    ~Widget() override;

    // The content size changed: renderers are refitted and child widgets laid out again.
    virtual void onSizeChanged();
    // The look to show: disabled (not enabled or not bright), pressed (highlighted) or normal.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    void updateLook();

    // The touch outcomes, which call the callbacks; subclasses add their own events around them.
    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();

    // Renderers: drawn with the widget (z < 0 below its children of z < 0, the rest after its own draw),
    // entering and leaving the stage with it, receiving its cascaded colour and opacity.
    void addRenderer(Node* renderer, int localZOrder);
    void removeRenderer(Node* renderer);
    const Vector<Node*>& getRenderers() const { return _renderers; }

    // Shows a picture in the sprite: a file through the texture cache, or a frame of the sprite-frame
    // cache. False (logged) when it cannot be found; the sprite is then left empty.
    static bool loadPicture(Sprite* sprite, const std::string& name, TextureResType type);
    // Scales a renderer so that a picture of natural size fills the widget's content size (or back to
    // scale 1 when the widget adapts to its picture); the renderer is centred in the widget.
    void fitRenderer(Node* renderer, const Size& naturalSize);

    // Sets the content size again: the picture's natural size when adapting, else the custom size.
    void refreshContentSize();

    void createTouchListener();
    void removeTouchListener();

    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    BrightStyle _brightStyle = BrightStyle::NONE;
    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    // Whether the touch in progress began on the widget.
    bool _hit = false;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;

    SizeType _sizeType = SizeType::ABSOLUTE;
    Vec2 _sizePercent;
    PositionType _positionType = PositionType::ABSOLUTE;
    Vec2 _positionPercent;
    bool _ignoreSize = false;
    Size _customSize;
    LayoutParameter* _layoutParameter = nullptr;

    Vector<Node*> _renderers;
    bool _renderersSortDirty = false;
};

} // namespace ui
} // namespace engine
