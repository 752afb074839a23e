/*
 * Drives the touch input with finger events and checks what reaches a listener. A recording
 * listener copies the touch's id and positions at each phase, because one touch object is updated
 * as its finger moves. The tests follow a finger from began to ended or cancelled, and cover
 * unknown ids, a repeated began, reused ids and several fingers in one call. The last one swaps
 * the dispatcher that receives the input, using the back key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventsStage.h"
#include "engine/base/Log.h"
#include "engine/events/EventListenerKeyboard.h"

using namespace engine;
using events_test::EventsStage;

namespace {

// What a listener saw of its finger at one phase.
struct Seen {
    std::string phase;
    // Kept for comparing identity; the tests do not dereference it, since the touch need not
    // outlive its last phase.
    Touch* touch;
    int id;
    // The positions are copies taken during the callback, so later moves do not alter earlier
    // records.
    Vec2 location;
    Vec2 previous;
    Vec2 start;
    Vec2 delta;
};

} // namespace

class TouchInputTest : public EventsStage {
protected:
    // A claiming, swallowing listener on a node of the scene that records every phase.
    void watch()
    {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        // Builds a handler for a given phase. The phase pointer is captured by value and refers to
        // a string literal, so it stays valid after watch returns.
        auto record = [this](const char* phase) {
            return [this, phase](Touch* t, Event*) {
                seen.push_back({phase, t, t->getID(), t->getLocation(), t->getPreviousLocation(), t->getStartLocation(),
                                t->getDelta()});
            };
        };
        // The began handler has to return a bool, so it wraps the void recorder; true claims the
        // finger, which is what brings its later phases to this listener.
        l->onTouchBegan = [record](Touch* t, Event* e) {
            record("began")(t, e);
            return true;
        };
        l->onTouchMoved = record("moved");
        l->onTouchEnded = record("ended");
        l->onTouchCancelled = record("cancelled");
        _dispatcher->addEventListenerWithSceneGraphPriority(l, addNode());
    }

    std::vector<Seen> seen;
};

TEST_F(TouchInputTest, OneTouchObjectFollowsTheFingerWithStartAndPreviousLocations)
{
    watch();
    began(3, Vec2(10, 20));
    moved(3, Vec2(15, 26));
    moved(3, Vec2(20, 30));
    ended(3, Vec2(21, 30));

    ASSERT_EQ(seen.size(), 4u);
    // The delta is location minus previous location: (15, 26) - (10, 20) = (5, 6) for the first
    // move. At began the previous location equals the location, so the delta is zero.
    const struct {
        const char* phase;
        Vec2 location, previous, delta;
    } expected[] = {
        {"began", Vec2(10, 20), Vec2(10, 20), Vec2(0, 0)},
        {"moved", Vec2(15, 26), Vec2(10, 20), Vec2(5, 6)},
        {"moved", Vec2(20, 30), Vec2(15, 26), Vec2(5, 4)},
        {"ended", Vec2(21, 30), Vec2(20, 30), Vec2(1, 0)},
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].phase, expected[i].phase);
        // The pointer has to be the same from began to ended.
        EXPECT_EQ(seen[i].touch, seen[0].touch);
        EXPECT_EQ(seen[i].id, 3);
        EXPECT_EQ(seen[i].location, expected[i].location);
        EXPECT_EQ(seen[i].previous, expected[i].previous);
        EXPECT_EQ(seen[i].delta, expected[i].delta);
        // The start location stays where the finger went down, whatever the moves.
        EXPECT_EQ(seen[i].start, Vec2(10, 20));
    }
    EXPECT_EQ(TouchInput::getInstance().getLiveTouchCount(), 0u);
}

TEST_F(TouchInputTest, UnknownFingersAreIgnored)
{
    watch();
    // Finger 5 never went down, so its move, end and cancel must neither reach the listener nor
    // create a touch.
    moved(5);
    ended(5);
    finger(EventTouch::EventCode::CANCELLED, 5, Vec2(1, 1));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(TouchInput::getInstance().getLiveTouchCount(), 0u);
}

TEST_F(TouchInputTest, SecondBeganOfAFingerIsLoggedAndEndsNothing)
{
    watch();
    std::vector<std::string> lines;
    setLogObserver([&lines](const std::string& line) { lines.push_back(line); });
    began(1, Vec2(10, 10));
    // The repeated began is dropped along with its position: the move below still has (10, 10),
    // not (40, 40), as its previous location.
    began(1, Vec2(40, 40));
    // The observer refers to the local vector, so it is taken off before the vector goes out of
    // scope; the move below is not captured either.
    setLogObserver(nullptr);
    moved(1, Vec2(11, 10));

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("already down"), std::string::npos);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].phase, "began");
    EXPECT_EQ(seen[1].phase, "moved");
    EXPECT_EQ(seen[1].previous, Vec2(10, 10));
    EXPECT_EQ(seen[1].start, Vec2(10, 10));
}

TEST_F(TouchInputTest, FingerIdCanGoDownAgainAfterItLifts)
{
    watch();
    // The tap leaves three records, so the new began is the fourth, at index 3.
    tap(2);
    began(2, Vec2(70, 80));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].phase, "began");
    EXPECT_EQ(seen[3].start, Vec2(70, 80));
    EXPECT_EQ(TouchInput::getInstance().getLiveTouchCount(), 1u);
}

TEST_F(TouchInputTest, SeveralFingersInOneCallKeepTheirOwnObjects)
{
    watch();
    const intptr_t ids[2] = {100, 200};
    const Vec2 down[2] = {Vec2(1, 1), Vec2(50, 50)};
    // Ids and positions are paired by index: finger 100 at (1, 1), finger 200 at (50, 50).
    dispatchTouches(EventTouch::EventCode::BEGAN, 2, ids, down);
    EXPECT_EQ(TouchInput::getInstance().getLiveTouchCount(), 2u);
    TouchInput::getInstance().cancelAllTouches();

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NE(seen[0].touch, seen[1].touch);
    EXPECT_EQ(seen[0].id, 100);
    EXPECT_EQ(seen[1].id, 200);
    // The order of the cancels is left open by summing the ids: 100 + 200 = 300, while one finger
    // cancelled twice would give 200 or 400.
    int cancelled = 0;
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(seen[i].phase, "cancelled");
        cancelled += seen[i].id;
    }
    EXPECT_EQ(cancelled, 300);
    EXPECT_EQ(TouchInput::getInstance().getLiveTouchCount(), 0u);
}

TEST_F(TouchInputTest, InputGoesToTheDispatcherItWasHandedAndIsDroppedWithoutOne)
{
    TouchInput& input = TouchInput::getInstance();
    EXPECT_EQ(input.getEventDispatcher(), _dispatcher) << "the director hands over its own";
    // This list and the lambda below hide the fixture's members of the same names, which record
    // touches rather than keys.
    std::vector<std::string> heard;
    auto listen = [&heard](EventDispatcher* dispatcher, const std::string& who) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [&heard, who](EventKeyboard::KeyCode, Event*) { heard.push_back(who); };
        dispatcher->addEventListenerWithFixedPriority(listener, 1);
    };
    listen(_dispatcher, "director");
    // Created with new and owned by the test, so it is detached from the input before the release
    // at the end.
    auto* other = new EventDispatcher();
    listen(other, "other");

    input.dispatchBackKey();
    input.setEventDispatcher(other);
    input.dispatchBackKey();
    input.setEventDispatcher(nullptr);
    input.dispatchBackKey();
    // Gives the singleton the director's dispatcher back and shows that delivery resumes.
    input.setEventDispatcher(_dispatcher);
    input.dispatchBackKey();
    // Four key presses leave three entries, because the one sent without a dispatcher is dropped.
    EXPECT_EQ(heard, (std::vector<std::string>{"director", "other", "director"}));
    other->release();
}
