#pragma once
// A named animation of an armature (a "movement"): its length, whether it loops, how long it takes to blend
// in from the pose before it, and one track per bone it moves.

#include <string>
#include <unordered_map>
#include <vector>

#include "editor/armature/BoneTrack.h"
#include "engine/base/Ref.h"

namespace engine {
namespace armature {

class MovementData : public Ref {
public:
    static MovementData* create(const std::string& name);

    const std::string& getName() const { return _name; }
    // Length in frames (60 a second); the movement completes, or loops, at this frame.
    int getDuration() const { return _duration; }
    void setDuration(int frames) { _duration = frames; }
    bool isLoop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    // Frames spent blending from the pose before into the first frame, when a play does not say.
    int getDurationTo() const { return _durationTo; }
    void setDurationTo(int frames) { _durationTo = frames; }

    // A track for a bone already tracked replaces it.
    void addTrack(const BoneTrack& track);
    const std::vector<BoneTrack>& getTracks() const { return _tracks; }
    // The track of the bone, or null when the movement leaves it at its set-up pose.
    const BoneTrack* getTrack(const std::string& boneName) const;

private:
    explicit MovementData(const std::string& name) : _name(name) {}

    std::string _name;
    int _duration = 0;
    bool _loop = false;
    int _durationTo = 0;
    std::vector<BoneTrack> _tracks;
    std::unordered_map<std::string, size_t> _trackIndex;
};

} // namespace armature
} // namespace engine
