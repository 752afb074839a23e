#pragma once
// Plays animations on numbered tracks and poses a skeleton with them.
//
// Each track has a current entry and a queue. setAnimation replaces what the track plays (fading the old
// entry out over the mix duration the state data gives the pair); addAnimation queues an entry that
// starts when the entry before it has played for its delay. Tracks are applied in index order, so a
// higher track overrides what a lower one keys.
//
// Timing: update(dt) advances every clock by dt times the state's time scale (and each entry's own
// scale); apply() then poses the skeleton. When a queued entry starts, the time its predecessor ran past
// the start carries into it, so fixed frame steps add up exactly. The entry it replaces is applied
// under it through the frame in which its fade ends (without a fade: once more, at the moment of the
// switch), so its final pose stays where the new entry keys nothing; it ends at the update after that.
// setAnimation without a fade ends the old entry at once.
//
// Listeners run at the end of update(), for everything that happened since the previous update, in the
// order it happened: for one change, the entries that end first, then the one that starts. So listeners
// set on the entry setAnimation returns hear its start. A listener may set, add or clear animations;
// what that causes is heard in the same pass.

#include <deque>
#include <string>
#include <vector>

#include "skeleton/TrackEntry.h"

namespace engine::skeleton {

class AnimationStateData;
class Skeleton;

class AnimationState {
public:
    // Tracks 0 to kMaxTracks - 1 can be used.
    static constexpr int kMaxTracks = 64;

    // Retains the data (mix durations and the animations named by setAnimation / addAnimation).
    explicit AnimationState(AnimationStateData* data);
    // Entries still playing are dropped without listeners.
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    AnimationStateData* getData() const { return _data; }

    // Plays the animation on the track now, dropping the track's queue. Returns the new entry, or null
    // (logged) for an unknown animation or a track outside 0 to kMaxTracks - 1.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* setAnimation(int track, const Animation* animation, bool loop);
    // Queues the animation after the track's last entry. A delay above 0 is seconds of that entry's
    // clock; 0 or less starts it where that entry finishes its current cycle (for a looping entry) or
    // its animation, less the mix duration known now, moved earlier by -delay. On an empty track it
    // starts after delay seconds (at once for 0 or less). Its fade is looked up when it starts.
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    TrackEntry* addAnimation(int track, const Animation* animation, bool loop, float delay);
    // The track's current entry, or null.
    TrackEntry* getCurrent(int track) const;
    size_t getTrackCount() const { return _tracks.size(); }

    // Ends the track's entries (the one fading out, the current one, then the queued ones); the
    // skeleton keeps its pose.
    void clearTrack(int track);
    void clearTracks();

    void update(float dt);
    // Poses the skeleton from the current entries; call Skeleton::updateWorldTransform() afterwards.
    void apply(Skeleton& skeleton) const;

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }

    // Listeners for every entry, run after the entry's own (see TrackEntry).
    void setStartListener(TrackEntry::Listener listener) { _onStart = std::move(listener); }
    void setEndListener(TrackEntry::Listener listener) { _onEnd = std::move(listener); }
    void setCompleteListener(TrackEntry::CompleteListener listener) { _onComplete = std::move(listener); }

private:
    struct Track {
        TrackEntry* current = nullptr;
        std::deque<TrackEntry*> queue;
        // Seconds the track has waited with no current entry, for the first queued entry's delay.
        float idle = 0.0f;
    };
    enum class EventKind {
        Start,
        End,
        Complete
    };
    struct Event {
        EventKind kind;
        TrackEntry* entry;
        int loopCount;
    };

    Track* trackFor(int track, const char* what);
    const Animation* findAnimation(const std::string& name, const char* what) const;
    void makeCurrent(Track& track, TrackEntry* entry, bool keepCutEntryOneFrame);
    void startQueued(Track& track, float carriedSeconds);
    void advance(TrackEntry* entry, float dt);
    void endEntry(TrackEntry* entry);
    void clearTrackEntries(Track& track);
    void dispatchEvents();

    AnimationStateData* _data = nullptr;
    std::vector<Track> _tracks;
    float _timeScale = 1.0f;
    std::vector<Event> _events;
    bool _dispatching = false;
    // Ended entries, freed at the next dispatch after their end was reported.
    std::vector<TrackEntry*> _endedReported;
    std::vector<TrackEntry*> _endedPending;
    TrackEntry::Listener _onStart;
    TrackEntry::Listener _onEnd;
    TrackEntry::CompleteListener _onComplete;
};

} // namespace engine::skeleton
