/*
 * Checks how pictures, skins and atlas pages are swapped on a skeleton, and how ray crossings are
 * counted. The fixture builds a small skeleton from two texts with known sizes and positions, so
 * the expected texture coordinates can be worked out by hand. Swaps are judged by the attachment's
 * texture, its coordinates, reference counts and the pixels drawn. Swapped pictures are also held
 * in a cache shared by all skeletons, which the fixture clears after each test. The fixture's
 * tests need a working renderer and are skipped without one.
 */
#include "LumoFramework/ZembraLibrary/spine/SpineUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "skeleton/Atlas.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonReader.h"
#include "skeleton/Slot.h"
#include "skeleton/WeightedMeshAttachment.h"
#include "support/DrawingStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using engine::Color4B;
using engine::Texture2D;
using engine::Vec2;
using engine::skeleton::Atlas;
using engine::skeleton::AtlasPage;
using engine::skeleton::AtlasRegion;
using engine::skeleton::MeshAttachment;
using engine::skeleton::RegionAttachment;
using engine::skeleton::SkeletonAnimation;
using testing_support::LogCapture;
using UVs = std::vector<float>;

// A 1024 x 512 page (its picture never loads: only replaced pictures are drawn). "top" starts at u 0.25;
// "skirt" covers u 0.25-0.5, v 0.25-0.5 (256 x 128 pixels); "sleeve" is stored turned.
const char* const kAtlas = R"(salon-atlas 1
page dress.png size=1024x512 filter=nearest,linear wrap=repeat,clamp
region top at=256,0 size=128x64
region top_red at=384,0 size=32x32
region skirt at=256,128 size=256x128
region sleeve at=0,256 size=64x32 turned
)";

// One root bone. In the node's space: the "top" region fills (-50..-10, 10..50), the "skirt" mesh
// (10..50, -50..-10) and the "tail" weighted mesh, placed on the skirt's region, (-50..-10, -50..-10).
// Skin "1" has its own "top"; skin "2" keeps its top under another name.
const char* const kSkeleton = R"({"salonSkeleton": 1,
  "bones": [{"name": "root"}],
  "slots": [
    {"name": "top", "bone": "root", "attachment": "top"},
    {"name": "skirt", "bone": "root", "attachment": "skirt"},
    {"name": "tail", "bone": "root", "attachment": "tail"},
    {"name": "sleeve", "bone": "root", "attachment": "sleeve"},
    {"name": "hitbox", "bone": "root", "attachment": "hitbox"},
    {"name": "bare", "bone": "root"}],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "top", "name": "top", "position": [-30, 30], "size": [40, 40]},
      {"slot": "skirt", "name": "skirt", "type": "mesh", "uvs": [0, 1, 0, 0, 1, 0, 1, 1],
       "vertices": [10, -50, 10, -10, 50, -10, 50, -50], "triangles": [0, 1, 2, 2, 3, 0]},
      {"slot": "tail", "name": "tail", "type": "weightedMesh", "image": "skirt", "uvs": [0, 1, 0, 0, 1, 0, 1, 1],
       "triangles": [0, 1, 2, 2, 3, 0],
       "weights": [[{"bone": "root", "position": [-50, -50], "weight": 1}],
                   [{"bone": "root", "position": [-50, -10], "weight": 1}],
                   [{"bone": "root", "position": [-10, -10], "weight": 1}],
                   [{"bone": "root", "position": [-10, -50], "weight": 1}]]},
      {"slot": "sleeve", "name": "sleeve", "type": "mesh", "uvs": [0, 1, 0, 0, 1, 0, 0.5, 0.5],
       "vertices": [0, 0, 0, 10, 10, 10, 5, 5], "triangles": [0, 1, 2, 2, 3, 0]},
      {"slot": "hitbox", "name": "hitbox", "type": "boundingBox", "vertices": [0, 0, 10, 0, 10, 10]}]},
    {"name": "1", "attachments": [{"slot": "top", "name": "top", "image": "top_red", "size": [20, 20]}]},
    {"name": "2", "attachments": [{"slot": "top", "name": "top_alt", "image": "top_red"}]}]
})";

