/*
 * The scene tree's base: it keeps children, placement, colour, running state, schedules, actions
 * and components, and draws nothing itself. Setters mostly record a value and mark it dirty;
 * sorting and matrices are worked out when a visit or a query needs them. Opacity and colour
 * instead go down the tree at once. visit() carries the transform from parent to child, and
 * onEnter() and onExit() start and pause what the node registered with the Director's services.
 * Callbacks may change the tree, so walks that run them use copies or indices and check parents
 * again.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Order of addition shared by every node, so a re-added or re-ordered child goes after its equals.
unsigned int g_nextOrderOfArrival = 1;

// Components are updated by a keyed schedule of their own, so that scheduleUpdate stays free for the node.
const char* const kComponentsScheduleKey = "engine.node.components";

// 255 is the neutral factor and the result is cut, not rounded: 128 by 128 is 16384 / 255, giving
// 64.
uint8_t multiplyChannel(uint8_t value, uint8_t by)
{
    return static_cast<uint8_t>(static_cast<unsigned>(value) * by / 255u);
}

} // namespace

Node::Node() = default;

Node::~Node()
{
    // Children may outlive us (someone else retains them): they must not point back.
    for (Node* child : _children) child->_parent = nullptr;
    _children.clear();
    for (Component* component : _components) component->setOwner(nullptr);
    _components.clear();

    Director* director = Director::getInstance();
    // Listeners, actions and schedules are registered under this pointer and must not outlast it.
    // A service that is not there is skipped.
    if (EventDispatcher* dispatcher = director->getEventDispatcher()) dispatcher->removeEventListenersForTarget(this);
    if (ActionManager* actions = director->getActionManager()) actions->removeAllActionsFromTarget(this);
    if (Scheduler* scheduler = director->getScheduler()) scheduler->unscheduleAllForTarget(this);
    safeRelease(_userObject);
    safeRelease(_glProgramState);
    safeRelease(_glProgram);
}

Node* Node::create()
{
    return engine::create(new Node());
}

bool Node::init()
{
    return true;
}

// Children

void Node::addChild(Node* child)
{
    if (!child) {
        log("Node::addChild: the child is null");
        return;
    }
    // The child keeps the z order and name it already has.
    addChild(child, child->_localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder)
{
    if (!child) {
        log("Node::addChild: the child is null");
        return;
    }
    addChild(child, localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    // The tag variant leaves the child's name alone, and the named one leaves its tag alone.
    addChildHelper(child, localZOrder, tag, std::string(), true);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    addChildHelper(child, localZOrder, kInvalidTag, name, false);
}

// All addChild() variants end here. The checks come before any change, so a refused child and this
// node stay as they were. The child is fully linked, named and coloured before it is entered, so
// its onEnter() can already use its parent.
void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool useTag)
{
    if (!child) {
        log("Node::addChild: the child is null");
        return;
    }
    if (child->_parent) {
        log("Node::addChild: %s already has a parent; it is not added again", child->getDescription().c_str());
        return;
    }
    // Such a link would make a ring, and the walks up through _parent or down through _children
    // would not end.
    if (child->isSelfOrAncestorOf(this)) {
        log("Node::addChild: %s cannot be added below itself", child->getDescription().c_str());
        return;
    }
    insertChild(child, localZOrder);
    if (useTag) {
        child->setTag(tag);
    } else if (child->_name != name) {
        child->setName(name);
    }
    child->setParent(this);
    // A normalized position is a share of the parent's size, so it can be turned into points only
    // now.
    if (child->_usingNormalizedPosition) child->setNormalizedPosition(child->_normalizedPosition);
    // Brings the child in line with what this node already shows; without cascading it keeps its
    // own values.
    if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColorEnabled) child->updateDisplayedColor(_displayedColor);
    // Under a node that is not running the child waits for this node's own onEnter().
    if (_running) {
        child->onEnter();
        // A child added after the scene's transition ended would otherwise never hear of it.
        if (_transitionFinished && child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z)
{
    _reorderChildDirty = true;
    _children.pushBack(child);
    child->_localZOrder = z;
    // A larger number means added later. It settles the order among children of equal z in
    // sortAllChildren().
    child->_orderOfArrival = g_nextOrderOfArrival++;
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    // Unnamed nodes have an empty name, so a search for one would match any of them.
    if (name.empty()) return nullptr;
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

void Node::setParent(Node* parent)
{
    _parent = parent;
    // The node's own matrix is unchanged, but its place in the world is not, so the next visit
    // must report a change.
    _transformUpdated = true;
}

void Node::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    // _parent may hold the last reference, so nothing of this node is used after the call below.
    if (!_parent) {
        log("Node::removeFromParent: %s has no parent", getDescription().c_str());
        return;
    }
    _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child) {
        log("Node::removeChild: the child is null");
        return;
    }
    long index = _children.getIndex(child);
    if (index < 0) {
        log("Node::removeChild: %s is not a child of %s", child->getDescription().c_str(), getDescription().c_str());
        return;
    }
    detachChild(child, index, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    Node* child = getChildByTag(tag);
    if (!child) {
        log("Node::removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    Node* child = getChildByName(name);
    if (!child) {
        log("Node::removeChildByName: no child named \"%s\"", name.c_str());
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // A child's onExit may remove its siblings: work on a retained copy.
    Vector<Node*> children = _children;
    for (Node* child : children) {
        // Looked up afresh for each child, since earlier removals shift the indices and a callback
        // may already have taken this one out.
        long index = _children.getIndex(child);
        if (index >= 0) detachChild(child, index, cleanup);
    }
}

// Order matters: exit, then cleanup, then unlinking, so the callbacks still see the parent.
// Without cleanup the child's actions and schedules stay, paused, and go on if it is added again.
void Node::detachChild(Node* child, long index, bool cleanup)
{
    // Kept alive until it is fully detached: its exit callbacks run first.
    child->retain();
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The callbacks may have moved things around.
    index = _children.getIndex(child);
    if (index >= 0) {
        // Takes this node's share back out, so the loose child shows its own opacity and colour
        // again.
        if (_cascadeOpacityEnabled) child->updateDisplayedOpacity(255);
        if (_cascadeColorEnabled) child->updateDisplayedColor(Color3B::WHITE);
        child->setParent(nullptr);
        _children.erase(static_cast<size_t>(index));
    }
    child->release();
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child || child->_parent != this) {
        log("Node::reorderChild: not a child of %s", getDescription().c_str());
        return;
    }
    _reorderChildDirty = true;
    // The fresh number puts the child behind the others of its new z order, even if that z is the
    // one it had.
    child->_orderOfArrival = g_nextOrderOfArrival++;
    child->_localZOrder = localZOrder;
}

void Node::sortAllChildren()
{
    // Adding and reordering only raise the flag, so many changes between two visits cost one sort.
    if (!_reorderChildDirty) return;
    std::stable_sort(_children.data().begin(), _children.data().end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

void Node::setLocalZOrder(int z)
{
    if (z == _localZOrder) return;
    // The parent has to do it, because its child list needs sorting again; a node without a parent
    // has no list to sort.
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

void Node::setGlobalZOrder(float z)
{
    _globalZOrder = z;
}

void Node::setUserObject(Ref* object)
{
    safeAssign(_userObject, object);
}

bool Node::isSelfOrAncestorOf(const Node* node) const
{
    // Climbs from the given node to its root. A null node gives false.
    for (const Node* n = node; n; n = n->_parent) {
        if (n == this) return true;
    }
    return false;
}

// Geometry

void Node::markTransformDirty()
{
    _transformDirty = true;
    _transformUpdated = true;
}

void Node::setPosition(const Vec2& position)
{
    // An explicit position ends normalized placement, even when the point is the same as before.
    _usingNormalizedPosition = false;
    if (_position == position) return;
    _position = position;
    markTransformDirty();
}

void Node::getPosition(float* x, float* y) const
{
    if (x) *x = _position.x;
    if (y) *y = _position.y;
}

void Node::setNormalizedPosition(const Vec2& position)
{
    _normalizedPosition = position;
    _usingNormalizedPosition = true;
    // Without a parent only the share is stored, and addChildHelper() calls this again later. In a
    // parent of 400 by 300, (0.5, 0.5) becomes (200, 150).
    if (!_parent) return;
    const Size& size = _parent->getContentSize();
    Vec2 p(size.width * position.x, size.height * position.y);
    if (p != _position) {
        _position = p;
        markTransformDirty();
    }
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    if (anchor == _anchorPoint) return;
    _anchorPoint = anchor;
    // Anchor shares are kept in points too: (0.5, 0.5) on a size of 80 by 40 is (40, 20).
    // setContentSize() keeps the same product up to date.
    _anchorPointInPoints = Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    if (ignore == _ignoreAnchorPointForPosition) return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size)
{
    if (size == _contentSize) return;
    _contentSize = size;
    _anchorPointInPoints = Vec2(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
    // The next visit passes this on as a flag and clears it.
    _contentSizeDirty = true;
    markTransformDirty();
}

void Node::setScale(float scale)
{
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY)
{
    if (scaleX == _scaleX && scaleY == _scaleY) return;
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX)
{
    setScale(scaleX, _scaleY);
}

void Node::setScaleY(float scaleY)
{
    setScale(_scaleX, scaleY);
}

float Node::getScale() const
{
    if (_scaleX != _scaleY) log("Node::getScale: scale x %g and y %g differ; answering x", _scaleX, _scaleY);
    return _scaleX;
}

void Node::setRotation(float degrees)
{
    // Both angles must match, since a rotation skew may have set them apart.
    if (_rotationX == degrees && _rotationY == degrees) return;
    _rotationX = _rotationY = degrees;
    markTransformDirty();
}

void Node::setRotationSkewX(float degrees)
{
    if (_rotationX == degrees) return;
    _rotationX = degrees;
    markTransformDirty();
}

void Node::setRotationSkewY(float degrees)
{
    if (_rotationY == degrees) return;
    _rotationY = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees)
{
    if (_skewX == degrees) return;
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees)
{
    if (_skewY == degrees) return;
    _skewY = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible)
{
    if (visible == _visible) return;
    _visible = visible;
    // Coming back into view after moving while hidden: the next visit must see it as changed.
    if (visible) _transformUpdated = true;
}

// Opacity and colour

void Node::setOpacity(uint8_t opacity)
{
    _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateCascadeOpacity()
{
    // Full opacity stands for a parent that is missing or does not cascade.
    uint8_t parentOpacity = 255;
    if (_parent && _parent->isCascadeOpacityEnabled()) parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

// Real opacity is what was set; displayed opacity is that scaled by the parent. A real 128 under a
// parent showing 128 displays 64, and a cascading node hands its children that 64 in turn. The
// real value never changes here, so nothing is lost when the parent brightens again.
void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    _displayedOpacity = multiplyChannel(_realOpacity, parentOpacity);
    // Lets a subclass refresh colours it has derived from the displayed values.
    updateColor();
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (enabled == _cascadeOpacityEnabled) return;
    _cascadeOpacityEnabled = enabled;
    if (enabled) {
        updateCascadeOpacity();
    } else {
        // Children drop this node's share and return to their own opacity.
        for (Node* child : _children) child->updateDisplayedOpacity(255);
    }
}

void Node::setColor(const Color3B& color)
{
    _realColor = color;
    updateCascadeColor();
}

void Node::updateCascadeColor()
{
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
    // Works like opacity, one channel at a time, with white as the neutral parent.
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    _displayedColor =
        Color3B(multiplyChannel(_realColor.r, parentColor.r), multiplyChannel(_realColor.g, parentColor.g),
                multiplyChannel(_realColor.b, parentColor.b));
    updateColor();
    if (_cascadeColorEnabled) {
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (enabled == _cascadeColorEnabled) return;
    _cascadeColorEnabled = enabled;
    if (enabled) {
        updateCascadeColor();
    } else {
        // White multiplies each channel by 255 / 255, which leaves the children's own colours.
        for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
    }
}

// Running state

void Node::onEnter()
{
    // A second call must not enter the components and children twice.
    if (_running) return;
    _transitionFinished = false;
    // Set before any callback, so that a child or component added from one is entered at once.
    _running = true;
    resume();
    ensureComponentsScheduled();
    for (Component* component : Vector<Component*>(_components)) component->onEnter();
    // A copy: a child's onEnter may add or remove siblings (an added one enters through addChild).
    for (Node* child : Vector<Node*>(_children)) {
        // A sibling's callback may have removed this child, or entered it already through
        // addChild().
        if (child->_parent == this && !child->_running) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish()
{
    // Set before the children are told, so one added from a callback hears of it through
    // addChildHelper().
    _transitionFinished = true;
    for (Node* child : Vector<Node*>(_children)) {
        if (child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart()
{
    for (Node* child : Vector<Node*>(_children)) {
        // A child that an earlier callback moved away is no longer ours to tell.
        if (child->_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit()
{
    if (!_running) return;
    pause();
    // Cleared before the callbacks: a child added during the exit is not started, and a nested
    // onExit() returns at once.
    _running = false;
    _transitionFinished = false;
    for (Component* component : Vector<Component*>(_components)) component->onExit();
    for (Node* child : Vector<Node*>(_children)) {
        if (child->_parent == this && child->_running) child->onExit();
    }
}

void Node::cleanup()
{
    // Ends for good what onExit() only pauses, here and in the whole subtree.
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : Vector<Node*>(_children)) child->cleanup();
}

Scene* Node::getScene() const
{
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    // Null when the topmost node is not a Scene, as in a tree that is not attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// Transforms

void Node::updateTransformIfDirty() const
{
    if (!_transformDirty) return;
    float rx = degreesToRadians(_rotationX);
    float ry = degreesToRadians(_rotationY);
    // Clockwise with y up: the x axis turns towards -y, the y axis towards +x.
    float ra = std::cos(ry), rb = -std::sin(ry);
    // With equal angles this is a plain rotation: 90 degrees sends (1, 0) to (0, -1) and (0, 1) to
    // (1, 0). Different angles turn each axis by its own amount.
    float rc = std::sin(rx), rd = std::cos(rx);
    // Shear, then scale.
    float tanX = std::tan(degreesToRadians(_skewX));
    float tanY = std::tan(degreesToRadians(_skewY));
    // With skew x 45 and scale x 2, kc is 2, so the point (0, 1) shifts 2 to the right before the
    // rotation.
    float ka = _scaleX, kb = _scaleY * tanY, kc = _scaleX * tanX, kd = _scaleY;

    AffineTransform t;
    // Rotation times the sheared scale: points are sheared and scaled first and turned afterwards.
    t.a = ra * ka + rc * kb;
    t.b = rb * ka + rd * kb;
    t.c = ra * kc + rc * kd;
    t.d = rb * kc + rd * kd;
    // The anchor point lands on the position; when it is ignored the corner does (at rest).
    Vec2 pivot = _ignoreAnchorPointForPosition ? _position + _anchorPointInPoints : _position;
    // With position 100, anchor 50 points and scale 2, tx is 100 - 100 = 0 and the anchor lands on
    // 0 + 2 * 50 = 100. With the anchor ignored the pivot is 150, and at scale 1 tx is 100, the
    // position itself.
    t.tx = pivot.x - (t.a * _anchorPointInPoints.x + t.c * _anchorPointInPoints.y);
    t.ty = pivot.y - (t.b * _anchorPointInPoints.x + t.d * _anchorPointInPoints.y);

    _transform = Mat4::fromAffine(t);
    // Multiplied from the left, so it acts after the node's own transform, in the parent's space.
    if (_useAdditionalTransform) _transform = _additionalTransform * _transform;
    _transformDirty = false;
}

const Mat4& Node::getNodeToParentTransform() const
{
    updateTransformIfDirty();
    return _transform;
}

AffineTransform Node::getNodeToParentAffineTransform() const
{
    return getNodeToParentTransform().toAffine();
}

Mat4 Node::getParentToNodeTransform() const
{
    return getNodeToParentTransform().getInversed();
}

Mat4 Node::getNodeToWorldTransform() const
{
    Mat4 t = getNodeToParentTransform();
    // Each parent goes on the left, since a point passes through the nearest transform first. The
    // result is worked out on every call and includes the root's own transform.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getNodeToWorldAffineTransform() const
{
    return getNodeToWorldTransform().toAffine();
}

Mat4 Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().getInversed();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // Measured from the anchor point, not the corner: with the anchor at (40, 20), the node point
    // (50, 50) gives (10, 30).
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Rect Node::getBoundingBox() const
{
    // In the parent's coordinates, from this node's content size alone; children reaching outside
    // it do not count.
    return getNodeToParentAffineTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

void Node::setAdditionalTransform(const Mat4* additional)
{
    if (additional) {
        // Copied, so the caller's matrix need not outlive the call. Null switches the extra
        // transform off.
        _additionalTransform = *additional;
        _useAdditionalTransform = true;
    } else {
        _additionalTransform = Mat4::IDENTITY;
        _useAdditionalTransform = false;
    }
    markTransformDirty();
}

void Node::setNodeToParentTransform(const Mat4& transform)
{
    // Holds until something marks the transform dirty; after that it is rebuilt from position,
    // scale and the rest. Position and scale are not updated to match.
    _transform = transform;
    _transformDirty = false;
    _transformUpdated = true;
}

// Drawing

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags)
{
    // Only a moved parent concerns its children; the parent's content-size flag is dropped here.
    uint32_t flags = parentFlags & kFlagsTransformDirty;
    if (_transformUpdated) flags |= kFlagsTransformDirty;
    if (_contentSizeDirty) flags |= kFlagsContentSizeDirty;
    // Always recomputed: the same node may be visited under another parent transform (render textures).
    Mat4 modelView = parentTransform * getNodeToParentTransform();
    if (modelView != _modelViewTransform) flags |= kFlagsTransformDirty;
    _modelViewTransform = modelView;
    // The changes are reported once, so a second call in the same visit would miss them.
    _transformUpdated = false;
    _contentSizeDirty = false;
    return flags;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);

    Director* director = Director::getInstance();
    // Keeps the Director's current matrix in step during the visit, as the visit() without
    // arguments starts from it. It must be popped on the way out.
    director->pushMatrix();
    director->loadMatrix(_modelViewTransform);

    sortAllChildren();
    // By index: a draw that removes a node must not leave us on a dangling iterator.
    size_t i = 0;
    for (; i < _children.size(); ++i) {
        Node* child = _children.data()[i];
        // Children at z -1, 0 and 2 give the order -1, this node, 0, 2. The second loop carries on
        // from the same index.
        if (child->_localZOrder >= 0) break;
        child->visit(renderer, _modelViewTransform, flags);
    }
    draw(renderer, _modelViewTransform, flags);
    for (; i < _children.size(); ++i) _children.data()[i]->visit(renderer, _modelViewTransform, flags);

    director->popMatrix();
}

void Node::draw(Renderer* /*renderer*/, const Mat4& /*transform*/, uint32_t /*flags*/) {}

