// The studios' button bar on the pack's "btn_ui.csb": preview mode (the swapped names, the camera
// rising, the callback before and after the slides), the half-second lock after every click and that it
// never outlives the bar, the photo with the logo against what was drawn, and layouts that lack parts.

#include "Scene/UIButtonLayer.h"

#include <gtest/gtest.h>

#include <functional>

#include "Classes/rewards/RewardsTestStage.h"
#include "Component/controller/SceneEnter.h"
#include "Component/helper/LmHelper.h"
#include "Component/ui/PopDialog.h"
#include "Scene/PhotoPreviewLayer.h"
#include "Scene/SettingLayer.h"
#include "editor/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "support/PictureFixtures.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

// Frames of the layout's "btn_out" (40 to 52) and of the camera's 0.3 s slide, with one to spare.
const int kOutFrames = 14;
const int kSlideFrames = 20;
// Half a second is 30 frames at sixty steps a second, plus one so that the unlock has run. The
// lock test takes 2 off this to look at frame 29, when the scene is still locked.
const int kLockFrames = 31;

// Fixture that records what the bar reports, so a test can compare both the content and the order
// of the calls. The two callbacks given to a bar write to its vectors and may run during any step
// or click.
class ButtonBar : public rewards_test::RewardScreenTest {
protected:
    void TearDown() override
    {
        // The bars hold callbacks that capture this fixture, so they leave the scene while its
        // vectors still exist and before the base class tears down.
        scene()->removeAllChildren();
        RewardScreenTest::TearDown();
    }

    // The bar as the dress-up studio sets it up: its forward button renamed "btn_done".
    UIButtonLayer* addBar(bool preview, const std::string& layout = "btn_ui.csb")
    {
        // Creation fails for a layout without buttons, so the null is passed on and each test
        // asserts on it before use.
        UIButtonLayer* bar = UIButtonLayer::create(layout, preview);
        if (!bar) return nullptr;
        if (auto* next = button(bar, "btn_next")) next->setName("btn_done");
        bar->setDelegate([this](engine::Ref* sender, TouchType type) {
            // Only a finished touch is recorded, under the name the button has at that moment. A
            // click that starts a name swap is therefore still listed as "btn_done".
            if (type == TouchType::ENDED) delegated.push_back(static_cast<engine::Node*>(sender)->getName());
        });
        bar->setPreviewActionCallBack([this](bool on) { previewCalls.push_back(on); });
        scene()->addChild(bar);
        step();
        return bar;
    }
    // Searches by the current name on every call. Preview mode renames buttons, so a lookup that
    // succeeded before "btn_out" can give null after it, and the swap tests rely on exactly that.
    static engine::ui::Button* button(UIButtonLayer* bar, const std::string& name)
    {
        return StudioLayer::findViewByName<engine::ui::Button>(bar->getRootNode(), name);
    }
    // Hands a finished touch straight to the bar's handler, with no position and no hit test, so
    // overlapping buttons don't matter here. Tests about real touches use tap() instead. A missing
    // button fails the test but returns only from this helper.
    void click(UIButtonLayer* bar, const std::string& name)
    {
        engine::ui::Button* found = button(bar, name);
        ASSERT_NE(found, nullptr) << name;
        bar->onButtonClick(found, TouchType::ENDED);
    }
    // The lock is a child of the scene, not of the bar, found by its fixed tag. That is why it
    // could outlast a bar that is removed.
    bool locked() { return scene()->getChildByTag(LmHelper::kLockScreenTag) != nullptr; }
    // Finds the first photo popup among the scene's direct children, or null if no photo has been
    // shown yet.
    PhotoPreviewLayer* preview()
    {
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* found = dynamic_cast<PhotoPreviewLayer*>(child)) return found;
        }
        return nullptr;
    }
    // Counts the popups instead of stopping at the first, so that a second photo from a double tap
    // would show up as 2.
    int previewCount()
    {
        int count = 0;
        for (engine::Node* child : scene()->getChildren()) count += dynamic_cast<PhotoPreviewLayer*>(child) ? 1 : 0;
        return count;
    }

    std::vector<std::string> delegated;
    std::vector<bool> previewCalls;
};

