/*
 * Keeps, per track, the entry being played, the one fading out under it and the queue behind them,
 * and mixes their poses. An update moves the clocks, drops finished fades, starts due entries and
 * then runs the listeners; apply reads the resulting times and changes no entry. Track changes
 * append events instead of calling listeners, and the dispatch at the end of update works through
 * them. An ended entry stays allocated until the dispatch after the one that reported its end.
 */
#include "skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "skeleton/Animation.h"
#include "skeleton/AnimationStateData.h"
#include "skeleton/SkeletonData.h"

namespace engine::skeleton {

AnimationState::AnimationState(AnimationStateData* data)
{
    safeAssign(_data, data);
}

AnimationState::~AnimationState()
{
    // One level below the current entry is enough, since makeCurrent clears the old entry's own
    // link before chaining it. Ended entries sit in the two lists below and no longer in a track.
    for (Track& track : _tracks) {
        if (track.current) {
            delete track.current->_previous;
            delete track.current;
        }
        for (TrackEntry* queued : track.queue) delete queued;
    }
    for (TrackEntry* entry : _endedReported) delete entry;
    for (TrackEntry* entry : _endedPending) delete entry;
    safeRelease(_data);
}

AnimationState::Track* AnimationState::trackFor(int track, const char* what)
{
    if (track < 0 || track >= kMaxTracks) {
        log("AnimationState::%s: track %d is not between 0 and %d", what, track, kMaxTracks - 1);
        return nullptr;
    }
    // Growing may move the tracks, so a Track pointer or reference from before this call must not
    // be used after it; the entries are allocated separately and stay put.
    if (static_cast<size_t>(track) >= _tracks.size()) _tracks.resize(track + 1);
    return &_tracks[track];
}

const Animation* AnimationState::findAnimation(const std::string& name, const char* what) const
{
    SkeletonData* skeletonData = _data ? _data->getSkeletonData() : nullptr;
    const Animation* animation = skeletonData ? skeletonData->findAnimation(name) : nullptr;
    if (!animation) log("AnimationState::%s: no animation named %s", what, name.c_str());
    return animation;
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop)
{
    const Animation* animation = findAnimation(name, "setAnimation");
    return animation ? setAnimation(track, animation, loop) : nullptr;
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const Animation* animation, bool loop)
{
    if (!animation) {
        log("AnimationState::setAnimation: no animation");
        return nullptr;
    }
    Track* track = trackFor(trackIndex, "setAnimation");
    if (!track) return nullptr;
    for (TrackEntry* queued : track->queue) endEntry(queued);
    track->queue.clear();
    track->idle = 0.0f;
    auto* entry = new TrackEntry(trackIndex, animation, loop);
    if (track->current && _data) entry->_mixDuration = _data->getMix(track->current->_animation, animation);
    makeCurrent(*track, entry, false);
    return entry;
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay)
{
    const Animation* animation = findAnimation(name, "addAnimation");
    return animation ? addAnimation(track, animation, loop, delay) : nullptr;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const Animation* animation, bool loop, float delay)
{
    if (!animation) {
        log("AnimationState::addAnimation: no animation");
        return nullptr;
    }
    Track* track = trackFor(trackIndex, "addAnimation");
    if (!track) return nullptr;
    auto* entry = new TrackEntry(trackIndex, animation, loop);
    TrackEntry* before = track->queue.empty() ? track->current : track->queue.back();
    if (!before) {
        if (delay <= 0.0f) {
            makeCurrent(*track, entry, false);
            return entry;
        }
        entry->_delay = delay;
        track->idle = 0.0f;
        track->queue.push_back(entry);
        return entry;
    }
    if (_data) entry->_mixDuration = _data->getMix(before->_animation, animation);
    if (delay <= 0.0f) {
        float duration = before->_animation->getDuration();
        double end = duration;
        // A looping entry ends the cycle it is in (a queued one has not started: its first cycle).
        if (before->_loop && duration > 0.0f) end = duration * (std::floor(before->_time / duration) + 1.0);
        // For a 1 s loop at 2.3 s, end is 3; with a 0.2 s mix and delay 0 the entry starts at 2.8,
        // so the fade finishes as the cycle does. A delay of -0.5 gives 2.3. The result is held at
        // 0 when the mix and the lead exceed the end.
        delay = std::max(0.0f, static_cast<float>(end) - entry->_mixDuration + delay);
    }
    entry->_delay = delay;
    track->queue.push_back(entry);
    return entry;
}

TrackEntry* AnimationState::getCurrent(int track) const
{
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[track].current;
}

void AnimationState::clearTrack(int trackIndex)
{
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= _tracks.size()) return;
    clearTrackEntries(_tracks[trackIndex]);
}

