/*
 * Checks that atlas text turns into pages and regions, that malformed text gives null with a
 * logged reason, and that page pictures are fetched at the right moment. The atlas asks for
 * pictures through a loader function, and the tests pass their own, which returns null and in some
 * tests also records the path. Page data can therefore be checked without decoding an image, while
 * the recorded paths show when and how often a load was tried. The captured log tells one refusal
 * from another, since the result is null either way.
 */
#include "skeleton/Atlas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "skeleton/RegionAttachment.h"

namespace {

using engine::skeleton::Atlas;
using engine::skeleton::AtlasFilter;
using engine::skeleton::AtlasRegion;
using engine::skeleton::AtlasWrap;
using skeleton_test::joined;
using testing_support::LogCapture;

// Gives a loader that fails for every path, which suits tests that look only at the parsed text or
// at what is logged for a lost picture. A null texture does not make the atlas itself null.
Atlas::TextureLoader noPictures()
{
    return [](const std::string&) { return static_cast<engine::Texture2D*>(nullptr); };
}

TEST(Atlas, ReadsPagesAndRegionsOfTheDoll)
{
    std::vector<std::string> asked;
    // The path is noted before the load fails, so asked lists the requests in order; the doll has
    // one page and so makes one request.
    Atlas* atlas = skeleton_test::readDollAtlas([&asked](const std::string& path) {
        asked.push_back(path);
        return static_cast<engine::Texture2D*>(nullptr);
    });
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->getPageCount(), 1u);
    const auto* page = atlas->getPage(0);
    EXPECT_EQ(page->name, "doll.png");
    EXPECT_EQ(page->width, 64);
    EXPECT_EQ(page->height, 64);
    EXPECT_EQ(page->minFilter, AtlasFilter::Linear);
    EXPECT_EQ(page->wrapV, AtlasWrap::Clamp);
    // The picture is looked for beside the atlas file.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], skeleton_test::dataPath("doll.png"));

    struct Expected {
        const char* name;
        int x, y, width, height;
        bool rotated;
        int originalWidth, originalHeight, offsetX, offsetY;
        float u, v, u2, v2;
    };
    // Texture coordinates are page pixels divided by the 64 x 64 page size. For hat_red, at (0,
    // 32) with 16 x 10 pixels, u2 = 16 / 64 = 0.25 and v2 = (32 + 10) / 64 = 0.65625. Its original
    // size is 20 x 12, but the coordinates span only the 16 x 10 kept on the page.
    const Expected table[] = {
        {"body", 0, 0, 24, 32, false, 24, 32, 0, 0, 0.0f, 0.0f, 0.375f, 0.5f},
        // Turned: 20 x 16 upright covers 16 x 20 of the page.
        {"head", 24, 0, 20, 16, true, 20, 16, 0, 0, 0.375f, 0.0f, 0.625f, 0.3125f},
        {"hat_red", 0, 32, 16, 10, false, 20, 12, 2, 0, 0.0f, 0.5f, 0.25f, 0.65625f},
        {"arm", 40, 0, 16, 6, false, 16, 6, 0, 0, 0.625f, 0.0f, 0.875f, 0.09375f},
    };
    EXPECT_EQ(atlas->getRegionCount(), 6u);
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        const AtlasRegion* region = atlas->findRegion(e.name);
        ASSERT_NE(region, nullptr);
        // Compares addresses, so a region has to point at the atlas's own page and not at a copy
        // of it.
        EXPECT_EQ(region->page, page);
        EXPECT_EQ(region->x, e.x);
        EXPECT_EQ(region->y, e.y);
        EXPECT_EQ(region->width, e.width);
        EXPECT_EQ(region->height, e.height);
        EXPECT_EQ(region->rotated, e.rotated);
        EXPECT_EQ(region->originalWidth, e.originalWidth);
        EXPECT_EQ(region->originalHeight, e.originalHeight);
        EXPECT_EQ(region->offsetX, e.offsetX);
        EXPECT_EQ(region->offsetY, e.offsetY);
        EXPECT_FLOAT_EQ(region->u, e.u);
        EXPECT_FLOAT_EQ(region->v, e.v);
        EXPECT_FLOAT_EQ(region->u2, e.u2);
        EXPECT_FLOAT_EQ(region->v2, e.v2);
    }
    EXPECT_EQ(atlas->findRegion("no such region"), nullptr);
}