// Walks through one full round: "btn_done" reports true at once, the names swap when the slide
// ends and the camera rises, then "btn_pre" undoes it all and reports false only at the end.
TEST_F(ButtonBar, DoneSwapsTheNamesAfterTheSlideAndRaisesTheCamera)
{
    UIButtonLayer* bar = addBar(true);
    ASSERT_NE(bar, nullptr);
    engine::ui::Button* camera = bar->getCameraButton();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getName(), "btn_photos");
    EXPECT_FALSE(camera->isVisible());
    // Kept as the base for both later checks: the camera rises from here and has to come back to
    // exactly this height.
    const float hidden = camera->getPositionY();
    EXPECT_FLOAT_EQ(hidden, -camera->getContentSize().height) << "just below the bottom edge";

    click(bar, "btn_done");
    EXPECT_EQ(delegated, std::vector<std::string>{"btn_done"});
    EXPECT_EQ(previewCalls, std::vector<bool>{true}) << "before the buttons slide out";
    EXPECT_NE(button(bar, "btn_done"), nullptr) << "the names change only when \"btn_out\" ends";
    // The click adds one particle effect to the bar's UI layer. It is counted right away, before
    // any frame could let it finish.
    int particles = 0;
    for (engine::Node* child : bar->getUILayer()->getChildren())
        particles += dynamic_cast<engine::ParticleSystem*>(child) ? 1 : 0;
    EXPECT_EQ(particles, 1);

    // The slide from frame 40 to 52 takes 12 frames, so after 14 the swap has happened. The old
    // names must be gone as well as the new ones present, since the buttons are renamed and not
    // added.
    step(kOutFrames);
    EXPECT_EQ(button(bar, "btn_map"), nullptr);
    EXPECT_EQ(button(bar, "btn_done"), nullptr);
    ASSERT_NE(button(bar, "btn_pre"), nullptr);
    ASSERT_NE(button(bar, "btn_next"), nullptr);
    EXPECT_TRUE(camera->isVisible());
    step(kSlideFrames);
    // With a camera of height h the hidden position is -h, so the rise of h + 100 always ends at y
    // = 100, whatever the picture's height.
    EXPECT_FLOAT_EQ(camera->getPositionY(), hidden + camera->getContentSize().height + 100.0f);

    // This comes 34 frames after the first click, so the half-second lock of that click is already
    // over.
    click(bar, "btn_pre");
    EXPECT_EQ(previewCalls, std::vector<bool>{true}) << "false only after the buttons are back";
    step(kOutFrames);
    EXPECT_EQ(previewCalls, (std::vector<bool>{true, false}));
    EXPECT_NE(button(bar, "btn_map"), nullptr);
    EXPECT_NE(button(bar, "btn_done"), nullptr);
    EXPECT_EQ(button(bar, "btn_pre"), nullptr);
    // The camera goes down after the names are back and stays visible on its way, so it is checked
    // only after its own slide time.
    step(kSlideFrames);
    EXPECT_FALSE(camera->isVisible());
    EXPECT_FLOAT_EQ(camera->getPositionY(), hidden);
    EXPECT_EQ(delegated, (std::vector<std::string>{"btn_done", "btn_pre"}));
}

TEST_F(ButtonBar, WithoutThePreviewFlagDoneOnlyReachesTheStudio)
{
    UIButtonLayer* bar = addBar(false);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getCameraButton(), nullptr);
    click(bar, "btn_done");
    // Waits as long as a swap would take, so that a late rename would be noticed too.
    step(kOutFrames);
    EXPECT_NE(button(bar, "btn_done"), nullptr);
    EXPECT_EQ(previewCalls, std::vector<bool>{});
    EXPECT_EQ(delegated, std::vector<std::string>{"btn_done"});
}

TEST_F(ButtonBar, EveryClickLocksTheSceneForHalfASecondUnlessEventsAreOff)
{
    UIButtonLayer* bar = addBar(true);
    ASSERT_NE(bar, nullptr);
    bar->onButtonClick(button(bar, "btn_map"), TouchType::BEGAN);
    EXPECT_FALSE(locked()) << "only a completed tap counts";
    click(bar, "btn_map");
    EXPECT_TRUE(locked());
    // 31 - 2 = 29 frames after the click the lock must still be there; the next 2 frames pass the
    // thirtieth, where it ends.
    step(kLockFrames - 2);
    EXPECT_TRUE(locked());
    step(2);
    EXPECT_FALSE(locked());

    // With events off a click neither locks the scene nor reaches the delegate, so the list below
    // still holds just the first "btn_map".
    bar->setEventEnable(false);
    click(bar, "btn_map");
    EXPECT_FALSE(locked());
    EXPECT_EQ(delegated, std::vector<std::string>{"btn_map"});
}

