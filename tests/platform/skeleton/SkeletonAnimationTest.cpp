/*
 * Runs skeleton nodes on a small drawing stage and checks both their state and the pixels they
 * leave in the frame. The fixture lays a plain backdrop over the whole stage and runs one frame,
 * after which a test adds its dolls, steps or draws, and reads colours at known points of the
 * doll. Dolls are loaded from files or made from another doll's skeleton data, which lets the
 * tests show what instances share and what they keep to themselves. Other tests change the atlas
 * in a temporary folder to see how lost, late or broken files are handled.
 */
#include "skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "skeleton/Bone.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Slot.h"
#include "support/DrawingStage.h"
#include "support/ImageCompare.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using engine::Color4B;
using engine::FramePixels;
using engine::Vec2;
using engine::skeleton::MeshAttachment;
using engine::skeleton::RegionAttachment;
using engine::skeleton::SkeletonAnimation;
using skeleton_test::dataPath;
using skeleton_test::joined;
using testing_support::LogCapture;

// Side of the square stage. pixelAt() also needs it to turn y over, so stage and lookup have to
// keep using the same value.
constexpr int kFrame = 128;
const Color4B kBackdrop(100, 100, 100, 255);

// A texture of one colour, autoreleased.
engine::Texture2D* plainTexture(const Color4B& color)
{
    // The picture is owned here and is released once the texture has been made from it.
    engine::Image* image = testing_support::makePicture(4, 4, [color](int, int) { return color; });
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    image->release();
    return texture;
}

// Passing null for skin leaves the doll without a call to setSkin(). The result is null when
// loading fails, so callers check it before use.
SkeletonAnimation* makeDoll(const char* skin = "1")
{
    SkeletonAnimation* doll = SkeletonAnimation::createWithFile(dataPath("doll.json"), dataPath("doll.atlas"), 1.0f);
    if (doll && skin) doll->setSkin(skin);
    return doll;
}

// The pixel showing a skeleton point of a node at nodePosition (unscaled, unturned).
Color4B pixelAt(const FramePixels& frame, const Vec2& nodePosition, const Vec2& skeletonPoint)
{
    // Stage y grows upwards while frame rows count from the top. For a node at (32, 20) and the
    // point (0, 26) the sum is (32, 46), which is read at column 32, row 128 - 1 - 46 = 81.
    Vec2 p = nodePosition + skeletonPoint;
    return frame.at(static_cast<int>(p.x), kFrame - 1 - static_cast<int>(p.y));
}

// Colour only: the frame's alpha is whatever the blend function made of it.
void expectColorNear(const Color4B& actual, const Color4B& expected, int tolerance)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

// Where the fixture's pictures are, in the doll's space (see tests/data/skeleton/README.md).
const Vec2 kBodyCentre(0, 26);
const Vec2 kHatCentre(0, 63);
// The arm starts at x = 10 and is 16 long at 30 degrees, so its middle lies at about 10 + 8 *
// 0.866 = 16.9.
const Vec2 kArmMiddle(17, 32);
const Color4B kBodyBlue(60, 110, 220, 255);
// Holds for skin "1" only; skin "2" wears a green hat.
const Color4B kHatRed(220, 40, 40, 255);
const Color4B kArmYellow(240, 210, 40, 255);

// Gives each test its own stage with the backdrop already in place. Without a working stage the
// test is skipped with the stage's reason instead of failing.
class SkeletonAnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!_stage.isReady()) GTEST_SKIP() << _stage.failureReason();
        // A backdrop of known colour lets a test tell "nothing was drawn here" from a wrongly
        // coloured doll, and gives the blending tests something to blend with.
        _stage.scene()->addChild(engine::LayerColor::create(kBackdrop, kFrame, kFrame));
        // The scene enters the stage in the first frame; nodes added afterwards update from the next one.
        _stage.stage().step();
    }

    testing_support::DrawingStage _stage{kFrame, kFrame};
};

