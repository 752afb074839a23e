/*
 * Plays keyframe tracks on a node tree, frame by frame, over a range that may loop. A goto or play
 * call sets the range and position; step turns elapsed time into whole frames, and advance moves
 * by one, applies the tracks, sends that frame's events and then reports the end of the range.
 * Callbacks may start another play in the middle of this, so both kinds of goto raise _generation
 * and the running code quits when the number has changed.
 */
#include "editor/layout/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace editor {

namespace {

// Summed frame times of 1/60 s land a hair below a whole frame.
constexpr float kFrameEpsilon = 1e-3f;
// A long stall is not caught up frame by frame beyond this.
constexpr int kMaxFramesPerStep = 10000;

} // namespace

Timeline* Timeline::create()
{
    return engine::create(new Timeline());
}

bool Timeline::init()
{
    return true;
}

Track* Timeline::addTrack(std::unique_ptr<Track> track)
{
    if (!track) return nullptr;
    // On a running timeline the track needs its node now, since startWithTarget has already bound
    // the others. A track that finds no node is still kept.
    if (_target) track->bind(_target);
    _tracks.push_back(std::move(track));
    return _tracks.back().get();
}

// The largest of the set duration, the last key of the tracks and the ends of the animations. With
// 30 set, a last key at 45 and an animation ending at 40 it is 45. A track without keys reports -1
// and changes nothing.
int Timeline::getDuration() const
{
    int duration = std::max(_duration, 0);
    for (const auto& track : _tracks) duration = std::max(duration, track->getLastFrameIndex());
    for (const AnimationInfo& info : _animations) duration = std::max(duration, info.endIndex);
    return duration;
}

bool Timeline::addAnimationInfo(const AnimationInfo& info)
{
    if (info.startIndex < 0 || info.endIndex < info.startIndex || info.endIndex > kMaxFrameIndex) {
        log("Timeline: animation \"%s\" has a bad frame range %d..%d", info.name.c_str(), info.startIndex,
            info.endIndex);
        return false;
    }
    // A known name is overwritten in place, which keeps names unique for play and
    // getAnimationInfo.
    for (AnimationInfo& known : _animations) {
        if (known.name == info.name) {
            known = info;
            return true;
        }
    }
    _animations.push_back(info);
    return true;
}

void Timeline::removeAnimationInfo(const std::string& name)
{
    _animations.erase(std::remove_if(_animations.begin(), _animations.end(),
                                     [&name](const AnimationInfo& info) { return info.name == name; }),
                      _animations.end());
}

bool Timeline::isAnimationInfoExists(const std::string& name) const
{
    return std::any_of(_animations.begin(), _animations.end(),
                       [&name](const AnimationInfo& info) { return info.name == name; });
}

// An unknown name gives a default AnimationInfo; isAnimationInfoExists tells the two cases apart.
AnimationInfo Timeline::getAnimationInfo(const std::string& name) const
{
    for (const AnimationInfo& info : _animations) {
        if (info.name == name) return info;
    }
    return AnimationInfo();
}

bool Timeline::play(const std::string& name, bool loop)
{
    for (const AnimationInfo& info : _animations) {
        // getDuration counts the ends of animations, so a range accepted by addAnimationInfo also
        // passes the check there.
        if (info.name == name) return gotoFrameAndPlay(info.startIndex, info.endIndex, loop);
    }
    log("Timeline: no animation named \"%s\"", name.c_str());
    return false;
}

bool Timeline::isRangeValid(int startIndex, int endIndex) const
{
    return startIndex >= 0 && startIndex <= endIndex && endIndex <= getDuration();
}

bool Timeline::gotoFrameAndPlay(int startIndex, bool loop)
{
    return gotoFrameAndPlay(startIndex, getDuration(), startIndex, loop);
}

bool Timeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop)
{
    return gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

// The other overloads end here. Without a target the range is only stored: applyFrame and
// sendFrameEvents do nothing, and startWithTarget shows the frame later, without its events.
bool Timeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentIndex, bool loop)
{
    if (!isRangeValid(startIndex, endIndex) || currentIndex < startIndex || currentIndex > endIndex) {
        log("Timeline: cannot play frames %d..%d from %d (the timeline has 0..%d)", startIndex, endIndex, currentIndex,
            getDuration());
        return false;
    }
    ++_generation;
    _hasRange = true;
    _playing = true;
    _loop = loop;
    _endReported = false;
    _start = startIndex;
    _end = endIndex;
    _current = currentIndex;
    _pendingFrames = 0.0f;
    // An event callback may drop the last reference to the timeline.
    retain();
    applyFrame(_current, true);
    sendFrameEvents(_current);
    release();
    return true;
}

bool Timeline::gotoFrameAndPause(int index)
{
    if (index < 0 || index > getDuration()) {
        log("Timeline: cannot show frame %d (the timeline has 0..%d)", index, getDuration());
        return false;
    }
    ++_generation;
    // A frame inside the current range keeps the range and its looping, so resume carries on with
    // it. With range 10..20, frame 15 keeps it, while frame 25 replaces it with the whole
    // timeline, unlooped.
    if (!_hasRange || index < _start || index > _end) {
        _start = 0;
        _end = getDuration();
        _loop = false;
    }
    _hasRange = true;
    _playing = false;
    _endReported = false;
    _current = index;
    _pendingFrames = 0.0f;
    applyFrame(_current, true);
    return true;
}