TEST_F(ButtonBar, TheLockGoesWithTheBarWhenItLeavesFirst)
{
    UIButtonLayer* bar = addBar(true);
    ASSERT_NE(bar, nullptr);
    click(bar, "btn_map");
    ASSERT_TRUE(locked());
    bar->removeFromParent();
    EXPECT_FALSE(locked()) << "no action is left to unlock the scene later";
}

TEST_F(ButtonBar, TwoQuickTapsOnTheCameraTakeOnePhoto)
{
    UIButtonLayer* bar = addBar(true);
    ASSERT_NE(bar, nullptr);
    click(bar, "btn_done");
    // 14 + 20 + 31 = 65 frames: the buttons are out, the camera is up and the lock of the click on
    // "btn_done" has ended. Otherwise the first tap would meet that lock.
    step(kOutFrames + kSlideFrames + kLockFrames);
    ASSERT_FALSE(locked());
    // On the small test screen the layout's buttons overlap the camera: only the camera stays touchable.
    bar->getRootNode()->setVisible(false);
    // The camera rests at y = 100, so a touch at 125 in the middle of the screen lands on it.
    const engine::Vec2 onCamera(kWidth / 2.0f, 125.0f);
    tap(onCamera);
    EXPECT_TRUE(locked());
    // Five frames are well within the 30 of the lock, so the second tap has to be stopped by it.
    step(5);
    tap(onCamera);
    // Long enough for the photo to be taken and shown and for the lock to end, so a second popup
    // would have appeared by now.
    step(60);
    EXPECT_EQ(previewCount(), 1);
    EXPECT_EQ(playCount("sounds/ui/bt_camera.mp3"), 1);
    EXPECT_FALSE(locked());
}

