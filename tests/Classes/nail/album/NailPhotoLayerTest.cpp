// The photo album on the pack's layouts with the real Java side: the nails rendered into files that go
// when it closes, the cards the photo table allows (bad rows left out), the nails on each card where its
// placement table puts them (pixels), a locked card opened by videos counted for the pending photo, the
// listener take-over, a chosen card saved to the album and shared, and its way back into the strip.
#include "nail/NailPhotoLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "android/AlertDialog.h"
#include "engine/app/Application.h"
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "Classes/nail/album/AlbumTestStage.h"
#include "Component/ui/PopupRegistry.h"
#include "LumoFramework/LumoExpanded/CircleScrollView.h"
#include "depends/component/data/RoleManager.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "nail/NailItem.h"
#include "nail/NailPhotoDataManager.h"
#include "nail/NailPhotoItem.h"
#include "support/ImageCompare.h"

namespace {

using engine::Color4B;
using TouchType = engine::ui::Widget::TouchEventType;
using testing_support::JavaSideEnvironment;

// Runs the album on a stage with the pack's layouts and the Java side. The fixture puts five
// hidden nails of one shape and five colours into the scene; opening the album renders them into
// files, from which the cards build their pictures by the placement tables. Clicks mostly call a
// card's handler directly, while a finished video is fired in Java and comes back to whichever
// listener the ads manager holds, so a wait and a frame must pass before its effect is read.
// Closing the album or a card is animated, and the tests let those frames run before they look at
// what was put back.
const char* const kAds = "com/lumo/salon/ads/DesktopAds";
// Frames of "out" (20 to 32), with one to spare.
const int kOutFrames = 14;
// Each nail its own colour, so the card shows which nail went where.
const engine::Color3B kColours[] = {{230, 40, 40}, {40, 200, 60}, {40, 80, 230}, {240, 200, 30}, {160, 60, 200}};

bool fileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Images are reference counted, so the unique_ptr gives its reference back with release instead of
// deleting the object.
struct ImageDeleter {
    void operator()(engine::Image* image) const { image->release(); }
};
using ImagePtr = std::unique_ptr<engine::Image, ImageDeleter>;

// Whether a logged line holds the text.
bool logged(const testing_support::LogCapture& log, const std::string& text)
{
    for (const std::string& line : log.lines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

// The largest difference in one colour channel, alpha left out: (230, 40, 40) against (160, 60,
// 200) differs by 70, 20 and 160, which gives 160.
int channelDistance(const Color4B& a, const Color4B& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class RecordingListener : public ZBAdsDelegate {
public:
    void onAdsRewarded(int, std::string, int, bool) override { ++rewards; }
    int rewards = 0;
};

class Album : public album_test::AlbumTest {
protected:
    void SetUp() override
    {
        AlbumTest::SetUp();
        if (IsSkipped()) return;
        for (const engine::Color3B& colour : kColours) {
            NailItem* nail = NailItem::create();
            // A fatal failure in SetUp keeps the test body from running, so no test meets fewer
            // than five nails.
            ASSERT_NE(nail, nullptr);
            // One shape for the five, so that colour alone tells them apart in a picture.
            nail->updateNailShape(3);
            nail->getBottom()->setColor(colour);
            // The old polish off, so the tinted nail picture shows.
            nail->getSmearNode()->clearSelf();
            // Hidden in the scene, which doesn't stop renderNail from drawing them.
            nail->setVisible(false);
            scene()->addChild(nail);
            nails.push_back(nail);
        }
        step();
    }

    // Runs a single frame, so the strip is still on its way in; a test that needs it in place
    // steps further.
    NailPhotoLayer* open()
    {
        NailPhotoLayer* album = NailPhotoLayer::show(nails, nullptr);
        step();
        return album;
    }
    // Cards are found by photo id because bad rows leave gaps: photo 8 is at index 5. Null if the
    // album left the photo out.
    static NailPhotoItem* card(NailPhotoLayer* album, int photoId)
    {
        for (NailPhotoItem* item : album->getCards()) {
            if (item->getPhotoId() == photoId) return item;
        }
        return nullptr;
    }
    // Searches below one card's panel, since the cards share the names of their parts.
    template <class T = engine::ui::Button>
    static T* inCard(NailPhotoItem* item, const std::string& name)
    {
        return StudioLayer::findViewByName<T>(item->getCardPanel(), name);
    }
    // Goes past the button's position, visibility and touch switch; where those matter a test uses
    // tap.
    static void click(NailPhotoItem* item, const std::string& name)
    {
        item->onButtonClick(inCard(item, name), TouchType::ENDED);
    }
    static std::string text(NailPhotoItem* item, const std::string& name)
    {
        return inCard<engine::ui::Text>(item, name)->getString();
    }
    // A video watched to its end, reported by the Java side as the SDK would.
    void fireReward(bool skipped)
    {
        // The signature stands for a string, an int and the skipped flag. The report comes back
        // from the Java side in its own time, so it is waited for and a frame is run before the
        // caller reads a counter.
        testing_support::JavaString name("video");
        testing_support::callStatic(kAds, "fireAdsRewarded", "(Ljava/lang/String;IZ)V", static_cast<jstring>(name), 1,
                                    skipped ? JNI_TRUE : JNI_FALSE);
        android::waitForJavaSide(5000);
        step();
    }
    ImagePtr renderedCentre(NailItem* nail, Color4B* centre)
    {
        // newImage hands over a reference of its own, which ImagePtr takes and later releases.
        ImagePtr image(nail->renderNail()->newImage());
        *centre = image->getPixel(image->getWidth() / 2, image->getHeight() / 2);
        return image;
    }
    // The card picture's pixel under a point of the photo (y up).
    static Color4B photoPixel(engine::Image* picture, float x, float y)
    {
        // Image rows count from the top: in a picture 440 high, y 50 is row 440 - 1 - 50 = 389.
        return picture->getPixel(static_cast<int>(x), picture->getHeight() - 1 - static_cast<int>(y));
    }

    std::vector<NailItem*> nails;
};

TEST_F(Album, TheNailsAreRenderedIntoFilesThatGoWhenTheAlbumCloses)
{
    NailPhotoLayer* album = open();
    ASSERT_NE(album, nullptr);
    // A copy, because the album's own list is empty after closing and the names are still needed
    // to look for the files.
    const std::vector<std::string> files = album->getRenderedNailFiles();
    ASSERT_EQ(files.size(), 5u);
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_NE(files[i].find("NailImageSufix.png"), std::string::npos) << files[i];
        EXPECT_EQ(std::count(files.begin(), files.end(), files[i]), 1) << "one file per nail";
        engine::Image saved;
        ASSERT_TRUE(saved.initWithImageFile(folder + files[i]));
        // The corner lies outside the nail, so an alpha of 0 shows that the background wasn't
        // filled in.
        EXPECT_EQ(saved.getPixel(0, 0).a, 0) << "kept with its alpha";
        Color4B centre;
        ImagePtr rendered = renderedCentre(nails[i], &centre);
        EXPECT_LE(channelDistance(saved.getPixel(saved.getWidth() / 2, saved.getHeight() / 2), centre), 2);
    }

    // The scene lets go of the album when "out" ends; without this reference the checks after that
    // could read a destroyed object.
    album->retain();
    album->onButtonClick(StudioLayer::findViewByName<engine::ui::Button>(album->getRootNode(), "btn_close"),
                         TouchType::ENDED);
    EXPECT_EQ(album->getParent(), scene()) << "while \"out\" plays";
    step(kOutFrames);
    EXPECT_EQ(album->getParent(), nullptr);
    for (const std::string& file : files) EXPECT_FALSE(fileExists(folder + file)) << file;
    EXPECT_TRUE(album->getRenderedNailFiles().empty());
    album->release();
}

TEST_F(Album, AnAlbumThatNeverCameOnStageRemovesItsFilesAsItGoes)
{
    NailPhotoLayer* album = NailPhotoLayer::createWithType(nails);
    ASSERT_NE(album, nullptr);
    album->retain();
    // Drops the reference that creation left in the pool. The retain above is then the last one,
    // so release destroys the album at once and its destructor has to remove the files.
    engine::AutoreleasePool::getInstance().drain();
    const std::vector<std::string> files = album->getRenderedNailFiles();
    ASSERT_EQ(files.size(), 5u);
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    EXPECT_TRUE(fileExists(folder + files[0]));
    album->release();
    for (const std::string& file : files) EXPECT_FALSE(fileExists(folder + file)) << file;
}

TEST_F(Album, RowsWithABadNumberAreLeftOutAndAPhotoWithoutPlacementsShowsNoNails)
{
    // The capture starts first because rows are judged while the album is built. The album is then
    // shown without the frame that open() runs, so the strip is still at its starting height.
    testing_support::LogCapture log;
    NailPhotoLayer* album = NailPhotoLayer::show(nails, nullptr);
    ASSERT_NE(album, nullptr);
    EXPECT_FLOAT_EQ(album->getStrip()->getPositionY(), -660.0f);
    std::vector<int> ids;
    for (NailPhotoItem* item : album->getCards()) ids.push_back(item->getPhotoId());
    // Rows 6 and 7 drop out for a cell that is no number, while row 5, whose style has no
    // placement table at all, stays.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 8, 9, 10}));
    EXPECT_TRUE(logged(log, "PhotoNail_transfomrInfo_9.csv"));
    NailPhotoItem* bare = album->getCards()[4];
    ASSERT_NE(bare->getIcon(), nullptr);
    EXPECT_EQ(bare->getIcon()->getChildrenCount(), 0u) << "the photo of a style without placements has no nails";
    EXPECT_NE(album->getCards()[0]->getIcon()->getChildrenCount(), 0u);
    EXPECT_TRUE(logged(log, "photo row 6: \"nailcount\" is no number"));
    // Rows are numbered without the heading, so the bad cell is in the second row of places.
    EXPECT_TRUE(logged(log, "PhotoNail_transfomrInfo_8.csv row 2: \"positiony\" is no number"));
    // The shown cards lie side by side in the strip.
    for (size_t i = 0; i < album->getCards().size(); ++i) {
        EXPECT_FLOAT_EQ(album->getCards()[i]->getPosition().y, 330.0f);
    }
    step(20);
    EXPECT_FLOAT_EQ(album->getStrip()->getPositionY(), 100.0f) << "the strip came in";
}

TEST_F(Album, EachCardShowsTheNailsWhereItsPlacementTableSays)
{
    NailPhotoLayer* album = open();
    ASSERT_NE(album, nullptr);
    std::vector<Color4B> centres(nails.size());
    // The colours are measured instead of taken from kColours, since the tint is mixed with the
    // nail's own picture.
    for (size_t i = 0; i < nails.size(); ++i) renderedCentre(nails[i], &centres[i]);
    for (size_t i = 0; i < centres.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            // The pixel checks below allow 12. With more than 40 between two nails, a pixel within
            // 12 of the right one is over 28 away from the other, so a mixed-up nail can't pass.
            ASSERT_GT(channelDistance(centres[i], centres[j]), 40)
                << "nails look alike: " << int(centres[i].r) << "," << int(centres[i].g) << "," << int(centres[i].b)
                << " / " << int(centres[j].r) << "," << int(centres[j].g) << "," << int(centres[j].b);
        }
    }

    struct Case {
        int photo;
        // The nail each placement row shows, in row order.
        std::vector<int> nailOfRow;
    };
    // Ten places take the five nails twice. Six take nails 0 to 2 twice, one run for each half,
    // rather than 0 to 4 and then 0 again.
    const Case cases[] = {{1, {0, 1, 2, 3, 4}}, {2, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}}, {8, {0, 1, 2, 0, 1, 2}}};
    for (const Case& c : cases) {
        NailPhotoItem* item = card(album, c.photo);
        ASSERT_NE(item, nullptr);
        NailPhotoDataItem* photo = NailPhotoDataManager::getInstance()->getNailPhotoDataItem(c.photo);
        std::vector<NailTransform> places;
        ASSERT_TRUE(NailPhotoItem::readNailTransforms(photo->getStyletype(), &places));
        // The loop below finds a row's sprite by its index among the children, so there must be
        // one sprite per row.
        ASSERT_EQ(item->getIcon()->getChildrenCount(), c.nailOfRow.size());
        // Draws the card into the picture that getCardPicture returns, so it has to come first.
        item->storeUserNailPreview();
        engine::Image* picture = item->getCardPicture();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getWidth(), 340);
        EXPECT_EQ(picture->getHeight(), 440);
        for (size_t row = 0; row < c.nailOfRow.size(); ++row) {
            const NailTransform& place = places[row];
            // Places serve as pixel positions unchanged apart from the flip of y. The tolerance is
            // wider than the 2 allowed for the files, as the nail is drawn here scaled and turned.
            EXPECT_LE(channelDistance(photoPixel(picture, place.x, place.y), centres[c.nailOfRow[row]]), 12)
                << "photo " << c.photo << " row " << row;
            engine::Node* sprite = item->getIcon()->getChildren().at(row);
            EXPECT_FLOAT_EQ(sprite->getRotation(), place.rotation);
            EXPECT_FLOAT_EQ(sprite->getScale(), place.scale);
        }
    }
}

