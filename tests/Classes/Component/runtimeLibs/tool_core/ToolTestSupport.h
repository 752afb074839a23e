#pragma once
// Shared by the tool runtime's tests: the screens' headless stage (160 x 240, silent audio, pictures in a
// temporary folder), a studio layer with the tool manager attached at z 49, recording effects and logics
// registered under names of their own (defined in RuntimeFactoryTest.cpp), and one journal that they,
// the manager's callbacks and the event listeners write to in the order things happen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Component/ScreenTestStage.h"
#include "Component/runtimeLibs/tool_core/Effect.h"
#include "Component/runtimeLibs/tool_core/OperateLogic.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "support/LogCapture.h"
#include "support/PictureFixtures.h"

namespace tool_test {

// What happened, oldest first: "<effect class>(<tool tag>,<takenParked>)", "down(<tag>)", "move(<tag>)",
// "end(<tag>)", "click(<tag>)" from the recording logic, "<callback>(<tag>)" from the manager's callbacks.
inline std::vector<std::string>& journal()
{
    static std::vector<std::string> lines;
    return lines;
}
// The journal's lines that start with the prefix.
std::vector<std::string> journalWith(const std::string& prefix);

// Writes its class name, the tool's tag and the flag.
class RecordingEffect : public Effect {
public:
    void execute(Tool* tool, bool takenParked) override;

protected:
    virtual const char* name() const = 0;
};

#define TOOL_TEST_RECORDING_EFFECT(Name)                    \
    class Name : public RecordingEffect {                   \
        DECLARE_RUNTIME_CLASS(Name)                         \
    protected:                                              \
        const char* name() const override { return #Name; } \
    };

TOOL_TEST_RECORDING_EFFECT(RecDefault)
TOOL_TEST_RECORDING_EFFECT(RecBefore)
TOOL_TEST_RECORDING_EFFECT(RecUsing)
TOOL_TEST_RECORDING_EFFECT(RecAfter)
TOOL_TEST_RECORDING_EFFECT(RecClick)

// A USING effect that parks its tool the first time, as the library's parking effects do.
class RecParkUsing : public RecordingEffect {
    DECLARE_RUNTIME_CLASS(RecParkUsing)
public:
    void execute(Tool* tool, bool takenParked) override;

protected:
    const char* name() const override { return "RecParkUsing"; }
};

// A BEFORE effect that locks its tool for 0.5 s with an action, as a locking effect does.
class RecLockBefore : public RecordingEffect {
    DECLARE_RUNTIME_CLASS(RecLockBefore)
public:
    void execute(Tool* tool, bool takenParked) override;

protected:
    const char* name() const override { return "RecLockBefore"; }
};

// Records every call with the tool's tag and runs the base's sounds and particle; at touchDown it also
// starts a timer on itself and a delayed action on the target node, both writing "tick(<tag>)".
class RecLogic : public OperateLogic {
    DECLARE_RUNTIME_CLASS(RecLogic)
public:
    void touchDown(const engine::Vec2& position) override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    void touchEnd(const engine::Vec2& position) override;
    void touchClick(const engine::Vec2& position) override;

    std::vector<engine::Vec2> positions;
    static constexpr const char* kTimerKey = "RecLogic.tick";
};

// Its init fails: the registry must answer null.
class FailingLogic : public OperateLogic {
    DECLARE_RUNTIME_CLASS(FailingLogic)
public:
    bool init() override { return false; }
};

// The stage with a studio layer that has the manager attached, and touch helpers in design points.
class ToolTest : public screens_test::ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Tool pictures: normal and select 40 x 40, use 20 x 40.
    std::string picture(const std::string& name) const { return _files.file("tools/" + name + ".png"); }
    // A tool named tag at the position in the studio layer, with the effects and the logic named (index of
    // each name in the manager's tables), at local z, registered when asked.
    Tool* makeTool(const std::string& tag, const engine::Vec2& position, bool registered = true, int z = 0,
                   const std::vector<std::string>& effects = {"RecDefault", "RecBefore", "RecUsing", "RecAfter",
                                                              "RecClick"},
                   const std::string& logic = "RecLogic");
    // Journals the six callbacks; the gate answers gateAnswer.
    void recordCallbacks();

