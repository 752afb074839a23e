// Packed sheets from the asset generator, read back by the engine's own readers: every region's
// drawing lies where the atlas and the property list say, and bad sheet recipes stop the run.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "skeleton/Atlas.h"
#include "support/DrawingStage.h"
#include "support/TempDir.h"
#include "tools/assetgen/MakeAssets.h"

namespace {

using engine::Color4B;
using engine::skeleton::Atlas;
using engine::skeleton::AtlasRegion;
using testing_support::DrawingStage;
using assetgen_test::makeAssets;
using assetgen_test::RunResult;
using testing_support::TempDir;

// Runs the asset generator and checks the packed sheets it writes by reading them back through the
// engine's atlas, sprite frame and image readers. The SheetsTest tests share one pack made from
// the fixture folder: SetUp points the engine's asset root at it, so the relative paths in the
// tests resolve there, and the pixels found are compared with the colours in kColours. The
// SheetRecipes tests need no stage; each writes its own source folder, runs the generator on it
// and looks at the split pages or at the error printed. Within the shared suite the order matters:
// pack first, then stage, then asset root, with the caches emptied before the root is put back.
const std::string kFixture = std::string(SALON_TEST_DATA_DIR) + "/sheets";

// The colour each fixture region is drawn in; every swatch has a white mark over its top-left quarter.
const std::map<std::string, Color4B> kColours = {
    {"red.png", Color4B(255, 0, 0, 255)},       {"green.png", Color4B(0, 255, 0, 255)},
    {"blue.png", Color4B(0, 0, 255, 255)},      {"yellow.png", Color4B(255, 255, 0, 255)},
    {"dark blue.png", Color4B(0, 0, 128, 255)}, {"a", Color4B(255, 0, 255, 255)},
    {"b", Color4B(0, 255, 255, 255)},           {"c", Color4B(128, 128, 0, 255)},
};
const Color4B kWhite(255, 255, 255, 255);

// The pack made once from the fixture sources, shared by the tests that read it.
class SheetsTest : public ::testing::Test {
protected:
    // GoogleTest calls this once before the suite's first test, so the generator runs a single
    // time however many tests read the pack. A failed run is only stored here; SetUp asserts on
    // it, so each test reports the generator's output.
    static void SetUpTestSuite()
    {
        _pack = new TempDir();
        _run = new RunResult(makeAssets(kFixture, _pack->file("pack")));
    }
    static void TearDownTestSuite()
    {
        delete _run;
        delete _pack;
    }
    // A failed assertion or a skip here returns at once and GoogleTest leaves out the test body,
    // but it still calls TearDown, which has to cope with a half-finished setup.
    void SetUp() override
    {
        ASSERT_EQ(_run->status, 0) << _run->output;
        _stage = std::make_unique<DrawingStage>(64, 64);
        // The skip comes before the asset root is touched, so a machine that cannot draw leaves
        // the engine's global state as it was.
        if (!_stage->isReady()) GTEST_SKIP() << _stage->failureReason();
        // Read before the next line replaces it; TearDown needs this value to restore the root for
        // tests outside the suite.
        _oldRoot = engine::FileUtils::getInstance()->getAssetRoot();
        engine::FileUtils::getInstance()->setAssetRoot(_pack->file("pack"));
    }
    void TearDown() override
    {
        // SetUp ended early in these cases, before _oldRoot was filled, so restoring from it would
        // overwrite the real asset root.
        if (!_stage || !_stage->isReady()) return;
        // Both caches are singletons that outlive the test; entries left in them could answer the
        // next test in place of the files it means to load.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setAssetRoot(_oldRoot);
    }

