#pragma once
// The helper every screen calls for small scene-graph chores: named lookups in loaded layouts, touch
// callbacks on plain nodes and widgets, the screen lock, colour layers and widget margins; the
// game's clock, random numbers, text splitting, the guidance hand and delayed calls; armature bones
// and skins, layouts with their timelines, node and screen captures, and layout-tuning overlays.
//
// All of it runs on the GL thread. Times are wall-clock milliseconds through the engine's clock and
// every random draw is one call of the 48-bit generator, so tests can set both.

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class FiniteTimeAction;
class LayerColor;
class Node;
class Ref;
class RenderTexture;
class Sequence;
class Sprite;
class Touch;
namespace armature {
class Armature;
class Bone;
} // namespace armature
namespace editor {
class Timeline;
} // namespace editor
} // namespace engine

class LmHelper {
public:
    // What every node touch callback receives.
    struct _EventParams {
        // The node the listener belongs to.
        engine::Ref* ref = nullptr;
        // 0 began, 1 moved, 2 ended, 3 cancelled.
        int type = 0;
        engine::Touch* touch = nullptr;
        engine::Event* event = nullptr;

        bool isTouchEnded() const;
        // The touch lies inside the node's box in its parent's space (visibility not looked at);
        // false without a node or a parent.
        bool isTouchInSide() const;
        // A release over the node.
        bool isTouchEndedInSide() const;
        // ref as T (a pointer type); null when it is not one.
        template <class T>
        T getRef() const
        {
            return ref ? dynamic_cast<T>(ref) : nullptr;
        }
    };

    // A date broken down from milliseconds.
    struct kDate {
        int year = 0;
        // 1 to 12.
        int month = 0;
        // From 1.
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
        // The milliseconds the date was made from.
        int64_t millis = 0;
    };

    using NodeEventCallback = std::function<void(_EventParams)>;
    using WidgetEventCallback = engine::ui::Widget::TouchCallback;

    // Tag and local z order of the screen-lock layer.
    static const int kLockScreenTag = 34817;
    static const int kLockScreenZOrder = 65534;
    // A margin argument that leaves its side as it is.
    static const int kMarginUnchanged = -32768;
    // Tag and local z order of the guidance hand.
    static const int kGuidanceTag = 33333;
    static const int kGuidanceZOrder = 100;

    // Made on first use, never freed.
    static LmHelper* getInstance();

    // The switch of the layout-tuning overlays; off until set.
    void setDebugEnable(bool enabled) { m_bDebugEnable = enabled; }

    // The first node of the name under root (root first, then each child's whole subtree in child
    // order), as a widget; the callback, when set, is given to it. Null when there is none or it is
    // not a widget.
    static engine::ui::Widget* findViewByName(engine::Node* root, const std::string& name,
                                              const WidgetEventCallback& callback = WidgetEventCallback());
    // The same search, the node found cast to T (a class; null when it is not one). The callback goes
    // to it when it is also a widget.
    template <class T>
    static T* findViewByName(engine::Node* root, const std::string& name,
                             const WidgetEventCallback& callback = WidgetEventCallback())
    {
        T* found = dynamic_cast<T*>(seekNodeByName(root, name));
        if (callback) {
            if (auto* widget = dynamic_cast<engine::ui::Widget*>(found)) widget->addTouchEventListener(callback);
        }
        return found;
    }

    // A touch listener on the node at its scene-graph place: it takes a touch that begins inside the
    // node's box while the node and its ancestors are visible, and reports every phase of it to the
    // callback; with drag the node follows the finger. Null for a null node.
    static engine::EventListenerTouchOneByOne* setNodeEvent(engine::Node* node, bool drag,
                                                            const NodeEventCallback& callback, bool swallow);
    static engine::EventListenerTouchOneByOne* addNodeEvent(engine::Node* node, const NodeEventCallback& callback,
                                                            bool swallow);
    // The node follows the finger; touches are swallowed.
    static void addNodeMoveEvent(engine::Node* node, const NodeEventCallback& callback);
    // A swallowing node listener on the widget of that name under root, or null when there is none.
    static engine::EventListenerTouchOneByOne* addCSBEvent(engine::Node* root, const std::string& name,
                                                           const NodeEventCallback& callback);

    // Gives the callback to the widget of that name under widget; nothing when there is none.
    static void addWidgetEvent(engine::Node* widget, const std::string& name, const WidgetEventCallback& callback);
    // Every topmost widget below node gets the callback (widgets inside a widget are not visited).
    static void setWidgetsEvent(engine::Node* node, const WidgetEventCallback& callback);
    // Every button below node gets the callback, at any depth.
    static void setButtonsEvent(engine::Node* node, const WidgetEventCallback& callback);

