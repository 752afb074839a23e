/*
 * Runs posted functions, per-frame updates and timed callbacks from one update call. Timers and
 * updates hang on one entry per target, found by address through a map. A pass runs the posted
 * functions first, then the updates in priority order, then the timers target by target.
 * Unscheduling only marks things dead, because a callback may do it while the lists are being
 * walked; a sweep outside the walk unlinks and frees them. Updates added during a pass wait in a
 * pending list until that sweep merges them.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Slack on "time reached": float frame times such as 0.1f summed three times fall a few nanoseconds short
// of 0.3f, and that must not push a run to the next frame.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

// One scheduled callback: a selector on a Ref when selector is set, otherwise a keyed function. It
// is freed only by sweep or the scheduler's destructor, so a pass may still read it after its own
// callback has killed it.
struct Scheduler::Timer {
    TargetEntry* owner = nullptr;
    std::string key;
    SEL_SCHEDULE selector = nullptr;
    // A plain pointer that is not retained here: the target has to be unscheduled before it is
    // destroyed.
    Ref* selectorTarget = nullptr;
    SchedulerFunc callback;
    float interval = 0.0f;
    float delay = 0.0f;
    // Runs after the first one: 0 gives a single call, 2 gives three.
    unsigned int repeat = 0;
    unsigned int runs = 0;
    // Seconds accumulated towards the next run; double so that long schedules do not drift.
    double elapsed = 0.0;
    bool delayPending = false;
    bool dead = false;
    // The pass during which the timer was added, or 0 when it was added outside a pass; update
    // uses it to skip timers born in the current pass.
    uint64_t createdPass = 0;
};

struct Scheduler::UpdateEntry {
    TargetEntry* owner = nullptr;
    int priority = 0;
    // Breaks ties between equal priorities: the one scheduled earlier runs first.
    uint64_t order = 0;
    SchedulerFunc function;
    bool dead = false;
};

// What is scheduled for one target address. The address serves only as a key and is not
// dereferenced through this entry. The paused flag covers the timers and the update together.
struct Scheduler::TargetEntry {
    void* target = nullptr;
    bool paused = false;
    std::vector<Timer*> timers;
    // Timers in the list that are not dead; the list itself also holds dead ones until the next
    // sweep.
    size_t liveTimers = 0;
    // The live per-frame update, if any.
    UpdateEntry* update = nullptr;
    // Nothing live is left; freed by the next sweep.
    bool dead = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler()
{
    // Take everything out first: destroying a callback may call back into this scheduler.
    std::vector<TargetEntry*> targets;
    targets.swap(_targets);
    std::vector<UpdateEntry*> updates;
    updates.swap(_updates);
    updates.insert(updates.end(), _pendingUpdates.begin(), _pendingUpdates.end());
    _pendingUpdates.clear();
    _entries.clear();
    for (TargetEntry* entry : targets) {
        for (Timer* timer : entry->timers) delete timer;
        delete entry;
    }
    for (UpdateEntry* update : updates) delete update;
}

Scheduler::TargetEntry* Scheduler::findEntry(const void* target) const
{
    auto it = _entries.find(target);
    return it == _entries.end() ? nullptr : it->second;
}

// The paused argument counts only for a new entry; a target already known keeps its present state.
Scheduler::TargetEntry* Scheduler::findOrCreateEntry(void* target, bool paused)
{
    if (TargetEntry* entry = findEntry(target)) return entry;
    auto* entry = new TargetEntry();
    entry->target = target;
    entry->paused = paused;
    _targets.push_back(entry);
    _entries.emplace(target, entry);
    return entry;
}

Scheduler::Timer* Scheduler::findTimer(const TargetEntry* entry, const std::string& key, SEL_SCHEDULE selector) const
{
    if (!entry) return nullptr;
    for (Timer* timer : entry->timers) {
        if (timer->dead) continue;
        // Keyed timers and selector timers are separate: a key lookup passes over selector timers,
        // so the two kinds never match each other.
        if (selector ? timer->selector == selector : (!timer->selector && timer->key == key)) return timer;
    }
    return nullptr;
}

void Scheduler::addTimer(TargetEntry* entry, Timer* timer)
{
    timer->owner = entry;
    timer->createdPass = _updating ? _pass : 0;
    entry->timers.push_back(timer);
    ++entry->liveTimers;
}

// Safe to repeat on a dead timer, so liveTimers drops once per timer. It may release the entry
// from the map, but the memory of both stays valid until the sweep.
void Scheduler::killTimer(Timer* timer)
{
    if (timer->dead) return;
    timer->dead = true;
    --timer->owner->liveTimers;
    _needsSweep = true;
    releaseEntryIfEmpty(timer->owner);
}

void Scheduler::killUpdate(TargetEntry* entry)
{
    if (!entry->update) return;
    entry->update->dead = true;
    entry->update = nullptr;
    _needsSweep = true;
    releaseEntryIfEmpty(entry);
}

void Scheduler::releaseEntryIfEmpty(TargetEntry* entry)
{
    if (entry->dead || entry->liveTimers > 0 || entry->update) return;
    // Out of the map at once, so that a new object at the same address starts with a fresh entry.
    entry->dead = true;
    _entries.erase(entry->target);
    _needsSweep = true;
}

// Keeps _updates sorted by priority, lowest first, then by order. A new update of priority 0 lands
// after the existing ones of priority 0 and before those of priority 1.
void Scheduler::insertUpdate(UpdateEntry* update)
{
    if (_updating) {
        _pendingUpdates.push_back(update);
        // The sweep at the end of the pass is what moves pending updates into the sorted list, so
        // it has to run even if nothing died.
        _needsSweep = true;
        return;
    }
    auto later =
        std::upper_bound(_updates.begin(), _updates.end(), update, [](const UpdateEntry* a, const UpdateEntry* b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
    _updates.insert(later, update);
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key)
{
    if (!callback || !target || key.empty()) {
        log("Scheduler: schedule needs a callback, a target and a key (key '%s')", key.c_str());
        return;
    }
    if (Timer* pending = findTimer(findEntry(target), key, nullptr)) {
        // The pending run keeps its time and delay: asking again must not push it later.
        log("Scheduler: '%s' is already scheduled; interval %.4f -> %.4f", key.c_str(), pending->interval, interval);
        // Only the interval changes: the callback, repeat count and paused state passed in are
        // ignored while a timer with this key is live.
        pending->interval = std::max(0.0f, interval);
        return;
    }
    auto* timer = new Timer();
    timer->key = key;
    timer->callback = callback;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->delayPending = timer->delay > 0.0f;
    timer->repeat = repeat;
    addTimer(findOrCreateEntry(target, paused), timer);
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key)
{
    schedule(callback, target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused)
{
    if (!selector || !target) {
        log("Scheduler: schedule needs a selector and a target");
        return;
    }
    if (Timer* pending = findTimer(findEntry(target), std::string(), selector)) {
        log("Scheduler: selector already scheduled; interval %.4f -> %.4f", pending->interval, interval);
        pending->interval = std::max(0.0f, interval);
        return;
    }
    auto* timer = new Timer();
    timer->selector = selector;
    timer->selectorTarget = target;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->delayPending = timer->delay > 0.0f;
    timer->repeat = repeat;
    addTimer(findOrCreateEntry(target, paused), timer);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused)
{
    schedule(selector, target, interval, kRepeatForever, 0.0f, paused);
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const SchedulerFunc& update)
{
    if (!target || !update) {
        log("Scheduler: scheduleUpdate needs a target and a function");
        return;
    }
    TargetEntry* entry = findEntry(target);
    if (entry && entry->update) {
        // Never replace the function in place: it may be the one running right now.
        if (entry->update->priority == priority) return;
        paused = entry->paused;
        // Marked by hand instead of through killUpdate, which could drop an entry without timers
        // from the map. The entry stays and takes the new update below.
        entry->update->dead = true;
        entry->update = nullptr;
        _needsSweep = true;
    }
    entry = findOrCreateEntry(target, paused);
    auto* entryUpdate = new UpdateEntry();
    entryUpdate->owner = entry;
    entryUpdate->priority = priority;
    entryUpdate->order = ++_updateOrder;
    entryUpdate->function = update;
    entry->update = entryUpdate;
    insertUpdate(entryUpdate);
}

void Scheduler::unschedule(const std::string& key, void* target)
{
    if (Timer* timer = findTimer(findEntry(target), key, nullptr)) killTimer(timer);
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target)
{
    if (!selector) return;
    if (Timer* timer = findTimer(findEntry(target), std::string(), selector)) killTimer(timer);
}

void Scheduler::unscheduleUpdate(void* target)
{
    if (TargetEntry* entry = findEntry(target)) killUpdate(entry);
}

void Scheduler::unscheduleAllForTarget(void* target)
{
    TargetEntry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->timers.size(); ++i) killTimer(entry->timers[i]);
    killUpdate(entry);
}

// Timers have no priority and all go; updates with a priority below kPriorityNonSystemMin stay.
void Scheduler::unscheduleAll()
{
    unscheduleAllWithMinPriority(kPriorityNonSystemMin);
}

void Scheduler::unscheduleAllWithMinPriority(int minPriority)
{
    // Index loop: killing only marks, so the list keeps its length.
    for (size_t i = 0; i < _targets.size(); ++i) {
        TargetEntry* entry = _targets[i];
        if (entry->dead) continue;
        for (size_t j = 0; j < entry->timers.size(); ++j) killTimer(entry->timers[j]);
        if (entry->update && entry->update->priority >= minPriority) killUpdate(entry);
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    return findTimer(findEntry(target), key, nullptr) != nullptr;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const
{
    return selector && findTimer(findEntry(target), std::string(), selector) != nullptr;
}

bool Scheduler::isUpdateScheduled(const void* target) const
{
    const TargetEntry* entry = findEntry(target);
    return entry && entry->update;
}

// Does nothing for a target without an entry, and the pause is not remembered for something
// scheduled later.
void Scheduler::pauseTarget(void* target)
{
    if (TargetEntry* entry = findEntry(target)) entry->paused = true;
}

void Scheduler::resumeTarget(void* target)
{
    if (TargetEntry* entry = findEntry(target)) entry->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const
{
    const TargetEntry* entry = findEntry(target);
    return entry && entry->paused;
}

// The mutex guards only this queue. The timer, update and entry lists have no lock, so work from
// another thread that touches them should be posted here.
void Scheduler::performFunctionInGLThread(std::function<void()> function)
{
    if (!function) return;
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.push_back(std::move(function));
}

// Does not stop a batch that runPostedFunctions has already taken out: the rest of it still runs.
void Scheduler::removeAllFunctionsToBePerformedInGLThread()
{
    std::lock_guard<std::mutex> lock(_performMutex);
    _functionsToPerform.clear();
}

void Scheduler::runPostedFunctions()
{
    // Take the batch out under the lock and run it outside: work posted by a running function lands in the
    // emptied queue and waits for the next pass.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(_performMutex);
        batch.swap(_functionsToPerform);
    }
    for (auto& function : batch) function();
}

// Catches up within one call. With interval 0.1 and dt 0.25 the callback runs twice, each time
// receiving 0.1, and about 0.05 stays in elapsed for the next pass.
void Scheduler::advanceTimer(Timer* timer, float dt)
{
    timer->elapsed += dt;
    // Tested before each run, since the callback may have unscheduled the timer or paused its
    // target.
    while (!timer->dead && !timer->owner->paused) {
        float ran;
        if (timer->delayPending) {
            if (timer->elapsed + kTimeEpsilon < timer->delay) return;
            // The time past the delay is kept: with delay 0.5 and interval 0.2 the runs fall due
            // at 0.5, 0.7 and 0.9.
            timer->elapsed -= timer->delay;
            timer->delayPending = false;
            ran = timer->delay;
        } else if (timer->interval <= 0.0f) {
            // An every-frame timer receives the time since its last run, including any left over
            // from its delay.
            ran = static_cast<float>(timer->elapsed);
            timer->elapsed = 0.0;
        } else {
            if (timer->elapsed + kTimeEpsilon < timer->interval) return;
            timer->elapsed -= timer->interval;
            ran = timer->interval;
        }
        ++timer->runs;
        // Dead before its last run, so that the callback may schedule the same key again.
        if (timer->repeat != kRepeatForever && timer->runs > timer->repeat) killTimer(timer);
        if (timer->selector) {
            (timer->selectorTarget->*timer->selector)(ran);
        } else {
            timer->callback(ran);
        }
        // Every-frame timers run once a pass, also right after their delay.
        if (timer->interval <= 0.0f) return;
    }
}

void Scheduler::update(float dt)
{
    // A nested pass would end in a sweep that frees timers and entries the outer one is still
    // walking.
    if (_updating) {
        log("Scheduler: update called from inside an update; ignored");
        return;
    }
    // Runs before _updating is set, so timers and updates scheduled by a posted function go
    // straight into the lists and take part in this same pass.
    runPostedFunctions();
    if (_needsSweep) sweep();

    // Intervals and delays are therefore measured in scaled time: at scale 2 a 1 second interval
    // passes in half a second.
    dt *= _timeScale;
    _updating = true;
    ++_pass;

    // Updates scheduled during the pass wait in _pendingUpdates, so this list keeps its order and length.
    for (size_t i = 0; i < _updates.size(); ++i) {
        UpdateEntry* update = _updates[i];
        if (update->dead || update->owner->paused) continue;
        update->function(dt);
    }

    // Entries and timers are only marked dead during the pass; new ones are appended and skipped.
    const size_t targetCount = _targets.size();
    for (size_t i = 0; i < targetCount; ++i) {
        TargetEntry* entry = _targets[i];
        for (size_t j = 0; j < entry->timers.size(); ++j) {
            // Checked again for each timer, because the one before it may have paused or emptied
            // this target.
            if (entry->dead || entry->paused) break;
            Timer* timer = entry->timers[j];
            if (timer->dead || timer->createdPass == _pass) continue;
            advanceTimer(timer, dt);
        }
    }

    _updating = false;
    if (_needsSweep) sweep();
}

void Scheduler::sweep()
{
    // Cleared first, so that a kill made by a callback's destructor further down asks for another
    // sweep.
    _needsSweep = false;
    std::vector<Timer*> deadTimers;
    std::vector<UpdateEntry*> deadUpdates;
    std::vector<TargetEntry*> deadEntries;

    size_t keptTargets = 0;
    for (TargetEntry* entry : _targets) {
        auto& timers = entry->timers;
        auto firstDead = std::stable_partition(timers.begin(), timers.end(), [](Timer* t) { return !t->dead; });
        deadTimers.insert(deadTimers.end(), firstDead, timers.end());
        timers.erase(firstDead, timers.end());
        // A dead entry has no live timer or update, so whatever still names it as owner is dead as
        // well and is freed in this same sweep.
        if (entry->dead) {
            deadEntries.push_back(entry);
        } else {
            _targets[keptTargets++] = entry;
        }
    }
    _targets.resize(keptTargets);

    size_t keptUpdates = 0;
    for (UpdateEntry* update : _updates) {
        if (update->dead) {
            deadUpdates.push_back(update);
        } else {
            _updates[keptUpdates++] = update;
        }
    }
    _updates.resize(keptUpdates);

    std::vector<UpdateEntry*> pending;
    pending.swap(_pendingUpdates);
    for (UpdateEntry* update : pending) {
        if (update->dead) {
            deadUpdates.push_back(update);
        } else {
            // Needs _updating to be false, or the update would go back into the pending list;
            // update clears the flag before it sweeps.
            insertUpdate(update);
        }
    }

    // Delete last, with the lists already consistent: a callback's destructor may call back in.
    for (Timer* timer : deadTimers) delete timer;
    for (UpdateEntry* update : deadUpdates) delete update;
    for (TargetEntry* entry : deadEntries) delete entry;
}

} // namespace engine
