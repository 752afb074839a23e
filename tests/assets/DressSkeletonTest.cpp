// The full-body girl of the hub and the dress-up studio, read from the generated pack through the
// game's file lookup: every skin, slot and animation the studios look up, item pictures that fit their
// slots, and the four girls drawn, as the hub hides and dresses them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/PackLaunch.h"
#include "depends/component/data/GameData.h"
#include "engine/app/Application.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "skeleton/Atlas.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Slot.h"
#include "support/DrawingStage.h"
#include "support/ImageCompare.h"
#include "support/TempDir.h"

using engine::Color4B;
using engine::skeleton::SkeletonAnimation;

namespace {

const char* const kSkeleton = "animation/dress/skeleton.json";
const char* const kAtlas = "animation/dress/skeleton.atlas";
// Item pictures are drawn at this many pixels a point of their slot.
constexpr float kPixelsPerPoint = 1.5f;

// Each clothing type and how many numbered slots it has.
const std::map<std::string, int> kTypeSlots = {
    {"top", 4},  {"bottoms", 3},  {"dress", 7},    {"coat", 7},           {"shoes", 2},
    {"hair", 2}, {"earrings", 1}, {"necklace", 1}, {"contact lenses", 1},
};

// Hidden before a girl is dressed, in the studios' order.
const char* const kHiddenAtFirst[] = {"earrings_1", "shoes_1", "shoes_2", "hair_2",    "necklace_1", "top_3",
                                      "top_2",      "top_4",   "coat_1",  "coat_2",    "coat_3",     "coat_4",
                                      "coat_5",     "coat_6",  "coat_7",  "bottoms_2", "bottoms_3",  "dress_1",
                                      "dress_2",    "dress_3", "dress_4", "dress_5",   "dress_6",    "dress_7"};

std::string slotName(const std::string& type, int n)
{
    return type + "_" + std::to_string(n);
}

class DressSkeletonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!_stage.isReady()) GTEST_SKIP() << _stage.failureReason();
        assets_test::launchPackIn("en", _writable.path());
    }
    void TearDown() override
    {
        engine::Application::setLanguageOverride("");
        engine::AutoreleasePool::getInstance().drain();
        engine::TextureCache::getInstance()->removeUnusedTextures();
    }

    static SkeletonAnimation* makeGirl(int girl)
    {
        SkeletonAnimation* model = SkeletonAnimation::createWithFile(kSkeleton, kAtlas, 1.0f);
        if (model) model->setSkin(std::to_string(girl));
        return model;
    }

    testing_support::DrawingStage _stage{640, 460};
    testing_support::TempDir _writable;
};

TEST_F(DressSkeletonTest, EveryNameTheStudiosLookUpIsThere)
{
    SkeletonAnimation* model = SkeletonAnimation::createWithFile(kSkeleton, kAtlas, 1.0f);
    ASSERT_NE(model, nullptr);
    engine::skeleton::SkeletonData* data = model->getSkeletonData();
    for (int n = 1; n <= 8; ++n) {
        EXPECT_NE(data->findAnimation("animation" + std::to_string(n)), nullptr) << n;
    }
    // Slots are walked from 1 up to the first missing number: a slot beyond a gap would never be dressed.
    std::set<std::string> slots;
    for (const auto& slot : data->getSlots()) slots.insert(slot.name);
    for (const auto& [type, count] : kTypeSlots) {
        for (int n = 1; n <= count; ++n) {
            EXPECT_TRUE(slots.count(slotName(type, n))) << slotName(type, n);
        }
        for (int n = count + 1; n <= count + 5; ++n) {
            EXPECT_FALSE(slots.count(slotName(type, n))) << slotName(type, n);
        }
    }
    for (const char* name : kHiddenAtFirst) {
        EXPECT_TRUE(slots.count(name)) << name;
    }

    // Every slot shows a region in every girl's skin: pictures put on a slot need an attachment to take
    // them, and a region stretches them over its whole rectangle.
    for (int girl = 1; girl <= 4; ++girl) {
        SCOPED_TRACE(girl);
        ASSERT_TRUE(model->setSkin(std::to_string(girl)));
        for (const std::string& name : slots) {
            engine::skeleton::Slot* slot = model->findSlot(name);
            ASSERT_NE(slot, nullptr) << name;
            ASSERT_NE(slot->getAttachment(), nullptr) << name;
            EXPECT_EQ(slot->getAttachment()->getType(), engine::skeleton::AttachmentType::Region) << name;
            EXPECT_FLOAT_EQ(slot->getAlpha(), 1.0f) << name;
        }
        for (const char* key : {"modle_2", "modle_2_blink"}) {
            EXPECT_NE(model->getAttachment("modle_2", key), nullptr) << key;
        }
        for (const char* own : {"modle_1", "modle_2", "head", "hair_1", "top_1", "bottoms_1"}) {
            auto* region = static_cast<engine::skeleton::TexturedAttachment*>(model->findSlot(own)->getAttachment());
            EXPECT_EQ(region->getPath(), "girl" + std::to_string(girl) + "/" + own);
        }
    }
}

