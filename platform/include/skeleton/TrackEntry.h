#pragma once
// One animation playing (or waiting to play) on a track of an animation state: its clock, its time
// scale, its fade in from the entry before it, and the listeners that hear what happens to it.
//
// Entries belong to the state. An ended entry stays valid until the update after the one that reported
// its end; do not keep it longer.

#include <functional>

namespace engine::skeleton {

class Animation;

class TrackEntry {
public:
    using Listener = std::function<void(TrackEntry* entry)>;
    // loopCount: how many times the entry has now reached the end of its animation.
    using CompleteListener = std::function<void(TrackEntry* entry, int loopCount)>;

    int getTrackIndex() const { return _trackIndex; }
    const Animation* getAnimation() const { return _animation; }
    bool getLoop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }

    // Seconds of the previous entry's clock (or of the idle track, for the first entry) after which the
    // entry starts.
    float getDelay() const { return _delay; }
    // Seconds played since the entry started, its time scale applied; it may be set.
    float getTime() const { return _time; }
    void setTime(float seconds) { _time = seconds; }
    // The time within the animation that is shown (wrapped when looping, held at the end otherwise).
    float getAnimationTime() const;
    // Speed of this entry's clock (1 normal; 0 stops it).
    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }

    // The fade from the entry before it (seconds; 0 cuts in), from the state data's mix durations: for
    // setAnimation when it is called, for a queued entry when it starts (so a mix set after queueing still
    // counts). Setting it on a queued entry overrides the data.
    float getMixDuration() const { return _mixDuration; }
    void setMixDuration(float seconds)
    {
        _mixDuration = seconds;
        _mixDurationGiven = true;
    }
    // Seconds of the fade gone by.
    float getMixTime() const { return _mixTime; }
    // The entry fading out under this one, or null.
    TrackEntry* getMixingFrom() const { return _previous; }

    // Whether the entry is over: its end has been reported, or will be at the next update.
    bool isEnded() const { return _ended; }

    // start: the entry became its track's current entry. end: it will never be applied again (replaced,
    // faded out, cleared, or dropped from the queue). complete: it reached the end of its
    // animation (every cycle when looping, once otherwise). The entry's own listener runs before the
    // state's.
    void setStartListener(Listener listener) { _onStart = std::move(listener); }
    void setEndListener(Listener listener) { _onEnd = std::move(listener); }
    void setCompleteListener(CompleteListener listener) { _onComplete = std::move(listener); }

private:
    friend class AnimationState;
    TrackEntry(int trackIndex, const Animation* animation, bool loop)
        : _trackIndex(trackIndex), _animation(animation), _loop(loop)
    {}

    int _trackIndex;
    const Animation* _animation;
    bool _loop;
    float _delay = 0.0f;
    float _time = 0.0f;
    float _timeScale = 1.0f;
    float _mixDuration = 0.0f;
    bool _mixDurationGiven = false;
    float _mixTime = 0.0f;
    TrackEntry* _previous = nullptr;
    int _completions = 0;
    bool _ended = false;
    Listener _onStart;
    Listener _onEnd;
    CompleteListener _onComplete;
};

} // namespace engine::skeleton
