// The salon's hand: its armature and five placed nails, one reported tap per enabling, the tap hints,
// the ring, a nail found again from its reported identity, and a hand whose armature is missing.
#include "nail/NailHand.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/nail/NailTestStage.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/scene/LayerColor.h"
#include "nail/NailItem.h"
#include "support/ImageCompare.h"
#include "support/LogCapture.h"
#include "support/PictureFixtures.h"

namespace {

using engine::Vec2;

// Puts a hand in the scene, taps it at scene points through the stage and compares what it
// reports. A finger number from 1 to 5 gives a nail, the nail gives a scene point, and the handler
// set by listen() gathers the resulting reports in taps. A report needs both a handler and
// setEventEnable(true), and it switches reporting off again, so a test enables once more before
// the next tap it expects to count. Hints, rings and identities are checked on the hand's child
// nodes and lookups, and the whole look against a reference picture.
class NailHandTest : public nail_test::NailTest {
protected:
    void SetUp() override
    {
        NailTest::SetUp();
        // A skip in the base set-up only leaves that function, so this one has to return by itself
        // before it creates nodes.
        if (IsSkipped()) return;
        hand = NailHand::create();
        ASSERT_NE(hand, nullptr);
        scene()->addChild(hand);
        step();
    }

    // The middle of the nail node's content, in the scene (the point its tap hint is put on).
    Vec2 nailCentre(int finger)
    {
        // The result is used without a null check, so finger must be 1 to 5; other numbers give no
        // nail.
        NailItem* nail = hand->getFingerLayerByType(static_cast<NailHand::FingerType>(finger));
        const engine::Size& size = nail->getContentSize();
        // The point is in the nail's own coordinates, so the conversion applies the scale and
        // rotation of its placement.
        return nail->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    void tapFinger(int finger) { tap(nailCentre(finger)); }
    void listen()
    {
        hand->setNailTouchCallback(
            [this](NailHand::FingerType finger, NailItem* nail) { taps.emplace_back(static_cast<int>(finger), nail); });
    }
    int hints(int finger) const
    {
        int count = 0;
        // Each comparison adds 1 or 0. The hints of one finger share a tag, so getChildByTag could
        // find one of them but not count them.
        for (engine::Node* child : hand->getChildren()) count += child->getTag() == NailHand::kClickPromptTag + finger;
        return count;
    }

    NailHand* hand = nullptr;
    std::vector<std::pair<int, NailItem*>> taps;
};

TEST_F(NailHandTest, TheFiveNailsLieOnTheFingerTipsInFingerOrder)
{
    ASSERT_NE(hand->getHandArmature(), nullptr);
    EXPECT_EQ(hand->getHandArmature()->getPosition(), Vec2(320, 350));
    std::vector<NailItem*> nails = hand->allFingers();
    ASSERT_EQ(nails.size(), 5u);
    const struct {
        Vec2 position;
        float scaleX, scaleY, rotation;
    } placements[] = {{Vec2(17, 505), 0.12f, 0.11f, -25.0f},
                      {Vec2(133, 720), 0.14f, 0.14f, -7.0f},
                      {Vec2(291, 770), 0.16f, 0.15f, 4.0f},
                      {Vec2(454, 705), 0.15f, 0.15f, 16.0f},
                      {Vec2(538, 390), 0.14f, 0.13f, 43.0f}};
    // One armature and five nails. With the armature at index 0, the child index of a nail equals
    // its finger number.
    ASSERT_EQ(hand->getChildren().size(), 6u);
    EXPECT_EQ(hand->getChildren().at(0), hand->getHandArmature()) << "the nails lie over the hand";
    for (int i = 0; i < 5; ++i) {
        NailItem* nail = nails[static_cast<size_t>(i)];
        EXPECT_EQ(nail, hand->getFingerLayerByType(static_cast<NailHand::FingerType>(i + 1)));
        EXPECT_EQ(hand->getChildren().at(i + 1), nail);
        EXPECT_EQ(nail->getPosition(), placements[i].position) << i;
        EXPECT_EQ(nail->getScaleX(), placements[i].scaleX) << i;
        EXPECT_EQ(nail->getScaleY(), placements[i].scaleY) << i;
        EXPECT_EQ(nail->getRotation(), placements[i].rotation) << i;
    }
    // The nearest numbers outside 1 to 5 give null and are not moved to the nearest finger.
    for (int outside : {0, 6}) {
        EXPECT_EQ(hand->getFingerLayerByType(static_cast<NailHand::FingerType>(outside)), nullptr);
    }
    EXPECT_FALSE(hand->isEventEnable());
}

TEST_F(NailHandTest, OneTapIsReportedPerEnabling)
{
    tapFinger(2);
    EXPECT_FALSE(hand->getFingerLayerByType(NailHand::kFinger2)->getEnteredDesign()) << "reporting starts off";

    hand->setEventEnable(true);
    tapFinger(2);
    // A tap that finds no handler does not use up the enabling, so finger 3 below is reported
    // without a second setEventEnable(true).
    EXPECT_TRUE(hand->isEventEnable()) << "without a handler the tap does nothing";
    EXPECT_FALSE(hand->getFingerLayerByType(NailHand::kFinger2)->getEnteredDesign());

    listen();
    tapFinger(3);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].first, 3);
    EXPECT_EQ(taps[0].second, hand->getFingerLayerByType(NailHand::kFinger3));
    EXPECT_TRUE(taps[0].second->getEnteredDesign());
    EXPECT_FALSE(hand->isEventEnable());

