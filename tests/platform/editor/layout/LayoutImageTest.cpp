/*
 * Draws layouts while their timelines play and compares the pictures with reference images, then
 * checks picture tracks by the sizes and texture rectangles they leave on the nodes. In the first
 * test drawing a frame is itself what moves the playhead onto it, so the steps before it stop one
 * frame short. The second test draws nothing: it moves the playhead by hand and reads the nodes
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "support/ImageCompare.h"

namespace {

using engine::editor::Frame;
using engine::editor::LayoutReader;
using engine::editor::Timeline;

std::string referencePath(const std::string& name)
{
    return std::string(SALON_TEST_DATA_DIR) + "/layout/reference/" + name + ".png";
}

class LayoutImageTest : public layout_test::LayoutFixture {
protected:
    // Steps the stage until the timeline shows the frame before, then draws the frame itself.
    engine::Image* drawAtFrame(Timeline* timeline, int frame)
    {
        // For frame 15 the loop ends at 14. The limit of 500 keeps a stopped timeline from looping
        // for ever; the check after the drawing then reports the missed frame.
        for (int i = 0; i < 500 && timeline->getCurrentFrame() != frame - 1; ++i) _stage.stage().step();
        engine::Image* image = _stage.drawImage();
        EXPECT_EQ(timeline->getCurrentFrame(), frame);
        return image;
    }
};

// popup.csb on a 128 x 128 stage: a pink panel fading in, a star dropping in with a back-out ease and
// growing, an icon turning upright, a dot appearing at frame 20 and bouncing up; then in "standby" the
// star spins and turns cyan at frame 61 while the icon pulses and blushes.
TEST_F(LayoutImageTest, PopupPlaysInThenStandby)
{
    engine::Node* root = LayoutReader::createNode("popup.csb");
    Timeline* timeline = LayoutReader::createTimeline("popup.csb");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(timeline, nullptr);
    _stage.scene()->addChild(root);
    root->runAction(timeline);

    std::vector<std::string> events;
    // Set before play, since play can send the events of its first frame at once. An entry reads
    // event@frame:node, with - for an event that has no node.
    timeline->setFrameEventCallFunc([&](Frame* frame) {
        events.push_back(frame->getEvent() + "@" + std::to_string(frame->getFrameIndex()) + ":" +
                         (frame->getNode() ? frame->getNode()->getName() : std::string("-")));
    });
    // Chains the two animations. The callback is cleared first, because standby loops and would
    // otherwise run it, and start over, at the end of each pass.
    timeline->setLastFrameCallFunc([timeline] {
        timeline->clearLastFrameCallFunc();
        timeline->play("standby", true);
    });
    timeline->play("in", false);

    engine::Image* in = drawAtFrame(timeline, 15);
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(
        testing_support::matchesReference(in, referencePath("popup_in_15"), "popup_in_15", _stage.rendererString()));

    engine::Image* standby = drawAtFrame(timeline, 70);
    ASSERT_NE(standby, nullptr);
    EXPECT_TRUE(testing_support::matchesReference(standby, referencePath("popup_standby_70"), "popup_standby_70",
                                                  _stage.rendererString()));
    // Frame 70 is drawn in the first pass of standby, so blink is expected once.
    EXPECT_EQ(events, (std::vector<std::string>{"landed@30:star", "blink@61:star"}));
}

TEST_F(LayoutImageTest, PictureTrackShowsFilesAndSheetFrames)
{
    engine::Node* root = LayoutReader::createNodeFromString(R"({"node": {"children": [
        { "kind": "Sprite", "name": "badge" }, { "kind": "ImageView", "name": "photo" } ]}})",
                                                            "pictures.csb");
    Timeline* timeline = LayoutReader::createTimelineFromString(R"({"node": {}, "timeline": {"duration": 20, "tracks": [
        { "node": "badge", "property": "picture", "frames": [
            { "frame": 0, "value": { "frame": "star_cyan.png", "sheet": "sheet.plist" } }, { "frame": 10, "value": "image.png" } ] },
        { "node": "photo", "property": "picture", "frames": [
            { "frame": 0, "value": "btn_normal.png" }, { "frame": 10, "value": { "frame": "star_yellow.png" } } ] } ]}})",
                                                                "pictures.csb");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(timeline, nullptr);
    auto* badge = dynamic_cast<engine::Sprite*>(root->getChildByName("badge"));
    auto* photo = dynamic_cast<engine::ui::ImageView*>(root->getChildByName("photo"));
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(photo, nullptr);
    // Started on the tree directly and not through runAction, so no action manager moves the
    // playhead between the jumps, and the test stops it itself.
    timeline->startWithTarget(root);

    // Frame 5 lies between the keys at 0 and 10 and shows the one at 0: a picture holds until the
    // next key.
    timeline->gotoFrameAndPause(5);
    EXPECT_EQ(badge->getContentSize(), engine::Size(16, 16));
    EXPECT_EQ(badge->getTextureRect().origin, engine::Vec2(16, 0));
    EXPECT_EQ(photo->getTextureFile(), "btn_normal.png");
    EXPECT_EQ(photo->getContentSize(), engine::Size(40, 20));

    timeline->gotoFrameAndPause(10);
    EXPECT_EQ(badge->getContentSize(), engine::Size(24, 24));
    // The rectangle goes back to the whole file, leaving the sheet offset of (16, 0) behind.
    EXPECT_EQ(badge->getTextureRect(), engine::Rect(0, 0, 24, 24));
    EXPECT_EQ(photo->getContentSize(), engine::Size(16, 16));

    // Shown again after a jump, even when the key frame is the same one.
    badge->setTexture("btn_disabled.png");
    // Frames 10 and 12 share the key at 10. A track that skipped an unchanged key would leave
    // btn_disabled.png on the sprite.
    timeline->gotoFrameAndPause(12);
    EXPECT_EQ(badge->getTexture()->getContentSize(), engine::Size(24, 24));
    timeline->stop();
}

} // namespace