TEST(Atlas, QuotedNamesPairedSettingsAndRepeatedRegions)
{
    LogCapture logs;
    // Blank lines and # lines are skipped, quotes let a name hold spaces, and a line may end in
    // \r\n. Paired settings go min,mag for the filter and U,V for the wrap; the two values of each
    // pair differ so that a swap would show.
    Atlas* atlas = Atlas::createWithText(
        "salon-atlas 1\n"
        "\n"
        "# two pages\n"
        "page \"first page.png\" size=8x8 filter=nearest,linear wrap=repeat,clamp\n"
        "region \"LD/candy ping/1_1\" at=0,0 size=4x8\n"
        "region \"LD/candy ping/1_1\" at=4,0 size=4x8\n"
        "page second.png size=16x4\r\n"
        "region small at=2,1 size=2x3 turned\r\n",
        "pictures/", noPictures());
    ASSERT_NE(atlas, nullptr) << joined(logs);
    ASSERT_EQ(atlas->getPageCount(), 2u);
    EXPECT_EQ(atlas->getPage(0)->name, "first page.png");
    EXPECT_EQ(atlas->getPage(0)->minFilter, AtlasFilter::Nearest);
    EXPECT_EQ(atlas->getPage(0)->magFilter, AtlasFilter::Linear);
    EXPECT_EQ(atlas->getPage(0)->wrapU, AtlasWrap::Repeat);
    EXPECT_EQ(atlas->getPage(0)->wrapV, AtlasWrap::Clamp);
    EXPECT_TRUE(logs.contains("pictures/first page.png could not be loaded"));

    // A name given twice keeps the first.
    ASSERT_EQ(atlas->getRegionCount(), 2u);
    // Only x tells the two entries apart: 0 for the first, 4 for the second.
    EXPECT_EQ(atlas->findRegion("LD/candy ping/1_1")->x, 0);
    EXPECT_TRUE(logs.contains("is given twice"));

    // Regions belong to the page above them; a turned one covers height x width of it.
    const AtlasRegion* small = atlas->findRegion("small");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->page, atlas->getPage(1));
    // Upright the region is 2 x 3, so turned it takes 3 across and 2 down. From (2, 1) it reaches
    // (5, 3) on the 16 x 4 page, which gives 0.3125 and 0.75.
    EXPECT_FLOAT_EQ(small->u2, (2 + 3) / 16.0f);
    EXPECT_FLOAT_EQ(small->v2, (1 + 2) / 4.0f);
}

TEST(Atlas, MissingPagePictureKeepsThePageWithoutTexture)
{
    LogCapture logs;
    Atlas* atlas =
        Atlas::createWithText("salon-atlas 1\npage gone.png size=4x4\nregion a at=0,0 size=4x4\n", "", noPictures());
    ASSERT_NE(atlas, nullptr);
    // A failed picture shows up as a null texture, so whoever draws from a page has to allow for
    // it.
    EXPECT_EQ(atlas->getPage(0)->getTexture(), nullptr);
    EXPECT_NE(atlas->findRegion("a"), nullptr);
    EXPECT_TRUE(logs.contains("gone.png could not be loaded")) << joined(logs);
}

