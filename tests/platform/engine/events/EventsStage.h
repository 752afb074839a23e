/*
 * Puts an empty scene on the director before a test and clears the shared director, touch input
 * and autorelease pool after it. A test adds nodes, attaches recording listeners and sends finger
 * events. Those go through dispatchTouches to the handlers, which append to one list in the order
 * they are called. Both helpers need the scene or dispatcher that SetUp stores, so they work only
 * once it has run.
 */
#pragma once
// A running scene on the director and finger helpers, shared by the event tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchInput.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace events_test {

using engine::Event;
using engine::EventListenerTouchOneByOne;
using engine::EventTouch;
using engine::Node;
using engine::Touch;
using engine::Vec2;

class EventsStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Director and touch input are singletons that outlive a test, so both are reset before
        // the scene is made as well as in TearDown.
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        engine::TouchInput::getInstance().reset();
        _scene = engine::Scene::create();
        director->runWithScene(_scene);
        director->mainLoop(1.0f / 60.0f); // the scene comes on stage at the next frame
        // A fatal assertion in SetUp makes gtest skip the test body, so tests can use the scene
        // and dispatcher unchecked.
        ASSERT_EQ(director->getRunningScene(), _scene);
        ASSERT_TRUE(_scene->isRunning());
        _dispatcher = director->getEventDispatcher();
        ASSERT_NE(_dispatcher, nullptr);
    }

    void TearDown() override
    {
        engine::TouchInput::getInstance().reset();
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance().drain();
    }

    // A plain node added to the parent (the scene when null) at local z.
    Node* addNode(Node* parent = nullptr, int z = 0)
    {
        Node* node = Node::create();
        (parent ? parent : _scene)->addChild(node, z);
        return node;
    }

    // A listener on the node that records "name phase" and claims (and swallows) as told.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claims = true, bool swallows = true)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The handlers capture this and write to heard, so they must not be called once the
        // fixture is gone.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            heard.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { heard.push_back(name + " cancelled"); };
        _dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    static void finger(EventTouch::EventCode code, intptr_t id, const Vec2& at)
    {
        // The call takes parallel arrays; the addresses of the two parameters serve as arrays of
        // length one.
        engine::dispatchTouches(code, 1, &id, &at);
    }
    // With the defaults a tap goes down at (10, 10), moves by (2, 2) to (12, 12) and lifts there
    // without moving further.
    static void began(intptr_t id = 0, const Vec2& at = Vec2(10, 10)) { finger(EventTouch::EventCode::BEGAN, id, at); }
    static void moved(intptr_t id = 0, const Vec2& at = Vec2(12, 12)) { finger(EventTouch::EventCode::MOVED, id, at); }
    static void ended(intptr_t id = 0, const Vec2& at = Vec2(12, 12)) { finger(EventTouch::EventCode::ENDED, id, at); }
    // A whole tap: began, one move, ended.
    static void tap(intptr_t id = 0)
    {
        began(id);
        moved(id);
        ended(id);
    }

    engine::Scene* _scene = nullptr;
    engine::EventDispatcher* _dispatcher = nullptr;
    std::vector<std::string> heard;
};

} // namespace events_test
