/*
 * Finds a frame's node through the track holding it; null without a track.
 */
#include "editor/layout/Frame.h"

#include "editor/layout/Track.h"

namespace engine {
namespace editor {

Node* Frame::getNode() const
{
    return _track ? _track->getNode() : nullptr;
}

} // namespace editor
} // namespace engine