TEST_F(Album, APhotoCardMatchesItsReference)
{
    NailPhotoLayer* album = open();
    ASSERT_NE(album, nullptr);
    NailPhotoItem* item = card(album, 1);
    ASSERT_NE(item, nullptr);
    item->storeUserNailPreview();
    // The reference holds the fixture's shape and colours, so changing either calls for a new
    // reference picture.
    EXPECT_TRUE(testing_support::matchesReference(item->getCardPicture(),
                                                  std::string(SALON_TEST_DATA_DIR) + "/references/nail_photo_card.png",
                                                  "nail_photo_card", stage().getRendererString()));
}

TEST_F(Album, VideosCountForThePhotoThatAskedLastAndOpenItAtItsNeed)
{
    NailPhotoLayer* album = open();
    ASSERT_NE(album, nullptr);
    NailPhotoItem* three = card(album, 3);
    NailPhotoItem* four = card(album, 4);
    ASSERT_NE(three, nullptr);
    ASSERT_NE(four, nullptr);
    EXPECT_FALSE(inCard(four, "btn_choose")->isVisible());
    EXPECT_TRUE(inCard<engine::Node>(four, "currency")->isVisible());
    EXPECT_EQ(text(four, "Text_1"), "0");
    EXPECT_EQ(text(four, "Text_2"), "3");
    EXPECT_TRUE(inCard(card(album, 1), "btn_choose")->isVisible());
    EXPECT_FALSE(inCard<engine::Node>(card(album, 1), "currency")->isVisible());

    // Photo 3 asks, then photo 4: the video is photo 4's.
    click(three, "Button");
    click(four, "Button");
    // There is one pending id for the whole game, so the last card to ask replaces the one before.
    EXPECT_EQ(GameData::getInstance()->getRewardAdsName(), "4");
    fireReward(true);
    EXPECT_EQ(text(four, "Text_1"), "0") << "a skipped video counts nothing";
    // No new click is needed: the skipped video left photo 4 pending, and this one is counted for
    // it.
    fireReward(false);
    EXPECT_EQ(text(four, "Text_1"), "1");
    EXPECT_NEAR(inCard<engine::ui::LoadingBar>(four, "LoadingBar")->getPercent(), 33.333f, 0.01f);
    EXPECT_EQ(GameData::getInstance()->getRewardAdsName(), "");
    EXPECT_EQ(NailPhotoDataManager::getInstance()->getWatchVideoCount(3), 0);

    // Photo 3 has to ask again, since a counted video clears the pending id.
    click(three, "Button");
    fireReward(false);
    EXPECT_TRUE(inCard(three, "btn_choose")->isVisible()) << "one video opens photo 3 at once";
    EXPECT_FALSE(inCard<engine::Node>(three, "currency")->isVisible());
    EXPECT_FALSE(inCard(four, "btn_choose")->isVisible());
}