    // Counts the region's pixels that are not its drawing, and the gap pixels around it that are not clear.
    static void expectRegionPixels(const std::string& folder, const AtlasRegion& region)
    {
        SCOPED_TRACE(region.name);
        // Guards the kColours.at() lookup below, which throws for a name the table lacks.
        ASSERT_TRUE(kColours.count(region.name));
        // The scan below maps region pixels straight to page pixels, which holds only for a region
        // stored upright.
        ASSERT_FALSE(region.rotated);
        // The page is decoded from its file, not taken from the atlas's texture. The name is
        // appended directly, so folder must end in a slash.
        engine::Image* page = engine::Image::createWithImageFile(folder + region.page->name);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getWidth(), region.page->width);
        EXPECT_EQ(page->getHeight(), region.page->height);
        int wrong = 0, smudged = 0;
        // Runs from -1 up to and including the height, and likewise across, to take in a ring one
        // pixel wide around the region. For red.png, 40x24, that is 42 x 26 = 1092 pixels: 960
        // inside and 132 in the ring.
        for (int y = -1; y <= region.height; ++y) {
            for (int x = -1; x <= region.width; ++x) {
                Color4B pixel = page->getPixel(region.x + x, region.y + y);
                bool inside = x >= 0 && y >= 0 && x < region.width && y < region.height;
                if (!inside) {
                    smudged += pixel.a != 0;
                    continue;
                }
                // Skip the antialiased row and column where the mark meets the colour.
                int markX = region.width / 4, markY = region.height / 4;
                // The mark spans a quarter of each side. On a 30 pixel side its edge is at 7.5,
                // inside pixel 7, which is also what the integer division gives; that pixel mixes
                // both colours and matches neither.
                if (x == markX || y == markY) continue;
                Color4B want = x < markX && y < markY ? kWhite : kColours.at(region.name);
                wrong += pixel != want;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(smudged, 0) << "a neighbour or stray paint in the gap";
    }

    // Static because GoogleTest builds a new fixture object for each test, while the pack has to
    // last for the whole suite.
    static TempDir* _pack;
    static RunResult* _run;
    std::unique_ptr<DrawingStage> _stage;
    std::string _oldRoot;
};

TempDir* SheetsTest::_pack = nullptr;
RunResult* SheetsTest::_run = nullptr;

TEST_F(SheetsTest, AtlasRegionsLieWhereTheAtlasSays)
{
    struct Sheet {
        const char* atlas;
        const char* folder;
        // One list for each page: the page's file name first, then the names of the regions
        // expected on it.
        std::vector<std::vector<std::string>> pages;
    };
    // The small sheet fits on one page; the big one needs a second, named after the recipe's page.
    const Sheet sheets[] = {
        {"res-normal/sheets/swatches.atlas",
         "res-normal/sheets/",
         {{"swatches.png", "blue.png", "dark blue.png", "green.png", "red.png", "yellow.png"}}},
        {"res-normal/big/big.atlas", "res-normal/big/", {{"wide.png", "a", "b"}, {"wide2.png", "c"}}},
    };
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.atlas);
        Atlas* atlas = Atlas::createWithFile(sheet.atlas);
        ASSERT_NE(atlas, nullptr);
        // Has to hold before the loop indexes pages by the table's count.
        ASSERT_EQ(atlas->getPageCount(), sheet.pages.size());
        size_t regions = 0;
        for (size_t p = 0; p < sheet.pages.size(); ++p) {
            EXPECT_EQ(atlas->getPage(p)->name, sheet.pages[p][0]);
            EXPECT_NE(atlas->getPage(p)->getTexture(), nullptr);
            EXPECT_LE(atlas->getPage(p)->width, 2048);
            EXPECT_LE(atlas->getPage(p)->height, 2048);
            // Starts at 1 because entry 0 is the page's own name. regions keeps counting across
            // pages, reaching 5 for the small sheet and 3 for the big one.
            for (size_t r = 1; r < sheet.pages[p].size(); ++r, ++regions) {
                AtlasRegion* region = atlas->findRegion(sheet.pages[p][r]);
                ASSERT_NE(region, nullptr) << sheet.pages[p][r];
                EXPECT_EQ(region->page, atlas->getPage(p));
                expectRegionPixels(_pack->file("pack/") + sheet.folder, *region);
            }
        }
        // The loop only finds regions the table names; comparing totals also catches extra ones in
        // the atlas.
        EXPECT_EQ(atlas->getRegionCount(), regions);
    }
    // Sizes are the recipe's, upright and untrimmed.
    Atlas* atlas = Atlas::createWithFile("res-normal/sheets/swatches.atlas");
    ASSERT_NE(atlas, nullptr);
    AtlasRegion* red = atlas->findRegion("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->width, 40);
    EXPECT_EQ(red->height, 24);
    EXPECT_EQ(red->originalWidth, 40);
    EXPECT_EQ(red->originalHeight, 24);
}

// Checks the property list by drawing: each frame is put on the stage alone and the rendered
// pixels are sampled, so a wrong rectangle shows up as a wrong colour.
TEST_F(SheetsTest, SpriteFramesOfThePropertyListDrawTheirDrawings)
{
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("res-normal/sheets/swatches.plist"));
    const std::pair<const char*, engine::Size> frames[] = {{"red.png", {40, 24}},
                                                           {"green.png", {16, 64}},
                                                           {"blue.png", {64, 64}},
                                                           {"yellow.png", {30, 30}},
                                                           {"dark blue.png", {12, 20}}};
    for (const auto& [name, size] : frames) {
        SCOPED_TRACE(name);
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), size);
        sprite->setAnchorPoint(engine::Vec2::ANCHOR_TOP_LEFT);
        // The scene's y axis points up and the stage is 64 high, so the sprite's top-left corner
        // lands on pixel (0, 0) of the frame, whose rows count from the top.
        sprite->setPosition(0, 64);
        // Takes away the previous sprite, which would otherwise show beside a smaller one and pass
        // for a neighbour's paint.
        _stage->scene()->removeAllChildren();
        _stage->scene()->addChild(sprite);
        engine::FramePixels frame = _stage->drawFrame();
        int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
        // The frame's top-left corner is the mark, its far corner the colour; beside it the stage's
        // background, not a neighbour's paint.
        EXPECT_EQ(frame.at(0, 0), kWhite);
        // Halfway into the mark: for red.png this is (5, 3) in a mark of 10x6, while the centre
        // sampled below, (20, 12), is well past it.
        EXPECT_EQ(frame.at(w / 8, h / 8), kWhite);
        EXPECT_EQ(frame.at(w - 1, h - 1), kColours.at(name));
        EXPECT_EQ(frame.at(w / 2, h / 2), kColours.at(name));
        // A frame as wide as the stage has no column beside it to sample. For a narrower one,
        // pixel (63, 63) lies outside the sprite and serves as the background reference.
        if (w < 64) {
            EXPECT_EQ(frame.at(w, h / 2), frame.at(63, 63));
        }
        if (h < 64) {
            EXPECT_EQ(frame.at(w / 2, h), frame.at(63, 63));
        }
    }
}

