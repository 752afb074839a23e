// The photo preview on the pack's "photos.csb" with the real Java side: the picture fitted into its
// frame, a save that lands as a PNG in the album folder, a share that lands in the Shares folder and
// whose result closes the popup (and, within 30 s of it, does not), and the ways it must still close:
// an album that cannot be written, no picture, a layout without its frame, an "out" that never ends.

#include "Scene/PhotoPreviewLayer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "Classes/rewards/RewardsTestStage.h"
#include "Component/helper/LmHelper.h"
#include "LumoFramework/ZembraLibrary/share/RVSocialNetwork.h"
#include "depends/component/data/GameData.h"
#include "engine/director/Scheduler.h"
#include "engine/renderer/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "support/PictureFixtures.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;
using testing_support::JavaSideEnvironment;

// Frames of "out" (28 to 40), with one to spare.
const int kOutFrames = 14;

// A stat that fails counts as no file, and so does a folder of that name, because only a regular
// file passes S_ISREG.
bool fileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Each pixel is computed from its place and the picture's size, so a test can compare single
// pixels of a saved copy with the ones handed in. The lambda takes both sizes by value.
engine::Image* picture(int width, int height)
{
    return testing_support::makePicture(
        width, height, [width, height](int x, int y) { return testing_support::quartersPixel(x, y, width, height); });
}

class PhotoPreview : public rewards_test::RewardScreenTest {
protected:
    void SetUp() override
    {
        RewardScreenTest::SetUp();
        // The flag sits on a singleton and outlives each test. It has to be true at the start,
        // because a share result that finds it false leaves the popup open.
        GameData::getInstance()->m_bShareAllowed = true;
    }
    void TearDown() override
    {
        // The order matters here: Java work still under way is allowed to finish and one frame
        // runs what it posted while this test's scene still stands. Otherwise a late result would
        // arrive in the next test.
        android::waitForJavaSide(5000);
        step();
        scene()->removeAllChildren();
        RVSocialNetwork::getInstance()->setOnSocialNeworkResult({});
        // This timer belongs to GameData and not to a node, so emptying the scene does not stop
        // it. Left running, it could turn the share flag back on in the middle of a later test.
        engine::Director::getInstance()->getScheduler()->unschedule("delayResetShareStatus", GameData::getInstance());
        GameData::getInstance()->m_bShareAllowed = true;
        // Two of the tests point the card at a plain file. The path is cleared for every test, so
        // none has to remember to do it.
        setSdCard(nullptr);
        RewardScreenTest::TearDown();
    }
    static void setSdCard(const char* path)
    {
        if (!path) {
            // A null path has its own branch because there is no text to build a Java string from.
            // The cast gives the bare nullptr the type named in the signature.
            testing_support::callStatic("com/lumo/salon/systemfunction/RVSystemFunction", "setSdCardPath",
                                        "(Ljava/lang/String;)V", static_cast<jstring>(nullptr));
            return;
        }
        testing_support::JavaString text(path);
        testing_support::callStatic("com/lumo/salon/systemfunction/RVSystemFunction", "setSdCardPath",
                                    "(Ljava/lang/String;)V", static_cast<jstring>(text));
    }
    // Runs one frame after showing, so tests look at a popup that has already been through a step.
    // The scene holds the popup, so a test that still uses the pointer after closing has to retain
    // it first.
    PhotoPreviewLayer* open(engine::Image* image)
    {
        PhotoPreviewLayer* popup = PhotoPreviewLayer::showPhotoPreviewLayer(scene(), image);
        step();
        return popup;
    }
    static engine::ui::Button* button(PhotoPreviewLayer* popup, const std::string& name)
    {
        return StudioLayer::findViewByName<engine::ui::Button>(popup->getRootNode(), name);
    }
    // A real tap, the button first brought to the middle of the small test screen (the layout is made
    // for a phone's) and put back after, so the next button tapped there is the only one.
    void tapButton(engine::ui::Widget* widget)
    {
        // A failed ASSERT leaves only this helper, and the calling test goes on. The failure is
        // still recorded.
        ASSERT_NE(widget, nullptr);
        // The tap may close the popup and release its buttons with it. Without this hold, putting
        // the position back afterwards could write to a destroyed button.
        widget->retain();
        const engine::Vec2 home = widget->getPosition();
        const engine::Vec2 middle(kWidth / 2.0f, kHeight / 2.0f);
        // The tap is given in screen coordinates but a position counts in the parent's, so the
        // middle is converted first.
        widget->setPosition(widget->getParent()->convertToNodeSpace(middle));
        tap(middle);
        widget->setPosition(home);
        widget->release();
    }
    // Reads the popup itself, so the pointer must still be alive. Tests that expect false hold a
    // retain.
    bool onStage(PhotoPreviewLayer* popup) { return popup->getParent() == scene(); }
    bool locked() { return scene()->getChildByTag(LmHelper::kLockScreenTag) != nullptr; }
    // Comes back once the result has been handled. A popup that closes on it has only begun its
    // "out" by then, so callers step kOutFrames before looking at the stage.
    void share(PhotoPreviewLayer* popup)
    {
        tapButton(button(popup, "btn_share"));
        ASSERT_TRUE(android::waitForJavaSide(5000));
        // The result was posted to the GL thread: it runs in the next frame.
        step();
    }
    // The Java calls since the last look whose text starts with the prefix.
    static int javaCalls(const std::string& prefix)
    {
        // Reading the log also empties it, including calls that do not match. Two questions in a
        // row therefore do not see the same calls.
        int count = 0;
        // Searching backwards from position 0 can match only at the very start, which makes rfind
        // a plain "starts with" test.
        for (const std::string& call : testing_support::drainJavaCalls()) count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }
};