// Side of the square frame in pixels. With the skeleton placed at (64, 64), its coordinates from
// -50 to 50 land on 14 to 114, inside the frame.
constexpr int kFrame = 128;

class SpineUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!_stage.isReady()) GTEST_SKIP() << _stage.failureReason();
        LogCapture quiet;
        // The loader returns no texture for the page. The regions' coordinates still come out
        // right because the page size is in the text: the skirt starts at 256 / 1024 = 0.25 across
        // and 128 / 512 = 0.25 down.
        Atlas* atlas =
            Atlas::createWithText(kAtlas, "", [](const std::string&) { return static_cast<Texture2D*>(nullptr); });
        ASSERT_NE(atlas, nullptr);
        engine::skeleton::SkeletonReader reader(atlas);
        data = reader.readText(kSkeleton, "dress");
        ASSERT_NE(data, nullptr);
        // The fixture's own reference, given back in TearDown; the data has to last through the
        // test because one of the tests builds a second skeleton from it.
        data->retain();
        model = SkeletonAnimation::createWithData(data);
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override
    {
        // The cache outlives the fixture, so without this its textures would stay held into the
        // next test and past the end of the drawing stage, which is destroyed after TearDown.
        SpineUtils::clearDisplayTexs();
        // SetUp may have stopped before the data was read, so the pointer can still be null here.
        engine::safeRelease(data);
    }

    // A texture of width x height pixels in four quarters: red top-left, green top-right, blue
    // bottom-left, white bottom-right. Autoreleased.
    static Texture2D* quarters(int width, int height)
    {
        engine::Image* image = testing_support::makePicture(width, height, [width, height](int x, int y) {
            return testing_support::quartersPixel(x, y, width, height);
        });
        Texture2D* texture = Texture2D::createWithImage(image);
        // makePicture hands over a reference, which is given back once the texture has been made.
        image->release();
        return texture;
    }
    // Gives null when the slot is empty or holds another kind of attachment. The slot itself is
    // not checked, so the name has to be one from kSkeleton.
    template <class T>
    T* attachment(const char* slot) const
    {
        return dynamic_cast<T*>(model->findSlot(slot)->getAttachment());
    }

    testing_support::DrawingStage _stage{kFrame, kFrame};
    engine::skeleton::SkeletonData* data = nullptr;
    SkeletonAnimation* model = nullptr;
};

void expectUVs(const UVs& actual, const UVs& expected)
{
    // Stops a read past the end when the sizes differ. It leaves just this helper; the calling
    // test goes on, already marked as failed.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << "entry " << i;
}

TEST_F(SpineUtilsTest, APictureOnARegionFillsItsQuadWholeWhereverTheRegionLies)
{
    Texture2D* picture = quarters(64, 64);
    SpineUtils::changeDisplay(model, "top", picture);
    RegionAttachment* top = attachment<RegionAttachment>("top");
    EXPECT_EQ(top->getTexture(), picture);
    // Pairs of u and v for the corners bottom left, top left, top right and bottom right, with v
    // growing downwards. They span the whole picture although the region starts at u 0.25 of its
    // page and is 128 x 64, not square like the picture.
    expectUVs(UVs(top->getRenderUVs().begin(), top->getRenderUVs().end()), {0, 1, 0, 0, 1, 0, 1, 1});
    EXPECT_EQ(top->getRegionU(), 0.0f);
    EXPECT_EQ(top->getRegionV(), 0.0f);
    EXPECT_EQ(top->getRegionU2(), 1.0f);
    EXPECT_EQ(top->getRegionV2(), 1.0f);
    EXPECT_FALSE(top->isRegionRotated());
}

