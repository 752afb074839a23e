#pragma once
// Shared by the effect tests: the tool runtime's stage and studio (ToolTest), a tool made for effects, and
// a table runner that sets a tool up, runs one effect through ToolManager::executeEffect and checks the
// sprites and the tool's lock at given times, the clock driven in frames of 1/60 s.
//
// The tool: normal sprite 40 x 40, select 30 x 20, use 20 x 60 with its drag point at (0.5, 0.2), at
// (60, 100) in the studio (its node space starts at world (40, 80)). Unless a case says otherwise it is
// registered with DefaultShadow_7, which gives three different origins: normal (20, 20), select (20, 30),
// use (20, 12). The finger is world (100, 150), (60, 70) in the tool; the window's centre (80, 120) is
// (40, 40) in the tool.
//
// A case's setup and checks are words separated by spaces:
//   setup   default:<Name>  the default effect (the case's own name for default cases)
//           after:<Name>    the tool's after effect (run when a parked use is ended)
//           touch / touch:(x,y)  a current touch at the finger / at a world point
//           parked / taken  the tool is parked / the taken flag is true
//           busy            the tool and its sprites run a long action (tag 77), to see who stops them
//           mark            the select sprite gets a child with tag 1001
//           lock            the tool's lock is set
//           X.prop=value    an assignment, made after the default effect (before it for default cases)
//   checks  lock / free, parked / unparked, name=<text>, test=none / test=<bone name> (the "test" event)
//           X.prop=value    a comparison (X.prop<value, X.prop>value for numbers); X.busy=0/1
//                           whether the long action still runs
//           do=<phase>:<Name>  runs another effect at that time (after the checks)
// X is N, S, U (the three sprites), L, R (the eye masks), M (the select sprite's tag 1001 child), T (the
// tool); props are pos, x, y, rot, op, vis, z, scale, anchor, origin, flip, busy. A point is (x,y), oN,
// oS, oU (the origins), F (the finger) or C (the window's centre), optionally followed by +(dx,dy).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Component/runtimeLibs/tool_core/ToolTestSupport.h"
#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"

namespace effect_test {

enum class Phase {
    Default,
    Before,
    Using,
    After,
    Click
};

// A tool at rest whose select and use sprites are hidden, with a finger on the screen.
inline const std::string kRest = "busy S.vis=0 U.vis=0 touch";
// A tool in use: the use sprite at the finger, turned and grown, the select sprite lifted and dim.
inline const std::string kInUse =
    "busy N.vis=0 N.op=100 N.pos=(10,10) S.vis=1 S.op=60 S.pos=(20,50) S.rot=15 U.vis=1 U.pos=(60,70) "
    "U.rot=-45 U.scale=1.3";
// A tool tapped at rest, its normal sprite dimmed.
inline const std::string kTapped = "busy N.op=100 S.vis=1 U.vis=1";

struct Checkpoint {
    float seconds;
    const char* expect;
};

struct EffectCase {
    // Test name: the effect, or the effect and what is special about the case.
    const char* label;
    const char* effect;
    Phase phase;
    std::string setup;
    std::vector<Checkpoint> checks;
};

inline void PrintTo(const EffectCase& c, std::ostream* os)
{
    *os << c.label;
}

inline std::string caseName(const ::testing::TestParamInfo<EffectCase>& info)
{
    return info.param.label;
}

inline std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

class EffectTest : public tool_test::ToolTest {
protected:
    static constexpr int kBusyTag = 77;

    void SetUp() override
    {
        ToolTest::SetUp();
        if (IsSkipped()) return;
        auto colour = [](int, int) { return engine::Color4B(90, 160, 220, 255); };
        testing_support::writePicture(picture("effect_normal"), 40, 40, colour);
        testing_support::writePicture(picture("effect_select"), 30, 20, colour);
        testing_support::writePicture(picture("effect_use"), 20, 60, colour);
        _testListener = engine::EventListenerCustom::create("test", [this](engine::EventCustom* event) {
            auto* data = static_cast<LogicData*>(event->getUserData());
            _testEvents.push_back(data ? data->boneName : "<no data>");
        });
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_testListener, 1);
    }

