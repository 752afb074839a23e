/*
 * Plays an armature's movements: it counts frames, blends in from the pose before, and sets bone
 * poses and displays. play() stores the movement and one start pose, track and last key per bone,
 * in the order of the armature's bones. update() then moves the frame on and calls applyPose().
 * Events wait in _events and reach the callback at the end of update(), when the new pose is
 * already in place.
 */
#include "editor/armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureData.h"
#include "editor/armature/Bone.h"
#include "engine/base/Log.h"

namespace engine {
namespace armature {

namespace {
// Turns seconds into movement frames: a dt of 0.5 moves on by 30 frames.
constexpr float kFramesPerSecond = 60.0f;
}

ArmatureAnimation* ArmatureAnimation::create(Armature* armature)
{
    return engine::autoreleased(new ArmatureAnimation(armature));
}

bool ArmatureAnimation::play(const std::string& name, int durationTo, int loop)
{
    ArmatureData* data = _armature->getArmatureData();
    MovementData* movement = data ? data->getMovementData(name) : nullptr;
    if (!movement) {
        log("ArmatureAnimation: armature %s has no movement %s", _armature->getName().c_str(), name.c_str());
        return false;
    }
    _movement = movement;
    _movementName = name;
    _frame = 0.0f;
    // A negative loop or durationTo means the movement's own setting. Otherwise loop 0 plays once
    // and a positive loop repeats.
    _loop = loop < 0 ? movement->isLoop() : loop > 0;
    _playing = true;
    _paused = false;
    _complete = false;
    _blendFrames = 0.0f;
    _blendDuration = static_cast<float>(durationTo < 0 ? movement->getDurationTo() : durationTo);

    const Vector<Bone*>& bones = _armature->getBones();
    _blendFrom.clear();
    _tracks.clear();
    for (Bone* bone : bones) {
        // The blend starts from the pose the bone has now, even in the middle of another movement.
        _blendFrom.push_back(bone->getPose());
        _tracks.push_back(movement->getTrack(bone->getName()));
    }
    // -1 stands for no key yet, so the first key reached counts as new and its display is applied.
    _lastKeys.assign(bones.size(), -1);
    raise(MovementEventType::Start);
    applyPose();
    return true;
}

bool ArmatureAnimation::playWithIndex(int index, int durationTo, int loop)
{
    ArmatureData* data = _armature->getArmatureData();
    int count = static_cast<int>(getMovementCount());
    if (!data || index < 0 || index >= count) {
        log("ArmatureAnimation: armature %s has no movement %d (it has %d)", _armature->getName().c_str(), index,
            count);
        return false;
    }
    return play(data->getMovementDatas().at(static_cast<size_t>(index))->getName(), durationTo, loop);
}

void ArmatureAnimation::stop()
{
    _playing = false;
    _paused = false;
}

void ArmatureAnimation::pause()
{
    if (_playing) _paused = true;
}

void ArmatureAnimation::resume()
{
    _paused = false;
}

size_t ArmatureAnimation::getMovementCount() const
{
    ArmatureData* data = _armature->getArmatureData();
    return data ? data->getMovementDatas().size() : 0;
}

void ArmatureAnimation::update(float dt)
{
    if (isPlaying()) {
        float advance = std::max(0.0f, dt) * kFramesPerSecond;
        // The movement waits at its first frame during the blend. With 8 of 10 blend frames done
        // and an advance of 5, the blend ends at 10 and the movement gets the other 3.
        if (_blendFrames < _blendDuration) {
            _blendFrames += advance;
            // Time left over after the blend goes into the movement.
            advance = std::max(0.0f, _blendFrames - _blendDuration);
            _blendFrames = std::min(_blendFrames, _blendDuration);
        }
        _frame += advance;
        float duration = static_cast<float>(_movement->getDuration());
        if (_frame >= duration) {
            if (!_loop) {
                // Held exactly at the end, so that the applyPose() below sets the final pose
                // before playing stops.
                _frame = duration;
                _playing = false;
                _complete = true;
                raise(MovementEventType::Complete);
            } else if (duration > 0.0f) {
                // Frame 130 of a 60-frame movement becomes 10. Several rounds passed in one step
                // raise a single event.
                _frame = std::fmod(_frame, duration);
                // Forgets the last keys, so that the displays of the opening keys are applied
                // again in the new round.
                std::fill(_lastKeys.begin(), _lastKeys.end(), -1);
                raise(MovementEventType::LoopComplete);
            } else {
                // A looping movement of no length holds its only pose.
                _frame = 0.0f;
            }
        }
        applyPose();
    }
    // Comes after the playing test, so events still go out when the animation was stopped or has
    // just ended.
    if (_events.empty()) return;

    std::vector<Event> events;
    // Emptied before the callbacks run: a callback may call play(), and what that raises waits for
    // the next update instead of changing the list in use.
    events.swap(_events);
    // The callback may release the armature, and with it this animation: keep both until the end.
    Armature* armature = _armature;
    armature->retain();
    for (const Event& event : events) {
        // A copy, because the callback may replace or clear _callback while it is running.
        MovementEventCallback callback = _callback;
        if (callback) callback(armature, event.type, event.movementName);
    }
    armature->release();
}

void ArmatureAnimation::applyPose()
{
    const Vector<Bone*>& bones = _armature->getBones();
    // Without a blend the factor is 1, which also avoids dividing by zero.
    float blend = _blendDuration > 0.0f ? std::min(1.0f, _blendFrames / _blendDuration) : 1.0f;
    for (size_t i = 0; i < bones.size() && i < _tracks.size(); ++i) {
        Bone* bone = bones.at(i);
        const BoneTrack* track = _tracks[i];
        // A bone the movement has no track for goes back to its setup pose.
        BoneTransform pose = track ? track->sample(_frame) : bone->getBoneData()->getSetup();
        if (blend < 1.0f) pose = BoneTransform::lerp(_blendFrom[i], pose, blend);
        bone->setPose(pose);
        if (!track) continue;
        int key = track->keyIndexAt(_frame);
        // The display is set only when a new key is reached, so one chosen by other code in
        // between stays until then.
        if (key == _lastKeys[i]) continue;
        _lastKeys[i] = key;
        if (key >= 0) {
            int display = track->keys[static_cast<size_t>(key)].display;
            if (display != KeyFrame::kKeepDisplay) bone->changeDisplayWithIndex(display);
        }
    }
    // Comes after the loop because a bone's transform depends on its parent's, and the parent may
    // be posed later in the list.
    _armature->updateBoneTransforms();
}

} // namespace armature
} // namespace engine
