#pragma once
// The player of an armature's movements: plays one movement at a time by name or by index, poses the
// bones frame by frame (60 frames a second) and reports movement events.
//
// Events: start when a movement is played, complete when a movement that does not loop reaches its last
// frame (it stays there), loop complete each time a looping movement passes its last frame. They are
// delivered in the order they happened from the armature's update, after the bones were posed for the
// frame; an event raised while the callback runs (a play from inside it) waits for the next update. So a
// callback may play, stop, remove itself or release the armature.

#include <functional>
#include <string>
#include <vector>

#include "editor/armature/BoneTrack.h"
#include "editor/armature/BoneTransform.h"
#include "engine/base/Ref.h"

namespace engine {
namespace armature {

class Armature;
class MovementData;

enum class MovementEventType {
    Start = 0,
    Complete = 1,
    LoopComplete = 2
};

class ArmatureAnimation : public Ref {
public:
    using MovementEventCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementName)>;

    // The armature is not retained: it owns its animation.
    static ArmatureAnimation* create(Armature* armature);

    // Plays the movement from its first frame, blending from the present pose over durationTo frames and
    // looping when loop is above 0; -1 for either takes the movement's own value from the file. A name the
    // armature has no movement of is logged and changes nothing (false).
    bool play(const std::string& name, int durationTo = -1, int loop = -1);
    // The same with the movement's index in the file's order; an index out of range is logged (false).
    bool playWithIndex(int index, int durationTo = -1, int loop = -1);
    // Stops where it is: the bones keep their pose and no further events are raised.
    void stop();
    void pause();
    void resume();

    bool isPlaying() const { return _movement && _playing && !_paused; }
    bool isPaused() const { return _paused; }
    // Whether the movement played last reached its end without looping.
    bool isComplete() const { return _complete; }
    // The movement played last, "" before any.
    const std::string& getCurrentMovementID() const { return _movementName; }
    // Frames into the movement (fractional); 0 while blending in.
    float getCurrentFrame() const { return _frame; }
    size_t getMovementCount() const;

    // The callback for every movement event; an empty function removes it.
    void setMovementEventCallFunc(const MovementEventCallback& callback) { _callback = callback; }
    bool hasMovementEventCallFunc() const { return static_cast<bool>(_callback); }

    // Advances dt seconds, poses the bones, then delivers the events raised so far.
    void update(float dt);

private:
    explicit ArmatureAnimation(Armature* armature) : _armature(armature) {}
    // Poses every bone for the current frame (and blend) and switches displays whose key was reached.
    void applyPose();
    void raise(MovementEventType type) { _events.push_back({type, _movementName}); }

    struct Event {
        MovementEventType type;
        std::string movementName;
    };

    Armature* _armature;
    MovementData* _movement = nullptr;
    std::string _movementName;
    float _frame = 0.0f;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    bool _complete = false;
    // Blending in: frames done and frames in all, and each bone's pose when the play began.
    float _blendFrames = 0.0f;
    float _blendDuration = 0.0f;
    std::vector<BoneTransform> _blendFrom;
    // Per bone (the armature's order): its track in the movement (or null), and the key reached last, so
    // that each key switches the display once per pass.
    std::vector<const BoneTrack*> _tracks;
    std::vector<int> _lastKeys;
    std::vector<Event> _events;
    MovementEventCallback _callback;
};

} // namespace armature
} // namespace engine
