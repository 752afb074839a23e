// The nail design store. StorageManager reads its files when it is first built and then lives for the
// process, so every case runs its program in child processes (the test process never builds it): each
// child is a fresh start of the program over the files the case left. Children that store nails draw,
// so each builds its own GL stage.

#include "depends/component/data/StorageManager.h"

#include "Classes/depends/component/data/KilledSaves.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <cmath>
#include <random>
#include <set>

#include "LumoFramework/Localization.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Image.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "nail/NailDecoSprite.h"
#include "nail/NailItem.h"
#include "nail/StorageLayer.h"
#include "support/ChildProcess.h"
#include "support/DrawingStage.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#ifndef SALON_ASSET_DIR
#error "SALON_ASSET_DIR names the generated pack (cmake/SalonAssets.cmake)"
#endif

namespace {

using engine::Vec2;
using testing_support::runInChild;

// Exit status by which a child says that it has no GL stage. freshStart turns it into a skip, so
// it has to differ from 0, the status of a child that ran through.
constexpr int kNoStage = 77;
// Both pictures are named relative to the search paths, and they lie under the pack's res-normal
// folder. The same text is the name stored with a placement, so the cases compare it directly
// after a restart.
const char* const kSticker = "content/Nail/hint/bling.png";
const char* const kDecoration = "content/Nail/tools/polisher_s.png";
// The fields of one nail's record. The killed-program case requires them in every record it finds,
// and the restart case checks that a stored record has exactly six entries.
const char* const kRecordKeys[] = {"KEY_CANVAS_FILE_NAME", "KEY_THUMBNAIL_FILE_NAME", "KEY_STICKERS_INFO",
                                   "KEY_DECORATES_INFO",   "KEY_FINGER_INDEX",        "KEY_FINGER_SHAPE_INDEX"};

// To be called from child bodies only. The first call in a process reads the store files, so a
// call in the test process would hand its children a store that is already built, and they would
// no longer see what the case wrote to the folder. The constants of StorageManager can be used on
// either side.
StorageManager* store()
{
    return StorageManager::getInstance();
}

// The engine's pictures are reference counted, so an owned one is given back with release() and
// not with delete. ImagePtr holds the reference that newImage and createThumbnail hand to their
// caller.
struct ImageDeleter {
    void operator()(engine::Image* image) const { image->release(); }
};
using ImagePtr = std::unique_ptr<engine::Image, ImageDeleter>;

// The polish colour of nail i of a hand, told apart on the thumbnail.
engine::Color4B colourOf(int i)
{
    static const engine::Color4B colours[] = {
        {230, 30, 30, 255}, {30, 200, 30, 255}, {30, 30, 230, 255}, {230, 200, 30, 255}, {200, 30, 200, 255}};
    // The index wraps after five, so nail 5 would have the colour of nail 0. closestColour returns
    // indices of this same table, which is why a hand of five can be checked by comparing its
    // result with the nail's index.
    return colours[i % 5];
}

// Which nail's colour the pixel shows (the highlight above the polish shades it a little), or -1 for none.
int closestColour(const engine::Color4B& c)
{
    // Pixels that are mostly transparent count as background, whatever their colour channels hold.
    if (c.a < 200) return -1;
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < 5; ++i) {
        const engine::Color4B k = colourOf(i);
        // The distance is the sum of the three channel differences. A shaded pixel (240, 60, 60)
        // is 10 + 30 + 30 = 70 from colour 0, 180 from colour 3 and 210 from colour 4, so it still
        // reads as nail 0. The first colour is taken through best < 0, and on a tie the lower
        // index stays.
        const int d = std::abs(c.r - k.r) + std::abs(c.g - k.g) + std::abs(c.b - k.b);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// A nail of the shape, polished all over in the colour, with a sticker and a decoration at places of
// their own.
NailItem* designedNail(int shape, const engine::Color4B& colour, float offset)
{
    // The nail belongs to the autorelease pool. It lasts through a freshStart body, which is
    // drained only at its end, but a program that drains in a loop has to retain it, as
    // storingProgram does.
    NailItem* nail = NailItem::create();
    nail->updateNailShape(shape);
    nail->setSmearTarget(colour);
    // This paints the canvas, so the callers run with a GL stage. The colour is set first, since
    // it is what the drawing lays down.
    nail->getSmearNode()->drawSelf();
    // The offset moves the sticker sideways and the decoration upwards: 10 puts them at (110, 150)
    // and (60, 210), the places the restart case expects. After the picture and the place come the
    // scale, the rotation in degrees and the z order.
    nail->addSticker(TransformInfo{kSticker, Vec2(100 + offset, 150), 1.25f, 30.0f, 2});
    nail->addDecorate(TransformInfo{kDecoration, Vec2(60, 200 + offset), 0.75f, -15.0f, 4});
    return nail;
}

// Each test gets a new fixture and with it an empty folder. Within one test the folder stays the
// same, so successive freshStart calls behave like successive runs of the program on one device.
class NailStore : public ::testing::Test {
protected:
    // Set in the test process before a child starts, so that the children inherit the path and
    // both sides look at the same folder.
    void SetUp() override { engine::FileUtils::getInstance()->setWritablePath(_writable.path()); }
    void TearDown() override { engine::setTimeOverrideMillis(-1); }

    // A fresh start of the program; with a stage it draws on its own GL context (skipped without one).
    void freshStart(const std::function<void()>& body, bool withStage = false)
    {
        // The body runs in another process: it can read the variables it captures, but what it
        // assigns to them is lost when the child ends. Results reach the test through the files in
        // the writable folder and through the exit status.
        int result = runInChild([&] {
            // Declared outside the if so that the stage outlives the body and the drain below.
            // Nodes and textures released by the drain still need the GL context they were made
            // in.
            std::unique_ptr<testing_support::DrawingStage> stage;
            if (withStage) {
                stage = std::make_unique<testing_support::DrawingStage>(64, 64);
                if (!stage->isReady()) _exit(kNoStage);
                // Built first: it sets search paths of its own.
                lumoFramework::Localization::getInstance();
                const std::string pack = std::string(SALON_ASSET_DIR) + "/";
                engine::FileUtils::getInstance()->setSearchPaths(
                    {pack + "res-normal-en/csbFile", pack + "res-normal/csbFile", pack + "res-normal", pack + "fonts"});
            }
            // The child starts with a copy of the test process's memory, including any settings
            // held there. Reading them again from the writable folder is what lets a later start
            // see the counters an earlier one saved.
            engine::SettingsStore::getInstance()->reload();
            body();
            // Drained after the body, so the nodes a case creates without retaining them stay
            // valid for the whole body.
            engine::AutoreleasePool::getInstance().drain();
        });
        // GTEST_SKIP returns from this helper only. A test that goes on to read what the child
        // should have stored has to check IsSkipped() after the call, or it would report missing
        // files on a machine without a stage.
        if (result == kNoStage) GTEST_SKIP() << "no GL stage";
        EXPECT_EQ(result, 0);
    }
    bool exists(const std::string& name) { return access(_writable.file(name).c_str(), F_OK) == 0; }
    engine::ValueMap file(const char* name)
    {
        // Parsed straight from disk and not through the store, so the test process can look at
        // what a child left without building a StorageManager of its own.
        return engine::FileUtils::getInstance()->getValueMapFromFile(_writable.file(name));
    }
    void write(const char* name, const std::string& text)
    {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, _writable.file(name)));
    }
    // A small picture in the writable folder.
    void writePicture(const std::string& name)
    {
        // Four by four pixels of four bytes each, 64 bytes in all. The store needs a picture that
        // can be read; the cases that use these do not look at what it shows.
        std::vector<unsigned char> pixels(4 * 4 * 4, 200);
        engine::Image image;
        ASSERT_TRUE(image.initWithRawData(pixels.data(), pixels.size(), 4, 4, 8));
        ASSERT_TRUE(image.saveToFile(_writable.file(name), false));
    }
    // A record as the store writes it, naming pictures of the id.
    static std::string record(const std::string& id, int finger)
    {
        // Id "1700000000001" with finger 0 names 1700000000001_0_canvas.png and
        // 1700000000001_thumbnail.png. The finger is not part of the thumbnail's name, because the
        // nails of one hand share a single thumbnail.
        return "<dict><key>KEY_CANVAS_FILE_NAME</key><string>" + id + "_" + std::to_string(finger) +
               "_canvas.png</string><key>KEY_THUMBNAIL_FILE_NAME</key><string>" + id +
               "_thumbnail.png</string><key>KEY_STICKERS_INFO</key><dict/><key>KEY_DECORATES_INFO</key><dict/>"
               "<key>KEY_FINGER_INDEX</key><integer>" +
               std::to_string(finger) + "</integer><key>KEY_FINGER_SHAPE_INDEX</key><integer>2</integer></dict>";
    }
    void writePicturesOf(const std::string& id, int fingers)
    {
        writePicture(id + "_thumbnail.png");
        // The bound is inclusive. Finger 0 is the index of a nail stored alone and a hand counts
        // from 1, so a call with 2 writes canvases 0, 1 and 2 and serves a single record and a
        // hand of two under the same id.
        for (int f = 0; f <= fingers; ++f) writePicture(id + "_" + std::to_string(f) + "_canvas.png");
    }
    static std::string plist(const std::string& body)
    {
        // The body is a run of key and value pairs that goes in unescaped, so ids and file names
        // must hold no XML special characters.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
    }