// The front hair covers the ears: the earrings are drawn after it, or a picked pair never shows on the
// hub or in the dress-up studio.
TEST_F(DressSkeletonTest, TheEarringsAreDrawnOverTheFrontHair)
{
    SkeletonAnimation* model = SkeletonAnimation::createWithFile(kSkeleton, kAtlas, 1.0f);
    ASSERT_NE(model, nullptr);
    std::vector<std::string> order;
    for (const auto& slot : model->getSkeletonData()->getSlots()) order.push_back(slot.name);
    auto place = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    ASSERT_LT(place("hair_1"), static_cast<long>(order.size()));
    ASSERT_LT(place("earrings_1"), static_cast<long>(order.size()));
    EXPECT_GT(place("earrings_1"), place("hair_1"));
}

// "content/dress/TYPE/INDEX_N.png" goes on slot TYPE_N, "INDEX.png" on TYPE_1; each is drawn at its
// slot's rectangle, so its size is the slot's size in pixels.
TEST_F(DressSkeletonTest, ItemPicturesFitTheSlotsTheyGoOn)
{
    SkeletonAnimation* model = makeGirl(1);
    ASSERT_NE(model, nullptr);
    const std::filesystem::path folder = std::filesystem::path(SALON_ASSET_DIR) / "res-normal/content/dress";
    std::map<std::string, int> perType;
    for (const auto& typeEntry : std::filesystem::directory_iterator(folder)) {
        const std::string type = typeEntry.path().filename().string();
        if (!kTypeSlots.count(type)) continue;
        for (const auto& file : std::filesystem::directory_iterator(typeEntry.path())) {
            // Sub-folders (the grid's icons) hold no slot pictures.
            if (!file.is_regular_file()) continue;
            const std::string name = file.path().filename().string();
            SCOPED_TRACE(type + "/" + name);
            long index = 0;
            int part = 1;
            char tail[8] = {};
            ASSERT_TRUE(std::sscanf(name.c_str(), "%ld_%d.%4s", &index, &part, tail) == 3 ||
                        std::sscanf(name.c_str(), "%ld.%4s", &index, tail) == 2);
            ASSERT_STREQ(tail, "png");
            engine::skeleton::Slot* slot = model->findSlot(slotName(type, part));
            ASSERT_NE(slot, nullptr);
            auto* quad = static_cast<engine::skeleton::RegionAttachment*>(slot->getAttachment());
            engine::Image* picture = engine::Image::createWithImageFile("content/dress/" + type + "/" + name);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->getWidth(), static_cast<int>(quad->getWidth() * kPixelsPerPoint));
            EXPECT_EQ(picture->getHeight(), static_cast<int>(quad->getHeight() * kPixelsPerPoint));
            ++perType[type];
        }
    }
    for (const char* type : {"top", "bottoms", "dress", "coat", "shoes", "hair"}) {
        EXPECT_GE(perType[type], 3) << type << ": a few items to choose from";
    }
    // Every girl's own top and bottoms, worn when none was chosen, by both roots the studios use.
    for (int girl = 1; girl <= 4; ++girl) {
        for (const std::string piece : {"top", "bottoms"}) {
            const std::string name = piece + "/" + std::to_string(100 + girl) + "_1.png";
            EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist("content/dress/" + name)) << name;
            EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist("res-normal/content/dress/" + name)) << name;
        }
    }
}

// Columns of the rectangle's top row that a picture draws on: a hairstyle's top curl that reaches its
// slot's edge is cut flat there.
int drawnOnTopRow(const engine::Image& picture, int x, int y, int width)
{
    int drawn = 0;
    for (int i = 0; i < width; ++i) drawn += picture.getPixel(x + i, y).a > 8;
    return drawn;
}

