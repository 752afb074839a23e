/*
 * Animates one property of one node from a sorted list of keys. bind finds the node and keeps it
 * retained until unbind; apply then picks the key at or before a frame, works out the progress to
 * the next key and sets the blended value. Visibility and pictures do not blend and hold from key
 * to key. Event tracks set nothing here and only store keys, which the timeline looks up with
 * getFrameAt.
 */
#include "editor/layout/Track.h"

#include <algorithm>
#include <cmath>

#include "editor/layout/NodeSearch.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace editor {

namespace {

struct PropertyEntry {
    TrackProperty property;
    const char* name;
};

// Read in both directions, by trackPropertyFromName for files and by trackPropertyName for log
// lines, so each property needs exactly one row.
const PropertyEntry kProperties[] = {
    {TrackProperty::Position, "position"}, {TrackProperty::Scale, "scale"},     {TrackProperty::Rotation, "rotation"},
    {TrackProperty::Opacity, "opacity"},   {TrackProperty::Visible, "visible"}, {TrackProperty::Color, "color"},
    {TrackProperty::Picture, "picture"},   {TrackProperty::Event, "event"},
};

float lerp(float from, float to, float t)
{
    return from + (to - from) * t;
}

// Back and elastic tweens overshoot: a byte channel stops at its ends.
uint8_t lerpByte(float from, float to, float t)
{
    // Clamped before the cast, because converting an out-of-range float to a byte is undefined.
    // From 0 to 255 with t = 1.2 the value is 306 and becomes 255.
    float value = std::round(lerp(from, to, t));
    return static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, value)));
}

} // namespace

bool trackPropertyFromName(const std::string& name, TrackProperty* property)
{
    for (const PropertyEntry& entry : kProperties) {
        if (name == entry.name) {
            *property = entry.property;
            return true;
        }
    }
    return false;
}

const char* trackPropertyName(TrackProperty property)
{
    for (const PropertyEntry& entry : kProperties) {
        if (entry.property == property) return entry.name;
    }
    return "?";
}

Track::Track(TrackProperty property, const std::string& nodeName, int actionTag)
    : _property(property), _nodeName(nodeName), _actionTag(actionTag)
{}

Track::~Track()
{
    unbind();
}

// Keeps the keys sorted with one key per frame number, which the binary searches in getFrameAt and
// keyIndexAt rely on.
void Track::addFrame(const Frame& frame)
{
    // Inserting can move the keys in memory, so a pointer to the shown one would no longer be
    // valid.
    _shownPicture = nullptr;
    auto at = std::lower_bound(_frames.begin(), _frames.end(), frame.getFrameIndex(),
                               [](const Frame& key, int index) { return key.getFrameIndex() < index; });
    if (at != _frames.end() && at->getFrameIndex() == frame.getFrameIndex()) {
        *at = frame;
    } else {
        at = _frames.insert(at, frame);
    }
    at->_track = this;
    // The insertion may have moved the others.
    for (Frame& key : _frames) key._track = this;
}

const Frame* Track::getFrameAt(int index) const
{
    auto at = std::lower_bound(_frames.begin(), _frames.end(), index,
                               [](const Frame& key, int i) { return key.getFrameIndex() < i; });
    return at != _frames.end() && at->getFrameIndex() == index ? &*at : nullptr;
}

int Track::getLastFrameIndex() const
{
    // -1 lies below any valid frame, so an empty track never lengthens the timeline.
    return _frames.empty() ? -1 : _frames.back().getFrameIndex();
}