    testing_support::TempDir _writable;
};

void expectSamePlacements(const NailItem::DecoPaths& placed, const std::string& name, const TransformInfo& expected)
{
    // A fatal check, because the lines below dereference the first entry. It also shows that a
    // design replaces what was on the nail: a sticker left over from before would make the size 2.
    ASSERT_EQ(placed.size(), 1u);
    NailDecoSprite* sprite = placed.begin()->first;
    EXPECT_EQ(placed.begin()->second, name);
    EXPECT_FLOAT_EQ(sprite->getPosition().x, expected.position.x);
    EXPECT_FLOAT_EQ(sprite->getPosition().y, expected.position.y);
    EXPECT_FLOAT_EQ(sprite->getScale(), expected.scale);
    EXPECT_FLOAT_EQ(sprite->getRotation(), expected.rotation);
    EXPECT_EQ(sprite->getLocalZOrder(), expected.zorder);
}

// The colour of the canvas's picture at its centre.
engine::Color4B canvasCentre(NailItem* nail)
{
    // The caller owns the new picture and ImagePtr releases it. When the canvas gives no picture,
    // a default colour is returned and the comparison in the test fails instead of the child
    // crashing.
    ImagePtr image(nail->getSmearNode()->newImage(true));
    if (!image) return {};
    return image->getPixel(image->getWidth() / 2, image->getHeight() / 2);
}

TEST_F(NailStore, NoFilesMeansEmptyListsAndNothingWritten)
{
    // Reading an absent store must leave the folder as it was; the store files come into being
    // with the first save or delete.
    freshStart([this] {
        EXPECT_TRUE(store()->getSingleFingerDatas().empty());
        EXPECT_TRUE(store()->getFullFingerDatas().empty());
        EXPECT_FALSE(exists(StorageManager::kSingleStoreFile));
        EXPECT_FALSE(exists(StorageManager::kFullStoreFile));
    });
}

