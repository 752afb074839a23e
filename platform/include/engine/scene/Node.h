#pragma once
// The scene-graph node: children ordered by z, a transform, running state, schedules, actions and components.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace engine {

class Action;
class Component;
class Renderer;
class Scheduler;
class ActionManager;
class EventDispatcher;
class GLProgram;
class ProgramState;
class Scene;

// Flags passed down the draw traversal.
enum : uint32_t {
    kFlagsTransformDirty = 1u << 0,
    kFlagsContentSizeDirty = 1u << 1,
};

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();

    // Children. A null child is logged and ignored; a child that already has a parent is refused.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Children sorted by local z, then by order of addition (sorted lazily, before visiting and dispatching:
    // call sortAllChildren() first when the order matters).
    const Vector<Node*>& getChildren() const { return _children; }
    Vector<Node*>& getChildren() { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    // First direct child with the tag or name, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T getChildByName(const std::string& name) const
    {
        return dynamic_cast<T>(getChildByName(name));
    }
    Node* getParent() const { return _parent; }
    // Only sets the pointer (addChild and removeChild call it); the node's transform counts as changed.
    virtual void setParent(Node* parent);

    // Removal with clean-up stops the node's actions and schedules and removes its listeners;
    // without clean-up the node keeps them (they pause while it is off stage).
    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Gives the child a new z; it goes after the siblings of that z, as if added again.
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts the children when their order changed.
    virtual void sortAllChildren();

    int getTag() const { return _tag; }
    virtual void setTag(int tag) { _tag = tag; }
    const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }
    Ref* getUserObject() const { return _userObject; }
    void setUserObject(Ref* object);

    // Geometry, in the parent's space (points).
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void getPosition(float* x, float* y) const;
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    // Position as a fraction of the parent's content size (applied now, or when the node gets a parent).
    void setNormalizedPosition(const Vec2& position);
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    // When set, the node's corner (not its anchor point) sits at its position; rotation and scale still
    // turn around the anchor point.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale; logs when x and y differ.
    float getScale() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, positive clockwise, around the anchor point.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotationX; }
    // Rotation of the node's y axis (skew x) and x axis (skew y) alone, degrees clockwise.
    virtual void setRotationSkewX(float degrees);
    virtual void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return _rotationX; }
    float getRotationSkewY() const { return _rotationY; }
    // Shear, degrees: skew x slants the node's y axis towards x, skew y its x axis towards y.
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }

    // Opacity 0-255 and colour; cascading passes them on to children multiplied with the parent's.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // Z orders: local among siblings; global across the whole scene (used by the touch dispatch order too).
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return _globalZOrder; }
    // Order of addition among siblings with equal z.
    unsigned int getOrderOfArrival() const { return _orderOfArrival; }

    // Running state: a node runs while it is in the running scene. onEnter resumes the node's schedules,
    // actions and listeners and enters the children; onExit pauses them; overrides call the base.
    bool isRunning() const { return _running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the node's actions and schedules and removes its listeners, recursively.
    virtual void cleanup();
    Scene* getScene() const;

    // Transforms. Node to parent: translate(-anchor), skew, scale, rotate, translate(position), then the
    // additional transform.
    virtual const Mat4& getNodeToParentTransform() const;
    AffineTransform getNodeToParentAffineTransform() const;
    Mat4 getParentToNodeTransform() const;
    Mat4 getNodeToWorldTransform() const;
    AffineTransform getNodeToWorldAffineTransform() const;
    Mat4 getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // As above, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The node's content rectangle in its parent's space.
    virtual Rect getBoundingBox() const;
    // An extra transform applied after the node's own, i.e. node to parent = additional x own (null
    // removes it); displays hung on bones get the bone's transform this way.
    virtual void setAdditionalTransform(const Mat4* additional);
    // Replaces the node-to-parent transform until the next change of position, scale, rotation, skew,
    // anchor or content size.
    void setNodeToParentTransform(const Mat4& transform);

    // Drawing: visit skips an invisible node, passes the parent's transform down and keeps the director's
    // model-view matrix on the node's while it visits the children of z < 0, draws itself, then visits the
    // rest. draw is the node's own content; transform is its model-view (parent's x node to parent).
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    // Visits with the director's renderer and its current model-view matrix as the parent's transform:
    // outside the frame's traversal the node is drawn on its own, as if it had no parent (render textures).
    void visit();
    // The model-view transform of the last visit.
    const Mat4& getModelViewTransform() const { return _modelViewTransform; }

    // The program a drawing node draws with, through its program's one shared state (see ProgramState.h).
    // Setting a program sets that program's state; null removes it (drawing nodes fall back to their
    // built-in program). The node retains the state and its program.
    virtual void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const;
    virtual void setGLProgramState(ProgramState* state);
    ProgramState* getGLProgramState() const { return _glProgramState; }

    // Schedules on the director's scheduler, keyed by the node and the key; they run only while the node
    // is running (scheduled paused when it is not).
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Called every frame after scheduleUpdate, with the frame time in seconds.
    virtual void update(float dt);
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    void pause();
    void resume();

    // Actions on the director's action manager; they run only while the node is running.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Named components, updated every frame while the node is running. A null component, one owned by
    // another node or a name already used is logged and refused (false).
    bool addComponent(Component* component);
    Component* getComponent(const std::string& name) const;
    bool removeComponent(const std::string& name);
    void removeAllComponents();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    std::string getDescription() const;

protected:
    Node();
    ~Node() override;

    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool useTag);
    void insertChild(Node* child, int z);
    void detachChild(Node* child, long index, bool cleanup);
    void updateTransformIfDirty() const;
    // The node's model-view for this visit and the flags it passes on: transform dirty when its
    // model-view changed since the last visit, content size dirty when its size changed.
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    // Marks the transform for recomputation after a geometry change.
    void markTransformDirty();
    // Called when the displayed colour or opacity changed; drawing nodes refresh their vertices here.
    virtual void updateColor() {}
    void updateCascadeOpacity();
    void updateCascadeColor();
    // Whether this node is node or one of its ancestors.
    bool isSelfOrAncestorOf(const Node* node) const;
    void updateComponents(float dt);
    void ensureComponentsScheduled();

    Node* _parent = nullptr;
    Vector<Node*> _children;
    bool _reorderChildDirty = false;
    int _tag = kInvalidTag;
    std::string _name;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    Vec2 _position;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    bool _ignoreAnchorPointForPosition = false;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotationX = 0.0f;
    float _rotationY = 0.0f;
    float _skewX = 0.0f;
    float _skewY = 0.0f;
    bool _visible = true;

    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE;
    Color3B _displayedColor = Color3B::WHITE;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;

    int _localZOrder = 0;
    float _globalZOrder = 0.0f;
    unsigned int _orderOfArrival = 0;

    bool _running = false;
    bool _transitionFinished = false;
    Vec2 _normalizedPosition;
    bool _usingNormalizedPosition = false;

    mutable Mat4 _transform;
    mutable bool _transformDirty = true;
    bool _transformUpdated = true;
    bool _contentSizeDirty = true;
    Mat4 _additionalTransform;
    bool _useAdditionalTransform = false;
    // The transform the last visit computed (parent's world transform times ours).
    Mat4 _modelViewTransform;

    Vector<Component*> _components;
    ProgramState* _glProgramState = nullptr;
    GLProgram* _glProgram = nullptr;
};

} // namespace engine