TEST_F(Album, WhileOpenTheAlbumIsTheOnlyAdsListenerAndGivesTheOthersBack)
{
    RecordingListener before;
    RVAdsManager::getInstance()->addDelegate(&before);
    NailPhotoLayer* album = open();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(RVAdsManager::getInstance()->getStoredDelegates(), std::vector<ZBAdsDelegate*>{album});
    fireReward(false);
    EXPECT_EQ(before.rewards, 0);
    // Ids in the table run from 1 to 10, so a count under 0 opens no card.
    EXPECT_EQ(NailPhotoDataManager::getInstance()->getWatchVideoCount(0), 1) << "no pending photo: photo 0";

    album->dismiss();
    step(kOutFrames);
    fireReward(false);
    // Still 1 after two rewards: the first went to the album, the second to the listener that was
    // given back.
    EXPECT_EQ(before.rewards, 1);
    // The listener is a local variable and must be off the list before it goes out of scope.
    RVAdsManager::getInstance()->removeDelegate(&before);
}

TEST_F(Album, AChosenCardIsSavedToTheAlbumSharedAndGoesBackToItsPlace)
{
    NailPhotoLayer* album = open();
    ASSERT_NE(album, nullptr);
    step(20);
    NailPhotoItem* item = card(album, 1);
    ASSERT_NE(item, nullptr);
    engine::Node* strip = item->getParent();
    const engine::Vec2 place = item->getPosition();
    const float scale = item->getScale();
    const size_t picturesBefore = RoleManager::getInstance()->getNailFileName().size();

    // Choosing moves the card out of the strip into a dim layer on the scene, and the album behind
    // it stops taking touches until the card is back.
    click(item, "btn_choose");
    ASSERT_NE(item->getDimLayer(), nullptr);
    EXPECT_EQ(item->getParent(), item->getDimLayer());
    EXPECT_EQ(item->getDimLayer()->getParent(), scene());
    EXPECT_FALSE(inCard(item, "btn_choose")->isVisible());
    EXPECT_TRUE(inCard(item, "btn_save")->isVisible());
    EXPECT_TRUE(inCard(item, "btn_share")->isVisible());
    EXPECT_FALSE(StudioLayer::findViewByName<engine::ui::Button>(album->getRootNode(), "btn_close")->isTouchEnabled());
    EXPECT_FALSE(album->getStrip()->isTouchEnabled());
    // The frames cover the card's way to (320, 480), the middle of the 640 by 960 stage, and its
    // growth to 1.3.
    step(35);
    EXPECT_FLOAT_EQ(item->getScale(), 1.3f);
    EXPECT_EQ(item->getPosition(), engine::Vec2(320, 480));
    EXPECT_EQ(item->getDimLayer()->getOpacity(), 127);

    // The file is named by the clock's milliseconds, so fixing the clock makes its path known
    // beforehand.
    engine::setTimeOverrideMillis(1780000000456);
    click(item, "btn_save");
    const std::string saved = JavaSideEnvironment::picturesPath() + "1780000000456.png";
    ASSERT_TRUE(fileExists(saved));
    engine::Image album_picture;
    ASSERT_TRUE(album_picture.initWithImageFile(saved));
    EXPECT_EQ(album_picture.getWidth(), 340);
    EXPECT_EQ(album_picture.getPixel(170, 300), item->getCardPicture()->getPixel(170, 300));
    EXPECT_TRUE(inCard(item, "btn_save")->isTouchEnabled());
    std::vector<std::string> calls = testing_support::drainJavaCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "popAlertDialog(Save Successfully!, )"), 1);

    engine::setTimeOverrideMillis(1780000000789);
    click(item, "btn_share");
    android::waitForJavaSide(5000);
    EXPECT_TRUE(fileExists(JavaSideEnvironment::picturesPath() + "Shares/1780000000789.png"));
    // min(n + 2, 2) is 2 whatever n was: two new pictures fill the list even if an earlier test
    // left some in it.
    EXPECT_EQ(RoleManager::getInstance()->getNailFileName().size(), std::min<size_t>(picturesBefore + 2, 2))
        << "both went to the girl's nail pictures (two at most)";

    // The card's own close button. The album has another of the same name, which is switched off
    // at this point.
    click(item, "btn_close");
    step(35);
    EXPECT_EQ(item->getParent(), strip);
    EXPECT_EQ(item->getPosition(), place);
    EXPECT_FLOAT_EQ(item->getScale(), scale);
    EXPECT_EQ(item->getDimLayer(), nullptr);
    EXPECT_TRUE(inCard(item, "btn_choose")->isVisible());
    EXPECT_FALSE(inCard(item, "btn_save")->isVisible());
    EXPECT_TRUE(StudioLayer::findViewByName<engine::ui::Button>(album->getRootNode(), "btn_close")->isTouchEnabled());
    EXPECT_TRUE(album->getStrip()->isTouchEnabled());
}

