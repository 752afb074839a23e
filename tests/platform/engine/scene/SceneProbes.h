#pragma once
// Probes for the scene-graph and director tests: nodes and scenes that write what happens to them into a
// journal, a tiny endless action, log capture, and a fixture that gives the director a 640 x 960 view
// and resets it after each test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

namespace scene_probes {

using Journal = std::vector<std::string>;

// Base is Node, Scene or another node class. Draws are noted as "name"; with noteStage, the stage
// callbacks as "name:enter", "name:didFinish", "name:exitStart", "name:exit", "name:cleanup".
template <class Base>
class Probe : public Base {
public:
    static Probe* create(const std::string& name, Journal* journal, bool noteStage = false)
    {
        auto* probe = new Probe();
        probe->_journal = journal;
        probe->_noteStage = noteStage;
        probe->init();
        probe->setName(name);
        probe->autorelease();
        return probe;
    }

    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override
    {
        lastTransform = transform;
        lastFlags = flags;
        matrixWhileDrawing = engine::Director::getInstance()->getMatrix();
        if (_journal) _journal->push_back(this->getName());
    }
    void onEnter() override
    {
        note("enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        note("didFinish");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override
    {
        note("exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override
    {
        note("exit");
        Base::onExit();
    }
    void cleanup() override
    {
        note("cleanup");
        Base::cleanup();
    }

    engine::Mat4 lastTransform;
    engine::Mat4 matrixWhileDrawing;
    uint32_t lastFlags = 0;

private:
    void note(const char* what)
    {
        if (_noteStage && _journal) _journal->push_back(this->getName() + ":" + what);
    }

    Journal* _journal = nullptr;
    bool _noteStage = false;
};

using ProbeNode = Probe<engine::Node>;
using ProbeScene = Probe<engine::Scene>;

// Never ends; adds every step's dt to a counter the test owns.
class TickAction : public engine::Action {
public:
    static TickAction* create(float* elapsed)
    {
        auto* action = new TickAction();
        action->_elapsed = elapsed;
        action->autorelease();
        return action;
    }
    TickAction* clone() const override { return create(_elapsed); }
    bool isDone() const override { return false; }
    void step(float dt) override { *_elapsed += dt; }

private:
    float* _elapsed = nullptr;
};

// Every line logged while it lives.
using testing_support::LogCapture;

// A director with a surface-less 640 x 960 view (no GL) and nothing running.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        director = engine::Director::getInstance();
        director->reset();
        engine::GLView* view = engine::GLView::create("test");
        view->setFrameSize(640, 960);
        view->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::NO_BORDER);
        director->setOpenGLView(view);
    }
    void TearDown() override { director->reset(); }

    void step(int frames = 1, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < frames; ++i) director->mainLoop(dt);
    }

    engine::Director* director = nullptr;
    // Outlives the director's reset in TearDown, which still tells the probes on stage that they leave.
    Journal journal;
};

} // namespace scene_probes