TEST_F(PhotoPreview, AWidePictureFitsTheFrameByItsWidthAndIsCentred)
{
    PhotoPreviewLayer* popup = open(picture(200, 100));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), PhotoPreviewLayer::kZOrder);
    engine::Sprite* photo = popup->getPhotoSprite();
    ASSERT_NE(photo, nullptr);
    engine::Node* frame = StudioLayer::findViewByName<engine::Node>(popup->getRootNode(), "Panel_1");
    ASSERT_EQ(photo->getParent(), frame);
    const engine::Size box = frame->getContentSize();
    // The picture is twice as wide as it is high, so the width decides. In a frame 400 wide, for
    // example, the scale would be 400 / 200 = 2 and the height 200, which the next check holds
    // against the frame's height.
    EXPECT_FLOAT_EQ(photo->getScale(), box.width / 200.0f);
    EXPECT_LE(100.0f * photo->getScale(), box.height);
    // The photo is a child of the frame, so half the frame's size is the centre in the photo's own
    // coordinates.
    EXPECT_EQ(photo->getPosition(), engine::Vec2(box.width / 2, box.height / 2));
    EXPECT_FALSE(StudioLayer::findViewByName<engine::Node>(popup->getRootNode(), "logo_2")->isVisible());
}

TEST_F(PhotoPreview, SavingWritesThePictureIntoTheAlbumAndAllowsAnotherSave)
{
    // The saved file is named after the clock, so the clock is held at a known value to make the
    // path predictable.
    engine::setTimeOverrideMillis(1780000000456);
    PhotoPreviewLayer* popup = open(picture(24, 16));
    ASSERT_NE(popup, nullptr);
    // Throws away what opening the popup logged, so the count further down covers the save alone.
    testing_support::drainJavaCalls();
    engine::ui::Button* save = button(popup, "btn_save");
    tapButton(save);
    const std::string album = JavaSideEnvironment::picturesPath() + "1780000000456.png";
    ASSERT_TRUE(fileExists(album));
    engine::Image saved;
    ASSERT_TRUE(saved.initWithImageFile(album));
    EXPECT_EQ(saved.getWidth(), 24);
    EXPECT_EQ(saved.getHeight(), 16);
    EXPECT_EQ(saved.getPixel(0, 0), popup->getImage()->getPixel(0, 0));
    // With a 24 by 16 picture this is the corner opposite (0, 0). Together the two checks notice a
    // copy that is shifted or cut short.
    EXPECT_EQ(saved.getPixel(23, 15), popup->getImage()->getPixel(23, 15));
    EXPECT_EQ(javaCalls("popAlertDialog(Save Successfully!"), 1);
    EXPECT_TRUE(save->isTouchEnabled());
}