TEST_F(SpineUtilsTest, APictureOnAMeshIsLaidPixelForPixelFromTheRegionsTopLeftCorner)
{
    struct Case {
        const char* name;
        int width, height;
        UVs render;
    };
    // The skirt's region is 256 x 128 pixels from u 0.25, v 0.25 of the 1024 x 512 page.
    const Case cases[] = {
        // A vertex at page u 0.5 on a 256-pixel-wide picture: (0.5 - 0.25) x 1024 / 256 = 1.
        {"region-sized", 256, 128, {0, 1, 0, 0, 1, 0, 1, 1}},
        // A larger picture shows only its top-left part.
        {"twice as large", 512, 256, {0, 0.5f, 0, 0, 0.5f, 0, 0.5f, 0.5f}},
        {"half as wide", 128, 128, {0, 1, 0, 0, 2, 0, 2, 1}},
    };
    // Each expected value is (page coordinate - region start) x page size / picture size. For the
    // 512 x 256 picture the far corner is 0.25 x 1024 / 512 = 0.5 across and 0.25 x 512 / 256 =
    // 0.5 down. For the 128 x 128 one it is 0.25 x 1024 / 128 = 2 across, past the picture's edge,
    // and 0.25 x 512 / 128 = 1 down.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D* picture = quarters(c.width, c.height);
        SpineUtils::changeDisplay(model, "skirt", picture);
        MeshAttachment* skirt = attachment<MeshAttachment>("skirt");
        EXPECT_EQ(skirt->getTexture(), picture);
        expectUVs(skirt->getRenderUVs(), c.render);
        // The page UVs are rebuilt from the region UVs.
        expectUVs(skirt->getUVs(), {0.25f, 0.5f, 0.25f, 0.25f, 0.5f, 0.25f, 0.5f, 0.5f});

        // The weighted mesh lies on the skirt's region with the same region coordinates, so the
        // same numbers have to come out by its own path.
        SpineUtils::changeDisplay(model, "tail", picture);
        MeshAttachment* tail = attachment<MeshAttachment>("tail");
        EXPECT_EQ(tail->getTexture(), picture);
        expectUVs(tail->getRenderUVs(), c.render);
    }
}

TEST_F(SpineUtilsTest, SwappedPicturesAreDrawnUprightOnRegionsAndMeshes)
{
    // The grey is none of the four quarter colours, so a part that is not drawn cannot pass for a
    // picture. It is added before the model and so lies behind it.
    _stage.scene()->addChild(engine::LayerColor::create(Color4B(90, 90, 90, 255), kFrame, kFrame));
    model->setPosition(Vec2(64, 64));
    _stage.scene()->addChild(model);
    SpineUtils::changeDisplay(model, "top", quarters(64, 64));
    SpineUtils::changeDisplay(model, "skirt", quarters(256, 128));
    SpineUtils::changeDisplay(model, "tail", quarters(512, 256));
    engine::FramePixels frame = _stage.drawFrame();
    // Turns a point in the skeleton's space into a frame pixel. Frame rows count from the top, so
    // y is flipped: (-40, 40) becomes column 24, row 127 - 104 = 23.
    auto at = [&](float x, float y) {
        Color4B c = frame.at(static_cast<int>(64 + x), kFrame - 1 - static_cast<int>(64 + y));
        return engine::Color3B(c.r, c.g, c.b);
    };
    const engine::Color3B red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), white(255, 255, 255);
    // The region (-50..-10, 10..50) and the skirt (10..50, -50..-10) show all four quarters in place.
    EXPECT_EQ(at(-40, 40), red) << _stage.rendererString();
    // The points sit in the middle of each quarter, 10 units from the nearest edge, so blending
    // along the seams cannot change the colour.
    EXPECT_EQ(at(-20, 40), green);
    EXPECT_EQ(at(-40, 20), blue);
    EXPECT_EQ(at(-20, 20), white);
    EXPECT_EQ(at(20, -20), red);
    EXPECT_EQ(at(40, -20), green);
    EXPECT_EQ(at(20, -40), blue);
    EXPECT_EQ(at(40, -40), white);
    // The tail's picture is twice its region: only the top-left quarter shows.
    EXPECT_EQ(at(-40, -20), red);
    // The farthest of the tail's two points: 30 of 40 units across and down, times 0.5, gives
    // 0.375 both ways, still short of 0.5 where the next quarter begins.
    EXPECT_EQ(at(-20, -40), red);
}

