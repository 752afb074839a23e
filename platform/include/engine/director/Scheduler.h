#pragma once
// The frame clock's callbacks: per-frame updates, interval/repeat/delay schedules by key, one-shots,
// and the thread-safe queue of work posted to the GL thread.

#include <climits>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

using SchedulerFunc = std::function<void(float)>;
using SEL_SCHEDULE = void (Ref::*)(float);
#define schedule_selector(_SELECTOR) static_cast<::engine::SEL_SCHEDULE>(&_SELECTOR)

class Scheduler : public Ref {
public:
    // A repeat count that never runs out.
    static constexpr unsigned int kRepeatForever = 0xFFFFFFFEu;
    // The engine's own per-frame work (the action manager); runs before every other update and
    // survives unscheduleAll.
    static constexpr int kPrioritySystem = INT_MIN;
    // The lowest priority open to everything else.
    static constexpr int kPriorityNonSystemMin = INT_MIN + 1;

    Scheduler();
    ~Scheduler() override;

    // One frame pass: first the work posted to the GL thread, then the per-frame updates by priority, then
    // the timers, each advanced by dt seconds times the time scale.
    // Timing rule: a timer's time accumulates across frames and it runs in the pass where that time reaches
    // its delay (first run) or interval, within 1 microsecond; the excess carries over, so a 0.25 s timer
    // stepped by 1/60 s runs in passes 15, 30, 45... A frame longer than several intervals runs it once per
    // interval covered. Interval 0 runs once every pass. A schedule made during a pass starts counting in
    // the next pass.
    void update(float dt);

    // Runs callback every interval seconds (0: every frame), repeat + 1 times in all, first after delay.
    // A key already scheduled for the target keeps its pending schedule (only its interval is updated).
    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    // The same for a member function of a reference-counted target, keyed by the member function. The
    // scheduler does not retain the target: it must unschedule itself before it dies (a node does).
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay, bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    // Runs update(dt) of the target every frame; lower priorities run first.
    void scheduleUpdate(void* target, int priority, bool paused, const SchedulerFunc& update);

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    // Everything except the system updates (priority kPrioritySystem).
    void unscheduleAll();
    // Every per-frame update of priority minPriority or above, and every timer.
    void unscheduleAllWithMinPriority(int minPriority);
    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    bool isUpdateScheduled(const void* target) const;

    // A paused target keeps its schedules but they do not advance. Pausing touches only what the target has
    // scheduled now; a target with nothing scheduled takes the paused flag of its next schedule call.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Posts work from any thread; it runs on the GL thread at the start of a later frame pass.
    void performFunctionInGLThread(std::function<void()> function);
    // Drops posted work that has not run yet.
    void removeAllFunctionsToBePerformedInGLThread();

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }

private:
    struct Timer;
    struct UpdateEntry;
    struct TargetEntry;

    TargetEntry* findEntry(const void* target) const;
    TargetEntry* findOrCreateEntry(void* target, bool paused);
    Timer* findTimer(const TargetEntry* entry, const std::string& key, SEL_SCHEDULE selector) const;
    void addTimer(TargetEntry* entry, Timer* timer);
    void killTimer(Timer* timer);
    void killUpdate(TargetEntry* entry);
    void releaseEntryIfEmpty(TargetEntry* entry);
    void insertUpdate(UpdateEntry* update);
    void advanceTimer(Timer* timer, float dt);
    void runPostedFunctions();
    void sweep();

    // Entries in order of first schedule (dead ones stay until the next sweep); the map finds live ones.
    std::vector<TargetEntry*> _targets;
    std::unordered_map<const void*, TargetEntry*> _entries;
    // Per-frame updates sorted by priority, then by order of scheduling.
    std::vector<UpdateEntry*> _updates;
    // Updates scheduled during a pass, merged after it.
    std::vector<UpdateEntry*> _pendingUpdates;
    uint64_t _pass = 0;
    uint64_t _updateOrder = 0;
    bool _updating = false;
    bool _needsSweep = false;
    float _timeScale = 1.0f;

    mutable std::mutex _performMutex;
    std::vector<std::function<void()>> _functionsToPerform;
};

} // namespace engine
