#pragma once
// A running root node on the director's action manager, stepped frame by frame, for the action tests.

#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"

namespace actions_test {

constexpr float kFrame = 1.0f / 60.0f;

// A node that counts its destruction.
class ProbeNode : public engine::Node {
public:
    static ProbeNode* create(int* deaths)
    {
        auto* node = new ProbeNode(deaths);
        node->init();
        node->autorelease();
        return node;
    }

protected:
    explicit ProbeNode(int* deaths) : _deaths(deaths) {}
    ~ProbeNode() override { ++*_deaths; }

private:
    int* _deaths;
};

class ActionStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        _root = engine::Node::create();
        _root->retain();
        _root->onEnter();
    }
    void TearDown() override
    {
        _root->onExit();
        _root->cleanup();
        _root->release();
        engine::Director::getInstance()->reset();
    }

    engine::ActionManager* manager() const { return engine::Director::getInstance()->getActionManager(); }
    // A running child of the root (the root owns it).
    engine::Node* addNode()
    {
        engine::Node* node = engine::Node::create();
        _root->addChild(node);
        return node;
    }
    // Steps the actions; frames are numbered from 1 across calls.
    void step(int frames = 1, float dt = kFrame)
    {
        for (int i = 0; i < frames; ++i) {
            ++_frame;
            manager()->update(dt);
        }
    }
    // Steps until the node has no running action, at most maxFrames; answers the frame it stopped at.
    int runToEnd(engine::Node* node, int maxFrames = 10000, float dt = kFrame)
    {
        for (int i = 0; i < maxFrames && node->getNumberOfRunningActions() > 0; ++i) step(1, dt);
        return _frame;
    }
    void drain() { engine::AutoreleasePool::getInstance().drain(); }

    engine::Node* _root = nullptr;
    int _frame = 0;
};

} // namespace actions_test