// A sheet recipe the generator must refuse. The word REGION in sheet stands for kRegion, and
// message is a fragment looked for in the generator's output.
struct BadSheet {
    const char* what;
    const char* sheet;
    const char* message;
};

const char* const kRegion = R"({"name": "r", "drawing": "swatch.svg", "size": [8, 8], "params": {"colour": "#000"}})";

// The page limits can be followed in numbers: a region 2048 wide is refused although it equals the
// page's width, and two of 2000x1500 need two pages because neither 4000 across nor 3000 down fits
// in 2048.
const BadSheet kBadSheets[] = {
    {"no output", R"({"regions": [REGION]})", "names an \"atlas\" and/or a \"plist\""},
    {"wrong ending", R"({"atlas": "res-normal/a.plist", "regions": [REGION]})", "should end in .atlas"},
    {"outside the pack", R"({"atlas": "../a.atlas", "regions": [REGION]})", "not a path below"},
    {"two folders", R"({"atlas": "res-normal/a/a.atlas", "plist": "res-normal/b/a.plist", "regions": [REGION]})",
     "sit in one folder"},
    {"page with a folder", R"({"atlas": "res-normal/a.atlas", "page": "../x", "regions": [REGION]})",
     "is not a file name"},
    {"no regions", R"({"atlas": "res-normal/a.atlas", "regions": []})", "needs regions"},
    {"name twice", R"({"atlas": "res-normal/a.atlas", "regions": [REGION, REGION]})", "listed twice"},
    {"quote in a name",
     R"({"atlas": "res-normal/a.atlas", "regions": [{"name": "a\"b", "drawing": "swatch.svg", "size": [8, 8]}]})",
     "cannot be written"},
    {"missing drawing",
     R"({"atlas": "res-normal/a.atlas", "regions": [{"name": "a", "drawing": "none.svg", "size": [8, 8]}]})",
     "drawing none.svg is missing"},
    {"missing parameter",
     R"({"atlas": "res-normal/a.atlas", "regions": [{"name": "a", "drawing": "swatch.svg", "size": [8, 8]}]})",
     "parameter 'colour' is not given"},
    {"fractional size",
     R"({"atlas": "res-normal/a.atlas", "regions": [{"name": "a", "drawing": "swatch.svg", "size": [8.5, 8]}]})",
     "whole pixels"},
    {"larger than a page",
     R"({"atlas": "res-normal/a.atlas", "regions": [{"name": "a", "drawing": "swatch.svg", "size": [2048, 8]}]})",
     "does not fit on a 2048x2048 page"},
    {"property list over two pages",
     R"({"plist": "res-normal/a.plist", "params": {"colour": "#000"}, "regions": [
        {"name": "a", "drawing": "swatch.svg", "size": [2000, 1500]},
        {"name": "b", "drawing": "swatch.svg", "size": [2000, 1500]}]})",
     "has one texture, but its regions need 2 pages"},
    {"unknown split", R"({"atlas": "res-normal/a.atlas", "split": "girls", "regions": [REGION]})",
     "split 'girls' is not \"folders\""},
    {"property list split", R"({"atlas": "res-normal/a.atlas", "plist": "res-normal/a.plist", "split": "folders",
        "regions": [REGION]})",
     "cannot be split into folders"},
};