TEST_F(Album, TheCaptionTakesTheLanguagesFontAndIsSmallerInChinese)
{
    for (const char* language : {"en", "zh"}) {
        // Set before the opening, so that the album is built in this language.
        engine::SettingsStore::getInstance()->setStringForKey("languageCode", language);
        NailPhotoLayer* album = open();
        ASSERT_NE(album, nullptr);
        auto* caption = StudioLayer::findViewByName<engine::ui::Text>(album->getRootNode(), "introduce_0_0");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getFontName(), GameData::getInstance()->getLanguageFont());
        EXPECT_EQ(caption->getString(), lumoFramework::Localization::getInstance()->getString(12027));
        EXPECT_FALSE(caption->getString().empty());
        EXPECT_FLOAT_EQ(caption->getFontSize(), std::string(language) == "zh" ? 30.0f : 26.0f) << language;
        // Taken away without playing "out", so the next language starts without this album.
        album->removeFromParent();
    }
}

TEST_F(Album, TheRegistryOpensTheAlbumWithTheHandOnStage)
{
    ASSERT_TRUE(PopupRegistry::has("NailPhotoLayer"));
    ASSERT_TRUE(PopupRegistry::open("NailPhotoLayer"));
    step();
    NailPhotoLayer* album = nullptr;
    for (engine::Node* child : scene()->getChildren()) {
        if (auto* found = dynamic_cast<NailPhotoLayer*>(child)) album = found;
    }
    ASSERT_NE(album, nullptr);
    EXPECT_TRUE(album->getNails().empty()) << "no salon hand on this stage";
    // Ten rows less the faulty 6 and 7: the cards are made even when there are no nails to show.
    EXPECT_EQ(album->getCards().size(), 8u);
}


