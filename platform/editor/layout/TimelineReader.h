#pragma once
// Builds a timeline from the "timeline" block of a layout document (see FORMAT.md). Malformed tracks,
// frames and animations are logged and left out; the rest of the block is still read.

#include <string>

#include "editor/layout/LayoutJson.h"

namespace engine {
namespace editor {

class Timeline;

class TimelineReader {
public:
    // The document's timeline (autoreleased), or null when it has none or the block is not an object.
    // source names the file in log lines.
    static Timeline* readTimeline(const layout_json::Json& document, const std::string& source);

private:
    static void readTrack(Timeline* timeline, const layout_json::Json& track, const std::string& source);
    static void readAnimation(Timeline* timeline, const layout_json::Json& animation, const std::string& source);
};

} // namespace editor
} // namespace engine
