/*
 * Builds small timelines from JSON text, jumps them to a chosen frame and checks what a node's
 * property has become. The table-driven test goes the whole way for each row: a document is
 * assembled around the row's key frames, started on a fresh node, moved to the frame and read back
 * as a float. The second test works on a bare Track and checks how keys are ordered and replaced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "editor/layout/Track.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"

namespace {

using engine::Node;
using engine::editor::LayoutReader;
using engine::editor::Timeline;

using Reader = std::function<float(const Node*)>;

// The readers reduce one property each to a float, so that rows about positions, colours and flags
// can share a single comparison.
const Reader kX = [](const Node* n) { return n->getPositionX(); };
const Reader kY = [](const Node* n) { return n->getPositionY(); };
const Reader kRotation = [](const Node* n) { return n->getRotation(); };
// The reader sees opacity after it was rounded to a whole number: halfway from 0 to 255 is 127.5,
// and the row expects 128.
const Reader kOpacity = [](const Node* n) { return static_cast<float>(n->getOpacity()); };
const Reader kScaleX = [](const Node* n) { return n->getScaleX(); };
const Reader kScaleY = [](const Node* n) { return n->getScaleY(); };
const Reader kRed = [](const Node* n) { return static_cast<float>(n->getColor().r); };
const Reader kGreen = [](const Node* n) { return static_cast<float>(n->getColor().g); };
const Reader kBlue = [](const Node* n) { return static_cast<float>(n->getColor().b); };
// A flag becomes 1 or 0, too far apart for the comparison's tolerance to blur them.
const Reader kVisible = [](const Node* n) { return n->isVisible() ? 1.0f : 0.0f; };

// One row of the table: the first field labels failures, the property and frames are pasted into
// the JSON, and the reader must give the expected value at the frame. Worked row: backOut at frame
// 7 of 0..10 overshoots to about 1.08, which would make an opacity of 275, so 255 is expected.
struct InterpolationCase {
    const char* what;
    const char* property;
    const char* frames;
    int frame;
    Reader read;
    float expected;
};

// Expected values from the curves' textbook formulas at t = 0.5 (frame 5 of 0..10) unless noted.
const InterpolationCase kCases[] = {
    {"linear start", "position", R"([{"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [100, 50]}])", 0, kX, 0.0f},
    {"linear middle x", "position", R"([{"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [100, 50]}])", 5, kX,
     50.0f},
    {"linear middle y", "position", R"([{"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [100, 50]}])", 5, kY,
     25.0f},
    {"linear end", "position", R"([{"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [100, 50]}])", 10, kX, 100.0f},
    {"linear quarter", "position", R"([{"frame": 0, "value": [0, 0]}, {"frame": 8, "value": [80, 0]}])", 2, kX, 20.0f},
    {"sine out: sin(pi/4)", "position",
     R"([{"frame": 0, "value": [0, 0], "tween": "sineOut"}, {"frame": 10, "value": [100, 0]}])", 5, kX, 70.7107f},
    {"quad in: t^2", "position",
     R"([{"frame": 0, "value": [0, 0], "tween": "quadIn"}, {"frame": 10, "value": [100, 0]}])", 5, kX, 25.0f},
    {"cubic out: 1-(1-t)^3", "position",
     R"([{"frame": 0, "value": [0, 0], "tween": "cubicOut"}, {"frame": 10, "value": [100, 0]}])", 5, kX, 87.5f},
    {"bounce out: 7.5625(t-1.5/2.75)^2+0.75", "position",
     R"([{"frame": 0, "value": [0, 0], "tween": "bounceOut"}, {"frame": 10, "value": [100, 0]}])", 5, kX, 76.5625f},
    {"elastic out: 2^-5 sin(0.425*2pi/0.3)+1", "position",
     R"([{"frame": 0, "value": [0, 0], "tween": "elasticOut"}, {"frame": 10, "value": [100, 0]}])", 5, kX, 101.5625f},
    {"back in dips below the start", "rotation",
     R"([{"frame": 0, "value": 0, "tween": "backIn"}, {"frame": 10, "value": 100}])", 5, kRotation, -8.76975f},
    {"constant holds", "position",
     R"([{"frame": 0, "value": [0, 0], "tween": "constant"}, {"frame": 10, "value": [100, 0]}])", 9, kX, 0.0f},
    {"constant changes on the key", "position",
     R"([{"frame": 0, "value": [0, 0], "tween": "constant"}, {"frame": 10, "value": [100, 0]}])", 10, kX, 100.0f},
    {"before the first key", "rotation", R"([{"frame": 10, "value": 30}, {"frame": 20, "value": 60}])", 3, kRotation,
     30.0f},
    {"after the last key", "rotation", R"([{"frame": 10, "value": 30}, {"frame": 20, "value": 60}])", 25, kRotation,
     60.0f},
    {"second segment", "rotation",
     R"([{"frame": 0, "value": 0}, {"frame": 10, "value": 100}, {"frame": 20, "value": 0}])", 15, kRotation, 50.0f},
    {"each key's own tween: quadIn then linear", "rotation",
     R"([{"frame": 0, "value": 0, "tween": "quadIn"}, {"frame": 10, "value": 100}, {"frame": 20, "value": 0}])", 5,
     kRotation, 25.0f},
    {"opacity rounds", "opacity", R"([{"frame": 0, "value": 0}, {"frame": 10, "value": 255}])", 5, kOpacity, 128.0f},
    {"opacity overshoot below stops at 0", "opacity",
     R"([{"frame": 0, "value": 0, "tween": "backIn"}, {"frame": 10, "value": 200}])", 5, kOpacity, 0.0f},
    {"opacity overshoot above stops at 255 (back out, t = 0.7)", "opacity",
     R"([{"frame": 0, "value": 0, "tween": "backOut"}, {"frame": 10, "value": 255}])", 7, kOpacity, 255.0f},
    {"scale from one number", "scale", R"([{"frame": 0, "value": 0.5}, {"frame": 10, "value": 2}])", 5, kScaleX, 1.25f},
    {"scale y from a pair", "scale", R"([{"frame": 0, "value": [1, 2]}, {"frame": 10, "value": [3, 4]}])", 5, kScaleY,
     3.0f},
    {"colour red", "color", R"([{"frame": 0, "value": [0, 0, 0]}, {"frame": 10, "value": [255, 100, 10]}])", 5, kRed,
     128.0f},
    {"colour green", "color", R"([{"frame": 0, "value": [0, 0, 0]}, {"frame": 10, "value": [255, 100, 10]}])", 5,
     kGreen, 50.0f},
    {"colour blue", "color", R"([{"frame": 0, "value": [0, 0, 0]}, {"frame": 10, "value": [255, 100, 10]}])", 5, kBlue,
     5.0f},
    {"visibility held before its key", "visible", R"([{"frame": 0, "value": true}, {"frame": 10, "value": false}])", 9,
     kVisible, 1.0f},
    {"visibility changes on its key", "visible", R"([{"frame": 0, "value": true}, {"frame": 10, "value": false}])", 10,
     kVisible, 0.0f},
};

// Jumps straight to the frame instead of playing up to it, so the result depends on the key frames
// and not on a step size.
TEST(KeyFrameInterpolation, ValuesBetweenKeyFrames)
{
    for (const InterpolationCase& c : kCases) {
        Node* node = Node::create();
        // The track refers to its node as "target"; this name lets the timeline match the track to
        // the node it is started on.
        node->setName("target");
        // The property goes between quotes but the frames are inserted raw, so a row must supply a
        // complete JSON array. Duration 30 leaves room for the highest frame asked for, 25.
        std::string document =
            std::string(R"({"node": {}, "timeline": {"duration": 30, "tracks": [{"node": "target", )") +
            R"("property": ")" + c.property + R"(", "frames": )" + c.frames + "}]}}";
        Timeline* timeline = LayoutReader::createTimelineFromString(document, "interpolation.csb");
        ASSERT_NE(timeline, nullptr) << c.what;
        timeline->startWithTarget(node);
        ASSERT_TRUE(timeline->gotoFrameAndPause(c.frame)) << c.what;
        // The tolerance covers expected values written with few digits, such as 70.7107 for 100
        // sin(pi/4).
        EXPECT_NEAR(c.read(node), c.expected, 1e-3f) << c.what;
        timeline->stop();
    }
    engine::AutoreleasePool::getInstance().drain();
}

// Keys arrive as 10, 0, 10: the track has to sort them by frame and let the later key on frame 10
// take the earlier one's place, leaving the values 2 and 3.
TEST(KeyFrameInterpolation, KeyOnAFrameAlreadyKeyedReplacesIt)
{
    engine::editor::Track track(engine::editor::TrackProperty::Rotation, "n");
    engine::editor::Frame a(10);
    a.setNumber(1.0f);
    engine::editor::Frame b(0);
    b.setNumber(2.0f);
    engine::editor::Frame c(10);
    c.setNumber(3.0f);
    track.addFrame(a);
    track.addFrame(b);
    track.addFrame(c);
    ASSERT_EQ(track.getFrames().size(), 2u);
    EXPECT_EQ(track.getFrames()[0].getFrameIndex(), 0);
    EXPECT_FLOAT_EQ(track.getFrames()[1].getNumber(), 3.0f);
    // A stored key must refer to the track that holds it, also when it came in as a replacement.
    EXPECT_EQ(track.getFrames()[1].getTrack(), &track);
    EXPECT_EQ(track.getLastFrameIndex(), 10);
}

} // namespace