// A card is handed names of rendered nails: only bare file names of the writable folder are shown,
// even where another name would find a picture.
TEST_F(Album, ACardShowsOnlyNailPicturesNamedByBareFileNames)
{
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(folder + "sub"));
    // One real picture is saved under both names, so sub/x.png is refused for its name and not for
    // being missing.
    ImagePtr rendered(nails[0]->renderNail()->newImage());
    for (const char* name : {"own.png", "sub/x.png"}) ASSERT_TRUE(rendered->saveToFile(folder + name, false));
    // The folder's path ends in a slash, which parent_path takes off so that filename gives the
    // last folder. The fourth name then leads out of the folder and back in to the same own.png.
    const std::string folderName = std::filesystem::path(folder).parent_path().filename().string();
    const std::vector<std::string> names = {"own.png", "sub/x.png", folder + "own.png", "../" + folderName + "/own.png",
                                            "own.png"};
    testing_support::LogCapture log;
    NailPhotoItem* item = NailPhotoItem::create(names, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getIcon()->getChildrenCount(), 2u) << "photo 1 places five nails, two of them named soundly";
    // The two own.png pass; the subfolder, the full path and the way through the parent folder are
    // logged once each.
    EXPECT_EQ(log.count("no file name of the writable folder"), 3);
}

} // namespace

