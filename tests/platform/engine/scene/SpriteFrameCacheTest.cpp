/*
 * Writes small property-list sprite sheets and one sheet picture into a temporary folder, loads
 * them through the shared SpriteFrameCache, and checks the frames that come out. The string
 * helpers build a sheet from the inside out: key makes one field, entry wraps fields into a named
 * frame, plist wraps frames and metadata into the whole document. The fixture points the global
 * asset root at that folder, so the relative names in the tests resolve there. The frame cache,
 * texture cache and asset root are process-wide, which is why SetUp and TearDown clear or restore
 * them around a test. One test goes on to draw a frame and compares it pixel by pixel.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/files/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/DrawingStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Vec2;
using testing_support::DrawingStage;
using testing_support::LogCapture;

// Both arguments go in as ready XML, unescaped, and land inside the two dictionaries; frames is a
// run of entry() results, metadata a run of key/value pairs.
std::string plist(const std::string& frames, const std::string& metadata)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>\n<key>frames</key><dict>\n" +
           frames + "</dict>\n<key>metadata</key><dict>\n" + metadata + "</dict>\n</dict></plist>\n";
}

// The body is the inside of the frame's dictionary. Fields that are not strings, such as booleans,
// numbers and arrays, are written by hand beside the key() results.
std::string entry(const std::string& name, const std::string& body)
{
    return "<key>" + name + "</key><dict>" + body + "</dict>\n";
}

// Makes string fields only, which is how rects, points and sizes are stored, for example
// "{{0,0},{16,16}}".
std::string key(const std::string& k, const std::string& text)
{
    return "<key>" + k + "</key><string>" + text + "</string>";
}

// The sheet texture: the quarters picture upright at (0, 0) and turned 90 degrees clockwise at (16, 0).
engine::Color4B sheetPixel(int x, int y)
{
    // Rows 16 to 23 belong to neither picture. Their magenta shows up as a wrong colour if a
    // frame's rect reaches too far down.
    if (y >= 16) return Color4B(255, 0, 255, 255);
    if (x < 16) return testing_support::quartersPixel(x, y, 16, 16);
    // u is the column inside the turned copy. Its top-left pixel (16, 0) gives u = 0 and so shows
    // the upright picture's (0, 15), its bottom-left corner: a clockwise quarter turn.
    int u = x - 16;
    return testing_support::quartersPixel(y, 15 - u, 16, 16);
}

// Gives a test a 32 x 32 drawing stage, a temporary asset root holding sheets/parts.png, and an
// empty frame cache. When no stage can be had the tests are skipped.
class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _stage = std::make_unique<DrawingStage>(32, 32);
        // The skip returns from SetUp at once, before any global state is touched; TearDown still
        // runs and has to cope with that.
        if (!_stage->isReady()) GTEST_SKIP() << _stage->failureReason();
        _oldRoot = engine::FileUtils::getInstance()->getAssetRoot();
        engine::FileUtils::getInstance()->setAssetRoot(_folder.path());
        // The folder must exist before the picture and the sheets are written, as opening a file
        // for output does not create directories.
        engine::FileUtils::getInstance()->createDirectory(_folder.file("sheets"));
        ASSERT_TRUE(testing_support::writePicture(_folder.file("sheets/parts.png"), 32, 24, sheetPixel));
        // The cache is one instance for the whole process, and the tests count its frames exactly,
        // so they have to start from none.
        cache()->removeSpriteFrames();
    }
    void TearDown() override
    {
        // After a skip the asset root was never saved or changed, so there is nothing to put back.
        if (!_stage || !_stage->isReady()) return;
        // Runs while _stage still exists, since members are destroyed only after TearDown returns.
        cache()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setAssetRoot(_oldRoot);
    }
    // The name is relative to the temporary folder. The stream closes when the method returns, so
    // the text is complete on disk before the cache reads it.
    void write(const std::string& name, const std::string& text)
    {
        std::ofstream out(_folder.file(name), std::ios::binary);
        out << text;
    }
    static SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }
    // The fatal check on a missing frame leaves only this helper, which keeps the lines below from
    // using a null pointer; the calling test carries on with its next check.
    static void expectFrame(const char* name, const Rect& rect, bool rotated, const Vec2& offset, const Size& original)
    {
        SpriteFrame* frame = cache()->getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(frame->getRect(), rect) << name;
        EXPECT_EQ(frame->isRotated(), rotated) << name;
        EXPECT_EQ(frame->getOffset(), offset) << name;
        EXPECT_EQ(frame->getOriginalSize(), original) << name;
        EXPECT_NE(frame->getTexture(), nullptr) << name;
    }

    // Declared before _stage, so the folder is destroyed after it.
    testing_support::TempDir _folder;
    std::unique_ptr<DrawingStage> _stage;
    std::string _oldRoot;
};

TEST_F(SpriteFrameCacheTest, SheetsOfEachFormatGiveFramesWithTheirGeometry)
{
    // Format 2, its texture named in the metadata and found beside the sheet.
    write("sheets/two.plist",
          plist(entry("upright.png", key("frame", "{{0,0},{16,16}}") + key("offset", "{0,0}") +
                                         "<key>rotated</key><false/>" + key("sourceColorRect", "{{0,0},{16,16}}") +
                                         key("sourceSize", "{16,16}")) +
                    entry("turned.png", key("frame", "{{16,0},{16,16}}") + key("offset", "{1,-2}") +
                                            "<key>rotated</key><true/>" + key("sourceColorRect", "{{3,4},{16,16}}") +
                                            key("sourceSize", "{20,22}")),
                "<key>format</key><integer>2</integer>" + key("textureFileName", "parts.png")));
    // Format 3 with an alias; no textureFileName: the sheet's own name with .png... given explicitly here.
    write("sheets/three.plist",
          plist(entry("green.png", key("textureRect", "{{8,0},{8,8}}") + "<key>textureRotated</key><false/>" +
                                       key("spriteOffset", "{0.5,0}") + key("spriteSourceSize", "{9,8}") +
                                       key("spriteSize", "{8,8}") +
                                       "<key>aliases</key><array><string>leaf.png</string></array>"),
                "<key>format</key><integer>3</integer>" + key("textureFileName", "parts.png")));
    // Format 0: numbers.
    write("sheets/zero.plist",
          plist(entry("blue.png",
                      "<key>x</key><integer>0</integer><key>y</key><integer>8</integer>"
                      "<key>width</key><integer>8</integer><key>height</key><integer>8</integer>"
                      "<key>offsetX</key><real>1</real><key>offsetY</key><real>2</real>"
                      "<key>originalWidth</key><integer>10</integer><key>originalHeight</key><integer>-12</integer>"),
                "<key>format</key><integer>0</integer>"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/two.plist"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/three.plist"));
    // No textureFileName: the sheet's name with ".png" would be looked for; give the texture instead.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/zero.plist", "sheets/parts.png"));
    // Upright, turned, green and blue make four; the alias leaf.png is not counted as a frame of
    // its own.
    EXPECT_EQ(cache()->getSpriteFrameCount(), 4u);
    expectFrame("upright.png", Rect(0, 0, 16, 16), false, Vec2(0, 0), Size(16, 16));
    // The sheet also gives a sourceColorRect starting at (3, 4), but the offset expected is the
    // one from the offset field.
    expectFrame("turned.png", Rect(16, 0, 16, 16), true, Vec2(1, -2), Size(20, 22));
    expectFrame("green.png", Rect(8, 0, 8, 8), false, Vec2(0.5f, 0), Size(9, 8));
    // The sheet stores an original height of -12; the frame is expected to carry 12.
    expectFrame("blue.png", Rect(0, 8, 8, 8), false, Vec2(1, 2), Size(10, 12));
    // Compares pointers: the alias leads to the very same frame object, not to an equal one.
    EXPECT_EQ(cache()->getSpriteFrameByName("leaf.png"), cache()->getSpriteFrameByName("green.png"));
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("sheets/two.plist"));
    // The sheet names just "parts.png"; the texture's key carries the sheet's folder in front of
    // it.
    EXPECT_EQ(cache()->getSpriteFrameByName("upright.png")->getTexture(),
              engine::TextureCache::getInstance()->getTextureForKey("sheets/parts.png"));
}

// Follows a turned frame from the sheet to the screen, where the rotation has to be undone.
TEST_F(SpriteFrameCacheTest, ARotatedSheetFrameDrawsUpright)
{
    write("sheets/parts.plist",
          plist(entry("turned.png", key("frame", "{{16,0},{16,16}}") + key("offset", "{0,0}") +
                                        "<key>rotated</key><true/>" + key("sourceSize", "{16,16}")),
                "<key>format</key><integer>2</integer>"));
    // No textureFileName: the sheet's name with ".png", beside it.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/parts.plist"));
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // With blending off the texels replace the background, so they can be compared exactly.
    sprite->setBlendFunc(engine::BlendFunc::DISABLE);
    _stage->scene()->addChild(sprite);
    engine::FramePixels frame = _stage->drawFrame();
    // Counting mismatches gives one failure with a total instead of up to 256 separate ones.
    int wrong = 0;
    // The frame is 32 rows high with its top row first. The sprite stands in the bottom-left
    // corner and covers rows 16 to 31, hence 16 + y.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (frame.at(x, 16 + y) != testing_support::quartersPixel(x, y, 16, 16)) ++wrong;
    EXPECT_EQ(wrong, 0);
}

TEST_F(SpriteFrameCacheTest, SheetsThatCannotBeReadAreLoggedAndAddNothing)
{
    write("sheets/not-a-plist.plist", "frames = { nothing here }");
    // Well-formed XML with a known format, but without the frames dictionary.
    write("sheets/no-frames.plist",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>other</key><true/>"
          "<key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>\n");
    write("sheets/lost-texture.plist",
          plist(entry("a.png", key("frame", "{{0,0},{4,4}}")),
                "<key>format</key><integer>2</integer>" + key("textureFileName", "absent.png")));
    // Not one of the five frames is usable: a.png lacks its size, b.png holds no numbers, c.png to
    // e.png hold values that are not finite. A sheet left with no frame at all counts as failed.
    write("sheets/bad-rects.plist",
          plist(entry("a.png", key("frame", "{{0,0}}")) + entry("b.png", key("frame", "nonsense")) +
                    // Numbers strtof takes that place a sprite nowhere.
                    entry("c.png", key("frame", "{{0,0},{+nan,4}}")) +
                    entry("d.png", key("frame", "{{0,0},{1e999,4}}")) +
                    entry("e.png", key("frame", "{{0,0},{4,4}}") + key("offset", "{-1e999,0}")),
                "<key>format</key><integer>2</integer>" + key("textureFileName", "parts.png")));
    write("sheets/future.plist", plist(entry("a.png", key("frame", "{{0,0},{4,4}}")),
                                       "<key>format</key><integer>9</integer>" + key("textureFileName", "parts.png")));
    // The first name, absent.plist, is never written, so it covers a missing file.
    for (const char* sheet : {"sheets/absent.plist", "sheets/not-a-plist.plist", "sheets/no-frames.plist",
                              "sheets/lost-texture.plist", "sheets/bad-rects.plist", "sheets/future.plist"}) {
        // A new capture for each sheet, so a line logged for an earlier one cannot satisfy the
        // check below.
        LogCapture logs;
        EXPECT_FALSE(cache()->addSpriteFramesWithFile(sheet)) << sheet;
        EXPECT_FALSE(logs.lines().empty()) << sheet;
        EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    }
    EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
    // The cast picks the overload that takes a texture object. Here the caller passes no texture,
    // and the call must fail too.
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("sheets/bad-rects.plist", static_cast<engine::Texture2D*>(nullptr)));
}

TEST_F(SpriteFrameCacheTest, FramesKeepTheirFirstOwnerAndGoWithTheirSheet)
{
    // Both frames of a sheet get the same rect, so the rect found under "shared.png" tells which
    // sheet supplied it.
    auto sheet = [](const std::string& name, const std::string& rect) {
        return plist(entry(name, key("frame", rect)) + entry("shared.png", key("frame", rect)),
                     "<key>format</key><integer>1</integer>" + key("textureFileName", "parts.png"));
    };
    write("sheets/a.plist", sheet("only-a.png", "{{0,0},{8,8}}"));
    write("sheets/b.plist", sheet("only-b.png", "{{8,8},{8,8}}"));
    // The order matters: a.plist is loaded first and so becomes the owner of shared.png.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/a.plist"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/b.plist"));
    EXPECT_EQ(cache()->getSpriteFrameByName("shared.png")->getRect(), Rect(0, 0, 8, 8)) << "the first sheet's";
    EXPECT_TRUE(cache()->addSpriteFramesWithFile("sheets/a.plist")) << "loading again is harmless";
    // only-a, only-b and shared: the second shared.png and the reload of a.plist added nothing.
    EXPECT_EQ(cache()->getSpriteFrameCount(), 3u);

    // Only only-b.png goes, which takes the count from 3 to 2.
    cache()->removeSpriteFramesFromFile("sheets/b.plist");
    EXPECT_EQ(cache()->getSpriteFrameCount(), 2u);
    EXPECT_NE(cache()->getSpriteFrameByName("shared.png"), nullptr) << "b never owned it";
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("sheets/b.plist"));

    SpriteFrame* held = cache()->getSpriteFrameByName("only-a.png");
    // The extra reference marks the frame as in use. shared.png has no such holder, so the purge
    // below removes it and leaves a count of 1.
    held->retain();
    cache()->removeUnusedSpriteFrames();
    EXPECT_EQ(cache()->getSpriteFrameCount(), 1u);
    EXPECT_EQ(cache()->getSpriteFrameByName("only-a.png"), held);
    held->release();

    // held can still be used after its release because the cache keeps its own reference to the
    // frame.
    cache()->addSpriteFrame(SpriteFrame::createWithTexture(held->getTexture(), Rect(1, 1, 2, 2)), "single");
    cache()->removeSpriteFrameByName("single");
    // Starts after the removal, so the line naming "single" has to come from the failed lookup.
    LogCapture logs;
    EXPECT_EQ(cache()->getSpriteFrameByName("single"), nullptr);
    EXPECT_TRUE(logs.contains("single"));
    cache()->removeSpriteFrames();
    EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
}

} // namespace