TEST(Atlas, APageLoadedOnUseLoadsTheFirstTimeItsTextureIsAskedFor)
{
    LogCapture logs;
    // Captured by reference and used after createWithText() has returned, because the second
    // page's request comes only with getTexture() further down; the vector has to outlive that
    // call.
    std::vector<std::string> asked;
    Atlas* atlas = Atlas::createWithText("salon-atlas 1\n"
                                         "page now.png size=4x4 load=now\nregion a at=0,0 size=4x4\n"
                                         "page later.png size=4x4 load=onuse\nregion b at=0,0 size=4x4\n",
                                         "pictures/", [&asked](const std::string& path) {
                                             asked.push_back(path);
                                             return static_cast<engine::Texture2D*>(nullptr);
                                         });
    ASSERT_NE(atlas, nullptr) << joined(logs);
    ASSERT_EQ(asked, std::vector<std::string>{"pictures/now.png"}) << "only the page loaded now";
    // Pending means that a load is still to be tried, not that one succeeded: the first page's
    // load has failed and it is no longer pending.
    EXPECT_FALSE(atlas->getPage(0)->isLoadPending());
    EXPECT_TRUE(atlas->getPage(1)->isLoadPending());
    EXPECT_FALSE(logs.contains("later.png could not be loaded")) << "nothing logged before it is used";

    // A region of the page handed to an attachment does not load it either.
    auto attachment = std::make_unique<engine::skeleton::RegionAttachment>("b");
    attachment->setRegion(*atlas->findRegion("b"));
    EXPECT_EQ(asked.size(), 1u);
    // The attachment gets its texture through the page, so this call is what sets off the second
    // request.
    EXPECT_EQ(attachment->getTexture(), nullptr);
    ASSERT_EQ(asked.size(), 2u) << "drawing the attachment loads its page";
    EXPECT_EQ(asked[1], "pictures/later.png");
    EXPECT_FALSE(atlas->getPage(1)->isLoadPending());
    EXPECT_TRUE(logs.contains("later.png could not be loaded")) << joined(logs);
    // Tried once: a page that cannot be loaded is not read again at every draw.
    EXPECT_EQ(atlas->getPage(1)->getTexture(), nullptr);
    EXPECT_EQ(attachment->getTexture(), nullptr);
    EXPECT_EQ(asked.size(), 2u);
}

TEST(Atlas, RefusesMalformedText)
{
    struct Case {
        const char* text;
        const char* logged;
    };
    // Each row breaks one rule, and the logged text shows that this rule was the one that refused
    // it. For example, at=3,0 size=2x1 ends at 3 + 2 = 5 on a page 4 wide, and trim=1,0,2x2 needs
    // 1 + 2 = 3 across in an original only 2 wide.
    const Case cases[] = {
        {"", "no pages"},
        {"salon-atlas 1\n", "no pages"},
        {"salon-atlas 2\npage a.png size=4x4\n", "expected \"salon-atlas 1\""},
        {"page a.png size=4x4\n", "expected \"salon-atlas 1\""},
        {"salon-atlas 1\nregion r at=0,0 size=1x1\n", "comes before any page"},
        {"salon-atlas 1\npage a.png\n", "needs a size"},
        {"salon-atlas 1\npage a.png size=0x4\n", "needs a size"},
        {"salon-atlas 1\npage a.png size=99999x4\n", "needs a size"},
        {"salon-atlas 1\npage a.png size=4x4 filter=blurry\n", "bad setting \"filter=blurry\""},
        {"salon-atlas 1\npage a.png size=4x4 depth=3\n", "bad setting"},
        {"salon-atlas 1\npage a.png size=4x4 load=later\n", "bad setting \"load=later\""},
        {"salon-atlas 1\npage a.png size=4x4\nregion r size=1x1\n", "needs at=X,Y and size=WxH"},
        {"salon-atlas 1\npage a.png size=4x4\nregion r at=a,b size=1x1\n", "bad setting \"at=a,b\""},
        {"salon-atlas 1\npage a.png size=4x4\nregion r at=3,0 size=2x1\n", "lies outside its page"},
        // Turned, 1 x 3 covers 3 x 1 and no longer fits at x = 2.
        {"salon-atlas 1\npage a.png size=4x4\nregion r at=2,0 size=1x3 turned\n", "lies outside its page"},
        {"salon-atlas 1\npage a.png size=4x4\nregion r at=0,0 size=2x2 trim=1,0,2x2\n", "does not fit"},
        {"salon-atlas 1\npage a.png size=4x4\nregion r at=0,0 size=2x2 trim=0,0,1x9\n", "does not fit"},
        {"salon-atlas 1\npage \"a.png size=4x4\n", "a quote is not closed"},
        {"salon-atlas 1\npages a.png size=4x4\n", "unknown entry \"pages\""},
        {"salon-atlas 1\npage\n", "without a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each row keeps a message logged by an earlier row from satisfying this
        // one.
        LogCapture logs;
        EXPECT_EQ(Atlas::createWithText(c.text, "", noPictures()), nullptr);
        EXPECT_TRUE(logs.contains(c.logged)) << joined(logs);
    }
}

TEST(Atlas, MissingFileIsLoggedAndNull)
{
    LogCapture logs;
    EXPECT_EQ(Atlas::createWithFile(skeleton_test::dataPath("no-such.atlas"), noPictures()), nullptr);
    EXPECT_TRUE(logs.contains("no-such.atlas")) << joined(logs);
}

} // namespace