// Every hairstyle of the grid and every girl's own hair in the skeleton's atlas stays below the top of its
// slot, where the hub and the studio would cut it.
TEST_F(DressSkeletonTest, NoHairReachesTheTopOfItsSlot)
{
    const std::filesystem::path folder = std::filesystem::path(SALON_ASSET_DIR) / "res-normal/content/dress/hair";
    int pictures = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (!file.is_regular_file()) continue;
        const std::string name = file.path().filename().string();
        engine::Image* picture = engine::Image::createWithImageFile("content/dress/hair/" + name);
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(drawnOnTopRow(*picture, 0, 0, picture->getWidth()), 0) << name;
        ++pictures;
    }
    EXPECT_GE(pictures, 6);

    // The atlas: "page NAME ..." then "region NAME at=X,Y size=W,H" lines.
    const std::string atlas = engine::FileUtils::getInstance()->getStringFromFile(kAtlas);
    ASSERT_FALSE(atlas.empty());
    std::istringstream lines(atlas);
    std::string line;
    engine::Image* page = nullptr;
    int girls = 0;
    while (std::getline(lines, line)) {
        char name[128] = {};
        int x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(line.c_str(), "page %127s", name) == 1) {
            page = engine::Image::createWithImageFile(std::string("animation/dress/") + name);
            ASSERT_NE(page, nullptr) << name;
        } else if (std::sscanf(line.c_str(), "region %127s at=%d,%d size=%dx%d", name, &x, &y, &w, &h) == 5 &&
                   std::string(name).find("/hair_1") != std::string::npos) {
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(drawnOnTopRow(*page, x, y, w), 0) << name;
            ++girls;
        }
    }
    EXPECT_EQ(girls, 4);
}

struct Outfit {
    int girl;
    // Types hidden, and the one shown, as a studio does for a dress against a top and bottoms.
    std::vector<std::string> hide;
    std::string show;
    std::vector<std::pair<const char*, long>> items;
};

// Left to right: girl 1 as the skeleton has her; girl 2 in dress 1; girl 3 in the long-sleeved top, the
// trousers, red shoes and the red coat; girl 4 in the pink buns (hairstyle 5) and dress 2 with sleeves and white shoes.
const Outfit kOutfits[] = {
    {1, {}, "", {}},
    {2, {"top", "bottoms"}, "dress", {{"dress", 1}}},
    {3, {"dress"}, "", {{"top", 3}, {"bottoms", 3}, {"shoes", 1}, {"coat", 1}}},
    {4, {"top", "bottoms"}, "dress", {{"hair", 5}, {"dress", 2}, {"shoes", 2}}},
};

// Colours of the girls' own pictures, from the table of the four girls.
struct GirlColours {
    Color4B hair, skin, eyes, clothes;
};
const GirlColours kGirlColours[] = {
    {Color4B(0xf2, 0xc1, 0x4e, 255), Color4B(0xff, 0xe1, 0xcf, 255), Color4B(0x4a, 0x90, 0xd9, 255),
     Color4B(0xff, 0x8f, 0xbf, 255)},
    {Color4B(0x2b, 0x22, 0x30, 255), Color4B(0xf1, 0xc6, 0xa0, 255), Color4B(0x7a, 0x4a, 0x2a, 255),
     Color4B(0x8f, 0xe3, 0xc8, 255)},
    {Color4B(0xe0, 0x65, 0x2b, 255), Color4B(0xff, 0xd8, 0xc2, 255), Color4B(0x3e, 0x9a, 0x5a, 255),
     Color4B(0xff, 0xe0, 0x66, 255)},
    {Color4B(0x4a, 0x2a, 0x1a, 255), Color4B(0xb5, 0x77, 0x4f, 255), Color4B(0x3a, 0x24, 0x14, 255),
     Color4B(0xc9, 0xa6, 0xf0, 255)},
};

bool near(const Color4B& a, const Color4B& b)
{
    return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6 && a.a == 255;
}

