// LmHelper's armature helpers (bones shown and hidden, skins, touch areas, movement sequences) and its
// layout helpers (layouts, timelines, an animation with a one-off last-frame call).

#include "Component/helper/LmHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureAnimation.h"
#include "editor/armature/ArmatureDataManager.h"
#include "editor/armature/Bone.h"
#include "editor/armature/Skin.h"
#include "editor/layout/Timeline.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "platform/editor/armature/ArmatureFixture.h"
#include "support/FileReads.h"

namespace {

using engine::Vec2;
using engine::armature::Armature;
using engine::armature::Bone;
using engine::editor::Timeline;
using testing_support::LogCapture;

// Puts a puppet on the fixture's stage for every test and registers the dancer file, so that a
// test can add a second armature by name. Tests then call the helpers and read the result back
// from the bones, the scene's children or the animation.
class LmHelperArmature : public armature_test::ArmatureFixture {
protected:
    void SetUp() override
    {
        ArmatureFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before the stage is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // dancer() creates its armature by name, which works once this file's data is registered.
        ASSERT_TRUE(
            engine::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo("screens/dancer.ExportJson"));
        _puppet = makePuppet();
        ASSERT_NE(_puppet, nullptr);
        _puppet->setPosition(48, 12);
        _stage.scene()->addChild(_puppet);
    }

    Armature* dancer()
    {
        Armature* armature = Armature::create("dancer");
        // The function returns a value, so the fatal ASSERT form cannot be used here.
        EXPECT_NE(armature, nullptr);
        _stage.scene()->addChild(armature);
        return armature;
    }
    void step(int frames = 1) { _stage.stage().step(frames); }
    // Index of the display the puppet's bone shows, or -1 while it shows none. The bone name must
    // exist, because the result of getBone is used unchecked.
    int shownIndex(const std::string& bone)
    {
        return _puppet->getBone(bone)->getDisplayManager()->getCurrentDisplayIndex();
    }