TEST_F(PhotoPreview, AnAlbumThatCannotBeWrittenLeavesSaveOffAndThePopupClosable)
{
    const std::string blocker = JavaSideEnvironment::writablePath() + "card-is-a-file";
    // The unnamed stream is closed at the end of this statement, so the file is on disk before it
    // is used as the card. Nothing can be created below a plain file, which makes the save fail.
    std::ofstream(blocker) << "x";
    setSdCard(blocker.c_str());
    PhotoPreviewLayer* popup = open(picture(8, 8));
    ASSERT_NE(popup, nullptr);
    testing_support::drainJavaCalls();
    testing_support::LogCapture log;
    engine::ui::Button* save = button(popup, "btn_save");
    tapButton(save);
    EXPECT_EQ(log.count("PhotoPreviewLayer: the photo was not saved to the album"), 1);
    EXPECT_FALSE(save->isTouchEnabled());
    // The shorter prefix covers every alert and not only the success message.
    EXPECT_EQ(javaCalls("popAlertDialog"), 0);

    popup->retain();
    tapButton(button(popup, "btn_close"));
    EXPECT_TRUE(locked()) << "while \"out\" plays";
    // Frames 28 to 40 are thirteen when both ends count, and the fourteenth is the spare one.
    step(kOutFrames);
    EXPECT_FALSE(onStage(popup));
    EXPECT_FALSE(locked());
    popup->release();
}

TEST_F(PhotoPreview, AShareLandsInTheSharesFolderAndItsResultClosesThePopupOnce)
{
    engine::setTimeOverrideMillis(1780000000789);
    PhotoPreviewLayer* popup = open(picture(16, 16));
    ASSERT_NE(popup, nullptr);
    popup->retain();
    testing_support::drainJavaCalls();
    share(popup);
    EXPECT_TRUE(fileExists(JavaSideEnvironment::picturesPath() + "Shares/1780000000789.png"));
    // Handling the result turns the flag off, and this is what makes the second share below behave
    // differently.
    EXPECT_FALSE(GameData::getInstance()->m_bShareAllowed);
    EXPECT_EQ(javaCalls("sendEvent(SharePhotoID, SharePhotoID"), 1);
    EXPECT_FALSE(locked()) << "a share result closes without locking";
    step(kOutFrames);
    EXPECT_FALSE(onStage(popup));
    popup->release();

    // Within 30 s of that result a new share still goes out, but its result leaves the popup open.
    engine::setTimeOverrideMillis(1780000001789);
    PhotoPreviewLayer* second = open(picture(16, 16));
    share(second);
    step(kOutFrames);
    // The clock moved on by 1000 ms, so this share has a file name of its own and the first
    // share's file cannot satisfy the check.
    EXPECT_TRUE(fileExists(JavaSideEnvironment::picturesPath() + "Shares/1780000001789.png"));
    EXPECT_TRUE(onStage(second));
    // The event is sent only for a result that is handled, so none is expected here although the
    // picture did go out.
    EXPECT_EQ(javaCalls("sendEvent(SharePhotoID"), 0);
}

TEST_F(PhotoPreview, ThirtySecondsAfterAResultAShareClosesThePopupAgain)
{
    PhotoPreviewLayer* first = open(picture(16, 16));
    ASSERT_NE(first, nullptr);
    first->retain();
    share(first);
    step(kOutFrames);
    // The answer is kept and the popup released before the assertion, because a failing ASSERT
    // returns at once and would skip the release.
    const bool firstLeft = !onStage(first);
    first->release();
    ASSERT_TRUE(firstLeft);
    testing_support::drainJavaCalls();

    // A single frame that lasts 30.5 s carries the scheduler past the 30 s wait without running
    // thousands of frames. The wait follows frame time, not the overridden clock.
    stage().step(1, 30.5f);
    EXPECT_TRUE(GameData::getInstance()->m_bShareAllowed);
    PhotoPreviewLayer* second = open(picture(16, 16));
    second->retain();
    share(second);
    step(kOutFrames);
    EXPECT_FALSE(onStage(second)) << "its result is handled again";
    EXPECT_EQ(javaCalls("sendEvent(SharePhotoID, SharePhotoID"), 1);
    second->release();
}