    void down(const engine::Vec2& p) { stage().touchDown(1, stage().designToScreen(p)); }
    void move(const engine::Vec2& p) { stage().touchMove(1, stage().designToScreen(p)); }
    void up(const engine::Vec2& p) { stage().touchUp(1, stage().designToScreen(p)); }
    void cancel(const engine::Vec2& p) { stage().touchCancel(1, stage().designToScreen(p)); }
    // Frames of 1/60 s: the hold timer of 0.3 s fires in the 18th frame after the touch.
    void frames(int n) { step(n); }

    ToolManager* manager() const { return ToolManager::getInstance(); }

    engine::Layer* _studio = nullptr;
    bool _gateAnswer = true;
    testing_support::LogCapture _log;
};

// A touch placed at a point and moved to the next ones, for calling the tool's own operations.
class TestTouch {
public:
    explicit TestTouch(const engine::Vec2& start) : _touch(new engine::Touch()) { _touch->setTouchInfo(1, start); }
    ~TestTouch() { _touch->release(); }
    TestTouch(const TestTouch&) = delete;
    TestTouch& operator=(const TestTouch&) = delete;
    engine::Touch* moveTo(const engine::Vec2& p)
    {
        _touch->setTouchInfo(1, p);
        return _touch;
    }
    engine::Touch* get() const { return _touch; }

private:
    engine::Touch* _touch;
};

inline void ToolTest::SetUp()
{
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    journal().clear();
    engine::FileUtils::getInstance()->createDirectory(_files.file("tools"));
    auto opaque = [](int, int) { return engine::Color4B(200, 100, 50, 255); };
    testing_support::writePicture(picture("normal"), 40, 40, opaque);
    testing_support::writePicture(picture("select"), 40, 40, opaque);
    testing_support::writePicture(picture("use"), 20, 40, opaque);
    _studio = engine::Layer::create();
    scene()->addChild(_studio, 50);
    ToolManager::releaseManager();
    manager()->registerManager(_studio, 49);
    step();
}

inline void ToolTest::TearDown()
{
    ToolManager::releaseManager();
    ScreenTest::TearDown();
}

inline Tool* ToolTest::makeTool(const std::string& tag, const engine::Vec2& position, bool registered, int z,
                                const std::vector<std::string>& effects, const std::string& logic)
{
    Tool* tool = Tool::create(picture("normal"), picture("select"), picture("use"));
    tool->setToolTag(tag);
    tool->setPosition(position);
    tool->setDefaultState(manager()->addDefaultEffect(effects.at(0)));
    tool->setBeforeState(manager()->addBeforeEffect(effects.at(1)));
    tool->setUsingState(manager()->addUsingEffect(effects.at(2)));
    tool->setAfterState(manager()->addAfterEffect(effects.at(3)));
    tool->setClickState(manager()->addClickEffect(effects.at(4)));
    tool->setLogicCode(manager()->addLogic(logic));
    _studio->addChild(tool, z);
    if (registered) manager()->registerTool(tool);
    return tool;
}

inline void ToolTest::recordCallbacks()
{
    auto record = [](const char* name) {
        return [name](Tool* tool) { journal().push_back(std::string(name) + "(" + tool->getToolTag() + ")"); };
    };
    manager()->setToolBeginCallback(record("begin"));
    manager()->setToolMoveCallback(record("moved"));
    manager()->setToolEndCallback(record("ended"));
    manager()->setToolClickCallback(record("tapped"));
    manager()->setToolNotUseCallback(record("refused"));
    manager()->setTouchToolCallback([this](Tool*) { return _gateAnswer; });
}

} // namespace tool_test
