/*
 * Stores a movement's bone tracks in a list, with a map from bone name to list position for
 * lookup.
 */
#include "editor/armature/MovementData.h"

namespace engine {
namespace armature {

MovementData* MovementData::create(const std::string& name)
{
    return engine::autoreleased(new MovementData(name));
}

void MovementData::addTrack(const BoneTrack& track)
{
    auto found = _trackIndex.find(track.boneName);
    if (found != _trackIndex.end()) {
        // A second track for the same bone replaces the first and keeps its position.
        _tracks[found->second] = track;
        return;
    }
    _trackIndex[track.boneName] = _tracks.size();
    _tracks.push_back(track);
}

const BoneTrack* MovementData::getTrack(const std::string& boneName) const
{
    auto found = _trackIndex.find(boneName);
    // Points into the list, so a later addTrack may invalidate it.
    return found == _trackIndex.end() ? nullptr : &_tracks[found->second];
}

} // namespace armature
} // namespace engine