TEST_F(PhotoPreview, AShareAnsweredAfterThePopupHasGoneChangesNothing)
{
    // The album cannot be written: the share does not reach the Java side, which has not answered yet.
    const std::string blocker = JavaSideEnvironment::writablePath() + "card-is-a-file";
    std::ofstream(blocker) << "x";
    setSdCard(blocker.c_str());
    PhotoPreviewLayer* popup = open(picture(8, 8));
    ASSERT_NE(popup, nullptr);
    popup->retain();
    tapButton(button(popup, "btn_share"));
    tapButton(button(popup, "btn_close"));
    step(kOutFrames);
    ASSERT_FALSE(onStage(popup));
    popup->release();
    testing_support::drainJavaCalls();

    // The late answer, as the Java side's bridge delivers it.
    if (std::function<void(int)> answer = RVSocialNetwork::getInstance()->getOnSocialNeworkResult()) answer(0);
    // If no listener was left, nothing was called above and the checks still hold. If one was
    // left, this frame lets any work it posted run before they look.
    step();
    EXPECT_TRUE(GameData::getInstance()->m_bShareAllowed) << "nobody listens any more";
    EXPECT_EQ(javaCalls("sendEvent(SharePhotoID"), 0);
}

TEST_F(PhotoPreview, AResultForAPopupAlreadyGoneIsDropped)
{
    PhotoPreviewLayer* popup = open(picture(4, 4));
    ASSERT_NE(popup, nullptr);
    popup->onSocialNeworkResult(1);
    scene()->removeAllChildren();
    // The test keeps no retain, so draining the pool lets the popup be destroyed before the next
    // frame instead of merely leaving the scene. The pointer must not be used from here on.
    engine::AutoreleasePool::getInstance().drain();
    step();
    EXPECT_FALSE(GameData::getInstance()->m_bShareAllowed) << "the flag is the game's, not the popup's";
}

TEST_F(PhotoPreview, WithoutAPictureNothingIsSharedAndThePopupCloses)
{
    // The capture starts before the popup opens because the first message is logged while it is
    // being shown.
    testing_support::LogCapture log;
    PhotoPreviewLayer* popup = open(nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPhotoSprite(), nullptr);
    EXPECT_EQ(log.count("PhotoPreviewLayer: no picture to show"), 1);
    testing_support::drainJavaCalls();
    popup->onButtonClick(button(popup, "btn_share"), TouchType::ENDED);
    EXPECT_EQ(javaCalls("shareWithImage"), 0);
    EXPECT_EQ(log.count("PhotoPreviewLayer: no picture to share"), 1);
    popup->retain();
    popup->closePreviewLayer();
    step(kOutFrames);
    EXPECT_FALSE(onStage(popup));
    popup->release();
}

TEST_F(PhotoPreview, AnOutThatNeverEndsDoesNotLockTheGameForGood)
{
    PhotoPreviewLayer* popup = open(picture(4, 4));
    ASSERT_NE(popup, nullptr);
    popup->retain();
    tapButton(button(popup, "btn_close"));
    ASSERT_TRUE(locked());
    // The timeline stops: its last frame never comes.
    popup->getRootNode()->stopAllActions();
    // This is long enough for a working "out". The popup is still there, which shows that closing
    // waits for the timeline first.
    step(kOutFrames);
    EXPECT_TRUE(onStage(popup));
    // After 14 + 40 = 54 frames the popup must have gone without the timeline's help and taken the
    // screen lock with it.
    step(40);
    EXPECT_FALSE(onStage(popup));
    EXPECT_FALSE(locked());
    popup->release();
}

TEST_F(PhotoPreview, ALayoutWithoutItsFrameOrTimelineStillShowsAndCloses)
{
    // Replaces the layout with one that has a close button but neither "Panel_1" nor a timeline.
    // It must be written before the popup opens and reads it.
    engine::FileUtils::getInstance()->writeStringToFile(
        R"({"version": 1, "node": {"kind": "Node", "name": "root", "size": [640, 960], "children": [
            {"kind": "Button", "name": "btn_close", "position": [100, 100]}]}})",
        _files.file("photos.csb"));
    testing_support::LogCapture log;
    PhotoPreviewLayer* popup = open(picture(4, 4));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(log.count("PhotoPreviewLayer: photos.csb has no frame \"Panel_1\""), 1);
    popup->retain();
    tapButton(button(popup, "btn_close"));
    // No frames are stepped between the tap and this check, so the popup has to leave straight
    // away.
    EXPECT_FALSE(onStage(popup)) << "no \"out\" to wait for";
    EXPECT_FALSE(locked());
    popup->release();
}

} // namespace
