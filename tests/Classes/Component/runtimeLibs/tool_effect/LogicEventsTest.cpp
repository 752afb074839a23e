// The logic events a tap and a drag of a real touch produce, through the tool manager.

#include <gtest/gtest.h>

#include "LogicTestSupport.h"

namespace {

using engine::Vec2;

struct EventCase {
    const char* logic;
    // Serves twice: it goes into the bean, and it is the name expected in each event. A braced
    // list such as "{nose,face}" is therefore expected back whole, not split into bones.
    const char* boneName;
    // The events of a tap, then of a drag of three moves after use begins.
    std::vector<const char*> tap;
    std::vector<const char*> drag;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of EventCase. A
// failing case is then shown by its logic name.
void PrintTo(const EventCase& c, std::ostream* os)
{
    *os << c.logic;
}

class LogicEvents : public logic_test::LogicTest, public ::testing::WithParamInterface<EventCase> {
protected:
    // Plays one whole gesture with a step after each touch event. The path is in design points and
    // must not be empty; a single point gives a down and an up with no move, which is the tap.
    void touch(const std::vector<Vec2>& path)
    {
        stage().touchDown(1, stage().designToScreen(path.front()));
        step();
        for (size_t i = 1; i < path.size(); ++i) {
            stage().touchMove(1, stage().designToScreen(path[i]));
            step();
        }
        // The release repeats the last point, so it adds no travel of its own.
        stage().touchUp(1, stage().designToScreen(path.back()));
        step();
    }
    // Pairs each event name with the one tool and bone name of the case; an empty list means that
    // nothing may be heard.
    std::vector<logic_test::Heard> expected(const std::vector<const char*>& events, Tool* tool, const char* name) const
    {
        std::vector<logic_test::Heard> out;
        for (const char* event : events) out.push_back({event, tool, name});
        return out;
    }
};

TEST_P(LogicEvents, ATapAndADragSendWhatTheLogicSends)
{
    const EventCase& c = GetParam();
    Tool* tool = makeTool(c.logic, bean(c.boneName, pic("target.png"), pic("brush.png")), Vec2(120, 180));
    // The point is given in the tool's own space and converted, so the touch follows the tool if
    // its position changes.
    Vec2 on = tool->convertToWorldSpace(Vec2(10, 10));
    touch({on});
    EXPECT_EQ(heard, expected(c.tap, tool, c.boneName));

    // Drops the tap's events, so that the drag is compared alone.
    heard.clear();
    // The first move (15 points) begins use; the three after it reach the logic as moves.
    touch({on, on + Vec2(-15, 0), on + Vec2(-20, 0), on + Vec2(-25, 0), on + Vec2(-30, 0)});
    // The vectors are compared whole, so an extra, missing or reordered event fails as well.
    EXPECT_EQ(heard, expected(c.drag, tool, c.boneName));
}

// Logic_7 shows the full run: four moves are sent, the first gives the begin event and the other
// three a move event each, then the release gives done. Cases with two empty lists check that the
// logic stays silent.
INSTANTIATE_TEST_SUITE_P(
    Logics, LogicEvents,
    ::testing::Values(EventCase{"Logic_7",
                                "nose",
                                {kLogicClickEvent},
                                {kLogicBeginEvent, kLogicMoveEvent, kLogicMoveEvent, kLogicMoveEvent, kLogicDoneEvent}},
                      EventCase{"Logic_2", "nose", {}, {kLogicBeginEvent, kLogicDoneEvent}},
                      EventCase{"Logic_2_ext", "nose", {}, {kLogicBeginEvent, kLogicDoneEvent}},
                      EventCase{"MyLogic_2", "nose", {}, {kLogicBeginEvent, kLogicDoneEvent}},
                      EventCase{"Logic_11", "{nose,face}", {}, {kLogicBeginEvent, kLogicDoneEvent}},
                      EventCase{"Logic_11_Remover", "{nose}", {}, {kLogicBeginEvent, kLogicDoneEvent}},
                      EventCase{"Logic_Eraser", "nose", {}, {kLogicBeginEvent, kLogicDoneEvent}},
                      EventCase{"MyLogic_11", "{nose}", {}, {kLogicBeginEvent, kLogicDoneEvent}},
                      EventCase{"Logic_3", "face", {}, {kLogicDoneEvent}},
                      EventCase{"Logic_1_ext", "face", {}, {kLogicDoneEvent}},
                      EventCase{"MyLogic_5", "face", {}, {kLogicDoneEvent}}, EventCase{"Logic_1", "nose", {}, {}},
                      EventCase{"Logic_9", "nose", {}, {}}, EventCase{"Logic_10", "nose", {}, {}},
                      EventCase{"Logic_SmearBones", "{nose}", {}, {}}, EventCase{"Logic_4", "face", {}, {}},
                      EventCase{"Logic_VerticallyErase", "face", {}, {}}));

} // namespace