TEST_F(SpineUtilsTest, MeshUVsAreRebuiltFromTheRegionUVs)
{
    // The sleeve's region is stored turned: u 0-0.03125 and v 0.5-0.625 of the page. A picture put there is
    // upright, so only the area's extents trade places.
    MeshAttachment* sleeve = attachment<MeshAttachment>("sleeve");
    SpineUtils::meshAttachment_updateUVs(sleeve);
    // The stored area is 0.03125 wide and 0.125 high; traded, it becomes 0.125 wide and 0.03125
    // high from the corner (0, 0.5). So the region point (0, 1) lands on v 0.5 + 0.03125 =
    // 0.53125, and the middle (0.5, 0.5) on (0.0625, 0.515625).
    expectUVs(sleeve->getUVs(), {0, 0.53125f, 0, 0.5f, 0.125f, 0.5f, 0.0625f, 0.515625f});

    auto* tail = attachment<engine::skeleton::WeightedMeshAttachment>("tail");
    // Emptied first, so the values checked below must come from the update and not from loading,
    // and the update has to size the list itself.
    tail->getUVs().clear();
    SpineUtils::weightedMeshAttachment_updateUVs(tail);
    expectUVs(tail->getUVs(), {0.25f, 0.5f, 0.25f, 0.25f, 0.5f, 0.25f, 0.5f, 0.5f});
}

TEST_F(SpineUtilsTest, TheSlotsLastPictureIsHeldUntilReplacedOrCleared)
{
    Texture2D* first = quarters(16, 16);
    // The test's own reference keeps the texture alive, so its count can still be read after the
    // others have let go.
    first->retain();
    // Taken before any swap as the base for the sums below; it includes the share the autorelease
    // pool still holds.
    const unsigned int owners = first->getReferenceCount();
    SpineUtils::changeDisplay(model, "top", first);
    const unsigned int shown = first->getReferenceCount();
    EXPECT_EQ(shown, owners + 2); // the cache and the attachment
    // The same picture again stays alive and is held once by the cache.
    SpineUtils::changeDisplay(model, "top", first);
    EXPECT_EQ(first->getReferenceCount(), shown);
    EXPECT_EQ(attachment<RegionAttachment>("top")->getTexture(), first);

    // Another skeleton's slot of the same name takes the cache's place.
    SkeletonAnimation* other = SkeletonAnimation::createWithData(data);
    // The cache goes by slot name, not by skeleton, so this drops its hold on the first picture:
    // owners + 2 - 1. The first model goes on showing it, held by its attachment, even though both
    // skeletons come from the same data.
    SpineUtils::changeDisplay(other, "top", quarters(16, 16));
    EXPECT_EQ(first->getReferenceCount(), owners + 1);
    EXPECT_EQ(attachment<RegionAttachment>("top")->getTexture(), first);

    // Puts the picture back into the cache, so that the clearing has something to let go: the
    // count rises to owners + 2 and falls to owners + 1. The attachment's reference stays, so
    // clearing the cache does not take the picture off the skeleton.
    SpineUtils::changeDisplay(model, "top", first);
    SpineUtils::clearDisplayTexs();
    EXPECT_EQ(first->getReferenceCount(), owners + 1);
    first->release();
}

TEST_F(SpineUtilsTest, APictureFromAFileGoesThroughTheTextureCache)
{
    testing_support::TempDir dir;
    const std::string file = dir.file("dress_3.png");
    ASSERT_TRUE(testing_support::writePicture(
        file, 32, 16, [](int x, int y) { return testing_support::quartersPixel(x, y, 32, 16); }));
    // Passing a text instead of a texture picks the version that loads the file; the 32 x 16 size
    // checked below shows that the picture came from it.
    SpineUtils::changeDisplay(model, "top", file);
    Texture2D* texture = attachment<RegionAttachment>("top")->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), engine::Size(32, 16));

    LogCapture log;
    // A file that cannot be loaded is logged by name, and the slot keeps the picture it had.
    SpineUtils::changeDisplay(model, "top", dir.file("missing.png"));
    EXPECT_TRUE(log.contains("missing.png"));
    EXPECT_EQ(attachment<RegionAttachment>("top")->getTexture(), texture);
}