bool Track::bind(Node* root)
{
    // The old node is released first, so binding again neither leaks it nor keeps it when the new
    // search fails.
    unbind();
    // Without a name or tag there is no node to look for, which is a success only for an event
    // track.
    if (_nodeName.empty() && _actionTag < 0) return _property == TrackProperty::Event;
    // The action tag takes precedence; the name is searched only when there is no tag.
    Node* node = _actionTag >= 0 ? findNodeByActionTag(root, _actionTag) : findNodeByName(root, _nodeName);
    if (!node) {
        if (_actionTag >= 0) {
            log("Timeline: no node with action tag %d under \"%s\" for its %s track", _actionTag,
                root ? root->getName().c_str() : "", trackPropertyName(_property));
        } else {
            log("Timeline: no node named \"%s\" under \"%s\" for its %s track", _nodeName.c_str(),
                root ? root->getName().c_str() : "", trackPropertyName(_property));
        }
        return false;
    }
    // Retained: a node removed from the tree while the timeline runs must not leave a dangling track.
    node->retain();
    _node = node;
    return true;
}

void Track::unbind()
{
    _shownPicture = nullptr;
    safeRelease(_node);
}

// Index of the last key at or before the frame. With keys at 0, 10 and 20, frame 15 gives 1 and
// frame 20 gives 2. A frame before the first key gives 0. The list must not be empty.
size_t Track::keyIndexAt(int index) const
{
    auto after = std::upper_bound(_frames.begin(), _frames.end(), index,
                                  [](int i, const Frame& key) { return i < key.getFrameIndex(); });
    if (after == _frames.begin()) return 0;
    return static_cast<size_t>(after - _frames.begin()) - 1;
}

void Track::apply(int index)
{
    if (!_node || _frames.empty() || _property == TrackProperty::Event) return;
    size_t keyIndex = keyIndexAt(index);
    const Frame& key = _frames[keyIndex];
    const Frame* next = keyIndex + 1 < _frames.size() ? &_frames[keyIndex + 1] : nullptr;
    // Progress towards the next key; 0 before the first key and after the last.
    float t = 0.0f;
    // With keys at 10 and 20, frame 15 is 0.5 before the tween is applied. The span cannot be
    // zero, as frame numbers are unique.
    if (next && index > key.getFrameIndex()) {
        float span = static_cast<float>(next->getFrameIndex() - key.getFrameIndex());
        t = applyTween(key.getTween(), static_cast<float>(index - key.getFrameIndex()) / span);
    }
    // After the last key both ends are the same key, so its value holds.
    const Frame& to = next ? *next : key;

    switch (_property) {
    case TrackProperty::Position:
        _node->setPosition(key.getVec2().lerp(to.getVec2(), t));
        break;
    case TrackProperty::Scale: {
        Vec2 scale = key.getVec2().lerp(to.getVec2(), t);
        _node->setScale(scale.x, scale.y);
        break;
    }
    case TrackProperty::Rotation:
        _node->setRotation(lerp(key.getNumber(), to.getNumber(), t));
        break;
    case TrackProperty::Opacity:
        _node->setOpacity(lerpByte(key.getNumber(), to.getNumber(), t));
        break;
    case TrackProperty::Visible:
        // Taken from the key alone: the node switches when the next key is reached.
        _node->setVisible(key.getFlag());
        break;
    case TrackProperty::Color: {
        const Color3B& a = key.getColor();
        const Color3B& b = to.getColor();
        _node->setColor(Color3B(lerpByte(a.r, b.r, t), lerpByte(a.g, b.g, t), lerpByte(a.b, b.b, t)));
        break;
    }
    case TrackProperty::Picture:
        applyPicture(key);
        break;
    case TrackProperty::Event:
        break;
    }
}

void Track::applyPicture(const Frame& key)
{
    // The same key is applied once, not on every frame. It is remembered even if applyTo fails, so
    // a missing picture is not loaded and logged again for each frame.
    if (_shownPicture == &key) return;
    _shownPicture = &key;
    key.getPicture().applyTo(_node);
}

std::unique_ptr<Track> Track::cloneUnbound() const
{
    auto copy = std::make_unique<Track>(_property, _nodeName, _actionTag);
    copy->_frames = _frames;
    // The copied keys still point to the original track and must be turned to the copy. Its node
    // is left unset, so the copy needs its own bind.
    for (Frame& key : copy->_frames) key._track = copy.get();
    return copy;
}

} // namespace editor
} // namespace engine