// A design stored by one run is used again by the next: the shape, the canvas, the stickers and the
// decorations come back as they were.
TEST_F(NailStore, ADesignStoredBeforeARestartIsUsedAgainAsItWas)
{
    const TransformInfo sticker{kSticker, Vec2(110, 150), 1.25f, 30.0f, 2};
    const TransformInfo decoration{kDecoration, Vec2(60, 210), 0.75f, -15.0f, 4};
    freshStart(
        [&] {
            // The clock stands still for the whole body, so the names cannot differ by time alone.
            // The single nail's thumbnail takes ...123 and its canvas ...124, which leaves ...125
            // for the thumbnail of the hand stored next.
            engine::setTimeOverrideMillis(1700000000123);
            NailItem* nail = designedNail(3, colourOf(2), 10);
            std::string thumbnail = store()->storeFingerNail({nail});
            EXPECT_EQ(thumbnail, "1700000000123_thumbnail.png");
            std::vector<NailItem*> hand;
            for (int i = 0; i < 5; ++i) hand.push_back(designedNail(1 + i, colourOf(i), 0));
            EXPECT_EQ(store()->storeFingerNail(hand), "1700000000125_thumbnail.png")
                << "the canvas of the single nail took ...124; every picture has its own name";
        },
        true);
    // Without a stage the child stored nothing, and the checks of the files below would fail for
    // the wrong reason.
    if (IsSkipped()) return;

    engine::ValueMap single = file(StorageManager::kSingleStoreFile);
    ASSERT_EQ(single.size(), 1u);
    const engine::ValueMap& stored = single.begin()->second.asValueMap();
    EXPECT_EQ(stored.size(), 6u);
    EXPECT_EQ(stored.at("KEY_FINGER_INDEX").asInt(), 0);
    EXPECT_EQ(stored.at("KEY_FINGER_SHAPE_INDEX").asInt(), 3);
    engine::ValueMap full = file(StorageManager::kFullStoreFile);
    ASSERT_EQ(full.size(), 1u);
    const engine::ValueVector& nails = full.begin()->second.asValueVector();
    ASSERT_EQ(nails.size(), 5u);
    std::set<std::string> canvases;
    for (size_t i = 0; i < nails.size(); ++i) {
        const engine::ValueMap& r = nails[i].asValueMap();
        EXPECT_EQ(r.at("KEY_FINGER_INDEX").asInt(), static_cast<int>(i + 1));
        EXPECT_EQ(r.at("KEY_FINGER_SHAPE_INDEX").asInt(), static_cast<int>(i + 1));
        EXPECT_EQ(r.at("KEY_THUMBNAIL_FILE_NAME").asString(), "1700000000125_thumbnail.png");
        canvases.insert(r.at("KEY_CANVAS_FILE_NAME").asString());
        EXPECT_TRUE(exists(r.at("KEY_CANVAS_FILE_NAME").asString()));
    }
    // The set drops duplicates, so five entries mean that no two nails of the hand share a canvas,
    // though they share the thumbnail.
    EXPECT_EQ(canvases.size(), 5u) << "five canvas pictures of their own";

    freshStart(
        [&] {
            std::vector<StorageDataItem*> singles = store()->getSingleFingerDatas();
            ASSERT_EQ(singles.size(), 1u);
            EXPECT_EQ(singles[0]->getDataID(), single.begin()->first);
            NailItem* nail = NailItem::create();
            // The nail starts out unlike the stored design, with a white canvas and another
            // picture as its sticker. Each of these has to be replaced, so a design that was
            // merely added on top, or not applied at all, is noticed.
            nail->setSmearTarget(engine::Color4B(255, 255, 255, 255));
            nail->getSmearNode()->drawSelf();
            nail->addSticker(TransformInfo{kDecoration, Vec2(1, 1), 1.0f, 0.0f, 0});
            StorageLayer* popup = StorageLayer::createWithType(StorageLayer::kSingleNail, {nail});
            ASSERT_NE(popup, nullptr);
            popup->useStroedNailsAction(singles[0]->getDataID());
            EXPECT_EQ(nail->getNailIndex(), 3);
            // The canvas itself is read here, without the highlight that shades a thumbnail, so
            // the colour is compared exactly and not through closestColour.
            engine::Color4B centre = canvasCentre(nail);
            EXPECT_EQ(centre.r, colourOf(2).r);
            EXPECT_EQ(centre.g, colourOf(2).g);
            EXPECT_EQ(centre.b, colourOf(2).b);
            expectSamePlacements(nail->getStickers(), kSticker, sticker);
            expectSamePlacements(nail->getDecorates(), kDecoration, decoration);

            std::vector<std::vector<StorageDataItem*>> hands = store()->getFullFingerDatas();
            ASSERT_EQ(hands.size(), 1u);
            std::vector<NailItem*> hand;
            for (int i = 0; i < 5; ++i) hand.push_back(NailItem::create());
            StorageLayer* handPopup = StorageLayer::createWithType(StorageLayer::kWholeHand, hand);
            ASSERT_NE(handPopup, nullptr);
            // A hand is chosen by the id of its first nail; the nails of a hand all carry the key
            // of their entry.
            handPopup->useStroedNailsAction(hands[0][0]->getDataID());
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(hand[i]->getNailIndex(), i + 1) << i;
                EXPECT_EQ(canvasCentre(hand[i]).r, colourOf(i).r) << i;
                EXPECT_EQ(canvasCentre(hand[i]).b, colourOf(i).b) << i;
                expectSamePlacements(hand[i]->getStickers(), kSticker,
                                     TransformInfo{kSticker, Vec2(100, 150), 1.25f, 30.0f, 2});
            }
        },
        true);
}

// Placements are keyed by picture: of two sprites of one picture the first in the nail's map is kept.
TEST_F(NailStore, APicturePlacedTwiceIsStoredOnceAsTheFirstPlacement)
{
    freshStart([] {
        engine::Node* first = engine::Node::create();
        engine::Node* second = engine::Node::create();
        engine::Node* other = engine::Node::create();
        // The nail's map is ordered by node address, and the allocator may return the nodes in
        // either order. After the swap, first is the lower address and so the first entry that
        // parseInfo meets, which makes the expected placement certain.
        if (second < first) std::swap(first, second);
        first->setPosition(Vec2(12.5f, 30));
        first->setScale(1.5f);
        first->setRotation(-20);
        first->setLocalZOrder(3);
        second->setPosition(Vec2(99, 99));
        engine::ValueMap group = store()->parseInfo({{first, kSticker}, {second, kSticker}, {other, kDecoration}});
        ASSERT_EQ(group.size(), 2u);
        std::vector<TransformInfo> infos = store()->parseTransformInfos(group);
        ASSERT_EQ(infos.size(), 2u);
        // The group is keyed by picture, so the order of the two infos is not something to rely
        // on; the sticker is found by its name.
        const TransformInfo& kept = infos[0].name == kSticker ? infos[0] : infos[1];
        EXPECT_EQ(kept.position, Vec2(12.5f, 30));
        EXPECT_FLOAT_EQ(kept.scale, 1.5f);
        EXPECT_FLOAT_EQ(kept.rotation, -20);
        EXPECT_EQ(kept.zorder, 3);
        EXPECT_TRUE(store()->parseTransformInfos({}).empty());
    });
}