    for (int finger = 1; finger <= 5; ++finger) tapFinger(finger);
    EXPECT_EQ(taps.size(), 1u) << "no tap counts until enabled again";

    hand->setEventEnable(true);
    tapFinger(5);
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[1].first, 5);
}

TEST_F(NailHandTest, ATouchThatEndsElsewhereReportsTheNailItBeganOn)
{
    listen();
    hand->setEventEnable(true);
    stage().touchDown(1, stage().designToScreen(nailCentre(4)));
    stage().touchMove(1, stage().designToScreen(Vec2(320, 100)));
    stage().touchUp(1, stage().designToScreen(Vec2(320, 100)));
    step();
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].first, 4);
}

TEST_F(NailHandTest, AStrangerIsNoFingerOfTheHand)
{
    listen();
    hand->setEventEnable(true);
    NailItem* other = NailItem::create();
    // Called directly, because a nail outside the hand cannot be reached by tapping the hand.
    // Neither it nor null may use up the enabling.
    hand->nailItemTouchCallback(other);
    hand->nailItemTouchCallback(nullptr);
    EXPECT_TRUE(taps.empty());
    EXPECT_FALSE(other->getEnteredDesign());
    EXPECT_TRUE(hand->isEventEnable());
}

TEST_F(NailHandTest, TapHintsGoOnlyFromTheFingersAlreadyDesigned)
{
    listen();
    hand->showClickPrompt();
    // A second call stacks another hint on each finger. With two of them, losing one can be told
    // from losing them all.
    hand->showClickPrompt();
    for (int finger = 1; finger <= 5; ++finger) {
        EXPECT_EQ(hints(finger), 2) << finger;
    }
    engine::Node* hint = hand->getChildByTag(NailHand::kClickPromptTag + 3);
    ASSERT_NE(hint, nullptr);
    // The hint's position is in the hand's coordinates and nailCentre() is in the scene's; they
    // agree because the hand has not been moved.
    EXPECT_TRUE(hint->getPosition().fuzzyEquals(nailCentre(3), 0.01f));

    hand->setEventEnable(true);
    tapFinger(3);
    EXPECT_EQ(hints(3), 1) << "one hint goes per call";
    for (int finger : {1, 2, 4, 5}) {
        EXPECT_EQ(hints(finger), 2) << finger;
    }

    hand->setEventEnable(true);
    tapFinger(1);
    EXPECT_EQ(hints(1), 1);
    // Each reported tap takes one hint from every finger entered so far, the tapped one included:
    // finger 3 goes 2, 1, 0 over two taps, finger 1 goes 2, 1.
    EXPECT_EQ(hints(3), 0) << "an entered finger loses a hint on every call";
    for (int finger : {2, 4, 5}) {
        EXPECT_EQ(hints(finger), 2) << finger;
    }
}

TEST_F(NailHandTest, TheRingBoneShowsTheLastRingPicked)
{
    for (int ring : {1, 2}) {
        const std::string path = "ring_" + std::to_string(ring) + ".png";
        // The test's own folder is searched first, so the bare file name finds the picture. The
        // widths 31 and 32 make the rings differ in size as well as in texture.
        ASSERT_TRUE(testing_support::writePicture(_files.file(path), 30 + ring, 20,
                                                  [](int, int) { return engine::Color4B(255, 215, 0, 255); }));
        hand->setRing(path);
        engine::armature::Bone* bone = hand->getHandArmature()->getBone(NailHand::kRingBone);
        ASSERT_NE(bone, nullptr);
        // If the bone displays something other than a sprite the cast gives null, which shows()
        // answers with false.
        EXPECT_TRUE(shows(dynamic_cast<engine::Sprite*>(bone->getDisplayRenderNode()), path)) << path;
    }
}