    // The node and every ancestor are visible (true for null).
    static bool isAncestorsVisible(engine::Node* node);
    // The node's local (0, 0) in world space, with its unscaled content size.
    static engine::Rect getNodeRect(engine::Node* node);
    // getNodeRect contains the world point, edges included.
    static bool isPointInNode(const engine::Vec2& point, engine::Node* node);
    static void setPositionBy(engine::Node* node, float dx, float dy);

    // A colour layer (not added anywhere) whose centre sits on the rectangle's origin, with the
    // rectangle's size.
    static engine::LayerColor* createLayerColor(const engine::Rect& rect, const engine::Color4B& color);
    // Centres the layer on the screen with the visible size.
    static void setLayerColorCenterOfScreen(engine::LayerColor* layer);

    // Covers the node (null: the running scene) with a transparent layer that takes every touch until
    // unlockScreen; a second lock adds nothing.
    static void lockScreen(engine::Node* node);
    static void unlockScreen(engine::Node* node);

    // Sets (To) or adds to (By) each margin side whose argument is not kMarginUnchanged; a widget
    // without layout parameters is left as it is.
    static void widgetMarginTo(engine::ui::Widget* widget, float left, float top, float right, float bottom);
    static void widgetMarginBy(engine::ui::Widget* widget, float left, float top, float right, float bottom);
    // A sequence, not yet run, that moves the widget by delta over the duration and then keeps its
    // margins to match. With a duration of 0 the move and the margins happen at once.
    static engine::Sequence* widgetMoveBy(engine::ui::Widget* widget, float duration, const engine::Vec2& delta);

    // Wall-clock milliseconds since 1970.
    static int64_t currentTimeMillis();
    static std::string currentTimeMillisString();
    // The number's decimal text.
    template <class T>
    static std::string atos(T value)
    {
        std::stringstream stream;
        stream << value;
        std::string text;
        stream >> text;
        return text;
    }
    // The calendar date of millis / 1000 seconds plus hours (the time zone's offset).
    static kDate convertToDate(int64_t millis, int hours);
    // Today in UTC+8.
    static kDate currentTimeDate();
    // The date printed by a format of up to six integer conversions, taking year, month, day, hour,
    // minute and second in that order; at most 63 characters. Any other format gives empty text (logged).
    static std::string convertToDateFormat(const kDate& date, const std::string& format);
    static std::string getCurrentTimeFormat(const std::string& format);
    // Days from 1 January of year 1 (day 0) to the date.
    static int absDay(const kDate& date);
    // Whether the local calendar day changed since the last call (false on the very first call).
    static bool isNewDay();

    // Every integer from min to max, both included.
    static int randomI(int min, int max);
    // From min to max + 1 - 1/p in steps of 1/p, p = 10^decimals.
    static float randomF(float min, float max, int decimals);
    // True with the probability (0 to 1), in steps of 1/100.
    static bool percentToDo(float probability);
    // 36 letters in the shape XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX.
    static std::string randomUUID(bool lowerCase);

    // True on the first call for the key, ever (kept in the settings store).
    static bool isFirstTimeToDo(const std::string& key);

    // The pieces between delimiters, white space and empty pieces kept; an empty text is one empty piece.
    static std::vector<std::string> split(std::string text, std::string delimiter);
    // The text between the last of the openers and the closer after it, or empty text.
    static std::string splitEdges(const std::string& text, const std::string& openers, const std::string& closer);

    // A pulsing hand whose top-right corner meets the node's, moved by offset.
    static void addGuidanceToNode(engine::Node* node, const engine::Vec2& offset);
    // Removes one hand from the node.
    static void removeGuidance(engine::Node* node);

    // Calls the function after delay seconds from a helper node in node (null: the running scene); the
    // call waits while that parent is off stage and is dropped with it. Returns a fresh identifier.
    static std::string delayInvoked(float delay, const std::function<void()>& function, engine::Node* node);

    static bool isiPhoneSystem() { return false; }
    static bool isAndroidSystem() { return true; }

    // What loadRunCSBAction calls once the animation first reaches its last frame.
    using CSBActionCallback = std::function<void(engine::Node* root, engine::editor::Timeline* timeline)>;
    // Ends the names given to sequenceAniamtions.
    static const char* const kSequenceEnd;