namespace {

// The album's "saved" notice is drawn by the Java side's stand-in in the game's window: over the
// chosen card, with the Java side's one OK button; the frames go on under it, a tap on the card's
// buttons reaches nothing while it shows, and OK closes it.
TEST_F(Album, TheSavedNoticeShowsOverTheCardWhileFramesGoOnAndOkClosesIt)
{
    NailPhotoLayer* album = open();
    ASSERT_NE(album, nullptr);
    step(20);
    NailPhotoItem* item = card(album, 1);
    ASSERT_NE(item, nullptr);
    click(item, "btn_choose");
    step(35);
    // The button's text follows the device language, which is fixed while the notice is made and
    // released once it is up.
    engine::Application::setLanguageOverride("en");
    click(item, "btn_save");
    android::waitForJavaSide(5000);
    step(2);
    engine::Application::setLanguageOverride("");
    android::AlertDialog* dialog = android::AlertDialog::getShown();
    ASSERT_NE(dialog, nullptr) << "the notice is on screen";
    EXPECT_EQ(dialog->getMessage(), NailPhotoItem::kSavedAlert);
    EXPECT_EQ(dialog->getButtonTexts(), std::vector<std::string>{"OK"});
    if (const char* shots = std::getenv("SALON_ALERT_SHOTS")) stage().savePng(std::string(shots) + "/album-alert.png");

    // Frames go on: the scene's schedules keep ticking.
    int ticks = 0;
    // The lambda refers to the local ticks, so it has to be unscheduled before the test ends.
    scene()->schedule([&](float) { ++ticks; }, "ticks");
    step(10);
    EXPECT_EQ(ticks, 10);
    // Modal: the share button under it hears nothing.
    testing_support::drainJavaCalls();
    engine::ui::Button* share = inCard(item, "btn_share");
    // A touch at the button's middle in scene coordinates. click() would call the handler past the
    // notice and prove nothing about what it blocks.
    tap(share->convertToWorldSpace(engine::Vec2(share->getContentSize().width / 2, share->getContentSize().height / 2)));
    android::waitForJavaSide(5000);
    step(2);
    EXPECT_EQ(testing_support::drainJavaCalls(), std::vector<std::string>{}) << "no share while the notice shows";
    EXPECT_EQ(android::AlertDialog::getShown(), dialog);

    const engine::Rect ok = dialog->getButtonBox(0);
    tap(engine::Vec2(ok.getMidX(), ok.getMidY()));
    android::waitForJavaSide(5000);
    step(2);
    EXPECT_EQ(android::AlertDialog::getShown(), nullptr) << "OK closes it";
    EXPECT_EQ(item->getParent(), item->getDimLayer()) << "the card stays chosen";
    scene()->unschedule("ticks");

    // The notice's words are the game's; its OK is the phone's, in the device's language.
    const struct {
        const char* device;
        std::string ok;
    } devices[] = {{"en_GB", "OK"}, {"zh_CN", "确定"}};
    // The message stays the same in both rounds while the button changes with the device language.
    for (const auto& device : devices) {
        SCOPED_TRACE(device.device);
        engine::Application::setLanguageOverride(device.device);
        click(item, "btn_save");
        android::waitForJavaSide(5000);
        step(2);
        engine::Application::setLanguageOverride("");
        android::AlertDialog* notice = android::AlertDialog::getShown();
        ASSERT_NE(notice, nullptr) << "the save button takes touches again after a save";
        EXPECT_EQ(notice->getMessage(), NailPhotoItem::kSavedAlert);
        EXPECT_EQ(notice->getButtonTexts(), std::vector<std::string>{device.ok});
        tap(engine::Vec2(notice->getButtonBox(0).getMidX(), notice->getButtonBox(0).getMidY()));
        android::waitForJavaSide(5000);
        step(2);
        // An ASSERT, since a notice left open would be taken for the next round's.
        ASSERT_EQ(android::AlertDialog::getShown(), nullptr);
    }
}

} // namespace
