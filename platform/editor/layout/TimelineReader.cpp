/*
 * Turns the "timeline" block of a layout document into a Timeline. readTimeline sets the duration
 * and speed, then passes the list entries to readTrack and readAnimation, which check them and add
 * the good ones. A track is built completely before it is handed over, so one that is rejected
 * leaves no trace in the timeline. Range checks are split: frame numbers and the duration are
 * tested here, while speed and animation ranges are left to the timeline's own setters.
 */
#include "editor/layout/TimelineReader.h"

#include <memory>

#include "editor/layout/Timeline.h"
#include "editor/layout/Track.h"
#include "engine/base/Log.h"

namespace engine {
namespace editor {

using layout_json::Json;

namespace {

// Reads a frame's value for the property; false when it does not fit.
bool readFrameValue(TrackProperty property, const Json& value, Frame* frame)
{
    // The property decides both the expected JSON form and the Frame field that is filled, which
    // has to be the field Track::apply reads for that property.
    switch (property) {
    case TrackProperty::Position: {
        Vec2 v;
        if (!layout_json::toVec2(value, &v)) return false;
        frame->setVec2(v);
        return true;
    }
    case TrackProperty::Scale: {
        Vec2 v;
        if (!layout_json::toScale(value, &v)) return false;
        frame->setVec2(v);
        return true;
    }
    case TrackProperty::Rotation: {
        float degrees;
        if (!layout_json::toFloat(value, &degrees)) return false;
        frame->setNumber(degrees);
        return true;
    }
    case TrackProperty::Opacity: {
        float opacity;
        // Both ends, 0 and 255, are allowed; a value outside rejects the frame and is not clamped.
        if (!layout_json::toFloat(value, &opacity) || opacity < 0.0f || opacity > 255.0f) return false;
        frame->setNumber(opacity);
        return true;
    }
    case TrackProperty::Visible:
        // Only true and false are taken; the numbers 0 and 1 are refused.
        if (!value.is_boolean()) return false;
        frame->setFlag(value.get<bool>());
        return true;
    case TrackProperty::Color: {
        Color3B color;
        if (!layout_json::toColor(value, &color)) return false;
        frame->setColor(color);
        return true;
    }
    case TrackProperty::Picture: {
        Picture picture;
        if (!layout_json::toPicture(value, &picture)) return false;
        frame->setPicture(picture);
        return true;
    }
    case TrackProperty::Event:
        // An event needs a name, so an empty string is refused like a value of another type.
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) return false;
        frame->setEvent(value.get<std::string>());
        return true;
    }
    return false;
}

} // namespace

Timeline* TimelineReader::readTimeline(const Json& document, const std::string& source)
{
    const Json* block = layout_json::member(document, "timeline");
    // A document without a timeline is normal, so nothing is logged.
    if (!block) return nullptr;
    if (!block->is_object()) {
        log("Layout: \"%s\": the timeline is not an object", source.c_str());
        return nullptr;
    }
    Timeline* timeline = Timeline::create();
    int duration = 0;
    if (layout_json::readInt(*block, "duration", &duration)) {
        // A duration shorter than the content does no harm, because getDuration also counts the
        // keys and the animation ends.
        if (duration >= 0 && duration <= Timeline::kMaxFrameIndex) {
            timeline->setDuration(duration);
        } else {
            log("Layout: \"%s\": timeline duration %d out of range", source.c_str(), duration);
        }
    }
    float speed = 1.0f;
    // setTimeSpeed logs and ignores a negative or infinite speed, and the timeline then keeps the
    // speed it had.
    if (layout_json::readFloat(*block, "speed", &speed)) timeline->setTimeSpeed(speed);

    if (const Json* tracks = layout_json::member(*block, "tracks")) {
        if (tracks->is_array()) {
            for (const Json& track : *tracks) readTrack(timeline, track, source);
        } else {
            log("Layout: \"%s\": timeline tracks are not a list", source.c_str());
        }
    }
    if (const Json* animations = layout_json::member(*block, "animations")) {
        if (animations->is_array()) {
            for (const Json& animation : *animations) readAnimation(timeline, animation, source);
        } else {
            log("Layout: \"%s\": timeline animations are not a list", source.c_str());
        }
    }
    return timeline;
}

void TimelineReader::readTrack(Timeline* timeline, const Json& track, const std::string& source)
{
    std::string propertyName;
    TrackProperty property;
    // The name is tested before the conversion, so property has a value whenever reading goes on.
    if (!layout_json::readString(track, "property", &propertyName) || !trackPropertyFromName(propertyName, &property)) {
        log("Layout: \"%s\": track with unknown property \"%s\" skipped", source.c_str(), propertyName.c_str());
        return;
    }
    // The name may be missing when an action tag is given. If both are present, Track::bind
    // searches by the tag.
    std::string nodeName;
    layout_json::readString(track, "node", &nodeName);
    // -1 stands for no action tag, so a negative tag in the file cannot be accepted.
    int actionTag = -1;
    // A tag that is present but unusable drops the track. Falling back to the name could animate
    // another node than the one the file meant.
    if (layout_json::member(track, "actionTag") &&
        (!layout_json::readInt(track, "actionTag", &actionTag) || actionTag < 0)) {
        log("Layout: \"%s\": %s track with a bad action tag skipped", source.c_str(), propertyName.c_str());
        return;
    }
    // Only an event track can do without a node, since it sends a callback and changes nothing on
    // the tree.
    if (nodeName.empty() && actionTag < 0 && property != TrackProperty::Event) {
        log("Layout: \"%s\": %s track names no node, skipped", source.c_str(), propertyName.c_str());
        return;
    }
    const Json* frames = layout_json::member(track, "frames");
    if (!frames || !frames->is_array() || frames->empty()) {
        log("Layout: \"%s\": %s track of \"%s\" has no frames, skipped", source.c_str(), propertyName.c_str(),
            nodeName.c_str());
        return;
    }

    auto built = std::make_unique<Track>(property, nodeName, actionTag);
    // A bad entry costs only itself. The remaining keys are kept, and the track then runs between
    // the neighbours of the gap.
    for (const Json& entry : *frames) {
        int index = -1;
        if (!layout_json::readInt(entry, "frame", &index) || index < 0 || index > Timeline::kMaxFrameIndex) {
            log("Layout: \"%s\": %s frame without a valid frame number skipped", source.c_str(), propertyName.c_str());
            continue;
        }
        Frame frame(index);
        const Json* value = layout_json::member(entry, "value");
        if (!value || !readFrameValue(property, *value, &frame)) {
            log("Layout: \"%s\": %s frame %d of \"%s\" has no valid value, skipped", source.c_str(),
                propertyName.c_str(), index, nodeName.c_str());
            continue;
        }
        std::string tweenName;
        // A missing tween is not an error; the frame keeps the one it was constructed with.
        if (layout_json::readString(entry, "tween", &tweenName)) {
            Tween tween;
            if (tweenFromName(tweenName, &tween)) {
                frame.setTween(tween);
            } else {
                log("Layout: \"%s\": unknown tween \"%s\", linear used", source.c_str(), tweenName.c_str());
            }
        }
        // Entries may come in any order, as addFrame sorts them. For a repeated frame number the
        // later entry replaces the earlier.
        built->addFrame(frame);
    }
    // With no usable key there is nothing to apply. The reason for each dropped entry is already
    // in the log.
    if (built->getFrames().empty()) return;
    timeline->addTrack(std::move(built));
}

void TimelineReader::readAnimation(Timeline* timeline, const Json& animation, const std::string& source)
{
    AnimationInfo info;
    // Evaluation stops at the first part that fails, so info is used only when name, start and end
    // have all been read.
    if (!layout_json::readString(animation, "name", &info.name) || info.name.empty() ||
        !layout_json::readInt(animation, "start", &info.startIndex) ||
        !layout_json::readInt(animation, "end", &info.endIndex)) {
        log("Layout: \"%s\": animation without a name, start and end skipped", source.c_str());
        return;
    }
    // The range is checked there: 5..2, for example, is logged and refused. A repeated name
    // replaces the earlier animation.
    timeline->addAnimationInfo(info);
}

} // namespace editor
} // namespace engine