    // Not retained here; being a child of the scene keeps it alive for the test.
    Armature* _puppet = nullptr;
};

TEST_F(LmHelperArmature, HiddenBoneComesBackOnDisplayZeroFullyOpaque)
{
    Bone* head = _puppet->getBone("head");
    // Taken before hiding, because the bone gives no display node while it is hidden.
    engine::Node* display = head->getDisplayRenderNode();
    ASSERT_NE(display, nullptr);
    LmHelper::hideBone(_puppet, "head");
    EXPECT_EQ(shownIndex("head"), -1);
    EXPECT_EQ(head->getDisplayRenderNode(), nullptr);
    // Hiding works twice over: the bone drops to index -1 and the node itself goes to opacity 0.
    // Showing has to undo both, or the display would come back invisible.
    EXPECT_EQ(display->getOpacity(), 0);

    LmHelper::showBone(_puppet, "head");
    EXPECT_EQ(shownIndex("head"), 0);
    EXPECT_EQ(head->getDisplayRenderNode(), display);
    EXPECT_EQ(display->getOpacity(), 255);
}

TEST_F(LmHelperArmature, ShowingABoneHiddenByOpacityKeepsItsDisplay)
{
    Bone* head = _puppet->getBone("head");
    // Display 1 tells the two ways of hiding apart: a bone at index -1 comes back on 0, while one
    // that is merely transparent must stay on 1.
    head->changeDisplayWithIndex(1);
    head->getDisplayRenderNode()->setOpacity(0);
    LmHelper::showBone(_puppet, "head");
    EXPECT_EQ(shownIndex("head"), 1);
    EXPECT_EQ(head->getDisplayRenderNode()->getOpacity(), 255);
}

TEST_F(LmHelperArmature, NullArmatureOrUnknownBoneChangesNothing)
{
    LogCapture log;
    LmHelper::hideBone(nullptr, "head");
    LmHelper::showBone(nullptr, "head");
    EXPECT_TRUE(log.contains("Armature can not be nullptr!"));
    LmHelper::changeBoneSkin(nullptr, "head", "armature/head.png");
    EXPECT_TRUE(log.contains("Assert failed: The Armature is nullptr"));
    LmHelper::addBoneEvent(_stage.scene(), _puppet, "tail", nullptr);
    EXPECT_TRUE(log.contains("Assert failed: The Bone is nullptr"));

    // Counted before the loop so that a skin or node wrongly added to the scene for a bone that
    // was not found would show.
    size_t children = _stage.scene()->getChildrenCount();
    for (const char* bone : {"tail", ""}) {
        LmHelper::hideBone(_puppet, bone);
        LmHelper::showBone(_puppet, bone);
        LmHelper::changeBoneSkin(_puppet, bone, "armature/head.png");
        LmHelper::changeSkinWithScale(_puppet, bone, engine::Node::create(), 0.5f);
    }
    EXPECT_EQ(_stage.scene()->getChildrenCount(), children);
    EXPECT_EQ(shownIndex("head"), 0);
}

TEST_F(LmHelperArmature, NewSkinOnASkinBoneOnlySwapsItsPicture)
{
    Bone* head = _puppet->getBone("head");
    // Moved off display 0 first, so that the index 0 checked below proves the helper switched back
    // to it.
    head->changeDisplayWithIndex(1);
    auto* skin = dynamic_cast<engine::armature::Skin*>(head->getDisplayManager()->getDisplay(0));
    ASSERT_NE(skin, nullptr);
    engine::Sprite* arm = engine::Sprite::create("armature/arm.png");
    ASSERT_NE(arm, nullptr);

    // The skin node takes over the sprite's texture and size and stays in place, so pointers to it
    // remain valid. The sprite is just a source and is left without a parent.
    LmHelper::changeBoneSkin(_puppet, "head", arm);
    EXPECT_EQ(shownIndex("head"), 0);
    EXPECT_EQ(head->getDisplayManager()->getDisplay(0), skin) << "the same skin node";
    EXPECT_EQ(skin->getTexture(), arm->getTexture());
    EXPECT_EQ(skin->getContentSize(), arm->getContentSize());
    EXPECT_EQ(arm->getParent(), nullptr) << "the sprite given is not put anywhere";

    // A picture that does not load only brings display 0 back.
    head->changeDisplayWithIndex(1);
    LmHelper::changeBoneSkin(_puppet, "head", "armature/no_such_picture.png");
    EXPECT_EQ(shownIndex("head"), 0);
    EXPECT_EQ(skin->getTexture(), arm->getTexture());
}

TEST_F(LmHelperArmature, BoneWithoutDisplaysTakesTheSpriteItself)
{
    Armature* armature = dancer();
    engine::Sprite* ring = engine::Sprite::create("armature/arm.png");
    // With no skin to repaint, the sprite becomes display 0 and is shown at once. Unlike in the
    // test above, the node passed in is the one that ends up on the bone.
    LmHelper::changeBoneSkin(armature, "bare", ring);
    Bone* bare = armature->getBone("bare");
    EXPECT_EQ(bare->getDisplayManager()->getCurrentDisplayIndex(), 0);
    EXPECT_EQ(bare->getDisplayRenderNode(), ring);

    // The cast selects the overload taking a sprite over the one taking a path. A null sprite must
    // not be added as an empty display, so the count stays 0.
    LmHelper::changeBoneSkin(armature, "body", static_cast<engine::Sprite*>(nullptr));
    EXPECT_EQ(armature->getBone("body")->getDisplayManager()->getDisplayCount(), 0u);
}

TEST_F(LmHelperArmature, EveryBoneGetsThePremultipliedBlend)
{
    // Source and destination factors of one (GL_ONE), which differ from the premultiplied blend,
    // so a bone the helper passed over would keep them and fail below.
    const engine::BlendFunc additive = {1, 1};
    for (Bone* bone : _puppet->getBones()) bone->setBlendFunc(additive);
    LmHelper::setBonesBlendFuncAlpha(_puppet);
    for (Bone* bone : _puppet->getBones()) {
        SCOPED_TRACE(bone->getName());
        EXPECT_EQ(bone->getBlendFunc().src, engine::BlendFunc::ALPHA_PREMULTIPLIED.src);
        EXPECT_EQ(bone->getBlendFunc().dst, engine::BlendFunc::ALPHA_PREMULTIPLIED.dst);
    }
}

TEST_F(LmHelperArmature, ScaledSkinIsMovedToStayOnItsBone)
{
    engine::Node* cut = engine::Node::create();
    // The head's set-up position is (0, 24).
    LmHelper::changeSkinWithScale(_puppet, "head", cut, 0.5f);
    EXPECT_EQ(cut->getPosition(), Vec2(0, 12));
    // The node becomes display 0 itself, replacing the skin, rather than lending its picture to
    // it.
    EXPECT_EQ(_puppet->getBone("head")->getDisplayManager()->getDisplay(0), cut);
    EXPECT_EQ(_puppet->getBone("head")->getDisplayRenderNode(), cut);
}

TEST_F(LmHelperArmature, TouchAreaOverABoneTakesTapsInWorldSpace)
{
    // Runs a frame before the display's place in the world is measured.
    step();
    Bone* body = _puppet->getBone("body");
    engine::Node* display = body->getDisplayRenderNode();
    ASSERT_NE(display, nullptr);
    const engine::Size size = display->getContentSize();
    // The middle of the display in its own space, carried through its parents' transforms. The
    // touch area is expected to lie around this point.
    const Vec2 centre = display->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));

    int taps = 0;
    LmHelper::addBoneEvent(_stage.scene(), _puppet, "body", [&taps](LmHelper::_EventParams params) {
        if (params.isTouchEnded()) ++taps;
    });
    // The area is a child of the scene, not of the bone, and is found under the bone's name.
    engine::Node* area = _stage.scene()->getChildByName("body");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->getContentSize(), size);
    EXPECT_NEAR(area->getPosition().x, centre.x, 1e-3f);
    EXPECT_NEAR(area->getPosition().y, centre.y, 1e-3f);
    // With the anchor in the middle, the position compared above is the centre of the area and not
    // its lower left corner.
    EXPECT_EQ(area->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // Taps are given in screen coordinates, so the design-space point is converted first.
    _stage.stage().tap(1, _stage.stage().designToScreen(centre));
    EXPECT_EQ(taps, 1);
    // A point away from the body: the count must stay at 1.
    _stage.stage().tap(1, _stage.stage().designToScreen(Vec2(2, 90)));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(LmHelper::isTouchInBone(body, centre));
}