TEST_F(SkeletonAnimationTest, AdvancesOnlyWhileOnStageAtItsOwnTimeScale)
{
    SkeletonAnimation* doll = makeDoll();
    ASSERT_NE(doll, nullptr);
    // All three nodes use the same skeleton data, yet each has to keep its own time and pose.
    SkeletonAnimation* fast = SkeletonAnimation::createWithData(doll->getSkeletonData());
    SkeletonAnimation* offStage = SkeletonAnimation::createWithData(doll->getSkeletonData());
    for (SkeletonAnimation* node : {doll, fast, offStage}) ASSERT_NE(node->setAnimation(0, "idle", true), nullptr);
    fast->setTimeScale(2.0f);
    _stage.scene()->addChild(doll);
    _stage.scene()->addChild(fast);
    // This node has no parent to keep it alive through the coming frames, so the test holds a
    // reference until the last check.
    offStage->retain();

    // The doll runs 0.3 s, and 0.3 / 0.5 of 10 degrees is 6. The fast one runs 0.6 s, which is 0.1
    // s past the peak, so it has come back from 10 to 8. All three steps count because SetUp() has
    // already run the frame in which the scene enters.
    _stage.stage().step(3, 0.1f);
    // idle turns the head 0 -> 10 over 0.5 s and back.
    EXPECT_NEAR(doll->findBone("head")->getRotation(), 6.0f, 1e-3);
    EXPECT_NEAR(fast->findBone("head")->getRotation(), 8.0f, 1e-3);
    EXPECT_FLOAT_EQ(offStage->findBone("head")->getRotation(), 0.0f);
    EXPECT_NEAR(doll->getCurrent(0)->getTime(), 0.3f, 1e-5);
    offStage->release();
}

TEST_F(SkeletonAnimationTest, ReplacedTexturesShowOnOneInstanceOnly)
{
    SkeletonAnimation* first = makeDoll();
    ASSERT_NE(first, nullptr);
    // Made from the first doll's data, so a texture change that reached the shared data would show
    // on both dolls.
    SkeletonAnimation* second = SkeletonAnimation::createWithData(first->getSkeletonData());
    second->setSkin("1");
    const Vec2 left(32, 20), right(96, 20);
    first->setPosition(left);
    second->setPosition(right);
    _stage.scene()->addChild(first);
    _stage.scene()->addChild(second);

    FramePixels before = _stage.drawFrame();
    expectColorNear(pixelAt(before, left, kBodyCentre), kBodyBlue, 2);
    expectColorNear(pixelAt(before, right, kArmMiddle), kArmYellow, 2);

    // The whole picture on the first doll's body region, as a picture outside the atlas is put on a slot.
    auto* body = static_cast<RegionAttachment*>(first->findSlot("body")->getAttachment());
    // The body's own coordinates cover only 0 to 0.375 by 0 to 0.5 of a page. They are reset to 0
    // to 1, unturned, so that the whole of the new picture is shown and not just that corner.
    engine::Texture2D* magenta = plainTexture(Color4B(255, 0, 255, 255));
    body->setTexture(magenta);
    body->setRegionUVs(0, 0, 1, 1, false);
    // Another texture under the second doll's arm mesh.
    auto* arm = static_cast<MeshAttachment*>(second->findSlot("arm")->getAttachment());
    // The mesh keeps its texture coordinates; as the new texture has one colour, the part they
    // pick out makes no difference.
    arm->setTexture(plainTexture(Color4B(0, 255, 255, 255)));

    FramePixels after = _stage.drawFrame();
    // Each doll changes only in the part that was replaced: the second body stays blue and the
    // first arm stays yellow.
    expectColorNear(pixelAt(after, left, kBodyCentre), Color4B(255, 0, 255, 255), 2);
    expectColorNear(pixelAt(after, right, kBodyCentre), kBodyBlue, 2);
    expectColorNear(pixelAt(after, right, kArmMiddle), Color4B(0, 255, 255, 255), 2);
    expectColorNear(pixelAt(after, left, kArmMiddle), kArmYellow, 2);
    EXPECT_NE(static_cast<RegionAttachment*>(second->findSlot("body")->getAttachment())->getTexture(), magenta);
}