    // Hides the bone: its display goes transparent and the bone shows none. A null armature is logged.
    static void hideBone(engine::armature::Armature* armature, const std::string& boneName);
    // Shows display 0 when the bone shows none, and makes the display shown opaque.
    static void showBone(engine::armature::Armature* armature, const std::string& boneName);
    // Shows display 0 with the sprite's picture: a skin there takes its frame; otherwise the sprite itself
    // becomes display 0. Without a sprite (or a picture that does not load) the bone only shows display 0.
    static void changeBoneSkin(engine::armature::Armature* armature, const std::string& boneName,
                               engine::Sprite* sprite);
    static void changeBoneSkin(engine::armature::Armature* armature, const std::string& boneName,
                               const std::string& file);
    // Every bone draws with the premultiplied-alpha blend (one, one minus source alpha).
    static void setBonesBlendFuncAlpha(engine::armature::Armature* armature);
    // Makes the node display 0 of the bone, moved so that scaling it by scale keeps it on the bone.
    static void changeSkinWithScale(engine::armature::Armature* armature, const std::string& boneName,
                                    engine::Node* node, float scale);
    // Puts a swallowing touch area named after the bone over its display into parent (a node whose
    // space is world space, such as a scene or a full-screen layer at the origin).
    static void addBoneEvent(engine::Node* parent, engine::armature::Armature* armature, const std::string& boneName,
                             const NodeEventCallback& callback);
    // Always false.
    static bool isTouchInBone(engine::armature::Bone* bone, const engine::Vec2& point);

    // The widget tree of an older widget file, or null.
    static engine::ui::Widget* loadWidgetFromJson(const std::string& path);
    // The node tree of a layout file, laid out; sized like its descendant childName when one is named and
    // found. Null when the file gives nothing.
    static engine::Node* loadCSB(const std::string& path, const std::string& childName = "");
    // The layout file's timeline, running on the node (not playing), or null.
    static engine::editor::Timeline* getActionTimeLine(const std::string& path, engine::Node* node);
    // Loads the layout and plays one of its animations; the callback runs once, when the animation first
    // reaches its last frame (a looped one goes on). Returns the root, or null.
    static engine::Node* loadRunCSBAction(const std::string& path, const std::string& animationName, bool loop,
                                          const CSBActionCallback& callback);

    // Plays the armature's movements one after another, each when the one before completes; the names end
    // with kSequenceEnd (or with the last argument). One sequence runs at a time in the whole game.
    template <class... Names>
    static void sequenceAniamtions(engine::armature::Armature* armature, const char* first, Names... more)
    {
        playSequence(armature, std::vector<const char*>{first, more...});
    }

    // Renders the nodes, in order, into a new texture of the size: centred, and scaled to cover it unless
    // unscaled. Every node's placement is put back afterwards. Null (logged) for an empty size.
    static engine::RenderTexture* captureScreen(const std::vector<engine::Node*>& nodes, const engine::Size& size,
                                                bool unscaled);
    // The centre of the visible area at its own scale, cut to the size's aspect ratio.
    static engine::RenderTexture* captureScreenWithSize(const std::vector<engine::Node*>& nodes,
                                                        const engine::Size& size);
    // The rectangle of the size from the nodes' origin.
    static engine::RenderTexture* captureScreenWithSizeChange(const std::vector<engine::Node*>& nodes,
                                                              const engine::Size& size);
    // The node alone, at half its size plus the offset, in a texture of its content size. Null (logged)
    // for a node of no size.
    static engine::RenderTexture* captureNodeImage(engine::Node* node, const engine::Vec2& offset);
    // A new sprite showing the sprite drawn at the scale (which it keeps); drawn at the next render.
    static engine::Sprite* getScaleSprite(engine::Sprite* sprite, float scale);

    // Layout-tuning overlays (nothing while the debug switch is off). A draggable yellow box over the
    // rectangle (parent null: the running scene) that logs its box on each release.
    void debugRect(const engine::Rect& rect, engine::Node* parent);
    // A 100 x 100 yellow box centred on the point that calls the function on each release.
    void debugEnter(const engine::Vec2& point, engine::Node* parent, const std::function<void()>& function);
    // The node follows the finger and logs its position less origin on each release.
    void debugPosition(engine::Node* node, const engine::Vec2& origin);
    // Two yellow boxes on the node that scale it down and up by step.
    void debugScale(engine::Node* node, float step);

private:
    LmHelper() = default;
    ~LmHelper() = default;
    LmHelper(const LmHelper&) = delete;
    LmHelper& operator=(const LmHelper&) = delete;

    static engine::Node* seekNodeByName(engine::Node* root, const std::string& name);
    static void playSequence(engine::armature::Armature* armature, const std::vector<const char*>& names);
    // Places the nodes, draws them into a new texture of the size and puts them back.
    static engine::RenderTexture* captureNodes(const std::vector<engine::Node*>& nodes, const engine::Size& size,
                                               const std::function<void(engine::Node*)>& place);
    // Sets the widget's margin to what the function makes of it; nothing without layout parameters.
    static void changeMargin(engine::ui::Widget* widget,
                             const std::function<engine::ui::Margin(engine::ui::Margin)>& change);

    bool m_bDebugEnable = false;

    static LmHelper* _pHelper;
};
