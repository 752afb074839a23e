/*
 * Keeps one list of registered listeners and delivers each event synchronously to those that
 * match. dispatchEvent picks a path by event type; each path asks collectListeners for an ordered,
 * reference-holding snapshot and then calls the listeners in turn. Callbacks may add, remove or
 * pause listeners, so the paths test isHearing again just before each call. Touches carry extra
 * state: a listener that accepts a began claims the touch id, and only claimants hear the rest of
 * that touch.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/Vector.h"
#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Where a node is drawn: trees first (the running scene above every other tree), then global z,
// then the place in the draw traversal. Larger is drawn later, so it hears earlier.
struct DrawRank {
    // 0 for the running scene and -1, -2 and so on for other trees, so the running scene compares
    // as larger.
    int tree = 0;
    float globalZ = 0.0f;
    size_t traversal = 0;

    // The tree outweighs global z: a node with global z 5 in tree -1 still ranks below one with
    // global z 0 in tree 0.
    bool operator>(const DrawRank& o) const
    {
        if (tree != o.tree) return tree > o.tree;
        if (globalZ != o.globalZ) return globalZ > o.globalZ;
        return traversal > o.traversal;
    }
};

using DrawRanks = std::unordered_map<const Node*, DrawRank>;

// The draw traversal: children below zero, then the node, then the rest.
void rankSubtree(Node* node, int tree, size_t& counter, DrawRanks& ranks)
{
    // The two loops below split the children at the first local z that is not negative, which
    // works only on a sorted list.
    node->sortAllChildren();
    const auto& children = node->getChildren().data();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        rankSubtree(children[i], tree, counter, ranks);
    // A parent with children A at z -1 and B at z 0 gets the numbers A 0, parent 1, B 2. Ranked by
    // these, B hears first and A last.
    ranks[node] = DrawRank{tree, node->getGlobalZOrder(), counter++};
    for (; i < children.size(); ++i) rankSubtree(children[i], tree, counter, ranks);
}

Node* rootOf(Node* node)
{
    while (node->getParent()) node = node->getParent();
    return node;
}

// Used both when listeners are collected and again before a callback, since an earlier callback
// may have removed, disabled or paused a later listener. A fixed-priority listener has no node, so
// only its own flags count.
bool isHearing(const EventListener* listener)
{
    if (!listener->isRegistered() || !listener->isEnabled() || listener->isPaused()) return false;
    const Node* node = listener->getAssociatedNode();
    return !node || node->isRunning();
}

} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher()
{
    removeAllEventListeners();
}

bool EventDispatcher::registerListener(EventListener* listener, Node* node, int fixedPriority)
{
    if (!listener) {
        log("EventDispatcher: a null listener is not added");
        return false;
    }
    // The flag sits on the listener, so it can hold one registration at a time; after removal it
    // may be added again.
    if (listener->_registered) {
        log("EventDispatcher: the listener is already registered");
        return false;
    }
    listener->_node = node;
    listener->_fixedPriority = fixedPriority;
    listener->_registered = true;
    // A pause left from an earlier registration does not carry over.
    listener->_paused = false;
    // Balanced by the release in unregisterListener.
    listener->retain();
    _listeners.push_back(listener);
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!node) {
        log("EventDispatcher: a scene-graph listener needs a node");
        return;
    }
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 is the scene graph's; the listener is not added");
        return;
    }
    registerListener(listener, nullptr, priority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback)
{
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    if (!listener) return nullptr;
    // Registration takes a reference, so the returned listener outlives its autorelease for as
    // long as it stays registered.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Takes the listener out of the list and clears its state first, and releases it last, because the
// release may destroy it and lead back into this class. The index must be valid on entry and may
// be stale on return.
void EventDispatcher::unregisterListener(size_t index)
{
    EventListener* listener = _listeners[index];
    _listeners.erase(_listeners.begin() + static_cast<long>(index));
    listener->_registered = false;
    listener->_node = nullptr;
    if (listener->_type == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->releaseAllTouches();
    // A dispatch in progress holds its own reference, so a listener removed from inside its callback
    // lives until that dispatch ends.
    listener->release();
}

void EventDispatcher::removeListenersIf(const std::function<bool(const EventListener*)>& match)
{
    // Releasing may destroy nodes whose destructors remove more listeners: look the index up each time.
    for (size_t i = 0; i < _listeners.size();) {
        if (match(_listeners[i])) {
            unregisterListener(i);
            // Nested removals may have shifted entries below i, so going on from i could skip a
            // match. Each restart follows a removal, so the list shrinks and the scan ends.
            i = 0;
        } else {
            ++i;
        }
    }
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener) return;
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it != _listeners.end()) unregisterListener(static_cast<size_t>(it - _listeners.begin()));
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive)
{
    if (!target) return;
    removeListenersIf([target](const EventListener* l) { return l->_node == target; });
    if (recursive) {
        // A copy: freeing a listener may free what its callback held, children among them.
        for (Node* child : Vector<Node*>(target->getChildren())) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName)
{
    removeListenersIf([&eventName](const EventListener* l) {
        return l->_type == EventListener::Type::CUSTOM && l->_listenerKey == eventName;
    });
}

void EventDispatcher::removeAllEventListeners()
{
    removeListenersIf([](const EventListener*) { return true; });
}

// Marks only listeners registered at this moment; one added to the target later starts unpaused.
// Fixed-priority listeners have a null node and so never match.
void EventDispatcher::setPausedForTarget(Node* target, bool paused, bool recursive)
{
    if (!target) return;
    for (EventListener* l : _listeners) {
        if (l->_node == target) l->_paused = paused;
    }
    if (recursive) {
        for (Node* child : target->getChildren()) setPausedForTarget(child, paused, true);
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive)
{
    setPausedForTarget(target, true, recursive);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive)
{
    setPausedForTarget(target, false, recursive);
}

// Returns the hearing listeners in delivery order: negative priorities, scene graph, positive
// priorities. Priorities 1, -1, -5 and 1 come out as -5, -1, then the scene graph, then both 1s in
// the order they were registered, since the sort is stable. The optional filter narrows the set
// before any ranking is done.
Vector<EventListener*> EventDispatcher::collectListeners(EventListener::Type type, const std::string& key,
                                                         const std::function<bool(const EventListener*)>& filter) const
{
    std::vector<EventListener*> below;
    std::vector<EventListener*> sceneGraph;
    std::vector<EventListener*> above;
    for (EventListener* l : _listeners) {
        // The key counts only for custom events; touch and keyboard callers pass an empty one.
        if (l->_type != type || (type == EventListener::Type::CUSTOM && l->_listenerKey != key)) continue;
        if (!isHearing(l) || (filter && !filter(l))) continue;
        if (l->_node)
            sceneGraph.push_back(l);
        else if (l->_fixedPriority < 0)
            below.push_back(l);
        else
            above.push_back(l);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->_fixedPriority < b->_fixedPriority;
    };
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);

    if (sceneGraph.size() > 1) {
        // Ranked afresh for every event: the tree changes between events and ranking a few hundred
        // nodes costs less than keeping a cache honest.
        DrawRanks ranks;
        size_t counter = 0;
        Scene* running = Director::getInstance()->getRunningScene();
        if (running) rankSubtree(running, 0, counter, ranks);
        // A running node outside the running scene (a tree on stage by itself) hears after the
        // running scene; such trees rank in the order their first listener was added.
        int otherTree = 0;
        for (EventListener* l : sceneGraph) {
            // A node already ranked shares a tree with the running scene or an earlier listener.
            // Otherwise its whole tree is ranked from the root, so the lookups in the sort below
            // find an entry for each listener's node.
            if (ranks.count(l->_node)) continue;
            rankSubtree(rootOf(l->_node), --otherTree, counter, ranks);
        }
        // Descending, so the node drawn last hears first. Listeners on the same node have equal
        // ranks and keep their registration order.
        std::stable_sort(sceneGraph.begin(), sceneGraph.end(),
                         [&ranks](const EventListener* a, const EventListener* b) {
                             return ranks.at(a->_node) > ranks.at(b->_node);
                         });
    }

    Vector<EventListener*> ordered;
    ordered.reserve(below.size() + sceneGraph.size() + above.size());
    for (EventListener* l : below) ordered.pushBack(l);
    for (EventListener* l : sceneGraph) ordered.pushBack(l);
    for (EventListener* l : above) ordered.pushBack(l);
    return ordered;
}

void EventDispatcher::dispatchEvent(Event* event)
{
    // A disabled dispatcher drops the event; it is not queued for later.
    if (!_enabled || !event) return;
    switch (event->getType()) {
    case Event::Type::TOUCH:
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        break;
    case Event::Type::KEYBOARD:
        dispatchKeyboardEvent(static_cast<EventKeyboard*>(event));
        break;
    case Event::Type::CUSTOM:
        dispatchCustom(static_cast<EventCustom*>(event));
        break;
    }
    // The caller's event may outlive this call and should not keep pointing at a node that could
    // be gone by then.
    event->_currentTarget = nullptr;
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData)
{
    // The event lives on the stack, so a listener must not keep the pointer after its callback
    // returns.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event)
{
    const EventTouch::EventCode code = event->getEventCode();
    // A copy, so a callback that changes the event's list does not disturb the loop.
    const std::vector<Touch*> touches = event->getTouches();
    std::function<bool(const EventListener*)> claimsOne;
    if (code != EventTouch::EventCode::BEGAN) {
        // After began only claimants hear: rank just them.
        claimsOne = [&touches](const EventListener* l) {
            auto* listener = static_cast<const EventListenerTouchOneByOne*>(l);
            // One matching touch is enough to be collected: a listener claiming only touch 2 is in
            // the list for touches 1 and 2, and the loop below skips it for touch 1.
            return std::any_of(touches.begin(), touches.end(),
                               [listener](const Touch* t) { return t && listener->isClaimingTouch(t->getID()); });
        };
    }
    Vector<EventListener*> ordered = collectListeners(EventListener::Type::TOUCH_ONE_BY_ONE, std::string(), claimsOne);
    for (Touch* touch : touches) {
        if (!touch) continue;
        const int id = touch->getID();
        for (EventListener* l : ordered) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
            if (code == EventTouch::EventCode::BEGAN) {
                if (event->isStopped()) break;
                // A listener that already claims this id is not asked a second time.
                if (!isHearing(listener) || !listener->onTouchBegan || listener->isClaimingTouch(id)) continue;
                event->_currentTarget = listener->_node;
                // Copies: a callback may replace itself while it runs.
                const auto began = listener->onTouchBegan;
                const bool claimed = began(touch, event);
                // Without a claim, the later moved, ended and cancelled events of this touch pass
                // the listener by.
                if (!claimed) continue;
                // The callback may have removed the listener, which already dropped its touches;
                // claiming now would leave a claim on an unregistered listener.
                if (listener->_registered) listener->claimTouch(id);
                // Swallowing is read only now: began may have switched it for this very touch.
                if (listener->isSwallowTouches()) break;
                continue;
            }
            // Tested again because an earlier callback may have ended the claim since the list was
            // collected.
            if (!listener->isClaimingTouch(id)) continue;
            const bool last = code != EventTouch::EventCode::MOVED;
            // Released before the checks below, so the claim ends even when the callback is not
            // called.
            if (last) listener->releaseTouch(id);
            // Moves on instead of breaking out, so that after a stop the remaining claimants still
            // reach the release above.
            if (event->isStopped() || !isHearing(listener)) continue;
            const auto callback = code == EventTouch::EventCode::MOVED   ? listener->onTouchMoved
                                  : code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                         : listener->onTouchCancelled;
            if (!callback) continue;
            event->_currentTarget = listener->_node;
            callback(touch, event);
        }
        if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
            // Claimants that were off stage for this event still let go of the finger.
            for (EventListener* l : _listeners) {
                if (l->_type != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
                auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
                // A claim left behind would make the began branch pass over this listener if the
                // same id came up again.
                listener->releaseTouch(id);
            }
        }
    }
}

void EventDispatcher::dispatchKeyboardEvent(EventKeyboard* event)
{
    // This is a snapshot: a listener added by a callback does not hear the current event, while
    // one removed or paused is caught by isHearing.
    Vector<EventListener*> ordered = collectListeners(EventListener::Type::KEYBOARD, std::string());
    for (EventListener* l : ordered) {
        if (event->isStopped()) break;
        if (!isHearing(l)) continue;
        auto* listener = static_cast<EventListenerKeyboard*>(l);
        const auto callback = event->isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
        if (!callback) continue;
        event->_currentTarget = listener->_node;
        callback(event->getKeyCode(), event);
    }
}

void EventDispatcher::dispatchCustom(EventCustom* event)
{
    // Only listeners whose key equals the event name are collected; with none, the loop does
    // nothing.
    Vector<EventListener*> ordered = collectListeners(EventListener::Type::CUSTOM, event->getEventName());
    for (EventListener* l : ordered) {
        if (event->isStopped()) break;
        if (!isHearing(l)) continue;
        auto* listener = static_cast<EventListenerCustom*>(l);
        const auto callback = listener->onEvent;
        if (!callback) continue;
        event->_currentTarget = listener->_node;
        callback(event);
    }
}

} // namespace engine