// The centre of the nail box (240 x 360 at (300, 300), anchored at its bottom centre) of a nail laid on
// the thumbnail at the position, scale and clockwise rotation.
Vec2 laidCentre(const Vec2& position, float scale, float degrees)
{
    // In the nail's own coordinates the box stands on (300, 300) and is 360 high, so its centre is
    // at x 300 and y 300 + 180 = 480, scaled along with the nail.
    const float x = 300.0f * scale;
    const float y = 480.0f * scale;
    const float a = degrees * static_cast<float>(M_PI) / 180.0f;
    // A clockwise turn with y pointing up. For position (80, -70), scale 0.2 and -45 degrees, the
    // scaled centre (60, 96) turns to about (-25.5, 110.3) and lands at about (54.5, 40.3), inside
    // the 180 by 180 thumbnail.
    return position + Vec2(x * std::cos(a) + y * std::sin(a), -x * std::sin(a) + y * std::cos(a));
}

// The thumbnail's pixel at a point of its node (origin at the lower left).
engine::Color4B thumbnailAt(engine::Image* image, const Vec2& point)
{
    // Picture rows count from the top, node coordinates from the bottom. In a picture 180 high the
    // point (89, 78.4) is read at column 89, row 180 - 1 - 78 = 101. The point has to lie inside
    // the picture.
    return image->getPixel(static_cast<int>(point.x), image->getHeight() - 1 - static_cast<int>(point.y));
}

TEST_F(NailStore, TheThumbnailLaysTheNailsOutAsTheHandTableSaysAndPutsThemBack)
{
    freshStart(
        [&] {
            engine::Layer* handLayer = engine::Layer::create();
            std::vector<NailItem*> hand;
            for (int i = 0; i < 5; ++i) {
                NailItem* nail = designedNail(2, colourOf(i), 0);
                // Every nail gets its own scales, rotation, place and z order, so that a value
                // lost or mixed up between nails shows when they are checked afterwards. Nail 3,
                // for example, has scales 0.8 and 0.7, rotation 21, place (30, 60) and z order 7.
                nail->setScaleX(0.5f + 0.1f * i);
                nail->setScaleY(0.4f + 0.1f * i);
                nail->setRotation(7.0f * i);
                nail->setPosition(Vec2(10.0f * i, 20.0f * i));
                handLayer->addChild(nail, 10 - i);
                hand.push_back(nail);
            }
            ImagePtr single(store()->createThumbnail({hand[1]}));
            ASSERT_NE(single, nullptr);
            EXPECT_EQ(single->getWidth(), 180);
            EXPECT_EQ(single->getHeight(), 180);
            // A nail alone is laid larger than in a hand, at scale 0.33 against 0.2. Its centre
            // falls at (-10 + 99, -80 + 158.4) = (89, 78.4), close to the middle of the picture.
            EXPECT_EQ(closestColour(thumbnailAt(single.get(), laidCentre(Vec2(-10, -80), 0.33f, 0))), 1);
            EXPECT_EQ(thumbnailAt(single.get(), Vec2(170, 170)).a, 0) << "cleared to transparent";
            EXPECT_EQ(thumbnailAt(single.get(), Vec2(5, 170)).a, 0);

            ImagePtr whole(store()->createThumbnail(hand));
            ASSERT_NE(whole, nullptr);
            // Place and rotation of each nail in the order of the hand passed in. The centres are
            // far enough apart to sample, so two nails laid in each other's places would show the
            // wrong colour index.
            const struct {
                Vec2 position;
                float rotation;
            } table[] = {{{80, -70}, -45}, {{30, -30}, -20}, {{30, 10}, 0}, {{35, 10}, 20}, {{14, 14}, 45}};
            for (int i = 0; i < 5; ++i) {
                const Vec2 centre = laidCentre(table[i].position, 0.2f, table[i].rotation);
                EXPECT_EQ(closestColour(thumbnailAt(whole.get(), centre)), i)
                    << "nail " << i << " at " << centre.x << ", " << centre.y;
            }
            // createThumbnail borrows the nails of a live scene. By now nail 1 has been drawn
            // twice, once alone and once with the hand, and must still be back under its parent
            // with its old transform and z order.
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(hand[i]->getParent(), handLayer) << i;
                EXPECT_FLOAT_EQ(hand[i]->getScaleX(), 0.5f + 0.1f * i) << i;
                EXPECT_FLOAT_EQ(hand[i]->getScaleY(), 0.4f + 0.1f * i) << i;
                EXPECT_FLOAT_EQ(hand[i]->getRotation(), 7.0f * i) << i;
                EXPECT_EQ(hand[i]->getPosition(), Vec2(10.0f * i, 20.0f * i)) << i;
                EXPECT_EQ(hand[i]->getLocalZOrder(), 10 - i) << i;
            }
        },
        true);
}

TEST_F(NailStore, IdsSortAsNumbersAndEveryNailOfAHandTakesItsKey)
{
    // The ids have 12, 13 and 14 digits, so sorting them as text gives another order:
    // "10000000000000" would come first and "999999999999" last. The files list them in neither
    // order.
    const std::string ids[] = {"1700000000000", "999999999999", "10000000000000", "1600000000000"};
    std::string single;
    std::string full;
    for (const std::string& id : ids) {
        // The pictures have to exist, since a design whose pictures are missing is left out of the
        // lists.
        writePicturesOf(id, 2);
        single += "<key>" + id + "</key>" + record(id, 0);
        full += "<key>" + id + "</key><array>" + record(id, 1) + record(id, 2) + "</array>";
    }
    write(StorageManager::kSingleStoreFile, plist(single));
    write(StorageManager::kFullStoreFile, plist(full));
    freshStart([] {
        const char* const order[] = {"999999999999", "1600000000000", "1700000000000", "10000000000000"};
        std::vector<StorageDataItem*> singles = store()->getSingleFingerDatas();
        std::vector<std::vector<StorageDataItem*>> hands = store()->getFullFingerDatas();
        ASSERT_EQ(singles.size(), 4u);
        ASSERT_EQ(hands.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(singles[i]->getDataID(), order[i]);
            ASSERT_EQ(hands[i].size(), 2u);
            for (int f = 0; f < 2; ++f) {
                EXPECT_EQ(hands[i][f]->getDataID(), order[i]);
                EXPECT_EQ(hands[i][f]->getFingerIndex(), f + 1);
            }
        }
    });
}