void Node::visit()
{
    Director* director = Director::getInstance();
    // For a visit from outside the normal walk. The dirty flag makes the node and its subtree
    // count as changed.
    visit(director->getRenderer(), director->getMatrix(), kFlagsTransformDirty);
}

// Schedules

void Node::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    // Schedules made before the node runs start out paused and are resumed by onEnter().
    getScheduler()->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate()
{
    getScheduler()->unscheduleUpdate(this);
}

void Node::update(float /*dt*/) {}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key)
{
    getScheduler()->schedule(callback, this, 0.0f, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key)
{
    getScheduler()->schedule(callback, this, interval, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key)
{
    getScheduler()->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key)
{
    // A repeat count of 0 means one call, after the delay.
    getScheduler()->schedule(callback, this, 0.0f, 0, delay, !_running, key);
}

void Node::unschedule(const std::string& key)
{
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const
{
    return getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks()
{
    getScheduler()->unscheduleAllForTarget(this);
}

void Node::pause()
{
    // The three services are paused together, so a node that has left the running tree gets no
    // updates, actions or events; resume() undoes the same three.
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume()
{
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

// Actions

Action* Node::runAction(Action* action)
{
    if (!action) {
        log("Node::runAction: the action is null");
        return nullptr;
    }
    // As with schedules, an action given to a node that is not running waits for onEnter().
    getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAction(Action* action)
{
    if (action) getActionManager()->removeAction(action);
}

void Node::stopAllActions()
{
    getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag)
{
    // The invalid tag marks actions without one, so it must not be used to pick an action.
    if (tag == Action::kInvalidTag) {
        log("Node::stopActionByTag: invalid tag");
        return;
    }
    getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    if (tag == Action::kInvalidTag) {
        log("Node::stopAllActionsByTag: invalid tag");
        return;
    }
    getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    if (tag == Action::kInvalidTag) return nullptr;
    return getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const
{
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// Components

bool Node::addComponent(Component* component)
{
    if (!component) {
        log("Node::addComponent: the component is null");
        return false;
    }
    // A component points back to a single owner and has to be removed from that one first.
    if (component->getOwner()) {
        log("Node::addComponent: component \"%s\" already has an owner", component->getName().c_str());
        return false;
    }
    // Names are the only key for lookup and removal, so they must differ within a node.
    if (getComponent(component->getName())) {
        log("Node::addComponent: a component named \"%s\" is already there", component->getName().c_str());
        return false;
    }
    _components.pushBack(component);
    // The owner is set before onAdd(), and onAdd() comes before onEnter(), so both can reach the
    // node.
    component->setOwner(this);
    component->onAdd();
    if (_running) {
        ensureComponentsScheduled();
        component->onEnter();
    }
    return true;
}

Component* Node::getComponent(const std::string& name) const
{
    for (Component* component : _components) {
        if (component->getName() == name) return component;
    }
    return nullptr;
}

bool Node::removeComponent(const std::string& name)
{
    Component* component = getComponent(name);
    if (!component) return false;
    // The list may hold the last reference, and the callbacks still have to run. The owner stays
    // set until they are done.
    component->retain();
    if (_running) component->onExit();
    component->onRemove();
    component->setOwner(nullptr);
    _components.eraseObject(component);
    component->release();
    // The shared update schedule is dropped with the last component; ensureComponentsScheduled()
    // makes it again when needed.
    if (_components.empty()) getScheduler()->unschedule(kComponentsScheduleKey, this);
    return true;
}

void Node::removeAllComponents()
{
    while (!_components.empty()) removeComponent(_components.back()->getName());
}

void Node::ensureComponentsScheduled()
{
    // Called from both onEnter() and addComponent(), so it must do nothing when the schedule is
    // already there.
    if (_components.empty() || isScheduled(kComponentsScheduleKey)) return;
    schedule([this](float dt) { updateComponents(dt); }, kComponentsScheduleKey);
}

void Node::updateComponents(float dt)
{
    // Works on a copy, as an update may add or remove components. One removed earlier in the same
    // pass has lost its owner and is skipped.
    for (Component* component : Vector<Component*>(_components)) {
        if (component->isEnabled() && component->getOwner() == this) component->update(dt);
    }
}

// Services

Scheduler* Node::getScheduler() const
{
    return Director::getInstance()->getScheduler();
}

ActionManager* Node::getActionManager() const
{
    return Director::getInstance()->getActionManager();
}

EventDispatcher* Node::getEventDispatcher() const
{
    return Director::getInstance()->getEventDispatcher();
}

std::string Node::getDescription() const
{
    char buffer[64];
    // The closing bracket comes last, so tag 7 and name hero give "<Node | tag = 7 | name =
    // hero>". The name is added outside the fixed buffer and may have any length.
    std::snprintf(buffer, sizeof buffer, "<Node | tag = %d", _tag);
    std::string text = buffer;
    if (!_name.empty()) text += " | name = " + _name;
    return text + ">";
}

// Programs

void Node::setGLProgram(GLProgram* program)
{
    // Null clears both the program and the state.
    setGLProgramState(program ? ProgramState::getOrCreateWithGLProgram(program) : nullptr);
}

GLProgram* Node::getGLProgram() const
{
    return _glProgramState ? _glProgramState->getGLProgram() : nullptr;
}

void Node::setGLProgramState(ProgramState* state)
{
    // The program is retained too: a state only lives as long as its program.
    GLProgram* program = state ? state->getGLProgram() : nullptr;
    safeAssign(_glProgram, program);
    safeAssign(_glProgramState, state);
}

} // namespace engine