TEST_F(ButtonBar, ThePhotoIsWhatWasDrawnWithTheLogoInTheBottomRightCorner)
{
    // The pattern depends on both x and y, so a photo that is flipped or shifted no longer matches
    // what was drawn.
    engine::Image* picture = testing_support::makePicture(
        kWidth, kHeight, [](int x, int y) { return testing_support::quartersPixel(x, y, kWidth, kHeight); });
    engine::Sprite* content = engine::Sprite::createWithTexture(engine::Texture2D::createWithImage(picture));
    // The texture has been made from the picture, so the test gives back its own reference.
    picture->release();
    engine::Node* layer = engine::Node::create();
    content->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    layer->addChild(content);
    scene()->addChild(layer);
    step();
    // Read before the bar is added, so the reference picture holds the layer alone.
    engine::Image* drawn = stage().readImage();
    ASSERT_NE(drawn, nullptr);
    // Held across the frames stepped below, and given back by the release at the end of the test.
    drawn->retain();

    UIButtonLayer* bar = addBar(true);
    ASSERT_NE(bar, nullptr);
    bar->getRootNode()->setVisible(false);
    // A single colour makes every logo pixel easy to recognise, even after the 10 x 10 picture is
    // drawn at twice its size.
    engine::Image* stamp =
        testing_support::makePicture(10, 10, [](int, int) { return engine::Color4B(255, 0, 255, 255); });
    engine::Sprite* logo = engine::Sprite::createWithTexture(engine::Texture2D::createWithImage(stamp));
    stamp->release();
    bar->setLogo(logo);
    // Only this layer is captured, so the photo should contain its picture and the logo and
    // nothing else.
    bar->setCaptureLayers({layer});
    bar->startCapture();
    step(30);
    PhotoPreviewLayer* popup = preview();
    ASSERT_NE(popup, nullptr);
    engine::Image* photo = popup->getImage();
    ASSERT_NE(photo, nullptr);
    ASSERT_EQ(photo->getWidth(), drawn->getWidth());
    ASSERT_EQ(photo->getHeight(), drawn->getHeight());

    // Anchored at its bottom-right corner at (width - 20, 20), twice its size: 20 x 20 pixels.
    const int logoLeft = kWidth - 40, logoRight = kWidth - 20;
    // Image rows count from the top while the scene counts from the bottom: the logo's lower edge
    // at y = 20 becomes row kHeight - 20, and its upper edge at y = 40 becomes row kHeight - 40.
    const int logoTop = kHeight - 40, logoBottom = kHeight - 20;
    int logoPixels = 0, differing = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const engine::Color4B got = photo->getPixel(x, y);
            // Leaves out one pixel on each side, where scaling may blend the logo with the
            // background. Of the 20 columns and rows, 18 each remain.
            const bool inLogo = x >= logoLeft + 1 && x < logoRight - 1 && y >= logoTop + 1 && y < logoBottom - 1;
            if (inLogo) {
                logoPixels += got == engine::Color4B(255, 0, 255, 255) ? 1 : 0;
            } else if (x < logoLeft - 1 || x > logoRight || y < logoTop - 1 || y > logoBottom) {
                // Outside the logo the photo must equal the drawn frame exactly. The columns and
                // rows from one pixel outside the logo's edge to one inside belong to neither
                // count.
                differing += got == drawn->getPixel(x, y) ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(logoPixels, 18 * 18);
    EXPECT_EQ(differing, 0) << "the photo is upright and placed as the layer was drawn";
    EXPECT_EQ(logo->getParent(), nullptr) << "the logo leaves the layer after the render";
    // Taking the photo must leave the captured layer where it was, since the studio goes on using
    // it.
    EXPECT_EQ(layer->getPosition(), engine::Vec2::ZERO);
    EXPECT_EQ(bar->getLogo(), logo) << "kept for the next photo";
    drawn->release();
}

TEST_F(ButtonBar, ALogoIsHeldUntilReplaced)
{
    UIButtonLayer* bar = addBar(true);
    ASSERT_NE(bar, nullptr);
    engine::Sprite* first = engine::Sprite::create();
    engine::Sprite* second = engine::Sprite::create();
    // The test's own reference keeps the first logo alive after the bar lets go of it, so its
    // count can still be read.
    first->retain();
    const unsigned int held = first->getReferenceCount();
    bar->setLogo(first);
    // Setting the same logo again must neither add a second reference nor drop the only one: the
    // count stays at held + 1.
    bar->setLogo(first);
    EXPECT_EQ(first->getReferenceCount(), held + 1);
    bar->setLogo(second);
    EXPECT_EQ(first->getReferenceCount(), held);
    EXPECT_EQ(bar->getLogo(), second);
    first->release();
}

// A studio layout that lacks parts: the bar still takes clicks, passes them on and unlocks.
class PartialBarLayout : public ButtonBar {
protected:
    // Puts a layout as JSON text under the name "bar.csb" in the fixture's folder. It must be
    // written before addBar() is called with that name.
    void writeLayout(const std::string& json)
    {
        engine::FileUtils::getInstance()->writeStringToFile(json, _files.file("bar.csb"));
    }
};

// The buttons the bar handles itself, each tapped on the screen once: the home screen, the settings
// popup, the rate-us dialog; the studio hears of each after the bar's own step.
TEST_F(PartialBarLayout, ItsOwnButtonsTappedOnTheScreen)
{
    writeLayout(R"({"version": 1, "node": {"kind": "Node", "name": "root", "size": [160, 240], "children": [
        {"kind": "Button", "name": "btn_home", "position": [30, 200], "size": [40, 40]},
        {"kind": "Button", "name": "btn_setting", "position": [130, 200], "size": [40, 40]},
        {"kind": "Button", "name": "btn_rateus", "position": [80, 40], "size": [40, 40]}]}})");
    // The rate-us dialog's own layout: its panel is all the dialog needs.
    engine::FileUtils::getInstance()->writeStringToFile(
        R"({"version": 1, "node": {"kind": "Node", "name": "root", "children": [
        {"kind": "Panel", "name": "rate_abs", "size": [100, 100]}]}})",
        _files.file("rateus.csb"));
    // The scene collector belongs to a shared instance. It is emptied so that the home button
    // finds no scene to open and logs this instead, and the saved one is put back after the loop.
    SceneEnter* enter = SceneEnter::getInstance();
    const auto savedScenes = enter->getSceneCollector();
    enter->setSceneCollector({});
    // For each button: whether a request for the home screen is expected, and how to count the
    // popup it opens. The home button has no counter, so that check is skipped for it.
    struct Case {
        const char* button;
        bool home;
        std::function<int(UIButtonLayer*)> opened;
    };
    const Case cases[] = {
        {"btn_home", true, nullptr},
        {"btn_setting", false, [](UIButtonLayer* bar) { return countOf<SettingLayer>(bar); }},
        {"btn_rateus", false, [](UIButtonLayer* bar) { return countOf<PopDialog>(bar); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        UIButtonLayer* bar = addBar(false, "bar.csb");
        ASSERT_NE(bar, nullptr);
        // The three cases run in one test and share the fixture's list, so the names of the
        // previous case are dropped first.
        delegated.clear();
        testing_support::LogCapture log;
        engine::ui::Button* pressed = button(bar, c.button);
        ASSERT_NE(pressed, nullptr);
        // The middle of the button, (20, 20) in a 40 x 40 one, turned into a screen position. The
        // touch then takes the real way through hit testing, unlike click().
        tap(pressed->convertToWorldSpace(
            engine::Vec2(pressed->getContentSize().width / 2, pressed->getContentSize().height / 2)));
        step();
        EXPECT_EQ(log.count("SceneEnter: no scene of type 1"), c.home ? 1 : 0);
        if (c.opened) {
            EXPECT_EQ(c.opened(bar), 1);
        }
        EXPECT_EQ(delegated, std::vector<std::string>{c.button});
        EXPECT_TRUE(locked());
        // Removes the bar and whatever it opened, then waits out the lock time, so the next case
        // starts on an empty, unlocked scene.
        scene()->removeAllChildren();
        step(kLockFrames);
    }
    enter->setSceneCollector(savedScenes);
}

TEST_F(PartialBarLayout, WithoutATimelinePreviewModeIsLoggedAndClicksStillWork)
{
    // A layout with buttons and check boxes but no animation, so "btn_out" cannot be played.
    writeLayout(R"({"version": 1, "node": {"kind": "Node", "name": "root", "size": [640, 960], "children": [
        {"kind": "Button", "name": "btn_next", "position": [100, 100]},
        {"kind": "CheckBox", "name": "fold", "position": [300, 100]},
        {"kind": "CheckBox", "name": "btn_music", "position": [400, 100]}]}})");
    testing_support::LogCapture log;
    UIButtonLayer* bar = addBar(true, "bar.csb");
    ASSERT_NE(bar, nullptr);
    auto* music = StudioLayer::findViewByName<engine::ui::CheckBox>(bar->getRootNode(), "btn_music");
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->isVisible());
    EXPECT_FALSE(music->isEnabled());

    click(bar, "btn_done");
    EXPECT_EQ(log.count("UIButtonLayer: no timeline, the preview names are not swapped"), 1);
    // Even after the time the slide would have taken, the button keeps its name, because the swap
    // hangs on the end of that animation.
    step(kOutFrames);
    EXPECT_NE(button(bar, "btn_done"), nullptr);
    EXPECT_EQ(delegated, std::vector<std::string>{"btn_done"});
    step(kLockFrames);
    EXPECT_FALSE(locked());
    // The check box handler is called directly with the layout's "fold" box. Without a timeline it
    // has no animation to play but must still get as far as the sound.
    bar->onCheckBoxClick(StudioLayer::findViewByName<engine::ui::CheckBox>(bar->getRootNode(), "fold"),
                         engine::ui::CheckBox::EventType::SELECTED);
    EXPECT_EQ(playCount("sounds/ui/bt_folder.mp3"), 1) << "the fold's sound, without its animation";
}

TEST_F(PartialBarLayout, AMissingLayoutGivesNoBar)
{
    testing_support::LogCapture log;
    EXPECT_EQ(UIButtonLayer::create("no_such_bar.csb", true), nullptr);
    EXPECT_EQ(log.count("UIButtonLayer: no_such_bar.csb has no buttons"), 1);
    ASSERT_NE(UIButtonLayer::create("", false), nullptr) << "a bar named without a layout is a plain layer";
}

} // namespace