// Damaged input is logged and its slot shows as free; every sound design stays, in the list and in the
// file, through the next save.
TEST_F(NailStore, DamagedRecordsAreLoggedLeftOutAndNothingElseIsLost)
{
    // Entry ...002 gets no pictures, so the missing file is what rules it out. The pictures named
    // under the key with the x do exist, so only the key can be the reason there. The fourth entry
    // is text where a record belongs.
    writePicturesOf("1700000000001", 0);
    writePicturesOf("1700000000003", 0);
    write(StorageManager::kSingleStoreFile,
          plist("<key>1700000000001</key>" + record("1700000000001", 0) + "<key>1700000000002</key>" +
                record("1700000000002", 0) + "<key>17000x0000003</key>" + record("1700000000003", 0) +
                "<key>1700000000004</key><string>not a record</string>"));
    write(StorageManager::kFullStoreFile, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>1");
    freshStart(
        [&] {
            // The capture starts before the first call of store(), which already reads the files;
            // reload() then reads them again. A message may thus come twice, so the checks ask
            // whether it is there and not how often.
            testing_support::LogCapture log;
            store()->reload();
            std::vector<StorageDataItem*> singles = store()->getSingleFingerDatas();
            ASSERT_EQ(singles.size(), 1u);
            EXPECT_EQ(singles[0]->getDataID(), "1700000000001");
            EXPECT_TRUE(store()->getFullFingerDatas().empty());
            EXPECT_TRUE(log.contains("1700000000002_0_canvas.png")) << "the missing picture is named";
            EXPECT_TRUE(log.contains("\"17000x0000003\" is not a number"));
            EXPECT_TRUE(log.contains("1700000000004 is not a record"));
            EXPECT_TRUE(log.contains("FullFingerStoreFile.zb"));

            StorageLayer* popup = StorageLayer::createWithType(StorageLayer::kSingleNail, {});
            ASSERT_NE(popup, nullptr);
            std::vector<StorageItem*> cards = popup->getCards();
            // Two slots are open from the start and one locked card follows them. The one sound
            // design fills the first slot, and the three damaged entries take up none.
            ASSERT_EQ(cards.size(), 3u);
            EXPECT_EQ(cards[0]->getLayoutFile(), StorageItem::kStoredLayout);
            EXPECT_EQ(cards[1]->getLayoutFile(), StorageItem::kFreeLayout) << "the damaged design's slot is free";
            EXPECT_EQ(cards[2]->getLayoutFile(), StorageItem::kLockedLayout);

            // Later than every id in the file, so the new design gets a key of its own, which the
            // last check looks for.
            engine::setTimeOverrideMillis(1800000000000);
            EXPECT_FALSE(store()->storeFingerNail({designedNail(1, colourOf(0), 0)}).empty());
            EXPECT_EQ(store()->getSingleFingerDatas().size(), 2u);
        },
        true);
    if (IsSkipped()) return;
    engine::ValueMap single = file(StorageManager::kSingleStoreFile);
    // Four entries from before and the new one. A save that wrote back just the readable designs
    // would leave two.
    EXPECT_EQ(single.size(), 5u) << "the damaged entries are kept as they were";
    for (const char* id : {"1700000000001", "1700000000002", "17000x0000003", "1700000000004", "1800000000000"})
        EXPECT_EQ(single.count(id), 1u) << id;
}

TEST_F(NailStore, DeletingKeepsThePicturesAndAnUnknownIdRewritesTheFileUnchanged)
{
    writePicturesOf("1700000000001", 0);
    writePicturesOf("1700000000002", 0);
    write(StorageManager::kSingleStoreFile, plist("<key>1700000000001</key>" + record("1700000000001", 0) +
                                                  "<key>1700000000002</key>" + record("1700000000002", 0)));
    freshStart([this] {
        // This list is kept across the delete on purpose: its second item is read again below,
        // after a newer list has been fetched.
        std::vector<StorageDataItem*> before = store()->getSingleFingerDatas();
        store()->deleteStoredNailInfo("1700000000001", true);
        std::vector<StorageDataItem*> after = store()->getSingleFingerDatas();
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0]->getDataID(), "1700000000002");
        EXPECT_EQ(before[1]->getDataID(), "1700000000002") << "the list before stays readable until the next";
        EXPECT_TRUE(exists("1700000000001_thumbnail.png"));
        EXPECT_TRUE(exists("1700000000001_0_canvas.png"));
        // The flag picks the store: true for single nails, false for hands. This id exists among
        // the single nails, so the call must not touch it there, yet it still writes a hand file,
        // which the test then finds empty.
        store()->deleteStoredNailInfo("1700000000002", false);
        EXPECT_EQ(store()->getSingleFingerDatas().size(), 1u) << "the hand store has no such id";
        EXPECT_TRUE(exists(StorageManager::kFullStoreFile)) << "written even so";
    });
    EXPECT_EQ(file(StorageManager::kSingleStoreFile).size(), 1u);
    EXPECT_TRUE(file(StorageManager::kFullStoreFile).empty());
}

TEST_F(NailStore, SlotCountersStartAtTwoSlotsAndTwoVideos)
{
    freshStart([] {
        for (auto kind : {StorageManager::FULL_FINGER, StorageManager::SINGLE_FINGER}) {
            EXPECT_EQ(store()->getMaxStoreCount(kind), 2);
            EXPECT_EQ(store()->getCurrentStoreCount(kind), 0);
            EXPECT_EQ(store()->getCurrentVideoWatchCount(kind), 0);
            EXPECT_EQ(store()->getVideoTargetCount(kind), 2);
        }
        // A kind that is neither of the two has 0 slots and does not fall back to one of them.
        EXPECT_EQ(store()->getMaxStoreCount(static_cast<StorageManager::ItemType>(7)), 0);
        store()->increaseMaxStoreCount(StorageManager::SINGLE_FINGER, 1);
        EXPECT_EQ(store()->getMaxStoreCount(StorageManager::SINGLE_FINGER), 3);
        EXPECT_EQ(store()->getMaxStoreCount(StorageManager::FULL_FINGER), 2);
    });
    // A second process sees the count of the first, so the counter is saved with the settings and
    // not just held in memory.
    freshStart([] { EXPECT_EQ(store()->getMaxStoreCount(StorageManager::SINGLE_FINGER), 3) << "kept over a restart"; });
}