// Each girl's pictures lie on pages of their own, loaded when she is first drawn: the hub showing one
// girl holds none of the other three's.
TEST_F(DressSkeletonTest, ADrawnGirlLoadsOnlyHerOwnPages)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string atlasPath = files->fullPathForFilename(kAtlas);
    const std::string folder = atlasPath.substr(0, atlasPath.rfind('/') + 1);
    // The pages of each girl, read without loading a picture.
    engine::skeleton::Atlas* atlas = engine::skeleton::Atlas::createWithFile(
        kAtlas, [](const std::string&) { return static_cast<engine::Texture2D*>(nullptr); });
    ASSERT_NE(atlas, nullptr);
    std::map<int, std::set<std::string>> pagesOf;
    for (size_t i = 0; i < atlas->getRegionCount(); ++i) {
        const engine::skeleton::AtlasRegion* region = atlas->getRegion(i);
        for (int girl = 1; girl <= 4; ++girl) {
            if (region->name.rfind("girl" + std::to_string(girl) + "/", 0) == 0) pagesOf[girl].insert(region->page->name);
        }
    }
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (int girl = 1; girl <= 4; ++girl) {
        SCOPED_TRACE(girl);
        ASSERT_FALSE(pagesOf[girl].empty());
        for (int other = 1; other < girl; ++other) {
            for (const std::string& page : pagesOf[girl]) EXPECT_EQ(pagesOf[other].count(page), 0u) << page << " is shared";
        }
        engine::AutoreleasePool::getInstance().drain();
        cache->removeUnusedTextures();
        SkeletonAnimation* model = makeGirl(girl);
        ASSERT_NE(model, nullptr);
        model->setScale(0.5f);
        model->setPosition(320, 10);
        _stage.scene()->addChild(model);
        _stage.stage().step(1);
        for (int other = 1; other <= 4; ++other) {
            for (const std::string& page : pagesOf[other]) {
                EXPECT_EQ(cache->getTextureForKey(folder + page) != nullptr, other == girl)
                    << page << " of girl " << other << (other == girl ? " is not loaded" : " is loaded");
            }
        }
        model->removeFromParent();
    }
}

TEST_F(DressSkeletonTest, TheFourGirlsStandDressedAsTheReferenceShows)
{
    GameData* data = GameData::getInstance();
    const auto folder = [](const std::string&) { return std::string("content/dress"); };
    constexpr float kScale = 0.5f;
    std::vector<SkeletonAnimation*> girls;
    for (const Outfit& outfit : kOutfits) {
        SkeletonAnimation* model = makeGirl(outfit.girl);
        ASSERT_NE(model, nullptr);
        model->setScale(kScale);
        // The girl's middle is at x -70 of the model.
        model->setPosition(80 + 160 * (outfit.girl - 1) + 70 * kScale, 10);
        _stage.scene()->addChild(model);
        for (const char* name : kHiddenAtFirst) data->setSlotsVisiable(model, name, false);
        for (const std::string& type : outfit.hide) {
            for (int n = 1; n <= kTypeSlots.at(type); ++n) data->setSlotsVisiable(model, slotName(type, n), false);
        }
        for (int n = 1; !outfit.show.empty() && n <= kTypeSlots.at(outfit.show); ++n) {
            data->setSlotsVisiable(model, slotName(outfit.show, n), true);
        }
        for (const auto& [type, index] : outfit.items) data->changeClothesWithSpine(model, type, index, folder, true);
        girls.push_back(model);
    }
    _stage.stage().step(1);
    engine::Image* image = _stage.stage().readImage();
    ASSERT_NE(image, nullptr);

    // Each girl's colours where they are drawn, at model points: the hair above the face, the skin of
    // the forehead, the eyes, and the own top's chest of the girl in her own clothes.
    const auto at = [&](int girl, float x, float y) {
        engine::Vec2 p = girls[girl - 1]->convertToWorldSpace(engine::Vec2(x, y));
        return image->getPixel(static_cast<int>(p.x), 460 - 1 - static_cast<int>(p.y));
    };
    for (int girl = 1; girl <= 4; ++girl) {
        SCOPED_TRACE(girl);
        const GirlColours& colours = kGirlColours[girl - 1];
        // Girl 4 wears the wig.
        if (girl != 4) {
            EXPECT_TRUE(near(at(girl, -100, 800), colours.hair));
        }
        EXPECT_TRUE(near(at(girl, -70, 735), colours.skin));
        // The left eye's iris, clear of the pupil and the highlights.
        EXPECT_TRUE(near(at(girl, -113, 707), colours.eyes));
    }
    EXPECT_TRUE(near(at(1, -100, 560), kGirlColours[0].clothes)) << "girl 1 wears her own top";
    EXPECT_TRUE(near(at(4, -100, 800), Color4B(0xff, 0x8f, 0xc0, 255))) << "girl 4 wears the pink buns";

    EXPECT_TRUE(
        testing_support::matchesReference(image, std::string(SALON_TEST_DATA_DIR) + "/assets/reference/dress_girls.png",
                                          "dress_girls", _stage.rendererString()));
}

} // namespace
