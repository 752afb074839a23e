/*
 * Poses Skeleton instances built from SkeletonData and checks bone transforms, skin switching,
 * attachment copies and bounds. The y axis points up and positive angles turn clockwise. A new
 * Skeleton already stands in its setup pose with world values worked out; after a bone's local
 * values change, updateWorldTransform() has to run before world values are read. The data is
 * shared between instances, while each instance shows its own copies of the attachments, so
 * pointer comparisons here tell copy from original.
 */
#include "skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SkeletonFixture.h"
#include "skeleton/Bone.h"
#include "skeleton/BoundingBoxAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Skin.h"
#include "skeleton/Slot.h"

namespace {

using namespace engine::skeleton;
using engine::Vec2;
using skeleton_test::joined;
using testing_support::LogCapture;

// Gives "(none)" both for an empty slot, since dynamic_cast of null is null, and for an attachment
// that is not textured. The fallback is static because the function returns a reference, which
// must outlive the call.
const std::string& pathOf(const Slot* slot)
{
    static const std::string none = "(none)";
    auto* textured = dynamic_cast<const TexturedAttachment*>(slot->getAttachment());
    return textured ? textured->getPath() : none;
}

TEST(SkeletonWorld, SetupPoseOfTheDoll)
{
    SkeletonData* data = skeleton_test::readDoll();
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    struct Row {
        const char* bone;
        float worldX, worldY, rotation;
    };
    // World positions add up along the parents while nothing is turned: the body is at y 10, so
    // the head, 32 above it, is at 42, and the arm, at (10, 26) on the body, is at (10, 36).
    const Row rows[] = {
        {"root", 0, 0, 0}, {"body", 0, 10, 0}, {"head", 0, 42, 0}, {"arm", 10, 36, 30}, {"tail", -12, 22, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bone);
        Bone* bone = skeleton.findBone(row.bone);
        ASSERT_NE(bone, nullptr);
        EXPECT_NEAR(bone->getWorldX(), row.worldX, 1e-4);
        EXPECT_NEAR(bone->getWorldY(), row.worldY, 1e-4);
        EXPECT_NEAR(bone->getWorldRotation(), row.rotation, 1e-4);
    }
    // Clockwise: the arm's tip at 16 points along it sits below and right of its base.
    Vec2 tip = skeleton.findBone("arm")->localToWorld(Vec2(16, 0));
    // Turning (16, 0) clockwise by 30 degrees gives (16 cos 30, -16 sin 30), about (13.86, -8),
    // which is then added to the arm's base at (10, 36).
    EXPECT_NEAR(tip.x, 10 + 16 * std::cos(M_PI / 6), 1e-4);
    EXPECT_NEAR(tip.y, 36 - 8, 1e-4);
    // The way back must undo the turn and the offset, ending at the point it started from.
    Vec2 back = skeleton.findBone("arm")->worldToLocal(tip);
    EXPECT_NEAR(back.x, 16, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST(SkeletonWorld, ChildrenFollowTheirParentsTurnAndScale)
{
    SkeletonData* data = skeleton_test::readDoll();
    Skeleton skeleton(data);
    Bone* body = skeleton.findBone("body");
    body->setRotation(90);
    body->setScaleX(2);
    body->setScaleY(2);
    // The setters above touch only the body's local values; this carries them on to its children.
    skeleton.updateWorldTransform();
    // A quarter turn clockwise takes the body's up (its y axis) to the skeleton's right.
    Bone* head = skeleton.findBone("head");
    // The head's (0, 32) doubles to (0, 64), and the quarter turn makes it (64, 0) from the body
    // at (0, 10).
    EXPECT_NEAR(head->getWorldX(), 64, 1e-4);
    EXPECT_NEAR(head->getWorldY(), 10, 1e-4);
    EXPECT_NEAR(head->getWorldRotation(), 90, 1e-4);
    EXPECT_NEAR(head->getWorldScaleX(), 2, 1e-4);
    Bone* arm = skeleton.findBone("arm");
    // The arm's (10, 26) doubles to (20, 52). A clockwise quarter turn maps (x, y) to (y, -x),
    // giving (52, -20), and the body's y of 10 lifts that to -10. The angles add: 90 + 30.
    EXPECT_NEAR(arm->getWorldX(), 52, 1e-4);
    EXPECT_NEAR(arm->getWorldY(), -10, 1e-4);
    EXPECT_NEAR(arm->getWorldRotation(), 120, 1e-4);

    // Resetting the bones is likewise followed by an update before world values are read. The Bone
    // pointers fetched earlier stay valid throughout.
    skeleton.setBonesToSetupPose();
    skeleton.updateWorldTransform();
    EXPECT_NEAR(head->getWorldX(), 0, 1e-4);
    EXPECT_NEAR(head->getWorldY(), 42, 1e-4);
}

TEST(SkeletonWorld, InheritFlagsDropTheParentsTurnOrScale)
{
    // No atlas is needed, as this document has only bones.
    SkeletonReader reader(nullptr);
    SkeletonData* data = reader.readText(R"({"salonSkeleton": 1, "bones": [
        {"name": "p", "rotation": 90, "scale": [2, 2]},
        {"name": "both", "parent": "p", "position": [10, 0]},
        {"name": "noTurn", "parent": "p", "position": [10, 0], "inheritRotation": false},
        {"name": "noScale", "parent": "p", "position": [10, 0], "inheritScale": false},
        {"name": "neither", "parent": "p", "position": [10, 0], "inheritRotation": false, "inheritScale": false}]})");
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    struct Row {
        const char* bone;
        float rotation, scale;
    };
    for (const Row& row : {Row{"both", 90, 2}, Row{"noTurn", 0, 2}, Row{"noScale", 90, 1}, Row{"neither", 0, 1}}) {
        SCOPED_TRACE(row.bone);
        Bone* bone = skeleton.findBone(row.bone);
        // The position is always carried through the parent.
        EXPECT_NEAR(bone->getWorldX(), 0, 1e-4);
        // For all four children, (10, 0) doubles to (20, 0) and turns clockwise to (0, -20). The
        // flags change only the child's own rotation and scale.
        EXPECT_NEAR(bone->getWorldY(), -20, 1e-4);
        EXPECT_NEAR(bone->getWorldRotation(), row.rotation, 1e-4);
        EXPECT_NEAR(bone->getWorldScaleX(), row.scale, 1e-4);
        EXPECT_NEAR(bone->getWorldScaleY(), row.scale, 1e-4);
    }
}

TEST(SkeletonSkins, SwitchingKeepsDefaultAttachmentsAndSwapsSkinOnes)
{
    SkeletonData* data = skeleton_test::readDoll();
    Skeleton skeleton(data);
    Slot* hat = skeleton.findSlot("hat");
    // No skin yet: the hat's set-up key is only in skins "1" and "2".
    EXPECT_EQ(hat->getAttachment(), nullptr);
    // With no skin set, keys are still looked up in the default skin.
    EXPECT_EQ(pathOf(skeleton.findSlot("body")), "body");

    ASSERT_TRUE(skeleton.setSkin("1"));
    EXPECT_EQ(pathOf(hat), "hat_red");
    ASSERT_TRUE(skeleton.setSkin("2"));
    // The slot showed skin "1"'s attachment under the key "hat", so the switch replaces it with
    // skin "2"'s attachment under the same key.
    EXPECT_EQ(pathOf(hat), "hat_green");
    EXPECT_EQ(pathOf(skeleton.findSlot("body")), "body");
    // Keys the current skin lacks come from the default skin.
    EXPECT_NE(skeleton.getAttachment("body", "body"), nullptr);
    // Keys belong to a slot: "hat" exists, but not for the slot "body".
    EXPECT_EQ(skeleton.getAttachment("body", "hat"), nullptr);

    // Skin "1" has no "cap": the slot keeps showing it.
    ASSERT_TRUE(skeleton.setAttachment("hat", "cap"));
    ASSERT_TRUE(skeleton.setSkin("1"));
    EXPECT_EQ(hat->getAttachment()->getName(), "cap");
    // The skin itself is the data's own object, not a copy as attachments are.
    EXPECT_EQ(skeleton.getSkin(), data->findSkin("1"));
}

TEST(SkeletonSkins, BadNamesAreLoggedAndChangeNothing)
{
    Skeleton skeleton(skeleton_test::readDoll());
    skeleton.setSkin("1");
    // Kept to prove below that the failed calls left the slot as it was.
    Attachment* shown = skeleton.findSlot("hat")->getAttachment();
    LogCapture logs;
    EXPECT_FALSE(skeleton.setSkin("9"));
    EXPECT_TRUE(logs.contains("no skin named 9"));
    EXPECT_FALSE(skeleton.setAttachment("sock", "hat"));
    EXPECT_TRUE(logs.contains("no slot named sock"));
    // Here the slot exists and only the key is unknown, so the message names both.
    EXPECT_FALSE(skeleton.setAttachment("hat", "crown"));
    EXPECT_TRUE(logs.contains("slot hat has no attachment named crown"));
    EXPECT_EQ(skeleton.getSkin()->getName(), "1");
    EXPECT_EQ(skeleton.findSlot("hat")->getAttachment(), shown);
    EXPECT_EQ(skeleton.findSlot("sock"), nullptr);
    EXPECT_EQ(skeleton.findBone("knee"), nullptr);

    // An empty key shows nothing.
    EXPECT_TRUE(skeleton.setAttachment("hat", ""));
    // Clearing a slot counts as success, unlike an unknown key, which returns false.
    EXPECT_EQ(skeleton.findSlot("hat")->getAttachment(), nullptr);
}

TEST(SkeletonSlots, AlphaHidesButKeepsTheAttachmentUntilSetupPose)
{
    Skeleton skeleton(skeleton_test::readDoll());
    Slot* head = skeleton.findSlot("head");
    Attachment* shown = head->getAttachment();
    ASSERT_NE(shown, nullptr);
    head->setAlpha(0.0f);
    // Alpha and attachment are independent: a slot at alpha 0 still holds what it showed, so
    // raising the alpha is enough to bring it back.
    EXPECT_EQ(head->getColor().a, 0.0f);
    EXPECT_EQ(head->getAttachment(), shown);
    // getColor() hands out a reference, so a single channel can be changed in place. The reset
    // then has to restore both this and the alpha.
    head->getColor().r = 0.5f;
    skeleton.setSlotsToSetupPose();
    EXPECT_EQ(head->getColor(), engine::Color4F::WHITE);
    EXPECT_EQ(head->getAttachment(), shown);
}

TEST(SkeletonAttachments, EachInstanceChangesOnlyItsOwnCopies)
{
    SkeletonData* data = skeleton_test::readDoll();
    Skeleton first(data);
    Skeleton second(data);
    auto* original =
        static_cast<RegionAttachment*>(data->getDefaultSkin()->getAttachment(data->findSlotIndex("head"), "head"));
    auto* firstHead = static_cast<RegionAttachment*>(first.findSlot("head")->getAttachment());
    auto* secondHead = static_cast<RegionAttachment*>(second.findSlot("head")->getAttachment());
    ASSERT_NE(firstHead, nullptr);
    ASSERT_NE(secondHead, nullptr);
    EXPECT_NE(firstHead, original);
    EXPECT_NE(firstHead, secondHead);
    // Ownership is per instance: a copy made by the second skeleton is foreign to the first,
    // although both come from the same data.
    EXPECT_TRUE(first.ownsAttachment(firstHead));
    EXPECT_FALSE(first.ownsAttachment(secondHead));

    // The whole picture on one instance's head: the other instance and the data keep the atlas UVs.
    firstHead->setRegionUVs(0, 0, 1, 1, false);
    firstHead->setColor(engine::Color4F(1, 0, 0, 1));
    // Bottom-left, top-left, top-right, bottom-right with v growing downwards, for an unturned
    // picture filling the whole page.
    const float whole[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(firstHead->getRenderUVs()[i], whole[i]);
    EXPECT_EQ(secondHead->getRenderUVs(), original->getRenderUVs());
    EXPECT_FLOAT_EQ(secondHead->getRenderUVs()[0], 0.375f);
    EXPECT_EQ(secondHead->getColor(), engine::Color4F::WHITE);
    // The first head was set to unturned by the last argument of setRegionUVs(); the second must
    // keep its flag.
    EXPECT_TRUE(secondHead->isRegionRotated());

    // The same attachment of the data is always the same copy, so a change stays through lookups...
    EXPECT_EQ(first.getAttachment("head", "head"), firstHead);
    first.setSlotsToSetupPose();
    // The reset finds the existing copy again rather than making a new one, so the changed UVs
    // survive it.
    EXPECT_EQ(first.findSlot("head")->getAttachment(), firstHead);
    // ...and an attachment handed over from elsewhere is copied, not shared.
    first.findSlot("hat")->setAttachment(secondHead);
    EXPECT_NE(first.findSlot("hat")->getAttachment(), secondHead);
    EXPECT_TRUE(first.ownsAttachment(first.findSlot("hat")->getAttachment()));
    // A data attachment given directly (as a skin lookup returns it) becomes the instance's copy.
    Attachment* greenHat = data->findSkin("2")->getAttachment(data->findSlotIndex("hat"), "hat");
    second.findSlot("hat")->setAttachment(greenHat);
    // Adopting the same data attachment again returns the copy already made, which is what makes
    // this comparison hold.
    EXPECT_EQ(second.findSlot("hat")->getAttachment(), second.adoptAttachment(greenHat));
    EXPECT_NE(second.findSlot("hat")->getAttachment(), greenHat);
}

TEST(SkeletonBounds, CoverEveryPictureShown)
{
    Skeleton skeleton(skeleton_test::readDoll());
    // Without a skin the hat slot is empty and the top edge would be missing.
    skeleton.setSkin("1");
    engine::Rect bounds = skeleton.getBounds();
    // Left: the tail at -16; bottom: its tip at 6; top: the hat at 68; right: the turned arm's tip.
    EXPECT_NEAR(bounds.getMinX(), -16, 1e-3);
    EXPECT_NEAR(bounds.getMinY(), 6, 1e-3);
    // The head bone is at 42 and the hat's trimmed top edge 26 above it, which gives 68. The
    // untrimmed picture would reach 70, so bounds follow the trimmed corners.
    EXPECT_NEAR(bounds.getMaxY(), 68, 1e-3);
    // The rightmost point lies 16 along the arm and 3 above its axis. Turned by 30 degrees, that 3
    // adds 3 sin 30 = 1.5 to the right.
    EXPECT_NEAR(bounds.getMaxX(), 10 + 16 * std::cos(M_PI / 6) + 3 * 0.5, 1e-3);

    for (const auto& slot : skeleton.getSlots()) slot->setAttachment(nullptr);
    // With nothing shown the result is the zero rectangle.
    EXPECT_EQ(skeleton.getBounds(), engine::Rect::ZERO);
}

TEST(SkeletonBounds, BoundingBoxAttachmentsHitTestInSkeletonSpace)
{
    Skeleton skeleton(skeleton_test::readDoll());
    Slot* hitbox = skeleton.findSlot("hitbox");
    auto* box = static_cast<BoundingBoxAttachment*>(hitbox->getAttachment());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->containsPoint(*hitbox, Vec2(0, 20)));
    // Inside the box's height but too far to the right, so only x can rule it out.
    EXPECT_FALSE(box->containsPoint(*hitbox, Vec2(13, 20)));
    // The body stands 10 above the root.
    EXPECT_FALSE(box->containsPoint(*hitbox, Vec2(0, 5)));
    // Measured from the body this is y 31, while the point at 5 above would be -5.
    EXPECT_TRUE(box->containsPoint(*hitbox, Vec2(0, 41)));
}

TEST(SkeletonWorld, WithoutDataTheInstanceIsEmpty)
{
    // Null data is a valid argument: lookups then return null, setSkin() returns false and the
    // bounds are zero.
    Skeleton skeleton(nullptr);
    EXPECT_EQ(skeleton.getRootBone(), nullptr);
    EXPECT_FALSE(skeleton.setSkin("1"));
    EXPECT_EQ(skeleton.findSlot("hat"), nullptr);
    EXPECT_EQ(skeleton.getBounds(), engine::Rect::ZERO);
}

} // namespace