// The popup's order: a watched video, and at the target a new slot and a doubled target.
TEST_F(NailStore, EachOpenedSlotDoublesTheVideosTheNextOneNeeds)
{
    freshStart([] {
        const auto kind = StorageManager::FULL_FINGER;
        // The clock is held so that the time limit on video progress cannot run out between the
        // rounds.
        engine::setTimeOverrideMillis(1700000000000);
        // Three slots are opened, after 2, 4 and 8 videos. That takes the slots from 2 to 5 and
        // leaves the next target at 16. The inner loop expects to count from 1 again each time, so
        // the reset has to clear the count as well as double the target.
        for (int target : {2, 4, 8}) {
            for (int watched = 1; watched <= target; ++watched) {
                store()->increaseVideoWatchCount(kind, 1);
                EXPECT_EQ(store()->getCurrentVideoWatchCount(kind), watched);
            }
            ASSERT_EQ(store()->getVideoTargetCount(kind), target);
            store()->resetVideoStatus(kind);
            store()->increaseMaxStoreCount(kind, 1);
            // A reset leaves no time window running; "0" stands until a counter is read or a video
            // is watched.
            EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("KEY_LATEST_WATCH_TIME"), "0");
        }
        EXPECT_EQ(store()->getMaxStoreCount(kind), 5);
        EXPECT_EQ(store()->getVideoTargetCount(kind), 16);
        EXPECT_EQ(store()->getVideoTargetCount(StorageManager::SINGLE_FINGER), 2) << "the other kind keeps its own";
    });
}

TEST_F(NailStore, VideoProgressOfBothKindsLastsFor86400SecondsAfterTheLastVideo)
{
    freshStart([] {
        engine::SettingsStore* settings = engine::SettingsStore::getInstance();
        // The clock is set in milliseconds while the stamp is kept in seconds, so this start is
        // stored as "1700000000".
        const int64_t start = 1700000000000;
        engine::setTimeOverrideMillis(start);
        EXPECT_EQ(store()->getCurrentVideoWatchCount(StorageManager::SINGLE_FINGER), 0);
        EXPECT_EQ(settings->getStringForKey("KEY_LATEST_WATCH_TIME"), "1700000000") << "the first read starts a window";
        store()->increaseVideoWatchCount(StorageManager::SINGLE_FINGER, 1);
        // The reset doubles the target from 2 to 4 and clears the stamp. Reading the target in the
        // next line starts a new window, which is why the stamp is back after it.
        store()->resetVideoStatus(StorageManager::SINGLE_FINGER);
        EXPECT_EQ(store()->getVideoTargetCount(StorageManager::SINGLE_FINGER), 2 * 2);
        EXPECT_EQ(settings->getStringForKey("KEY_LATEST_WATCH_TIME"), "1700000000") << "stamped again by that read";

        engine::setTimeOverrideMillis(start + 1000);
        store()->increaseVideoWatchCount(StorageManager::SINGLE_FINGER, 1);
        store()->increaseVideoWatchCount(StorageManager::FULL_FINGER, 1);
        EXPECT_EQ(settings->getStringForKey("KEY_LATEST_WATCH_TIME"), "1700000001");
        // Counted from the last video, at start + 1 s. Both edges are tested: at 86400 seconds the
        // progress is still valid, at 86401 it is gone.
        engine::setTimeOverrideMillis(start + 1000 + 86400 * 1000LL);
        EXPECT_EQ(store()->getCurrentVideoWatchCount(StorageManager::SINGLE_FINGER), 1) << "exactly 86400 s: kept";
        EXPECT_EQ(store()->getVideoTargetCount(StorageManager::SINGLE_FINGER), 4);
        engine::setTimeOverrideMillis(start + 1000 + 86401 * 1000LL);
        // Reading one kind clears the other too, because both share one stamp. The single-nail
        // count and its doubled target are back at 0 and 2 in the checks that follow.
        EXPECT_EQ(store()->getCurrentVideoWatchCount(StorageManager::FULL_FINGER), 0) << "one second more: reset";
        EXPECT_EQ(store()->getCurrentVideoWatchCount(StorageManager::SINGLE_FINGER), 0);
        EXPECT_EQ(store()->getVideoTargetCount(StorageManager::SINGLE_FINGER), 2);
        // The stamp is the time of this read: 1700000001 + 86401 = 1700086402.
        EXPECT_EQ(settings->getStringForKey("KEY_LATEST_WATCH_TIME"), "1700086402")
            << "the next read starts a new window";

        settings->setStringForKey("KEY_LATEST_WATCH_TIME", "soon");
        store()->increaseVideoWatchCount(StorageManager::FULL_FINGER, 2);
        EXPECT_EQ(store()->getCurrentVideoWatchCount(StorageManager::FULL_FINGER), 2) << "text that is no number is 0";
        // The last video was at start + 1 s + 86401 s, so 2 * 86401 = 172802 seconds have passed.
        // The old count of 2 is dropped before the new video is added, giving 1 and not 3.
        engine::setTimeOverrideMillis(start + 1000 + 3 * 86401 * 1000LL);
        store()->increaseVideoWatchCount(StorageManager::FULL_FINGER, 1);
        EXPECT_EQ(store()->getCurrentVideoWatchCount(StorageManager::FULL_FINGER), 1)
            << "a video after a long silence starts from 0";
    });
}

// The start of a child program that stores designs until it is killed: a stage (none: it ends with
// kNoStage), the pack's pictures, the settings read, and a retained hand of five designed nails that the
// rounds (which never return) store.
void storingProgram(const std::function<void(const std::vector<NailItem*>&)>& rounds)
{
    // A local is enough: the rounds do not return, so the stage lasts until the process is killed.
    testing_support::DrawingStage stage(64, 64);
    if (!stage.isReady()) _exit(kNoStage);
    const std::string pack = std::string(SALON_ASSET_DIR) + "/";
    // The pictures for the stickers and decorations are all this program loads. It opens no popup,
    // so it can do without the layout and font folders that freshStart adds.
    engine::FileUtils::getInstance()->setSearchPaths({pack + "res-normal"});
    engine::SettingsStore::getInstance()->reload();
    std::vector<NailItem*> hand;
    for (int i = 0; i < 5; ++i) {
        hand.push_back(designedNail(1 + i, colourOf(i), 0));
        // The rounds drain the autorelease pool after every pass. Without this reference the first
        // drain would free the nails that the next round stores.
        hand.back()->retain();
    }
    rounds(hand);
}