void AnimationState::clearTracks()
{
    for (Track& track : _tracks) clearTrackEntries(track);
}

void AnimationState::clearTrackEntries(Track& track)
{
    if (track.current) {
        if (track.current->_previous) endEntry(track.current->_previous);
        track.current->_previous = nullptr;
        endEntry(track.current);
        track.current = nullptr;
    }
    for (TrackEntry* queued : track.queue) endEntry(queued);
    track.queue.clear();
    track.idle = 0.0f;
}

// Ends what the new entry displaces before recording its start, which gives listeners the order
// end, then start. With a mix duration or keepCutEntryOneFrame the old entry stays linked under
// the new one, to be ended later; otherwise it ends now.
void AnimationState::makeCurrent(Track& track, TrackEntry* entry, bool keepCutEntryOneFrame)
{
    TrackEntry* old = track.current;
    if (old) {
        // A fade still running is cut short: only the newest two entries are ever mixed.
        if (old->_previous) endEntry(old->_previous);
        old->_previous = nullptr;
        if (entry->_mixDuration > 0.0f || keepCutEntryOneFrame) {
            entry->_previous = old;
            entry->_mixTime = 0.0f;
        } else {
            endEntry(old);
        }
    }
    track.current = entry;
    _events.push_back({EventKind::Start, entry, 0});
}

void AnimationState::startQueued(Track& track, float carriedSeconds)
{
    TrackEntry* next = track.queue.front();
    track.queue.pop_front();
    track.idle = 0.0f;
    // Looked up again because the mix may have been changed since the entry was queued; a duration
    // marked as given is kept. With no current entry there is nothing to fade from.
    if (!next->_mixDurationGiven) {
        next->_mixDuration = track.current && _data ? _data->getMix(track.current->_animation, next->_animation) : 0.0f;
    }
    // Cut without a fade, the entry before is still shown once at the moment of the switch, so its final
    // pose is not lost.
    if (track.current && next->_mixDuration <= 0.0f) track.current->_time = next->_delay;
    makeCurrent(track, next, true);
    // carriedSeconds is in the state's clock: 0.03 s at an entry scale of 2 starts the entry at
    // 0.06.
    next->_time = carriedSeconds * next->_timeScale;
}

void AnimationState::advance(TrackEntry* entry, float dt)
{
    float before = entry->_time;
    entry->_time += dt * entry->_timeScale;
    float duration = entry->_animation->getDuration();
    if (duration <= 0.0f) {
        // Nothing to play: it is complete at its first step.
        if (entry->_completions == 0) _events.push_back({EventKind::Complete, entry, ++entry->_completions});
        return;
    }
    if (entry->_loop) {
        double cyclesBefore = std::floor(before / duration);
        double cyclesNow = std::floor(entry->_time / duration);
        // One event is sent per update however many cycles passed: a 0.5 s loop going from 0.4 to
        // 1.6 reports a loop count of 3 once. Requiring at least 1 keeps a clock that rises from
        // below zero from reporting cycle 0.
        if (cyclesNow > cyclesBefore && cyclesNow >= 1.0) {
            entry->_completions = static_cast<int>(std::min(cyclesNow, 2147483647.0));
            _events.push_back({EventKind::Complete, entry, entry->_completions});
        }
    } else if (before < duration && entry->_time >= duration) {
        // Crossing the duration is what counts, so an entry held on its last pose does not report
        // again.
        _events.push_back({EventKind::Complete, entry, ++entry->_completions});
    }
}

