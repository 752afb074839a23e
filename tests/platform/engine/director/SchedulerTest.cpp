/*
 * Checks when the scheduler runs callbacks, by stepping it with chosen frame times and noting the
 * frame numbers on which each one fired. Timers are identified by a target together with a key or
 * a member function, and per-frame updates by their target alone; tests often use plain local
 * variables as targets, where only the address matters. Later groups cover pausing, callbacks that
 * change the scheduler or destroy targets during a pass, and work posted from other threads.
 * Requests made during a pass are expected to wait for the next one, while removals and pauses
 * take effect at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Scheduler.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// 1/60 has no exact binary form, so a sum of fifteen frames need not equal 0.25 exactly; the
// expected frame numbers allow for no slip of a frame.
constexpr float kFrame = 1.0f / 60.0f;

// Steps the scheduler frame by frame and numbers the frames from 1.
struct FrameClock {
    // Borrowed, so the clock is declared after its scheduler in each test.
    Scheduler& scheduler;
    int frame = 0;
    void run(int frames, float dt = kFrame)
    {
        for (int i = 0; i < frames; ++i) {
            // Counted before the update, so a callback that reads the number gets the frame it is
            // running in.
            ++frame;
            scheduler.update(dt);
        }
    }
};

// A reference-counted target with a member function to schedule; its destructor unschedules it, as a node's does.
class Ticker : public Ref {
public:
    explicit Ticker(Scheduler* scheduler) : _scheduler(scheduler) {}
    ~Ticker() override
    {
        // Must happen before the object is gone, since the scheduler would otherwise go on calling
        // a member function of a dead target.
        if (_scheduler) _scheduler->unscheduleAllForTarget(this);
        // Counting is optional; a null pointer leaves it out.
        if (deaths) ++*deaths;
    }
    void tick(float dt)
    {
        ++ticks;
        lastDt = dt;
        // A copy: the hook may destroy this object.
        if (onTick) {
            auto hook = onTick;
            // The object may be gone when this returns, so nothing after it may touch a member.
            hook();
        }
    }
    void tock(float) { ++tocks; }

    int ticks = 0;
    int tocks = 0;
    float lastDt = 0.0f;
    int* deaths = nullptr;
    std::function<void()> onTick;

private:
    // Borrowed and used in the destructor, so the scheduler has to be alive when the last
    // reference goes.
    Scheduler* _scheduler;
};

// Collects log lines while alive.
using testing_support::LogCapture;

struct FiringCase {
    const char* name;
    float interval;
    // Counts the runs after the first, so 2 means three runs and 0 means one.
    unsigned int repeat;
    // When given, it sets the time of the first run by itself. A delay of 0.5 with an interval of
    // 0.25 runs at frames 30 and 45, not first at 45.
    float delay;
    float dt;
    int frames;
    // One entry for each run, so a frame that runs the callback twice appears twice.
    std::vector<int> expectedFrames;
};

} // namespace

TEST(SchedulerTiming, RunsOnTheFramesItsIntervalRepeatAndDelayGive)
{
    const unsigned int forever = Scheduler::kRepeatForever;
    // Two rows worked through at an interval of 0.25: steps of 0.1 pass 0.25, 0.5, 0.75 and 1.0 at
    // frames 3, 5, 8 and 10, as the excess is carried on. Steps of 0.6 pass two multiples in the
    // first frame and, at 1.2 in total, two more in the second. Dropping the excess would give
    // later frames in both.
    const std::vector<FiringCase> cases = {
        {"quarter second at 60 fps: time carries over", 0.25f, forever, 0.0f, kFrame, 62, {15, 30, 45, 60}},
        {"interval 0 runs every frame", 0.0f, forever, 0.0f, kFrame, 4, {1, 2, 3, 4}},
        {"repeat 2 runs three times", 0.25f, 2, 0.0f, kFrame, 120, {15, 30, 45}},
        {"repeat 0 runs once", 0.1f, 0, 0.0f, kFrame, 60, {6}},
        {"one-shot after a delay", 0.0f, 0, 0.5f, kFrame, 90, {30}},
        {"delay first, then the interval", 0.25f, 1, 0.5f, kFrame, 120, {30, 45}},
        {"every frame after a delay", 0.0f, 2, 0.1f, kFrame, 20, {6, 7, 8}},
        {"0.1f steps reach 0.3f although they sum a little short", 0.3f, forever, 0.0f, 0.1f, 10, {3, 6, 9}},
        {"the time past a run counts towards the next", 0.25f, forever, 0.0f, 0.1f, 10, {3, 5, 8, 10}},
        {"a long frame runs once per interval it covers", 0.25f, forever, 0.0f, 0.6f, 2, {1, 1, 2, 2}},
        {"a long frame stops at the repeat count", 0.25f, 1, 0.0f, 1.0f, 2, {1, 1}},
    };
    for (const FiringCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler scheduler;
        FrameClock clock{scheduler};
        std::vector<int> fired;
        // Only its address is used, as the identity of the target.
        int target = 0;
        scheduler.schedule([&](float) { fired.push_back(clock.frame); }, &target, c.interval, c.repeat, c.delay, false,
                           "timer");
        clock.run(c.frames, c.dt);
        EXPECT_EQ(fired, c.expectedFrames);
        const bool finite = c.repeat != forever;
        // A timer with a repeat count removes itself after its last run, and every finite case has
        // enough frames to get there.
        EXPECT_EQ(scheduler.isScheduled("timer", &target), !finite);
    }
}

TEST(SchedulerTiming, CallbackGetsTheTimeItStandsFor)
{
    Scheduler scheduler;
    int target = 0;
    std::vector<float> every, interval;
    scheduler.schedule([&](float dt) { every.push_back(dt); }, &target, 0.0f, false, "every");
    scheduler.schedule([&](float dt) { interval.push_back(dt); }, &target, 0.5f, false, "half");
    scheduler.update(0.25f);
    scheduler.update(0.25f);
    // Quarters and halves are exact in binary, so the comparisons can be exact as well.
    EXPECT_EQ(every, (std::vector<float>{0.25f, 0.25f}));
    // The interval timer is passed the half second it covers, not the 0.25 of the frame in which
    // it ran.
    EXPECT_EQ(interval, (std::vector<float>{0.5f}));
}

TEST(SchedulerTiming, TimeScaleStretchesEveryScheduleAndUpdate)
{
    Scheduler scheduler;
    FrameClock clock{scheduler};
    int target = 0;
    std::vector<int> fired;
    float updateDt = 0.0f;
    scheduler.schedule([&](float) { fired.push_back(clock.frame); }, &target, 0.25f, false, "timer");
    scheduler.scheduleUpdate(&target, 0, false, [&](float dt) { updateDt = dt; });
    // Each frame now counts as 1/120 s, so a quarter second takes 30 frames instead of 15.
    scheduler.setTimeScale(0.5f);
    clock.run(60);
    EXPECT_EQ(fired, (std::vector<int>{30, 60}));
    EXPECT_FLOAT_EQ(updateDt, kFrame * 0.5f);
}

TEST(SchedulerKeys, AskingAgainWhilePendingKeepsThePendingRun)
{
    // The shape of a delayed reset: a 30 s one-shot asked for again 10 s later still fires 30 s after the first.
    Scheduler scheduler;
    FrameClock clock{scheduler};
    LogCapture logs;
    int target = 0;
    std::vector<int> fired;
    auto reset = [&](float) { fired.push_back(clock.frame); };
    scheduler.schedule(reset, &target, 0.0f, 0, 30.0f, false, "delayReset");
    clock.run(600);
    // Frame 600 is 10 s in. If this call armed the timer afresh, it would fire at frame 2400
    // instead of 1800.
    scheduler.schedule(reset, &target, 0.0f, 0, 30.0f, false, "delayReset");
    // The ignored request leaves a log line, so the caller can notice it.
    EXPECT_FALSE(logs.lines().empty());
    clock.run(2400);
    EXPECT_EQ(fired, (std::vector<int>{1800}));

    // Once it has run, the key is free and a new call arms a new timer.
    EXPECT_FALSE(scheduler.isScheduled("delayReset", &target));
    scheduler.schedule(reset, &target, 0.0f, 0, 30.0f, false, "delayReset");
    // Armed at frame 3000, after 600 and 2400 frames, so the 1800 frames of delay end at 4800.
    clock.run(1800);
    EXPECT_EQ(fired, (std::vector<int>{1800, 4800}));
}

TEST(SchedulerKeys, AskingAgainUpdatesTheIntervalOnly)
{
    Scheduler scheduler;
    FrameClock clock{scheduler};
    int target = 0;
    std::vector<int> fired;
    auto tick = [&](float) { fired.push_back(clock.frame); };
    scheduler.schedule(tick, &target, 0.25f, false, "tick");
    clock.run(10);
    // Only the interval changes and the elapsed time is kept. Starting again from zero would move
    // the run to frame 40.
    scheduler.schedule(tick, &target, 0.5f, false, "tick");
    clock.run(40);
    // Ten frames already counted towards the first run, which now needs 30.
    EXPECT_EQ(fired, (std::vector<int>{30}));
}

TEST(SchedulerKeys, KeysAndSelectorsAreSeparatePerTarget)
{
    Scheduler scheduler;
    FrameClock clock{scheduler};
    auto* a = new Ticker(&scheduler);
    auto* b = new Ticker(&scheduler);
    int keyed = 0;
    scheduler.schedule(schedule_selector(Ticker::tick), a, 0.0f, false);
    scheduler.schedule(schedule_selector(Ticker::tock), a, 0.0f, false);
    scheduler.schedule(schedule_selector(Ticker::tick), b, 0.0f, false);
    // The key has the same text as the member function's name, which must not make the two count
    // as one timer.
    scheduler.schedule([&](float) { ++keyed; }, a, 0.0f, false, "tick");
    EXPECT_TRUE(scheduler.isScheduled(schedule_selector(Ticker::tick), a));
    EXPECT_TRUE(scheduler.isScheduled("tick", a));
    EXPECT_FALSE(scheduler.isScheduled("tick", b));

    clock.run(2);
    // Removes one timer of a. Its other selector, its keyed timer and b's timer on the same
    // function all go on, as the counts after the third frame show.
    scheduler.unschedule(schedule_selector(Ticker::tick), a);
    EXPECT_FALSE(scheduler.isScheduled(schedule_selector(Ticker::tick), a));
    EXPECT_TRUE(scheduler.isScheduled("tick", a));
    clock.run(1);
    EXPECT_EQ(a->ticks, 2);
    EXPECT_EQ(a->tocks, 3);
    EXPECT_EQ(b->ticks, 3);
    EXPECT_EQ(keyed, 3);

    scheduler.unschedule("tick", a);
    clock.run(1);
    EXPECT_EQ(keyed, 3);
    EXPECT_EQ(a->tocks, 4);
    // The test holds the only reference, so the destructor runs here and takes the remaining
    // timers out of the scheduler.
    a->release();
    b->release();
}

TEST(SchedulerKeys, SelectorAskedAgainKeepsItsPendingRun)
{
    Scheduler scheduler;
    FrameClock clock{scheduler};
    auto* t = new Ticker(&scheduler);
    scheduler.schedule(schedule_selector(Ticker::tick), t, 0.0f, 0, 1.0f, false);
    clock.run(30);
    // Asked again halfway through the delay. A restarted timer would run at frame 90, beyond the
    // 60 frames of this test.
    scheduler.schedule(schedule_selector(Ticker::tick), t, 0.0f, 0, 1.0f, false);
    clock.run(30);
    EXPECT_EQ(t->ticks, 1);
    // A delayed one-shot is passed its delay as the elapsed time.
    EXPECT_FLOAT_EQ(t->lastDt, 1.0f);
    t->release();
}

TEST(SchedulerUpdates, RunByPriorityThenOrderOfSchedulingAndBeforeTimers)
{
    Scheduler scheduler;
    std::vector<std::string> order;
    // Left without values, since the elements serve only as six distinct target addresses.
    int t[6];
    // Registered first but expected last: timers come after all updates, whatever the order of
    // scheduling.
    scheduler.schedule([&](float) { order.push_back("timer"); }, &t[0], 0.0f, false, "timer");
    scheduler.scheduleUpdate(&t[1], 5, false, [&](float) { order.push_back("5"); });
    scheduler.scheduleUpdate(&t[2], 0, false, [&](float) { order.push_back("0a"); });
    scheduler.scheduleUpdate(&t[3], -3, false, [&](float) { order.push_back("-3"); });
    scheduler.scheduleUpdate(&t[4], 0, false, [&](float) { order.push_back("0b"); });
    scheduler.scheduleUpdate(&t[5], Scheduler::kPrioritySystem, false, [&](float) { order.push_back("system"); });
    scheduler.update(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"system", "-3", "0a", "0b", "5", "timer"}));

    // A new priority moves the update; the same priority again changes nothing.
    order.clear();
    // The priority differs from the pending 5, so both the place and the callback change.
    scheduler.scheduleUpdate(&t[1], -10, false, [&](float) { order.push_back("now -10"); });
    // The priority is the same, so the new callback is not taken either, and "0a" still runs
    // below.
    scheduler.scheduleUpdate(&t[2], 0, false, [&](float) { order.push_back("replaced"); });
    scheduler.update(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"system", "now -10", "-3", "0a", "0b", "timer"}));
}

TEST(SchedulerUpdates, UnscheduleAllKeepsSystemUpdates)
{
    Scheduler scheduler;
    int system = 0, user = 0, timer = 0;
    int a, b, c;
    scheduler.scheduleUpdate(&a, Scheduler::kPrioritySystem, false, [&](float) { ++system; });
    // The smallest priority that unscheduleAll() still removes; the system priority above is the
    // one it leaves alone.
    scheduler.scheduleUpdate(&b, Scheduler::kPriorityNonSystemMin, false, [&](float) { ++user; });
    scheduler.schedule([&](float) { ++timer; }, &c, 0.0f, false, "t");
    scheduler.unscheduleAll();
    scheduler.update(kFrame);
    EXPECT_EQ(system, 1);
    EXPECT_EQ(user, 0);
    EXPECT_EQ(timer, 0);
    EXPECT_FALSE(scheduler.isUpdateScheduled(&b));
    EXPECT_TRUE(scheduler.isUpdateScheduled(&a));
}

TEST(SchedulerPause, PausedSchedulesNeitherAdvanceNorRun)
{
    Scheduler scheduler;
    FrameClock clock{scheduler};
    int target = 0, other = 0;
    std::vector<int> fired;
    int updates = 0, otherUpdates = 0;
    scheduler.schedule([&](float) { fired.push_back(clock.frame); }, &target, 0.25f, false, "timer");
    scheduler.scheduleUpdate(&target, 0, false, [&](float) { ++updates; });
    scheduler.scheduleUpdate(&other, 0, false, [&](float) { ++otherUpdates; });
    clock.run(10);
    scheduler.pauseTarget(&target);
    EXPECT_TRUE(scheduler.isTargetPaused(&target));
    // None of these 100 frames count for the paused target, while the other target's update goes
    // on.
    clock.run(100);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(otherUpdates, 110);
    scheduler.resumeTarget(&target);
    clock.run(5);
    // Ten frames before the pause and five after it make the fifteen that 0.25 s needs, so the run
    // falls on frame 115.
    EXPECT_EQ(fired, (std::vector<int>{115}));
    EXPECT_EQ(updates, 15);
}

TEST(SchedulerPause, NewTargetTakesThePausedFlagOfItsFirstScheduleOnly)
{
    Scheduler scheduler;
    int target = 0;
    int runs = 0;
    scheduler.pauseTarget(&target); // nothing scheduled yet: no effect
    scheduler.schedule([&](float) { ++runs; }, &target, 0.0f, true, "a");
    // The target is already known and paused, so this false does not wake it: neither timer runs
    // until resumeTarget().
    scheduler.schedule([&](float) { ++runs; }, &target, 0.0f, false, "b");
    scheduler.update(kFrame);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(scheduler.isTargetPaused(&target));
    scheduler.resumeTarget(&target);
    scheduler.update(kFrame);
    EXPECT_EQ(runs, 2);

    // Once a target has nothing left, its paused state goes with it.
    scheduler.pauseTarget(&target);
    scheduler.unscheduleAllForTarget(&target);
    EXPECT_FALSE(scheduler.isTargetPaused(&target));
    // The target was forgotten along with its last schedule, so this counts as a first schedule
    // again and its flag is taken.
    scheduler.schedule([&](float) { ++runs; }, &target, 0.0f, false, "c");
    scheduler.update(kFrame);
    EXPECT_EQ(runs, 3);
}

TEST(SchedulerPause, CallbackPausingItsTargetStopsItsLaterTimersThisFrame)
{
    Scheduler scheduler;
    int target = 0;
    int first = 0, second = 0;
    scheduler.schedule(
        [&](float) {
            ++first;
            scheduler.pauseTarget(&target);
        },
        &target, 0.0f, false, "first");
    // Timers of one target run in the order they were scheduled, so this one is still to come when
    // the first pauses the target, and the pause must be noticed between the two.
    scheduler.schedule([&](float) { ++second; }, &target, 0.0f, false, "second");
    scheduler.update(kFrame);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST(SchedulerReentrancy, CallbackUnschedulingItselfOrItsTarget)
{
    Scheduler scheduler;
    int target = 0, other = 0;
    int self = 0, sibling = 0, otherRuns = 0;
    scheduler.schedule(
        [&](float) {
            ++self;
            // The timer removes itself while it is being run; the scheduler must get through the
            // rest of the pass, which the other target's count checks.
            scheduler.unschedule("self", &target);
        },
        &target, 0.0f, false, "self");
    scheduler.schedule([&](float) { ++otherRuns; }, &other, 0.0f, false, "other");
    scheduler.update(kFrame);
    scheduler.update(kFrame);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(otherRuns, 2);

    scheduler.schedule(
        [&](float) {
            ++self;
            scheduler.unscheduleAllForTarget(&target);
        },
        &target, 0.0f, false, "wipe");
    // Comes after "wipe" in the target's order, so it is removed before its first turn.
    scheduler.schedule([&](float) { ++sibling; }, &target, 0.0f, false, "sibling");
    // Gives the wipe an update to remove as well, besides the timers.
    scheduler.scheduleUpdate(&target, 0, false, [&](float) {});
    scheduler.update(kFrame);
    scheduler.update(kFrame);
    EXPECT_EQ(self, 2);
    EXPECT_EQ(sibling, 0);
    EXPECT_FALSE(scheduler.isUpdateScheduled(&target));
    // Two runs from the first part and two from this one: the wipe did not disturb the other
    // target.
    EXPECT_EQ(otherRuns, 4);
}

TEST(SchedulerReentrancy, TargetDestroyedInsideACallbackRunsNoMore)
{
    // Under the address sanitizer a run of the dead target's selector would be reported.
    Scheduler scheduler;
    int deaths = 0;
    auto* victim = new Ticker(&scheduler);
    victim->deaths = &deaths;
    int killer = 0;
    // Scheduled first, so it runs before the victim's own timers in the same pass. It is a
    // one-shot because a second release would touch a dead object.
    scheduler.schedule([&](float) { victim->release(); }, &killer, 0.0f, 0, 0.0f, false, "kill");
    scheduler.schedule(schedule_selector(Ticker::tick), victim, 0.0f, false);
    scheduler.schedule(schedule_selector(Ticker::tock), victim, 0.0f, false);
    scheduler.update(kFrame);
    // The destructor unschedules the victim in the middle of the pass, so its two timers are gone
    // before their turn comes.
    EXPECT_EQ(deaths, 1);
    scheduler.update(kFrame);
    EXPECT_EQ(deaths, 1);
}

TEST(SchedulerReentrancy, TargetDestroyingItselfInItsOwnRun)
{
    Scheduler scheduler;
    int deaths = 0;
    auto* t = new Ticker(&scheduler);
    t->deaths = &deaths;
    // A second timer on the same target, so that the scheduler still holds more than the running
    // one when the object dies.
    scheduler.schedule(schedule_selector(Ticker::tock), t, 0.0f, false);
    scheduler.schedule(schedule_selector(Ticker::tick), t, 0.0f, false);
    // Drops the only reference from inside tick(), so the object is destroyed while its own member
    // function is still on the call stack.
    t->onTick = [t] { t->release(); };
    scheduler.update(kFrame);
    scheduler.update(kFrame);
    EXPECT_EQ(deaths, 1);
}

TEST(SchedulerReentrancy, SchedulesMadeInsideAPassStartInTheNextPass)
{
    Scheduler scheduler;
    FrameClock clock{scheduler};
    int target = 0, late = 0;
    std::vector<std::string> order;
    // A one-shot, so that the additions are made only once.
    scheduler.schedule(
        [&](float) {
            order.push_back("adder@" + std::to_string(clock.frame));
            // Added to the target whose timers are being run at that moment.
            scheduler.schedule([&](float) { order.push_back("timer@" + std::to_string(clock.frame)); }, &target, 0.0f,
                               0, 0.0f, false, "added");
            // The same key on a target the scheduler has not seen before; it must wait for frame 2
            // as well.
            scheduler.schedule([&](float) { order.push_back("late@" + std::to_string(clock.frame)); }, &late, 0.0f, 0,
                               0.0f, false, "added");
            scheduler.scheduleUpdate(&late, 0, false,
                                     [&](float) { order.push_back("update@" + std::to_string(clock.frame)); });
        },
        &target, 0.0f, 0, 0.0f, false, "adder");
    clock.run(2);
    // In frame 2 the update comes first although it was added last, because updates precede
    // timers.
    EXPECT_EQ(order, (std::vector<std::string>{"adder@1", "update@2", "timer@2", "late@2"}));
}

TEST(SchedulerReentrancy, OneShotSchedulingItsOwnKeyAgainChains)
{
    // The blink pattern: each step schedules the next under a key, the last step re-arms the first key.
    Scheduler scheduler;
    FrameClock clock{scheduler};
    int target = 0;
    std::vector<int> fired;
    // The function refers to itself through the captured variable, so that variable has to live as
    // long as the chain goes on.
    std::function<void(float)> step = [&](float) {
        fired.push_back(clock.frame);
        // Works only if the key is already free when the last run of a timer is called; otherwise
        // the request would be ignored as pending. Each link takes 0.1 s, which is six frames.
        scheduler.schedule(step, &target, 0.0f, 0, 0.1f, false, "step");
    };
    scheduler.schedule(step, &target, 0.0f, 0, 0.1f, false, "step");
    clock.run(18);
    EXPECT_EQ(fired, (std::vector<int>{6, 12, 18}));
    // The run at frame 18 has armed the next one.
    EXPECT_TRUE(scheduler.isScheduled("step", &target));
}

TEST(SchedulerReentrancy, UpdateUnschedulingOthersAndEverything)
{
    Scheduler scheduler;
    int a, b, c, d;
    int bRuns = 0, cRuns = 0;
    // Priority 0 runs before b's priority 1, so b is removed in the same pass, before its turn.
    scheduler.scheduleUpdate(&a, 0, false, [&](float) { scheduler.unscheduleUpdate(&b); });
    scheduler.scheduleUpdate(&b, 1, false, [&](float) { ++bRuns; });
    scheduler.schedule([&](float) { ++cRuns; }, &c, 0.0f, false, "c");
    scheduler.update(kFrame);
    EXPECT_EQ(bRuns, 0);
    EXPECT_EQ(cRuns, 1);

    // This update runs after a's and before the timers, so c is cleared in the pass in which it
    // would have run a second time.
    scheduler.scheduleUpdate(&d, 1, false, [&](float) { scheduler.unscheduleAll(); });
    scheduler.update(kFrame);
    EXPECT_EQ(cRuns, 1);
    scheduler.update(kFrame);
    EXPECT_FALSE(scheduler.isUpdateScheduled(&a));
    EXPECT_FALSE(scheduler.isScheduled("c", &c));
}

TEST(SchedulerReentrancy, UpdateCalledFromACallbackIsRefused)
{
    Scheduler scheduler;
    LogCapture logs;
    int target = 0, runs = 0;
    scheduler.schedule(
        [&](float) {
            ++runs;
            // If the nested call were carried out it would run this timer again and recurse
            // without end. It is refused and logged, and the outer pass finishes.
            scheduler.update(kFrame);
        },
        &target, 0.0f, false, "nested");
    scheduler.update(kFrame);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(logs.lines().empty());
}

TEST(SchedulerInvalid, BadRequestsAreLoggedAndIgnored)
{
    Scheduler scheduler;
    LogCapture logs;
    int target = 0;
    scheduler.schedule(SchedulerFunc(), &target, 0.0f, false, "key");
    scheduler.schedule([](float) {}, nullptr, 0.0f, false, "key");
    scheduler.schedule([](float) {}, &target, 0.0f, false, "");
    scheduler.scheduleUpdate(nullptr, 0, false, [](float) {});
    // One line for each refused request, as each call above fails for a single reason.
    EXPECT_EQ(logs.lines().size(), 4u);
    EXPECT_FALSE(scheduler.isScheduled("key", &target));
    // A frame after the refusals must pass without calling anything.
    scheduler.update(kFrame);
}

TEST(SchedulerGLThread, WorkPostedDuringAFrameRunsAtTheStartOfTheNext)
{
    Scheduler scheduler;
    FrameClock clock{scheduler};
    const std::thread::id glThread = std::this_thread::get_id();
    int target = 0;
    std::vector<std::string> order;
    std::thread::id ranOn;

    scheduler.scheduleUpdate(&target, 0, false, [&](float) {
        order.push_back("update@" + std::to_string(clock.frame));
        // Posts once only, so that later frames show just the carried-over work.
        if (clock.frame != 1) return;
        // Another thread posts while frame 1 is running.
        std::thread poster([&] {
            scheduler.performFunctionInGLThread([&] {
                ranOn = std::this_thread::get_id();
                order.push_back("posted@" + std::to_string(clock.frame));
                // Work posted by posted work waits one more frame, so a function that keeps
                // posting itself cannot hold up a frame.
                scheduler.performFunctionInGLThread(
                    [&] { order.push_back("posted by posted@" + std::to_string(clock.frame)); });
            });
        });
        // Joining inside the callback makes certain that the post is made during frame 1. It also
        // means that posting must not wait for the running frame to end, or both threads would
        // block.
        poster.join();
    });
    clock.run(3);
    EXPECT_EQ(order, (std::vector<std::string>{"update@1", "posted@2", "update@2", "posted by posted@3", "update@3"}));
    // Work runs on the thread that calls update(), not on the one that posted it.
    EXPECT_EQ(ranOn, glThread);
}

TEST(SchedulerGLThread, ManyThreadsPostingWhileFramesRunLoseNothing)
{
    Scheduler scheduler;
    const std::thread::id glThread = std::this_thread::get_id();
    constexpr int kThreads = 4;
    constexpr int kPosts = 2000;
    // The only variable here that the posting threads write themselves. The others are changed
    // inside posted work, which runs on this thread, and so need no protection.
    std::atomic<int> finished{0};
    int ran = 0;
    bool allOnGLThread = true;
    // Starts at -1 so that the first post, number 0, already passes the check against i - 1.
    std::vector<int> lastSeen(kThreads, -1);
    bool inOrderPerThread = true;

    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        // The number t is captured by value, as the loop variable changes and ends while the
        // thread is still running.
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i) {
                scheduler.performFunctionInGLThread([&, t, i] {
                    ++ran;
                    allOnGLThread = allOnGLThread && std::this_thread::get_id() == glThread;
                    // Order is required only among posts of the same thread; how the threads
                    // interleave is left open.
                    inOrderPerThread = inOrderPerThread && lastSeen[t] == i - 1;
                    lastSeen[t] = i;
                });
            }
            // Raised after the thread's last post, so once it reaches kThreads nothing more will
            // be posted.
            ++finished;
        });
    }
    while (finished.load() < kThreads) scheduler.update(kFrame);
    for (auto& poster : posters) poster.join();
    // Picks up posts that came in after the last update of the loop had taken its work but before
    // the count was complete.
    scheduler.update(kFrame);
    EXPECT_EQ(ran, kThreads * kPosts);
    EXPECT_TRUE(allOnGLThread);
    EXPECT_TRUE(inOrderPerThread);
}

TEST(SchedulerGLThread, RemovingPostedWorkDropsWhatHasNotRun)
{
    Scheduler scheduler;
    int ran = 0;
    scheduler.performFunctionInGLThread([&] { ++ran; });
    scheduler.removeAllFunctionsToBePerformedInGLThread();
    // Posted after the removal, so it must still run: dropping the queue does not close it.
    scheduler.performFunctionInGLThread([&] { ran += 10; });
    scheduler.update(kFrame);
    scheduler.update(kFrame);
    // 11 would mean that the removed work ran, and 20 that the second frame repeated the later
    // one.
    EXPECT_EQ(ran, 10);
}