// A program storing and deleting designs in a loop is killed at random moments; every time, the store
// files parse and name only whole pictures.
TEST_F(NailStore, AKillAtAnyMomentLeavesStoreFilesThatNameOnlyWholePictures)
{
    // An empty start that only finds out whether a stage can be made, so that the test is skipped
    // here and does not fail later in a child.
    freshStart([] {}, true);
    if (IsSkipped()) return;
    // A fixed seed gives the same series of delays on each run; where exactly in a save the kill
    // falls still depends on the machine.
    std::mt19937 random(28);
    // Counted from the child's first whole round, so that a slow start (a busy machine) kills no child
    // before it stores.
    std::uniform_int_distribution<int> delayMicros(0, 400000);
    const int kKills = 25;
    int kills = 0;
    int recordsSeen = 0;
    for (; kills < kKills; ++kills) {
        // The child writes one byte into this pipe after its first whole round, and the test waits
        // for it before it starts the delay.
        int stored[2];
        ASSERT_EQ(pipe(stored), 0);
        pid_t child = testing_support::startChild([stored] {
            close(stored[0]);
            storingProgram([stored](const std::vector<NailItem*>& hand) {
                for (int round = 0;; ++round) {
                    store()->storeFingerNail({hand[round % 5]});
                    store()->storeFingerNail(hand);
                    // The lists run in order of their ids, so the front is the oldest design.
                    // Trimming to three single nails and two hands keeps the files small over the
                    // 25 children, which all work on the same folder, and lets kills fall into
                    // deletes as well as saves.
                    if (store()->getSingleFingerDatas().size() > 3)
                        store()->deleteStoredNailInfo(store()->getSingleFingerDatas().front()->getDataID(), true);
                    if (store()->getFullFingerDatas().size() > 2)
                        store()->deleteStoredNailInfo(store()->getFullFingerDatas().front().front()->getDataID(),
                                                      false);
                    // Without a drain in the loop, the objects autoreleased by each round would
                    // pile up until the kill.
                    engine::AutoreleasePool::getInstance().drain();
                    if (round == 0) {
                        const char done = 1;
                        // The leading colons are needed: inside the fixture a plain write is its
                        // own helper for text files.
                        if (::write(stored[1], &done, 1) != 1) _exit(1);
                        close(stored[1]);
                    }
                }
            });
        });
        // The test's copy of the write end has to be closed before the read below. While it is
        // open, the read would wait forever on a child that died early; closed, the read returns 0
        // and the failure is reported.
        close(stored[1]);
        ASSERT_GT(child, 0);
        char done = 0;
        const bool roundStored = ::read(stored[0], &done, 1) == 1;
        close(stored[0]);
        // The child is dealt with before the assertion, which leaves the test at once and would
        // otherwise leave the process behind.
        if (!roundStored) testing_support::killChild(child);
        ASSERT_TRUE(roundStored) << "the child ended before its first round was stored (no GL stage?)";
        usleep(static_cast<useconds_t>(delayMicros(random)));
        ASSERT_TRUE(testing_support::killChild(child)) << "the child ended before it was killed";

        for (const char* name : {StorageManager::kSingleStoreFile, StorageManager::kFullStoreFile}) {
            if (!exists(name)) continue;
            // A file that does not parse yields an empty map, just like an empty store, so the log
            // is what tells the two apart.
            testing_support::LogCapture log;
            engine::ValueMap entries = file(name);
            ASSERT_FALSE(log.contains("FileUtils")) << "kill " << kills << ": " << name << " does not parse";
            for (auto& [id, entry] : entries) {
                std::vector<engine::Value> records;
                // An entry is a list of records in the hand store and a single record in the
                // other. Both are brought into one list so that the same checks run over them. A
                // hand has to hold five, since part of a hand means that a save was cut in half.
                if (std::string(name) == StorageManager::kFullStoreFile) {
                    records = entry.asValueVector();
                    EXPECT_EQ(records.size(), 5u);
                } else {
                    records.push_back(entry);
                }
                for (const engine::Value& r : records) {
                    const engine::ValueMap& fields = r.asValueMap();
                    ++recordsSeen;
                    for (const char* key : kRecordKeys) ASSERT_EQ(fields.count(key), 1u) << key;
                    for (const char* key : {"KEY_CANVAS_FILE_NAME", "KEY_THUMBNAIL_FILE_NAME"}) {
                        engine::Image picture;
                        const std::string named = fields.at(key).asString();
                        // Decoding the picture says more than its presence would: a file cut off
                        // in the middle of writing exists too.
                        ASSERT_TRUE(picture.initWithImageFile(_writable.file(named)))
                            << "kill " << kills << ": " << id << " names " << named << ", not a whole picture";
                    }
                }
            }
        }
    }
    // Guards against passing on empty files. A child is killed only after a whole round, which
    // stores 1 + 5 records, so the sum should be well above one per kill.
    EXPECT_GT(recordsSeen, kills) << "the children were killed before they stored anything";
}


// Picture names that reach past the writable folder's own files leave their design out, even when a
// file is there to be found by that name.
TEST_F(NailStore, PictureNamesThatAreNoBareFileNamesLeaveTheirDesignOut)
{
    // The pictures outside the plain names are really there, so a design that is left out is
    // refused for its name and not for a missing file.
    std::filesystem::create_directories(_writable.file("sub"));
    writePicture("sub/x.png");
    writePicture("own.png");
    writePicturesOf("1700000000001", 0);
    // For a path that ends in a separator, parent_path() takes off just that separator, so
    // "/tmp/abc/" gives "abc". The third name below then climbs out of the folder and comes back
    // to a file that exists.
    const std::string folderName = std::filesystem::path(_writable.path()).parent_path().filename().string();
    const std::string hostile[] = {"sub/x.png", _writable.file("own.png"), "../" + folderName + "/own.png", ".."};
    std::string body = "<key>1700000000001</key>" + record("1700000000001", 0);
    for (size_t i = 0; i < 4; ++i) {
        std::string entry = record("1700000000001", 0);
        const std::string own = "1700000000001_0_canvas.png";
        // Even entries get the odd name as their canvas, odd entries as their thumbnail, so both
        // fields are tested. The other field keeps a good name with an existing picture.
        const std::string field = i % 2 == 0 ? own : "1700000000001_thumbnail.png";
        entry.replace(entry.find(field), field.size(), hostile[i]);
        // The digit goes on the end of the key, giving 1700000000010 to 1700000000013. These are
        // proper numbers, distinct from the sound entry, so no design is dropped because of its
        // id.
        body += "<key>170000000001" + std::to_string(i) + "</key>" + entry;
    }
    write(StorageManager::kSingleStoreFile, plist(body));
    freshStart([&] {
        testing_support::LogCapture log;
        std::vector<StorageDataItem*> singles = store()->getSingleFingerDatas();
        ASSERT_EQ(singles.size(), 1u);
        EXPECT_EQ(singles[0]->getDataID(), "1700000000001");
        for (const std::string& name : hostile) EXPECT_TRUE(log.contains("\"" + name + "\"")) << name;
        EXPECT_EQ(log.count("left out"), 4);
    });
}