TEST(SheetRecipes, ASplitSheetPutsEachFolderOnPagesOfItsOwnLoadedOnUse)
{
    TempDir source;
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(source.file("drawings")));
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(source.file("recipes")));
    std::ifstream drawing(kFixture + "/drawings/swatch.svg", std::ios::binary);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // generator starts.
    std::ofstream(source.file("drawings/swatch.svg"), std::ios::binary) << drawing.rdbuf();
    // The regions are listed with b before a and the loose one last, so the page order checked
    // below cannot come from the recipe's order.
    std::ofstream(source.file("recipes/split.json"), std::ios::binary) << R"({"sheets": [{"atlas": "res-normal/s.atlas",
        "split": "folders", "params": {"colour": "#f00"}, "regions": [
        {"name": "b/one", "drawing": "swatch.svg", "size": [8, 8]},
        {"name": "a/one", "drawing": "swatch.svg", "size": [8, 8]},
        {"name": "a/two", "drawing": "swatch.svg", "size": [6, 4]},
        {"name": "loose", "drawing": "swatch.svg", "size": [4, 4]}]}]})";
    RunResult run = makeAssets(source.path(), source.file("pack"));
    ASSERT_EQ(run.status, 0) << run.output;

    std::vector<std::string> loaded;
    // This loader stands in for texture loading: it records each path asked for and returns null,
    // so the test needs no stage. The cast gives the lambda a texture pointer as its return type
    // instead of nullptr_t.
    Atlas* atlas = Atlas::createWithFile(source.file("pack/res-normal/s.atlas"), [&loaded](const std::string& path) {
        loaded.push_back(path);
        return static_cast<engine::Texture2D*>(nullptr);
    });
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(loaded.empty()) << "no page is loaded as the atlas is read";
    // Folders in name order: "" (the loose region), "a", "b".
    ASSERT_EQ(atlas->getPageCount(), 3u);
    // Page indexes count from 0 but file names from 1 with the first number left out: index 0 is
    // s.png, index 2 is s3.png.
    const struct {
        const char* region;
        size_t page;
    } expected[] = {{"loose", 0}, {"a/one", 1}, {"a/two", 1}, {"b/one", 2}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.region);
        ASSERT_NE(atlas->findRegion(e.region), nullptr);
        EXPECT_EQ(atlas->findRegion(e.region)->page, atlas->getPage(e.page));
        // Still pending after the lookups, so finding a region does not load its page either.
        EXPECT_TRUE(atlas->getPage(e.page)->isLoadPending());
    }
    EXPECT_EQ(atlas->getPage(0)->name, "s.png");
    EXPECT_EQ(atlas->getPage(2)->name, "s3.png");
    for (const char* page : {"s.png", "s2.png", "s3.png"})
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(source.file(std::string("pack/res-normal/") + page)))
            << page;
}

TEST(SheetRecipes, BadSheetsStopTheRunAndSayWhy)
{
    for (const BadSheet& bad : kBadSheets) {
        SCOPED_TRACE(bad.what);
        // A new folder for each case, so the check that no pack exists cannot be upset by an
        // earlier case.
        TempDir source;
        std::string sheet = bad.sheet;
        // Replaces the placeholder, six letters long, until none is left; "name twice" has two.
        // The loop ends because kRegion does not contain the word itself, and the search is
        // case-sensitive, so the "regions" key stays as it is.
        for (size_t at; (at = sheet.find("REGION")) != std::string::npos;) sheet.replace(at, 6, kRegion);
        ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(source.file("drawings")));
        ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(source.file("recipes")));
        std::ifstream drawing(kFixture + "/drawings/swatch.svg", std::ios::binary);
        std::ofstream(source.file("drawings/swatch.svg"), std::ios::binary) << drawing.rdbuf();
        std::ofstream(source.file("recipes/bad.json"), std::ios::binary) << "{\"sheets\": [" << sheet << "]}";
        RunResult run = makeAssets(source.path(), source.file("pack"));
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find("bad.json"), std::string::npos) << run.output;
        // makeAssets joins the error stream to the standard one, so the message is found whichever
        // of them it was printed to.
        EXPECT_NE(run.output.find(bad.message), std::string::npos) << run.output;
        EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist(source.file("pack"))) << "a partial pack";
    }
}

} // namespace