TEST_F(SkeletonAnimationTest, SlotAlphaAndOpacityBlendInBothAlphaModes)
{
    struct Case {
        const char* what;
        bool premultiplied;
        float slotAlpha;
        uint8_t nodeOpacity;
        Color4B hat;
    };
    // Half of the hat's red over the backdrop: (220 + 100) / 2 = 160 and (40 + 100) / 2 = 70. A
    // node opacity of 128 is 128 / 255, slightly over half, and stays within the tolerance of 2.
    const Color4B half(160, 70, 70, 255);
    const Case cases[] = {
        {"opaque", true, 1.0f, 255, kHatRed},
        {"hidden slot", true, 0.0f, 255, kBackdrop},
        {"half slot", true, 0.5f, 255, half},
        {"half node", true, 1.0f, 128, Color4B(160, 70, 70, 255)},
        {"half slot, straight", false, 0.5f, 255, half},
        {"hidden slot, straight", false, 0.0f, 255, kBackdrop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkeletonAnimation* doll = makeDoll();
        ASSERT_NE(doll, nullptr);
        // Switching the alpha mode also switches the blend function. Both modes have to end in the
        // same colours, so the straight rows expect what the premultiplied ones do.
        doll->setPremultipliedAlpha(c.premultiplied);
        EXPECT_EQ(doll->getBlendFunc(), c.premultiplied ? engine::BlendFunc::ALPHA_PREMULTIPLIED
                                                        : engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
        doll->findSlot("hat")->setAlpha(c.slotAlpha);
        doll->setOpacity(c.nodeOpacity);
        doll->setPosition(64, 20);
        _stage.scene()->addChild(doll);
        FramePixels frame = _stage.drawFrame();
        expectColorNear(pixelAt(frame, Vec2(64, 20), kHatCentre), c.hat, 2);
        // Hiding keeps the attachment.
        EXPECT_NE(doll->findSlot("hat")->getAttachment(), nullptr);
        // Without this the next doll would be drawn over this one at the same spot, and a hidden
        // hat would show the red of an earlier row instead of the backdrop.
        doll->removeFromParent();
    }
}

TEST_F(SkeletonAnimationTest, MissingAtlasPageDrawsNothingButTheNodeWorks)
{
    testing_support::TempDir dir;
    auto* files = engine::FileUtils::getInstance();
    std::string atlas = files->getStringFromFile(dataPath("doll.atlas"));
    // 13 is the length of "page doll.png". The changed atlas goes into the temporary folder, and
    // its page now names a picture that is not there.
    atlas.replace(atlas.find("page doll.png"), 13, "page gone.png");
    ASSERT_TRUE(files->writeStringToFile(atlas, dir.file("doll.atlas")));
    LogCapture logs;
    SkeletonAnimation* doll = SkeletonAnimation::createWithFile(dataPath("doll.json"), dir.file("doll.atlas"));
    ASSERT_NE(doll, nullptr) << joined(logs);
    EXPECT_TRUE(logs.contains("gone.png could not be loaded")) << joined(logs);
    ASSERT_TRUE(doll->setSkin("1"));
    ASSERT_NE(doll->setAnimation(0, "wave", false), nullptr);
    doll->setPosition(64, 20);
    _stage.scene()->addChild(doll);
    FramePixels frame = _stage.drawFrame();
    // Tolerance 0, as the backdrop has to be left exactly as it was.
    expectColorNear(pixelAt(frame, Vec2(64, 20), kBodyCentre), kBackdrop, 0);
    expectColorNear(pixelAt(frame, Vec2(64, 20), kHatCentre), kBackdrop, 0);
    // The animation still advances even though there is nothing to draw.
    EXPECT_GT(doll->getCurrent(0)->getTime(), 0.0f);
}

TEST_F(SkeletonAnimationTest, APageLoadedOnUseLoadsWhenTheSkeletonIsFirstDrawn)
{
    testing_support::TempDir dir;
    auto* files = engine::FileUtils::getInstance();
    std::string atlas = files->getStringFromFile(dataPath("doll.atlas"));
    // Finds the end of the page's line and adds the setting there, leaving its other settings as
    // they are.
    atlas.insert(atlas.find('\n', atlas.find("page doll.png")), " load=onuse");
    ASSERT_TRUE(files->writeStringToFile(atlas, dir.file("doll.atlas")));
    // A page's picture is looked for beside its atlas file, so it has to be copied into the
    // temporary folder along with the atlas.
    const std::vector<uint8_t> picture = files->getDataFromFile(dataPath("doll.png"));
    ASSERT_TRUE(files->writeStringToFile(std::string(picture.begin(), picture.end()), dir.file("doll.png")));
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // The cache is asked by full path because asking the page for its texture would itself start
    // the load. The copy has a path of its own, so a doll.png loaded from the data folder does not
    // count.
    const std::string key = files->fullPathForFilename(dir.file("doll.png"));

    SkeletonAnimation* doll = SkeletonAnimation::createWithFile(dataPath("doll.json"), dir.file("doll.atlas"));
    ASSERT_NE(doll, nullptr);
    ASSERT_TRUE(doll->setSkin("1"));
    EXPECT_EQ(cache->getTextureForKey(key), nullptr) << "made and dressed, not drawn yet";
    doll->setPosition(64, 20);
    _stage.scene()->addChild(doll);
    FramePixels frame = _stage.drawFrame();
    EXPECT_NE(cache->getTextureForKey(key), nullptr);
    expectColorNear(pixelAt(frame, Vec2(64, 20), kBodyCentre), kBodyBlue, 2);
    expectColorNear(pixelAt(frame, Vec2(64, 20), kHatCentre), kHatRed, 2);
    doll->removeFromParent();
}

TEST_F(SkeletonAnimationTest, BrokenOrMissingFilesGiveNull)
{
    testing_support::TempDir dir;
    auto* files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files->writeStringToFile("{\"salonSkeleton\": 1, \"bones\": [", dir.file("cut.json")));
    ASSERT_TRUE(
        files->writeStringToFile("salon-atlas 1\npage doll.png size=64x64\nregion x at=0,0\n", dir.file("bad.atlas")));
    struct Case {
        std::string skeleton, atlas, logged;
    };
    // In each row one file is sound and the other is missing or broken, so the logged text shows
    // which of the two was refused. The first two rows fail on the skeleton, the last two on the
    // atlas.
    const Case cases[] = {
        {dataPath("missing.json"), dataPath("doll.atlas"), "skeleton " + dataPath("missing.json") + " cannot be read"},
        {dir.file("cut.json"), dataPath("doll.atlas"), "is not a JSON object"},
        {dataPath("doll.json"), dataPath("missing.atlas"), "atlas " + dataPath("missing.atlas") + " cannot be read"},
        {dataPath("doll.json"), dir.file("bad.atlas"), "needs at=X,Y and size=WxH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skeleton + " + " + c.atlas);
        LogCapture logs;
        EXPECT_EQ(SkeletonAnimation::createWithFile(c.skeleton, c.atlas), nullptr);
        EXPECT_TRUE(logs.contains(c.logged)) << joined(logs);
    }
    // Null data gives a null node, so the result of a failed read can be passed straight on.
    EXPECT_EQ(SkeletonAnimation::createWithData(nullptr), nullptr);
}

TEST_F(SkeletonAnimationTest, BoundingBoxIsInTheParentsSpace)
{
    SkeletonAnimation* doll = makeDoll();
    ASSERT_NE(doll, nullptr);
    doll->setPosition(64, 20);
    doll->setScale(2.0f);
    engine::Rect box = doll->getBoundingBox();
    // The doll covers (-16, 6) to (25.36, 68) in its own space.
    EXPECT_NEAR(box.getMinX(), 64 - 32, 1e-3);
    // Scale comes before position: 6 * 2 + 20 = 32 at the bottom and 68 * 2 + 20 = 156 at the top.
    EXPECT_NEAR(box.getMinY(), 20 + 12, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 20 + 136, 1e-3);
    // The width runs from 16 left of the origin to the arm's outer corner: the arm starts at 10,
    // reaches 16 * cos 30 further, and half its thickness of 6 adds 3 * sin 30 = 1.5. That is
    // about 41.36, doubled by the scale to 82.7.
    EXPECT_NEAR(box.size.width, 2 * (16 + 10 + 16 * 0.8660254f + 1.5f), 1e-2);
}

// The doll in its set-up pose with skin "1" (left), and with skin "2" waving at 0.3 s (right): the arm
// turned up behind the body, the body raised, the green hat, the turned head upright with its eye on the
// left, the tail bent on its two bones.
TEST_F(SkeletonAnimationTest, DrawsTheDollAsTheReferenceShows)
{
    SkeletonAnimation* standing = makeDoll("1");
    SkeletonAnimation* waving = makeDoll("2");
    ASSERT_NE(standing, nullptr);
    ASSERT_NE(waving, nullptr);
    standing->setPosition(36, 24);
    // Half a point down: the body rises 4.5 at 0.3 s, so its edges fall on whole pixels.
    waving->setPosition(92, 23.5f);
    // The game's own call: premultiplied blending, the default here.
    waving->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
    waving->findBone("tail")->setRotation(25);
    ASSERT_NE(waving->setAnimation(0, "wave", false), nullptr);
    _stage.scene()->addChild(standing);
    _stage.scene()->addChild(waving);
    // Three steps of 0.1 s bring the wave to 0.3 s, where the body has risen by 4.5 and 23.5 + 4.5
    // = 28 is a whole pixel. Another step length would change the pose and no longer match the
    // reference.
    _stage.stage().step(3, 0.1f);
    engine::Image* image = _stage.stage().readImage();
    ASSERT_NE(image, nullptr);
    // Checked before the picture, so that a wrong time is reported as such and not only as a
    // picture that differs.
    EXPECT_NEAR(waving->getCurrent(0)->getTime(), 0.3f, 1e-5);
    EXPECT_TRUE(testing_support::matchesReference(image, dataPath("reference/dolls.png"), "skeleton_dolls",
                                                  _stage.rendererString()));
}

} // namespace
