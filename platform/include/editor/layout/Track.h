#pragma once
// One animated property of one node in a timeline: its key frames in order, the node it is bound to while
// the timeline runs, and the value it gives that node at any frame.
//
// Between two key frames the value goes from the first to the second along the first one's tween.
// Before the first key frame the track holds the first key's value, after the last the last's.
// Visibility and pictures do not blend: they change at their key frames.

#include <memory>
#include <string>
#include <vector>

#include "editor/layout/Frame.h"

namespace engine {

class Node;

namespace editor {

enum class TrackProperty {
    Position,
    Scale,
    Rotation,
    Opacity,
    Visible,
    Color,
    Picture,
    Event
};

// The property of a file's name ("position", "scale", ...); false for a name it does not know.
bool trackPropertyFromName(const std::string& name, TrackProperty* property);
const char* trackPropertyName(TrackProperty property);

class Track {
public:
    // actionTag -1: the node is found by name alone.
    Track(TrackProperty property, const std::string& nodeName, int actionTag = -1);
    ~Track();
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    TrackProperty getProperty() const { return _property; }
    // The node the track animates: the one with the action tag when there is one, else the first of the
    // name depth first (the timeline's node itself first). Event tracks may name none.
    const std::string& getNodeName() const { return _nodeName; }
    int getActionTag() const { return _actionTag; }

    // Keeps the frames in frame order; a frame on a number already keyed replaces that key.
    void addFrame(const Frame& frame);
    const std::vector<Frame>& getFrames() const { return _frames; }
    // The key frames exactly on a frame number (event tracks send these).
    const Frame* getFrameAt(int index) const;
    // The last frame number keyed, or -1 without frames.
    int getLastFrameIndex() const;

    // Finds and retains the node under root; false (logged) when the track names a node that is not there.
    bool bind(Node* root);
    void unbind();
    Node* getNode() const { return _node; }

    // Gives the bound node the value at the frame (nothing for an event track or an unbound track).
    // A picture held over several frames is shown once; after a jump of the playhead it is shown again.
    void apply(int index);
    void forgetShownPicture() { _shownPicture = nullptr; }

    // A copy of the frames, unbound.
    std::unique_ptr<Track> cloneUnbound() const;

private:
    // The key frame at or before index (the first when index comes before it).
    size_t keyIndexAt(int index) const;
    void applyPicture(const Frame& key);

    TrackProperty _property;
    std::string _nodeName;
    int _actionTag;
    std::vector<Frame> _frames;
    Node* _node = nullptr;
    // The picture key shown last, so a held picture is not loaded again every frame.
    const Frame* _shownPicture = nullptr;
};

} // namespace editor
} // namespace engine