TEST_F(NailHandTest, AReportedIdentityFindsOnlyANailOfThisHand)
{
    for (NailItem* nail : hand->allFingers()) {
        EXPECT_EQ(hand->getNailByIdentity(nail->getIdentity()), nail);
    }
    // The other hand stays in use here, so its nail's identity is the address of a real nail and
    // is still refused.
    NailHand* other = NailHand::create();
    for (const std::string& text :
         {std::string(), std::string("0"), std::string("not a number"), other->allFingers()[0]->getIdentity(),
          std::to_string(reinterpret_cast<long>(hand))}) {
        // A new capture for each text keeps one text's message from counting for the next.
        testing_support::LogCapture log;
        EXPECT_EQ(hand->getNailByIdentity(text), nullptr) << text;
        EXPECT_TRUE(log.contains("no nail of this hand")) << text;
    }
}

TEST_F(NailHandTest, TheHandWithItsFiveNailsMatchesTheReference)
{
    // Fingers 1 and 2 as they come (old polish), 3 trimmed, 4 buffed, 5 shaped and polished blue with a
    // sticker; a gold ring on finger 2.
    NailItem* trimmed = hand->getFingerLayerByType(NailHand::kFinger3);
    trimmed->trimNail();
    trimmed->getSmearNode()->clearSelf();
    hand->getFingerLayerByType(NailHand::kFinger4)->skipHandTool();
    hand->getFingerLayerByType(NailHand::kFinger4)->getSmearNode()->clearSelf();
    NailItem* shaped = hand->getFingerLayerByType(NailHand::kFinger5);
    shaped->updateNailShape(4);
    shaped->getSmearNode()->clearSelf();
    // The order matters: clearing takes the old polish away, the target sets the colour, and
    // drawSelf() then covers the canvas with it.
    shaped->setSmearTarget(engine::Color4B(60, 120, 255, 255));
    shaped->getSmearNode()->drawSelf();
    shaped->addSticker("content/Nail/hint/bling.png");
    // At twice the hand's pixels, as the pack's rings: the ring bone shows them at half size.
    ASSERT_TRUE(testing_support::writePicture(_files.file("ring.png"), 140, 52, [](int x, int y) {
        // The band is rows 14 to 39 and the stone columns 54 to 87 over the full height, so (10,
        // 20) and (60, 5) are gold and (10, 5) is transparent.
        const bool band = y > 13 && y < 40;
        const bool stone = x > 53 && x < 88;
        return band || stone ? engine::Color4B(255, 200, 40, 255) : engine::Color4B(0, 0, 0, 0);
    }));
    hand->setRing("ring.png");
    auto* table = engine::LayerColor::create(engine::Color4B(250, 236, 244, 255));
    scene()->addChild(table, -1);
    // The sticker flies in when added; two seconds let it settle, so the picture is the same on
    // each run.
    run(2.0f);
    engine::Image* image = stage().readImage();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(testing_support::matchesReference(image, std::string(SALON_TEST_DATA_DIR) + "/references/nail_hand.png",
                                                  "nail_hand", stage().getRendererString()));
}

class NailHandWithoutPicturesTest : public nail_test::NailTest {
protected:
    bool withPack() const override { return false; }
};

TEST_F(NailHandWithoutPicturesTest, AMissingArmatureLeavesFiveNailsAndNoRing)
{
    // The capture has to exist before create(), which is where the armature is looked for.
    testing_support::LogCapture log;
    NailHand* hand = NailHand::create();
    ASSERT_NE(hand, nullptr);
    scene()->addChild(hand);
    EXPECT_TRUE(log.contains("no armature"));
    EXPECT_EQ(hand->getHandArmature(), nullptr);
    EXPECT_EQ(hand->allFingers().size(), 5u);
    // With no armature there is no bone to put a ring on, and the call must pass without touching
    // one.
    hand->setRing("ring.png");
    hand->showClickPrompt();
    EXPECT_TRUE(log.contains("no tap hint"));
    // Five nails and nothing else: neither the ring nor the failed hints left a child behind.
    EXPECT_EQ(hand->getChildren().size(), 5u);
}

} // namespace