TEST_F(SpineUtilsTest, MissingSlotsEmptySlotsAndBoundingBoxesAreLeftAlone)
{
    Texture2D* picture = quarters(16, 16);
    LogCapture log;
    SpineUtils::changeDisplay(model, "no_such_slot", picture);
    // This slot exists but has no attachment, unlike the name before it, which is not in the
    // skeleton at all.
    SpineUtils::changeDisplay(model, "bare", picture);
    EXPECT_EQ(model->findSlot("bare")->getAttachment(), nullptr);
    // A bounding box is an outline without a texture, so there is nothing to put the picture on;
    // the slot must keep the very same object.
    engine::skeleton::Attachment* hitbox = model->findSlot("hitbox")->getAttachment();
    SpineUtils::changeDisplay(model, "hitbox", picture);
    EXPECT_EQ(model->findSlot("hitbox")->getAttachment(), hitbox);
    SpineUtils::changeDisplay(nullptr, "top", picture);
    // The cast names the texture version of the call rather than the one taking a file path.
    SpineUtils::changeDisplay(model, "top", static_cast<Texture2D*>(nullptr));
    // Still null because the page's own picture was never loaded, which shows that none of the
    // calls above reached this slot.
    EXPECT_EQ(attachment<RegionAttachment>("top")->getTexture(), nullptr);
    EXPECT_TRUE(log.contains("no skeleton"));
    EXPECT_TRUE(log.contains("no picture"));
}

TEST_F(SpineUtilsTest, ChangeSkinShowsTheSkinsAttachmentNamedLikeTheSlot)
{
    struct Case {
        const char* skin;
        const char* slot;
        const char* log;
    };
    const Case failures[] = {
        {"9", "top", "not found skin named : 9!"},
        {"1", "cape", "not found slot named : cape!"},
        {"2", "top", "not found attachment in skin named : 2!"},
    };
    // Kept as a pointer, so the loop notices even a replacement by an equal attachment.
    engine::skeleton::Attachment* before = model->findSlot("top")->getAttachment();
    // The cases fail at the skin, the slot and the attachment in turn. Skin 2 has an attachment
    // for the top slot, but under the name top_alt. The default skin does have one named top, so
    // this also shows that it is not used as a fallback.
    for (const Case& c : failures) {
        LogCapture log;
        SpineUtils::changeSkin(model, c.skin, c.slot);
        EXPECT_TRUE(log.contains(c.log)) << c.skin << " " << c.slot;
        EXPECT_EQ(model->findSlot("top")->getAttachment(), before);
    }
    SpineUtils::changeSkin(model, "1", "top");
    auto* top = attachment<RegionAttachment>("top");
    ASSERT_NE(top, nullptr);
    // Path and width tell the two attachments named top apart: skin 1 uses the image top_red at 20
    // x 20, the default skin its own at 40 x 40.
    EXPECT_EQ(top->getPath(), "top_red");
    EXPECT_EQ(top->getWidth(), 20.0f);
}

