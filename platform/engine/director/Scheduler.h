#pragma once
// The frame clock's callbacks: per-frame updates, interval/repeat/delay schedules by key, one-shots,
// and the thread-safe queue of work posted to the GL thread.

#include <functional>
#include <mutex>
#include <string>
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

    Scheduler();
    ~Scheduler() override;

    // Advances every schedule by dt seconds (scaled by the time scale) and runs what is due.
    void update(float dt);

    // Runs callback every interval seconds (0: every frame), repeat + 1 times in all, first after delay.
    // A key already scheduled for the target keeps its pending schedule (only its interval is updated).
    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    // The same for a member function of a reference-counted target.
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay, bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    // Runs update(dt) of the target every frame; lower priorities run first.
    void scheduleUpdate(void* target, int priority, bool paused, const SchedulerFunc& update);

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    // A paused target keeps its schedules but they do not advance.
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

    std::vector<Timer*> _timers;
    std::vector<UpdateEntry*> _updates;
    std::vector<void*> _pausedTargets;
    bool _updating = false;
    float _timeScale = 1.0f;

    mutable std::mutex _performMutex;
    std::vector<std::function<void()>> _functionsToPerform;
};

} // namespace engine