void AnimationState::update(float dt)
{
    dt *= _timeScale;
    for (Track& track : _tracks) {
        TrackEntry* current = track.current;
        if (!current) {
            if (track.queue.empty()) continue;
            track.idle += dt;
            float delay = track.queue.front()->_delay;
            if (track.idle >= delay) startQueued(track, track.idle - delay);
            continue;
        }
        advance(current, dt);
        if (TrackEntry* previous = current->_previous) {
            // Tested before the mix time moves, so the frame that reaches full alpha still has the
            // old entry under it. With a 0.2 s mix and 0.1 s steps, two updates bring the mix time
            // to 0.2 and the third ends the old entry. A cut with duration 0 passes at the first
            // update after the switch.
            if (current->_mixTime >= current->_mixDuration) {
                // Its fade ended in the last update, which applied it one last time.
                current->_previous = nullptr;
                endEntry(previous);
            } else {
                advance(previous, dt);
                current->_mixTime += dt;
            }
        }
        if (!track.queue.empty() && current->_time >= track.queue.front()->_delay) {
            float overrun = current->_time - track.queue.front()->_delay;
            // Back to seconds of the state's clock, then into the next entry's clock.
            float carried = current->_timeScale != 0.0f ? overrun / current->_timeScale : 0.0f;
            startQueued(track, carried);
        }
    }
    // Outside the loop because a listener may add a track, which can move _tracks and leave the
    // loop's references dangling.
    dispatchEvents();
}

void AnimationState::apply(Skeleton& skeleton) const
{
    for (const Track& track : _tracks) {
        const TrackEntry* entry = track.current;
        if (!entry) continue;
        const TrackEntry* previous = entry->_previous;
        if (previous) {
            // The old entry goes on at full strength and the new one is mixed over it by alpha,
            // which rises from 0 to 1; over an entry kept without a fade, alpha is 1.
            previous->_animation->apply(skeleton, previous->_time, previous->_loop, 1.0f);
            float alpha = entry->_mixDuration > 0.0f ? std::min(1.0f, entry->_mixTime / entry->_mixDuration) : 1.0f;
            entry->_animation->apply(skeleton, entry->_time, entry->_loop, alpha);
        } else {
            entry->_animation->apply(skeleton, entry->_time, entry->_loop, 1.0f);
        }
    }
}

void AnimationState::endEntry(TrackEntry* entry)
{
    entry->_ended = true;
    _events.push_back({EventKind::End, entry, 0});
    _endedPending.push_back(entry);
}

void AnimationState::dispatchEvents()
{
    // A listener that calls update comes back here; its events are already in _events, and the
    // outer loop reaches them.
    if (_dispatching) return;
    _dispatching = true;
    for (TrackEntry* entry : _endedReported) delete entry;
    _endedReported.clear();
    // Listeners may change the state; what that causes is heard in this same pass.
    for (size_t i = 0; i < _events.size(); ++i) {
        // A copy, since a listener may append events and reallocate the vector; the loop goes by
        // index and rereads the size for the same reason.
        Event event = _events[i];
        TrackEntry* entry = event.entry;
        // Copies: a listener may replace itself while it runs.
        switch (event.kind) {
        case EventKind::Start: {
            TrackEntry::Listener own = entry->_onStart, shared = _onStart;
            if (own) own(entry);
            if (shared) shared(entry);
            break;
        }
        case EventKind::End: {
            TrackEntry::Listener own = entry->_onEnd, shared = _onEnd;
            if (own) own(entry);
            if (shared) shared(entry);
            break;
        }
        case EventKind::Complete: {
            TrackEntry::CompleteListener own = entry->_onComplete, shared = _onComplete;
            if (own) own(entry, event.loopCount);
            if (shared) shared(entry, event.loopCount);
            break;
        }
        }
    }
    _events.clear();
    // _endedReported was emptied above, so the swap leaves no pending entries, and the ones ended
    // in this pass live until the next dispatch.
    _endedReported.swap(_endedPending);
    _dispatching = false;
}

} // namespace engine::skeleton