void Timeline::pause()
{
    _playing = false;
}

void Timeline::resume()
{
    // An unlooped play that has reported its end stays stopped; it takes a new goto to run again.
    bool ended = _endReported && !_loop && _current >= _end;
    if (_hasRange && !ended) _playing = true;
}

void Timeline::setTimeSpeed(float speed)
{
    // Written as a negation so that NaN is refused too. Zero is accepted and holds the timeline on
    // its frame.
    if (!(speed >= 0.0f) || std::isinf(speed)) {
        log("Timeline: speed %f refused", speed);
        return;
    }
    _speed = speed;
}

void Timeline::setFrameEventCallFunc(std::function<void(Frame*)> callback)
{
    _frameEventCallFunc = std::move(callback);
}

void Timeline::clearFrameEventCallFunc()
{
    _frameEventCallFunc = nullptr;
}

void Timeline::setLastFrameCallFunc(std::function<void()> callback)
{
    _lastFrameCallFunc = std::move(callback);
}

void Timeline::clearLastFrameCallFunc()
{
    _lastFrameCallFunc = nullptr;
}

// Copies the tracks, animations, duration and speed. Target, callbacks, range and position are
// left out, so the copy has to be started and played on its own.
Timeline* Timeline::clone() const
{
    Timeline* copy = Timeline::create();
    for (const auto& track : _tracks) copy->addTrack(track->cloneUnbound());
    copy->_animations = _animations;
    copy->_duration = _duration;
    copy->_speed = _speed;
    return copy;
}

void Timeline::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    for (const auto& track : _tracks) track->bind(target);
    // Shows the frame of a play or pause that was requested before there was a target.
    if (_hasRange) applyFrame(_current, true);
}

void Timeline::stop()
{
    for (const auto& track : _tracks) track->unbind();
    Action::stop();
}

void Timeline::step(float dt)
{
    if (!_playing || !_target) return;
    _pendingFrames += dt * kFramesPerSecond * _speed;
    // A callback may remove the node with clean-up, which drops the timeline.
    retain();
    int frames = 0;
    // Frames are taken one at a time so that no event is jumped over. With 2.5 frames pending, two
    // are played and 0.5 waits for the next step.
    while (_playing && _target && _pendingFrames >= 1.0f - kFrameEpsilon && frames < kMaxFramesPerStep) {
        _pendingFrames -= 1.0f;
        ++frames;
        unsigned int generation = _generation;
        advance();
        // Another play started from a callback begins counting now.
        if (generation != _generation) break;
    }
    // Taking a frame at 0.9995 leaves -0.0005, which is cleared. At the frame limit the rest of
    // the backlog is dropped.
    if (_pendingFrames < 0.0f || frames == kMaxFramesPerStep) _pendingFrames = 0.0f;
    release();
}

// The end is reported on the last frame, and a loop wraps one frame later, so both ends of the
// range are shown: 0..2 runs 0, 1, 2, 0, 1, 2. A looped range of a single frame reports its end on
// every frame.
void Timeline::advance()
{
    bool moved = true;
    if (_current < _end) {
        ++_current;
    } else if (_endReported && _loop) {
        _current = _start;
        _endReported = false;
    } else if (_endReported) {
        _playing = false;
        return;
    } else {
        // The play began on its last frame: that frame is reached in this step.
        moved = false;
    }
    unsigned int generation = _generation;
    if (moved) {
        applyFrame(_current, false);
        sendFrameEvents(_current);
        // A callback has set a new range and position, which must not be tested for the end of the
        // old play.
        if (generation != _generation) return;
    }
    if (_current >= _end && !_endReported) {
        _endReported = true;
        // Before the callback, which may start another play.
        if (!_loop) _playing = false;
        sendLastFrame();
    }
}

void Timeline::applyFrame(int index, bool jumped)
{
    if (!_target) return;
    for (const auto& track : _tracks) {
        // After a jump the picture is set again even if its key is the one last shown.
        if (jumped) track->forgetShownPicture();
        track->apply(index);
    }
}

void Timeline::sendFrameEvents(int index)
{
    if (!_target) return;
    unsigned int generation = _generation;
    for (const auto& track : _tracks) {
        if (track->getProperty() != TrackProperty::Event) continue;
        // A track naming a node that is not there sends nothing.
        if (!track->getNode() && (!track->getNodeName().empty() || track->getActionTag() >= 0)) continue;
        // Only a key exactly on this frame counts; an event is not held until the next key.
        const Frame* frame = track->getFrameAt(index);
        if (!frame || !_frameEventCallFunc) continue;
        // A copy: the callback may replace or clear itself.
        auto callback = _frameEventCallFunc;
        callback(const_cast<Frame*>(frame));
        // The callback may have started another play or stopped the timeline, so the remaining
        // tracks are not asked for this frame.
        if (generation != _generation || !_target) return;
    }
}

void Timeline::sendLastFrame()
{
    if (!_lastFrameCallFunc) return;
    auto callback = _lastFrameCallFunc;
    callback();
}

} // namespace editor
} // namespace engine