TEST_F(SpineUtilsTest, ACopiedPageShowsTheTextureWithTheFirstPagesSettings)
{
    Atlas* atlas = model->getAtlas();
    const size_t pages = atlas->getPageCount();
    Texture2D* picture = quarters(48, 24);
    // With null as the second argument the filters and wrap modes come from the atlas's first
    // page, as written in kAtlas, while width and height come from the picture. The new page is
    // added to the atlas.
    AtlasPage* page = SpineUtils::copyAtlasPage(atlas, nullptr, picture);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(atlas->getPageCount(), pages + 1);
    EXPECT_EQ(page->name, "SelfAtlasPage");
    EXPECT_EQ(page->getTexture(), picture);
    EXPECT_EQ(page->width, 48);
    EXPECT_EQ(page->height, 24);
    EXPECT_EQ(page->minFilter, engine::skeleton::AtlasFilter::Nearest);
    EXPECT_EQ(page->magFilter, engine::skeleton::AtlasFilter::Linear);
    EXPECT_EQ(page->wrapU, engine::skeleton::AtlasWrap::Repeat);
    EXPECT_EQ(page->wrapV, engine::skeleton::AtlasWrap::Clamp);

    // A region pointed at it covers the whole page, upright and untrimmed; its place is kept.
    AtlasRegion* region = atlas->findRegion("sleeve");
    LogCapture log;
    SpineUtils::setAtlasRegion(region, page);
    // The name logged is that of the page the region is leaving, not of the new one.
    EXPECT_TRUE(log.contains("ssssssssssss dress.png"));
    EXPECT_EQ(region->page, page);
    EXPECT_EQ(region->width, 48);
    EXPECT_EQ(region->originalWidth, 48);
    EXPECT_EQ(region->height, 24);
    EXPECT_EQ(region->originalHeight, 24);
    EXPECT_EQ(region->offsetX, 0);
    EXPECT_EQ(region->offsetY, 0);
    // The sleeve starts out turned and away from the page's corner, so the reset of this flag and
    // of the coordinates is really put to the test.
    EXPECT_FALSE(region->rotated);
    EXPECT_EQ(region->u, 0.0f);
    EXPECT_EQ(region->v, 0.0f);
    EXPECT_EQ(region->u2, 1.0f);
    EXPECT_EQ(region->v2, 1.0f);
    EXPECT_EQ(region->x, 0);
    EXPECT_EQ(region->y, 256);

    // A null atlas gives no page, and a null region is passed over; the test only has to get
    // through both calls.
    EXPECT_EQ(SpineUtils::copyAtlasPage(nullptr, nullptr, picture), nullptr);
    SpineUtils::setAtlasRegion(nullptr, page);
}

// The ray runs from the point towards larger x. An edge counts when the point's y is above its
// lower end and not above its upper end, and the point is on the edge or left of it. Leaving out
// the lower end keeps a shared corner from counting twice: at y 10, of the edges (0,0)-(0,10) and
// (0,10)-(0,20) only the first counts.
TEST(SpineUtilsCross, ARayCrossingCountsOnlyEdgesItPassesLevelWithTheirUpperEnd)
{
    struct Case {
        Vec2 a, b, point;
        int counted;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {-5, 0}, 0}, // horizontal edge: never
        {{0, 0}, {0, 10}, {-5, 0}, 0}, // level with the lower end
        {{0, 10}, {0, 0}, {-5, 10}, 1}, // level with the upper end, either way round
        {{0, 0}, {10, 10}, {4, 5}, 1}, // left of the slanted edge
        {{0, 0}, {10, 10}, {5, 5}, 1}, // on it
        {{0, 0}, {10, 10}, {6, 5}, 0}, // right of it
        {{0, 0}, {10, 10}, {0, 11}, 0}, // above it
    };
    for (const Case& c : cases) {
        // The function adds to the counter it is given, so each case starts again from zero.
        int counter = 0;
        SpineUtils::isCross(c.a, c.b, c.point, counter);
        EXPECT_EQ(counter, c.counted) << c.point.x << ", " << c.point.y;
    }

    // Over a square's four edges the parity tells inside from outside.
    const Vec2 square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    auto crossings = [&](Vec2 p) {
        int counter = 0;
        // The remainder joins the last corner back to the first, closing the square.
        for (int i = 0; i < 4; ++i) SpineUtils::isCross(square[i], square[(i + 1) % 4], p, counter);
        return counter;
    };
    // From (5, 5) the ray meets only the right side, giving 1; from (-5, 5) it meets the left and
    // right sides, giving 2; from (15, 5) it meets none. The level sides never count.
    EXPECT_EQ(crossings(Vec2(5, 5)) % 2, 1);
    EXPECT_EQ(crossings(Vec2(-5, 5)) % 2, 0);
    EXPECT_EQ(crossings(Vec2(15, 5)) % 2, 0);
    EXPECT_FALSE(SpineUtils::isPointInSlot(nullptr, Vec2(5, 5)));
}

} // namespace