TEST_F(LmHelperArmature, LayoutIsLoadedAndSizedLikeTheChildNamed)
{
    engine::Node* root = LmHelper::loadCSB("screens/buttons.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), engine::Size(160, 240));
    engine::Node* sized = LmHelper::loadCSB("screens/buttons.csb", "shelf");
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->getContentSize(), engine::Size(160, 100));
    // A child name that is not found falls back to the layout's own size, 160 x 240, as if no name
    // were given.
    EXPECT_EQ(LmHelper::loadCSB("screens/buttons.csb", "nobody")->getContentSize(), engine::Size(160, 240));

    LogCapture log;
    EXPECT_EQ(LmHelper::loadCSB("screens/missing.csb"), nullptr);
    EXPECT_TRUE(log.contains("missing.csb"));
    // Loading with an animation also gives null for a missing layout, so callers must check before
    // adding the root to a scene.
    EXPECT_EQ(LmHelper::loadRunCSBAction("screens/missing.csb", "in", false, nullptr), nullptr);
    EXPECT_EQ(LmHelper::loadWidgetFromJson("screens/missing.csb"), nullptr);
    EXPECT_NE(LmHelper::loadWidgetFromJson("layout/widget_root.json"), nullptr);
}

TEST_F(LmHelperArmature, TimelineRunsOnTheNodeWithoutPlaying)
{
    engine::Node* root = LmHelper::loadCSB("screens/buttons.csb");
    Timeline* timeline = LmHelper::getActionTimeLine("screens/buttons.csb", root);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getTarget(), root);
    // The timeline is bound to the node but left stopped; starting an animation is up to the
    // caller.
    EXPECT_FALSE(timeline->isPlaying());
    // This layout loads but holds no timeline, so null here does not mean that the file is
    // missing.
    EXPECT_EQ(LmHelper::getActionTimeLine("screens/no_timeline.csb", root), nullptr);
}

TEST_F(LmHelperArmature, LoopedAnimationCallsBackOnceAfterItsFirstPass)
{
    int calls = 0;
    Timeline* seen = nullptr;
    // Created before the load so that its count covers it.
    testing_support::FileReads reads("/screens/buttons.csb");
    engine::Node* root =
        LmHelper::loadRunCSBAction("screens/buttons.csb", "in", true, [&](engine::Node* node, Timeline* timeline) {
            ++calls;
            seen = timeline;
            EXPECT_EQ(node->getName(), "root");
        });
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(reads.count(), 1) << "one read for the tree and the timeline";
    _stage.scene()->addChild(root);
    // "in" is frames 0..10: its last frame comes 10 steps after the play.
    step(9);
    EXPECT_EQ(calls, 0);
    step(1);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(seen, nullptr);
    // A pass of frames 0..10 takes 11 steps, so 40 steps hold three more last frames. The count
    // staying at 1 shows that the call is dropped after its first use while the loop runs on.
    step(40);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seen->isPlaying()) << "the loop goes on";
    EXPECT_TRUE(seen->isLoop());
}