    void TearDown() override
    {
        if (_testListener) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_testListener);
        if (_touch) _touch->release();
        ToolTest::TearDown();
    }

    // The effect tool, not yet registered: the five effect names and no logic.
    Tool* makeEffectTool(const std::string& defaultEffect, const std::string& before = "none",
                         const std::string& usingEffect = "none", const std::string& after = "none",
                         const std::string& click = "none")
    {
        Tool* tool = Tool::create(picture("effect_normal"), picture("effect_select"), picture("effect_use"));
        tool->setToolTag("effect");
        tool->setDragPoint(engine::Vec2(0.5f, 0.2f));
        tool->setPosition(60, 100);
        tool->setDefaultState(manager()->addDefaultEffect(defaultEffect));
        tool->setBeforeState(manager()->addBeforeEffect(before));
        tool->setUsingState(manager()->addUsingEffect(usingEffect));
        tool->setAfterState(manager()->addAfterEffect(after));
        tool->setClickState(manager()->addClickEffect(click));
        tool->setLogicCode(manager()->addLogic("none"));
        _studio->addChild(tool);
        return tool;
    }

    // Gives the tool a current touch at a world point.
    void touchTool(Tool* tool, const engine::Vec2& world)
    {
        if (!_touch) _touch = new engine::Touch();
        _touch->setTouchInfo(1, world);
        tool->setCurrentTouch(_touch);
    }

    // Runs the effect of the phase on the tool through the manager's table of that phase.
    void runEffect(Tool* tool, Phase phase, const std::string& name, bool taken)
    {
        ToolManager* m = manager();
        switch (phase) {
        case Phase::Default:
            m->executeEffect(tool, m->addDefaultEffect(name), m->getDefaultNames(), taken);
            break;
        case Phase::Before:
            m->executeEffect(tool, m->addBeforeEffect(name), m->getBeforeNames(), taken);
            break;
        case Phase::Using:
            m->executeEffect(tool, m->addUsingEffect(name), m->getUsingNames(), taken);
            break;
        case Phase::After:
            m->executeEffect(tool, m->addAfterEffect(name), m->getAfterNames(), taken);
            break;
        case Phase::Click:
            m->executeEffect(tool, m->addClickEffect(name), m->getClickNames(), taken);
            break;
        }
    }

    // Sets the case up, runs its effect and checks every checkpoint in time order.
    void runCase(const EffectCase& c)
    {
        std::string defaultEffect = c.phase == Phase::Default ? c.effect : "DefaultShadow_7";
        std::string after = "none";
        bool parked = false, taken = false;
        std::vector<std::string> assignments;
        for (const std::string& word : words(c.setup)) {
            if (word.rfind("default:", 0) == 0) {
                defaultEffect = word.substr(8);
            } else if (word.rfind("after:", 0) == 0) {
                after = word.substr(6);
            } else if (word == "parked") {
                parked = true;
            } else if (word == "taken") {
                taken = true;
            } else {
                assignments.push_back(word);
            }
        }
        Tool* tool = makeEffectTool(defaultEffect, "none", "none", after);
        _tool = tool;
        if (c.phase == Phase::Default) apply(tool, assignments);
        manager()->registerTool(tool);
        if (c.phase != Phase::Default) {
            apply(tool, assignments);
            if (parked) manager()->enterActive(tool);
            runEffect(tool, c.phase, c.effect, taken);
        }
        int framesRun = 0;
        for (const Checkpoint& point : c.checks) {
            const int frame = static_cast<int>(std::lround(point.seconds * 60));
            if (frame > framesRun) step(frame - framesRun);
            framesRun = std::max(framesRun, frame);
            check(tool, point);
        }
    }

    void apply(Tool* tool, const std::vector<std::string>& assignments)
    {
        for (const std::string& word : assignments) {
            if (word == "touch") {
                touchTool(tool, engine::Vec2(100, 150));
            } else if (word.rfind("touch:", 0) == 0) {
                size_t used = 0;
                touchTool(tool, point(tool, word.substr(6), used));
            } else if (word == "busy") {
                for (engine::Node* node :
                     {static_cast<engine::Node*>(tool), static_cast<engine::Node*>(tool->getNormalSprite()),
                      static_cast<engine::Node*>(tool->getSelectSprite()),
                      static_cast<engine::Node*>(tool->getUseSprite())}) {
                    engine::Action* busy = engine::RepeatForever::create(engine::DelayTime::create(1));
                    busy->setTag(kBusyTag);
                    node->runAction(busy);
                }
            } else if (word == "mark") {
                engine::Sprite* mark = engine::Sprite::create();
                mark->setTag(1001);
                tool->getSelectSprite()->addChild(mark);
            } else if (word == "lock") {
                tool->setActionLock(true);
            } else if (word.rfind("name:", 0) == 0) {
                tool->setName(word.substr(5));
            } else {
                assign(tool, word);
            }
        }
    }

    void check(Tool* tool, const Checkpoint& at)
    {
        const std::string where = std::string("at ") + std::to_string(at.seconds).substr(0, 4) + " s: ";
        std::vector<std::string> later;
        for (const std::string& word : words(at.expect)) {
            if (word.rfind("do=", 0) == 0) {
                later.push_back(word.substr(3));
            } else if (word == "lock" || word == "free") {
                EXPECT_EQ(tool->isActionLock(), word == "lock") << where << "the tool's lock";
            } else if (word == "parked" || word == "unparked") {
                EXPECT_EQ(manager()->isActive(tool), word == "parked") << where << "parking";
            } else if (word.rfind("name=", 0) == 0) {
                EXPECT_EQ(tool->getName(), word.substr(5)) << where << "the tool's name";
            } else if (word.rfind("test=", 0) == 0) {
                const std::string bone = word.substr(5);
                if (bone == "none") {
                    EXPECT_TRUE(_testEvents.empty()) << where << "\"test\" was sent";
                } else {
                    EXPECT_EQ(_testEvents, std::vector<std::string>{bone}) << where << "the \"test\" events";
                }
            } else {
                compare(tool, word, where);
            }
        }
        for (const std::string& run : later) {
            const size_t colon = run.find(':');
            const std::string phase = run.substr(0, colon);
            const Phase p = phase == "default"  ? Phase::Default
                            : phase == "before" ? Phase::Before
                            : phase == "using"  ? Phase::Using
                            : phase == "after"  ? Phase::After
                                                : Phase::Click;
            runEffect(tool, p, run.substr(colon + 1), false);
        }
    }

    // The node a letter names, or null.
    engine::Node* node(Tool* tool, char letter)
    {
        switch (letter) {
        case 'N':
            return tool->getNormalSprite();
        case 'S':
            return tool->getSelectSprite();
        case 'U':
            return tool->getUseSprite();
        case 'L':
            return tool->getChildByName("LeftEyeMask");
        case 'R':
            return tool->getChildByName("RightEyeMask");
        case 'M':
            return tool->getSelectSprite()->getChildByTag(1001);
        case 'T':
            return tool;
        }
        return nullptr;
    }

    engine::Vec2 origin(Tool* tool, char letter)
    {
        return letter == 'N'   ? tool->getOriginDefault()
               : letter == 'S' ? tool->getOriginSelect()
                               : tool->getOriginUse();
    }

    // A point of the little language, starting at text[used]; used moves past it.
    engine::Vec2 point(Tool* tool, const std::string& text, size_t& used)
    {
        engine::Vec2 p;
        if (text.compare(used, 1, "(") == 0) {
            const size_t close = text.find(')', used);
            const std::string inside = text.substr(used + 1, close - used - 1);
            const size_t comma = inside.find(',');
            p = engine::Vec2(std::stof(inside.substr(0, comma)), std::stof(inside.substr(comma + 1)));
            used = close + 1;
        } else if (text.compare(used, 1, "o") == 0) {
            p = origin(tool, text[used + 1]);
            used += 2;
        } else if (text.compare(used, 1, "F") == 0) {
            p = tool->convertToNodeSpace(engine::Vec2(100, 150));
            used += 1;
        } else if (text.compare(used, 1, "C") == 0) {
            const engine::Size window = engine::Director::getInstance()->getWinSize();
            p = tool->convertToNodeSpace(engine::Vec2(window.width / 2, window.height / 2));
            used += 1;
        } else {
            ADD_FAILURE() << "no point in \"" << text << "\"";
            return p;
        }
        if (text.compare(used, 1, "+") == 0) {
            ++used;
            p = p + point(tool, text, used);
        }
        return p;
    }

    void assign(Tool* tool, const std::string& word)
    {
        const size_t dot = word.find('.'), equals = word.find('=');
        engine::Node* n = node(tool, word[0]);
        ASSERT_TRUE(n && dot == 1 && equals != std::string::npos) << "cannot set \"" << word << "\"";
        const std::string prop = word.substr(2, equals - 2), value = word.substr(equals + 1);
        size_t used = 0;
        if (prop == "pos") {
            n->setPosition(point(tool, value, used));
        } else if (prop == "rot") {
            n->setRotation(std::stof(value));
        } else if (prop == "op") {
            n->setOpacity(static_cast<uint8_t>(std::stoi(value)));
        } else if (prop == "vis") {
            n->setVisible(value == "1");
        } else if (prop == "z") {
            n->setLocalZOrder(std::stoi(value));
        } else if (prop == "scale") {
            n->setScale(std::stof(value));
        } else {
            ADD_FAILURE() << "cannot set \"" << word << "\"";
        }
    }

    // X.prop=value, or X.prop<value / X.prop>value for a number.
    void compare(Tool* tool, const std::string& word, const std::string& where)
    {
        const size_t op = word.find_first_of("=<>");
        engine::Node* n = node(tool, word[0]);
        ASSERT_TRUE(word.size() > 2 && word[1] == '.' && op != std::string::npos) << "cannot read \"" << word << "\"";
        ASSERT_NE(n, nullptr) << where << "no node " << word[0];
        const std::string prop = word.substr(2, op - 2), value = word.substr(op + 1);
        const std::string what = where + word;
        if (word[op] != '=') {
            const float actual = prop == "op"    ? n->getOpacity()
                                 : prop == "x"   ? n->getPositionX()
                                 : prop == "y"   ? n->getPositionY()
                                 : prop == "rot" ? n->getRotation()
                                                 : n->getScale();
            if (word[op] == '<') {
                EXPECT_LT(actual, std::stof(value)) << what;
            } else {
                EXPECT_GT(actual, std::stof(value)) << what;
            }
            return;
        }
        size_t used = 0;
        if (prop == "pos" || prop == "anchor" || prop == "origin") {
            const engine::Vec2 expected = prop == "anchor" ? anchorValue(value) : point(tool, value, used);
            const engine::Vec2 actual = prop == "pos"      ? n->getPosition()
                                        : prop == "anchor" ? n->getAnchorPoint()
                                                           : origin(tool, word[0]);
            EXPECT_NEAR(actual.x, expected.x, 0.5f) << what << " (x)";
            EXPECT_NEAR(actual.y, expected.y, 0.5f) << what << " (y)";
        } else if (prop == "x") {
            EXPECT_NEAR(n->getPositionX(), std::stof(value), 0.5f) << what;
        } else if (prop == "y") {
            EXPECT_NEAR(n->getPositionY(), std::stof(value), 0.5f) << what;
        } else if (prop == "rot") {
            EXPECT_NEAR(n->getRotation(), std::stof(value), 0.5f) << what;
        } else if (prop == "op") {
            EXPECT_NEAR(n->getOpacity(), std::stoi(value), 2) << what;
        } else if (prop == "vis") {
            EXPECT_EQ(n->isVisible(), value == "1") << what;
        } else if (prop == "z") {
            EXPECT_EQ(n->getLocalZOrder(), std::stoi(value)) << what;
        } else if (prop == "scale") {
            EXPECT_NEAR(n->getScale(), std::stof(value), 0.01f) << what;
        } else if (prop == "flip") {
            auto* sprite = dynamic_cast<engine::Sprite*>(n);
            ASSERT_NE(sprite, nullptr) << what;
            EXPECT_EQ(sprite->isFlippedX(), value == "1") << what;
        } else if (prop == "busy") {
            EXPECT_EQ(n->getActionByTag(kBusyTag) != nullptr, value == "1") << what;
        } else {
            ADD_FAILURE() << "cannot read \"" << word << "\"";
        }
    }

    static engine::Vec2 anchorValue(const std::string& text)
    {
        const size_t comma = text.find(',');
        return engine::Vec2(std::stof(text.substr(1, comma - 1)), std::stof(text.substr(comma + 1)));
    }

    Tool* _tool = nullptr;
    engine::Touch* _touch = nullptr;
    engine::EventListenerCustom* _testListener = nullptr;
    std::vector<std::string> _testEvents;
};

// Runs the cases of a table, one test each.
class EffectTable : public EffectTest, public ::testing::WithParamInterface<EffectCase> {};

} // namespace effect_test