// A damaged store file is kept aside as it was before the next save writes the store again.
TEST_F(NailStore, ADamagedStoreIsKeptAsItWasBeforeTheNextSave)
{
    // The cut at 180 characters falls inside the name of the record's second key. The text begins
    // like a good store but cannot be parsed.
    const std::string damaged = plist("<key>1700000000001</key>" + record("1700000000001", 0)).substr(0, 180);
    for (const char* name : {StorageManager::kSingleStoreFile, StorageManager::kFullStoreFile}) {
        SCOPED_TRACE(name);
        write(name, damaged);
        const bool single = std::string(name) == StorageManager::kSingleStoreFile;
        freshStart([&] {
            testing_support::LogCapture log;
            EXPECT_TRUE((single ? store()->getSingleFingerDatas().size() : store()->getFullFingerDatas().size()) == 0);
            // The name of the kept copy is logged once, when the file is first read.
            EXPECT_EQ(log.count(std::string(name) + ".corrupt"), 1);
            // Deleting an id that does not exist is used as the simplest save: it rewrites the
            // chosen store and needs no drawing.
            store()->deleteStoredNailInfo("1", single);
        });
        // Compared as text with what the test wrote, so the copy must be the damaged file itself
        // and not a cleaned-up rendering of it.
        EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(_writable.file(name + std::string(".corrupt"))),
                  damaged);
        EXPECT_TRUE(exists(name));
        EXPECT_TRUE(file(name).empty());
    }
}


// Single-nail and whole-hand saves killed at random moments: the next start leaves only the store
// files, the settings and the pictures the store names.
TEST_F(NailStore, AKilledSaveLeavesNothingBehindOnceTheProgramStartsAgain)
{
    freshStart([] {}, true);
    if (IsSkipped()) return;
    // Lists the files in the folder that are neither a store file, the settings nor a picture
    // named by a record, separated by spaces. Empty text means that nothing was left behind. The
    // names come from the store files on disk, so it has to run after the restart has finished.
    auto leftBehind = [this] {
        std::set<std::string> named{StorageManager::kSingleStoreFile, StorageManager::kFullStoreFile, "settings.plist"};
        auto add = [&named](const engine::Value& record) {
            for (const char* key : {"KEY_CANVAS_FILE_NAME", "KEY_THUMBNAIL_FILE_NAME"})
                named.insert(record.asValueMap().at(key).asString());
        };
        for (auto& [id, entry] : file(StorageManager::kSingleStoreFile)) add(entry);
        for (auto& [id, entry] : file(StorageManager::kFullStoreFile)) {
            for (const engine::Value& record : entry.asValueVector()) add(record);
        }
        std::string left;
        for (const auto& entry : std::filesystem::directory_iterator(_writable.path())) {
            if (!named.count(entry.path().filename().string())) left += entry.path().filename().string() + " ";
        }
        return left;
    };
    // The helper gets the program to kill, the check and the restart as functions. The restart
    // needs no stage: asking for the list is enough to build the store, and nothing is drawn.
    saved_files_test::expectAKilledSaveLeavesNothingBehind(
        46, 300000, 1000000, 8,
        [] {
            storingProgram([](const std::vector<NailItem*>& hand) {
                // Called when the hand is ready and just before the first save, so the slow
                // preparation of the stage and the nails lies before it.
                saved_files_test::savingStarts();
                for (int round = 0;; ++round) {
                    store()->storeFingerNail({hand[round % 5]});
                    store()->storeFingerNail(hand);
                    engine::AutoreleasePool::getInstance().drain();
                }
            });
        },
        leftBehind, [this] { freshStart([] { store()->getSingleFingerDatas(); }); });
}


// A store file that cannot be written stores nothing: no design in the list, no picture left.
TEST_F(NailStore, ADesignWhoseStoreCannotBeWrittenLeavesNoPicture)
{
    freshStart(
        [this] {
            // Refuses to put a finished file in its place when the name ends in .zb, which the
            // store files do. Pictures still go through, so a save fails after its pictures were
            // written and has to take them away again.
            engine::FileUtils::getInstance()->setReplaceHook(
                [](const std::string&, const std::string& final) {
                    return std::filesystem::path(final).extension() != ".zb";
                });
            std::vector<NailItem*> hand;
            for (int i = 0; i < 5; ++i) hand.push_back(designedNail(1 + i, colourOf(i), 0));
            EXPECT_EQ(store()->storeFingerNail({hand[0]}), "");
            EXPECT_EQ(store()->storeFingerNail(hand), "");
            // Taken off before the checks, since the last of them needs a save that works.
            engine::FileUtils::getInstance()->setReplaceHook(nullptr);
            EXPECT_TRUE(store()->getSingleFingerDatas().empty());
            EXPECT_TRUE(store()->getFullFingerDatas().empty());
            std::string left;
            for (const auto& entry : std::filesystem::directory_iterator(_writable.path())) {
                const std::string name = entry.path().filename().string();
                if (name.find(".png") != std::string::npos || name.find(".unsaved") != std::string::npos)
                    left += name + " ";
            }
            EXPECT_EQ(left, "");
            // A design that failed to save must not linger in memory either. Otherwise this save
            // would write it along with the new one, and the file would hold more than one entry.
            EXPECT_FALSE(store()->storeFingerNail({hand[1]}).empty());
            EXPECT_EQ(file(StorageManager::kSingleStoreFile).size(), 1u) << "the next save writes no ghost of it";
        },
        true);
}

} // namespace