TEST_F(LmHelperArmature, LastFrameCallSetByTheCallbackStays)
{
    int later = 0;
    engine::Node* root = LmHelper::loadRunCSBAction(
        "screens/buttons.csb", "in", true,
        [&](engine::Node*, Timeline* timeline) { timeline->setLastFrameCallFunc([&later] { ++later; }); });
    _stage.scene()->addChild(root);
    // The helper's callback runs at step 10; the loop then reaches its last frame again at steps
    // 21 and 32, which gives the two calls.
    step(10 + 11 * 2);
    EXPECT_EQ(later, 2) << "two more passes of 11 frames";

    int calls = 0;
    engine::Node* still =
        LmHelper::loadRunCSBAction("screens/no_timeline.csb", "in", false, [&](engine::Node*, Timeline*) { ++calls; });
    ASSERT_NE(still, nullptr) << "a layout without a timeline is still given";
    _stage.scene()->addChild(still);
    step(20);
    // Without a timeline there is no last frame, so the callback is not run, not even straight
    // away.
    EXPECT_EQ(calls, 0);
}

// Which movements the armature played, in order, frame by frame.
std::vector<std::string> playedMovements(Armature* armature, const std::function<void(int)>& step, int frames)
{
    std::vector<std::string> played;
    for (int i = 0; i < frames; ++i) {
        const std::string& now = armature->getAnimation()->getCurrentMovementID();
        // Sampled before each step and noted on a change, so a movement played twice in a row
        // appears once, and one that begins on the final step is not noted.
        if (played.empty() || played.back() != now) played.push_back(now);
        step(1);
    }
    return played;
}

TEST_F(LmHelperArmature, SequencePlaysEachMovementWhenThePreviousCompletes)
{
    Armature* armature = dancer();
    // The names are played in order, and the last argument marks the end of the list; it is not a
    // movement.
    LmHelper::sequenceAniamtions(armature, "a", "b", "c", "SequenceEnd");
    std::vector<std::string> played = playedMovements(
        armature, [this](int n) { step(n); }, 60);
    EXPECT_EQ(played, (std::vector<std::string>{"a", "b", "c"}));
    // The sequence advances through the animation's movement event call, so an empty slot means
    // that nothing is left to follow c.
    EXPECT_FALSE(armature->getAnimation()->hasMovementEventCallFunc()) << "the step left after c began";
    EXPECT_TRUE(armature->getAnimation()->isComplete());
}

TEST_F(LmHelperArmature, SequenceOfOneLeavesAtItsNextEvent)
{
    Armature* armature = dancer();
    LmHelper::sequenceAniamtions(armature, "a", LmHelper::kSequenceEnd);
    EXPECT_TRUE(armature->getAnimation()->hasMovementEventCallFunc());
    // One step is enough to bring the next event, at which the sequence, having nothing more to
    // play, removes its call. The movement itself is not cut short.
    step(1);
    EXPECT_FALSE(armature->getAnimation()->hasMovementEventCallFunc());
    EXPECT_EQ(playedMovements(
                  armature, [this](int n) { step(n); }, 30),
              std::vector<std::string>{"a"});
}

TEST_F(LmHelperArmature, SequenceStopsOnALoopAndIgnoresOtherMovements)
{
    Armature* armature = dancer();
    LmHelper::sequenceAniamtions(armature, "a", "spin", "c", "SequenceEnd");
    // A looping movement does not complete, so "spin" holds the sequence and "c" is not reached in
    // these 80 steps.
    EXPECT_EQ(playedMovements(
                  armature, [this](int n) { step(n); }, 80),
              (std::vector<std::string>{"a", "spin"}));

    // A movement played from outside completes without advancing the sequence.
    LmHelper::sequenceAniamtions(armature, "a", "b", "SequenceEnd");
    // Replaces "a" before it is sampled. When "c" completes, it is not the movement the sequence
    // is waiting for, so "b" is not started.
    armature->getAnimation()->play("c");
    EXPECT_EQ(playedMovements(
                  armature, [this](int n) { step(n); }, 40),
              std::vector<std::string>{"c"});

    // A new sequence takes over from the one running, whatever its armature.
    LmHelper::sequenceAniamtions(armature, "b", "a", "SequenceEnd");
    // The earlier sequence was still waiting on "a" when this one began. If it were still active,
    // "a" completing here would start "b" again and the list would grow to b, a, b.
    EXPECT_EQ(playedMovements(
                  armature, [this](int n) { step(n); }, 40),
              (std::vector<std::string>{"b", "a"}));
}

} // namespace
