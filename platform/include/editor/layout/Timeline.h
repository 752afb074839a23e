#pragma once
// The timeline of a layout file: tracks of key frames over frame numbers, named animations (frame ranges)
// and a playhead. It is an action: run it on the layout's root (root->runAction(timeline)); its tracks then
// find their nodes under that root, and every director frame moves the playhead while it plays. It never
// finishes by itself; it goes when its node stops its actions or is cleaned up.
//
// Timing: 60 frames a second times the timeline's speed. A play shows its first frame at once (its frame
// events are sent then too); each later frame comes when that much time has passed. The last-frame
// callback runs in the step where the playhead arrives on the range's last frame: for frames 0..30 at
// speed 1 that is the 30th step after the play. A looped play shows the last frame for one frame, then
// starts over at the first (a pass lasts end - start + 1 frames), calling back at the end of every pass.
// Callbacks run until cleared or replaced; a callback may clear itself, play another animation or remove
// the timeline's node.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/layout/AnimationInfo.h"
#include "editor/layout/Frame.h"
#include "editor/layout/Track.h"
#include "engine/actions/Action.h"

namespace engine {
namespace editor {

class Timeline : public Action {
public:
    static constexpr float kFramesPerSecond = 60.0f;
    // Frame numbers a file may use (about 4.6 hours at 60 frames a second).
    static constexpr int kMaxFrameIndex = 1000000;

    static Timeline* create();
    bool init();

    // Contents (the layout reader fills them).
    Track* addTrack(std::unique_ptr<Track> track);
    const std::vector<std::unique_ptr<Track>>& getTracks() const { return _tracks; }
    // The last frame number: the file's, or at least the last key frame and animation end.
    int getDuration() const;
    void setDuration(int lastFrame) { _duration = lastFrame; }
    // Adds or replaces the animation of that name; a range outside 0..kMaxFrameIndex or reversed is
    // refused (false, logged).
    bool addAnimationInfo(const AnimationInfo& info);
    void removeAnimationInfo(const std::string& name);
    bool isAnimationInfoExists(const std::string& name) const;
    // The animation of that name; an empty name and range 0..0 when there is none.
    AnimationInfo getAnimationInfo(const std::string& name) const;
    const std::vector<AnimationInfo>& getAnimationInfos() const { return _animations; }

    // Plays a named animation; an unknown name is logged and nothing changes (false).
    bool play(const std::string& name, bool loop);
    // Plays from a frame to the end of the timeline, or over a range (both ends included), optionally
    // starting inside it. A range outside the timeline is logged and nothing changes (false).
    bool gotoFrameAndPlay(int startIndex, bool loop);
    bool gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    bool gotoFrameAndPlay(int startIndex, int endIndex, int currentIndex, bool loop);
    // Shows the frame and stops there (no frame events). The play range stays when the frame is in it;
    // otherwise it becomes the whole timeline, not looped.
    bool gotoFrameAndPause(int index);
    // Stops and restarts the playhead where it is; resume does nothing once a play without loop ended.
    void pause();
    void resume();
    bool isPlaying() const { return _playing; }
    int getCurrentFrame() const { return _current; }
    int getStartFrame() const { return _start; }
    int getEndFrame() const { return _end; }
    bool isLoop() const { return _loop; }
    // Frames go by at 60 a second times the speed (1 by default); a negative speed is refused.
    void setTimeSpeed(float speed);
    float getTimeSpeed() const { return _speed; }

    // Called with each event frame the playhead comes on (Frame::getEvent() is its name). An empty
    // function clears it.
    void setFrameEventCallFunc(std::function<void(Frame*)> callback);
    void clearFrameEventCallFunc();
    // Called each time the playing animation reaches its last frame. An empty function clears it.
    void setLastFrameCallFunc(std::function<void()> callback);
    void clearLastFrameCallFunc();

    // A copy of the contents (tracks, animations, speed) that has not played.
    Timeline* clone() const override;
    bool isDone() const override { return false; }
    // Binds the tracks to the nodes under the target (logging those it does not find) and shows the
    // current frame when something was played or paused on before.
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

protected:
    Timeline() = default;
    ~Timeline() override = default;

private:
    // Moves the playhead one frame and runs what that frame brings.
    void advance();
    // jumped: the playhead did not come from the frame before (a play, a pause on a frame, a new target).
    void applyFrame(int index, bool jumped);
    void sendFrameEvents(int index);
    void sendLastFrame();
    bool isRangeValid(int startIndex, int endIndex) const;

    std::vector<std::unique_ptr<Track>> _tracks;
    std::vector<AnimationInfo> _animations;
    int _duration = 0;
    float _speed = 1.0f;

    std::function<void(Frame*)> _frameEventCallFunc;
    std::function<void()> _lastFrameCallFunc;

    // The playhead: a range was set by a play or a pause; ended means a play without loop reached its end.
    bool _hasRange = false;
    bool _playing = false;
    bool _loop = false;
    bool _endReported = false;
    int _start = 0;
    int _end = 0;
    int _current = 0;
    // Frames of time not shown yet.
    float _pendingFrames = 0.0f;
    // Counts jumps of the playhead, so a step notices when a callback started another play.
    unsigned int _generation = 0;
};

} // namespace editor
} // namespace engine
