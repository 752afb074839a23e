// The nail salon on the headless stage with the generated pack: the care tools coming in and leaving
// as the nails get clean, clipped and buffed, the candies of the care, the skip, the brush-size slider,
// the photo flash and the zoom onto one nail and back. Scene changes only log (no creators).

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/Scene/SharedScreensStage.h"
#include "Classes/Scene/StudioStrokes.h"
#include "Component/controller/SceneEnter.h"
#include "Component/effect/NailPaintingLogics.h"
#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "Component/runtimeLibs/tool_core/ToolScrollControl.h"
#include "Component/smearnode/SmearNode.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/LumoExpanded/GridView.h"
#include "LumoFramework/LumoExpanded/UQCAdapter.h"
#include "Scene/NailScene.h"
#include "Scene/UIButtonLayer.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "editor/layout/Timeline.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "nail/NailDecoSprite.h"
#include "nail/NailHand.h"
#include "nail/NailItem.h"
#include "nail/NailPhotoLayer.h"
#include "nail/StorageLayer.h"
#include "rewards/GiftCenterProgressView.h"
#include "support/ImageCompare.h"
#include "support/PictureFixtures.h"

namespace {

using engine::Vec2;

// Frames in one second of stage time. Waits are counted in frames, so step(kSecond + 10) is a
// little over one second.
constexpr int kSecond = 60;

// Drives the salon through its methods and events without real touches. The scene creators are
// taken out of SceneEnter for the length of a test, so leaving the salon builds no other scene.
class NailSceneTest : public screens_test::SharedScreenTest {
protected:
    explicit NailSceneTest(int width = kWidth, int height = kHeight) : SharedScreenTest(width, height) {}

    void SetUp() override
    {
        SharedScreenTest::SetUp();
        if (IsSkipped()) return;
        SceneEnter* enter = SceneEnter::getInstance();
        // SceneEnter is shared by all tests in the process, so its creators are kept here and put
        // back in TearDown.
        _savedCollector = enter->getSceneCollector();
        enter->setSceneCollector({});
    }

    void TearDown() override
    {
        // After a skipped setup nothing was saved, and restoring would replace the real creators
        // with an empty map.
        if (!IsSkipped()) SceneEnter::getInstance()->setSceneCollector(_savedCollector);
        SharedScreenTest::TearDown();
    }

    // The salon on stage, its first care tool arrived.
    NailScene* openSalon()
    {
        NailScene* salon = NailScene::create();
        EXPECT_NE(salon, nullptr);
        // EXPECT lets the function run on, and ASSERT cannot be used in a function that returns a
        // value. The null goes back to the caller, which asserts on it.
        if (!salon) return nullptr;
        scene()->addChild(salon);
        // Seventy frames, enough for the first care tool to finish coming in. Checks on positions
        // and prompts rely on that.
        step(kSecond + 10);
        return salon;
    }

    // The list is in finger order, so finger 1 is at index 0 and finger 5 at index 4.
    static std::vector<NailItem*> nails(NailScene* salon) { return salon->getNailHand()->allFingers(); }

    // Sends the event by which a care tool reports a finished nail. Which step it completes is
    // decided by the salon from the tool whose turn it is, so the same call serves the clipper and
    // the buffer.
    static void sendLogicDone(const std::string& identity)
    {
        // The data lives on the stack, which is enough because the listeners run inside the
        // dispatch call. A listener may not keep the pointer.
        LogicData data(nullptr, identity);
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kLogicDoneEvent, &data);
    }

    static bool logged(const testing_support::LogCapture& log, const std::string& text)
    {
        // Takes the lines captured so far and looks for the text anywhere in them, so a caller
        // need not know the rest of the message.
        const std::vector<std::string> lines = log.lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    static int candies(NailScene* salon) { return salon->getGiftProgress()->getScore(); }
    static bool hasPrompt(NailScene* salon) { return salon->getChildByTag(NailScene::kSmearPromptTag) != nullptr; }
    // A key that was never written reads true, meaning the tip is still due. A false result
    // therefore proves that the salon wrote the key.
    static bool stored(const char* key) { return engine::SettingsStore::getInstance()->getBoolForKey(key, true); }

    // The bar reuses its buttons under changing names, for example "btn_skip" becomes "btn_next".
    // Null means that no button has this name at the moment, so look a button up again after each
    // change of mode.
    engine::ui::Button* barButton(NailScene* salon, const std::string& name)
    {
        return StudioLayer::findViewByName<engine::ui::Button>(salon->getButtonLayer()->getRootNode(), name);
    }

    // Cleans the first `count` nails and ends a remover stroke.
    static void cleanAndEndStroke(NailScene* salon, int count)
    {
        std::vector<NailItem*> all = nails(salon);
        // Sets the flags without any wiping. The count is a total and not an increment: calling
        // with 2 after 1 leaves two clean nails, and 5 is the limit.
        for (int i = 0; i < count; ++i) all[i]->setNailCleanSuccess(true);
        // The flags alone move nothing on. The salon counts the clean nails when a stroke ends, so
        // this call is what can finish the step. It needs at least one care tool in the list.
        salon->toolEnd(salon->getFullHandTools()[0]);
    }

    std::map<SceneEnter::SceneType, SceneEnter::SceneCreator> _savedCollector;
};

TEST_F(NailSceneTest, TheRemoverComesFirstAndLeavesWhenAllFiveNailsAreClean)
{
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    ASSERT_EQ(salon->getFullHandTools().size(), 3u);
    Tool* remover = salon->getFullHandTools()[0];
    // The index is the number of the tool on turn, counted from 1, while the list counts from 0.
    // Index 1 is tools[0], and index 2 below is tools[1].
    EXPECT_EQ(salon->getFullHandToolIndex(), 1);
    EXPECT_EQ(remover->getParent(), salon->getContentLayer());
    EXPECT_EQ(remover->getToolTag(), "tool_remover");
    // All care tools are created when the salon opens, but those that wait have no parent until
    // their turn comes.
    EXPECT_EQ(salon->getFullHandTools()[1]->getParent(), nullptr);
    // First visit: the guiding hand shows the stroke.
    EXPECT_TRUE(hasPrompt(salon));

    // One clean nail out of five changes nothing: the guiding hand and its stored key stay.
    cleanAndEndStroke(salon, 1);
    EXPECT_TRUE(hasPrompt(salon));
    EXPECT_TRUE(stored(NailScene::kShowCleanTipKey));
    EXPECT_EQ(salon->getFullHandToolIndex(), 1);

    // The second clean nail is the threshold for the tip. The hand goes and the key is stored as
    // false, while the candy still waits for all five.
    cleanAndEndStroke(salon, 2);
    EXPECT_FALSE(hasPrompt(salon));
    EXPECT_FALSE(stored(NailScene::kShowCleanTipKey));
    EXPECT_EQ(candies(salon), 0);

    // The fifth nail ends the step in one go: a candy, the remover off the stage and the next tool
    // added, all before another frame runs.
    cleanAndEndStroke(salon, 5);
    EXPECT_EQ(salon->getFullHandToolIndex(), 2);
    EXPECT_EQ(candies(salon), 1);
    EXPECT_EQ(remover->getParent(), nullptr);
    EXPECT_EQ(salon->getFullHandTools()[1]->getParent(), salon->getContentLayer());
}

TEST_F(NailSceneTest, TheClipperAndTheBufferEndTheCareWithThreeCandies)
{
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    cleanAndEndStroke(salon, 5);
    // Lets the clipper come in, since its guiding hand is checked right afterwards.
    step(kSecond + 10);
    ASSERT_EQ(salon->getFullHandToolIndex(), 2);
    EXPECT_TRUE(hasPrompt(salon));

    std::vector<NailItem*> all = nails(salon);
    // A report marks only the nail whose identity it carries. The first one already ends the
    // clipping tip, where the remover's tip needs two nails.
    sendLogicDone(all[0]->getIdentity());
    EXPECT_TRUE(all[0]->getNailClip());
    EXPECT_FALSE(all[1]->getNailClip());
    EXPECT_FALSE(hasPrompt(salon));
    EXPECT_FALSE(stored(NailScene::kShowClipTipKey));
    // The remaining four reports complete the set, and the index and the candy change inside the
    // last dispatch.
    for (size_t i = 1; i < all.size(); ++i) sendLogicDone(all[i]->getIdentity());
    EXPECT_EQ(salon->getFullHandToolIndex(), 3);
    EXPECT_EQ(candies(salon), 2);
    EXPECT_EQ(salon->getFullHandTools()[1]->getParent(), nullptr);
    step(kSecond + 10);

    // The same reports now count as buffing, because the index has reached 3. The tip key is
    // stored at once, but the nails are marked only when their animation ends.
    for (NailItem* nail : all) sendLogicDone(nail->getIdentity());
    EXPECT_FALSE(stored(NailScene::kShowBuffingTipKey));
    // The step ends with the last buffing animation, not with the event.
    step(kSecond);
    EXPECT_EQ(salon->getFullHandToolIndex(), 3);
    EXPECT_EQ(candies(salon), 2);
    // The first wait came to 60 frames, too early for the step to end. With these 70 the total is
    // 130, a little over two seconds, and every animation is over.
    step(kSecond + 10);
    for (NailItem* nail : all) {
        EXPECT_TRUE(nail->getNailBuffing());
    }
    EXPECT_EQ(salon->getFullHandToolIndex(), 4);
    EXPECT_EQ(candies(salon), 3);
    EXPECT_EQ(salon->getFullHandTools()[2]->getParent(), nullptr);
    // The end of the last care step hands over to the grid of nail shapes. Index 4 then names no
    // tool in a list of three.
    EXPECT_EQ(salon->getGridType(), "nail");
}

TEST_F(NailSceneTest, LaterVisitsShowNoCareTipsOnceTheyWereSeen)
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // Must be stored before the salon is opened, because the prompt is decided while the first
    // tool comes in.
    store->setBoolForKey(NailScene::kShowCleanTipKey, false);
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    EXPECT_FALSE(hasPrompt(salon));
}

TEST_F(NailSceneTest, ALogicDoneNamingNoNailOrComingOutOfTurnChangesNothing)
{
    // Starts before the salon does, so the capture also holds messages from its setup. The check
    // below looks for one text only.
    testing_support::LogCapture log;
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    std::vector<NailItem*> all = nails(salon);
    // The remover's turn: a clipper's report is not for it.
    sendLogicDone(all[0]->getIdentity());
    EXPECT_FALSE(all[0]->getNailClip());

    cleanAndEndStroke(salon, 5);
    // Three reports that fit no nail: an unknown identity, an empty one and an event with no data
    // at all. The handler must cope with each without moving the care on.
    sendLogicDone("12345");
    sendLogicDone("");
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kLogicDoneEvent, nullptr);
    for (NailItem* nail : all) {
        EXPECT_FALSE(nail->getNailClip());
    }
    // Still the clipper's turn, so none of the odd reports was counted as a nail.
    EXPECT_EQ(salon->getFullHandToolIndex(), 2);
    const std::vector<std::string> lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("no nail 12345") != std::string::npos; }));

    // The salon can still be left.
    EXPECT_TRUE(salon->onBackKeyDown());
    // Lets the requested change of scene run. With no creators registered it ends in the log.
    step(10);
}

TEST_F(NailSceneTest, ACareTableWithFewerToolsOpensTheGridEarlier)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The test's own folder is searched before the pack, so a table written here at the same
    // relative path takes the place of the full one.
    files->createDirectory(_files.file("content"));
    files->createDirectory(_files.file("content/Nail"));
    const std::string full =
        files->getStringFromFile(std::string(SALON_ASSET_DIR) + "/res-normal/" + NailScene::kCareToolTable);
    // The header and the remover's row only.
    const size_t second = full.find('\n', full.find('\n') + 1);
    // Keeps the text up to and including the second line break. For "h\nr\nc\n" that break is at
    // position 3, and substr(0, 4) gives "h\nr\n", the header and one row.
    files->writeStringToFile(full.substr(0, second + 1), _files.file(NailScene::kCareToolTable));

    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    ASSERT_EQ(salon->getFullHandTools().size(), 1u);
    cleanAndEndStroke(salon, 5);
    // The index runs on past the end of the list: with one tool it reads 2 once the remover is
    // done. Code that uses it as a position has to check the size first.
    EXPECT_EQ(salon->getFullHandToolIndex(), 2);
    EXPECT_EQ(salon->getFullHandTools()[0]->getParent(), nullptr);
    // A report for a clipper that never came clips nothing.
    sendLogicDone(nails(salon)[0]->getIdentity());
    // The index alone does not prove that a clipper is present, so a report at index 2 must be
    // ignored when the list has no second tool.
    EXPECT_EQ(salon->getFullHandToolIndex(), 2);
    step(10);

    // No table at all: no tool, the grid at once; a stroke's end does not reach for a tool.
    files->writeStringToFile("", _files.file(NailScene::kCareToolTable));
    // A second salon, created after the table was emptied. The first one has already built its
    // tool list and is not changed by the new file.
    NailScene* bare = openSalon();
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->getFullHandTools().empty());
    EXPECT_EQ(bare->getFullHandToolIndex(), 1);
    for (NailItem* nail : nails(bare)) nail->setNailCleanSuccess(true);
    // No tool exists to hand over, so null is passed. The five clean flags still complete the step
    // and the index goes from 1 to 2.
    bare->toolEnd(nullptr);
    EXPECT_EQ(bare->getFullHandToolIndex(), 2);
    EXPECT_TRUE(bare->onBackKeyDown());
}

TEST_F(NailSceneTest, TheSkipEndsTheCareWithoutCandies)
{
    // Stored before the salon opens, because the bar is looked up right after and has to offer
    // "btn_skip" by then.
    engine::SettingsStore::getInstance()->setBoolForKey(NailScene::kFirstEnterKey, false);
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    engine::ui::Button* skip = barButton(salon, "btn_skip");
    ASSERT_NE(skip, nullptr);
    // The press alone does nothing. The skip acts on ENDED, so the first tool is still on the
    // stage after BEGAN.
    salon->uiClick(skip, engine::ui::Widget::TouchEventType::BEGAN);
    EXPECT_EQ(salon->getFullHandTools()[0]->getParent(), salon->getContentLayer());

    salon->uiClick(skip, engine::ui::Widget::TouchEventType::ENDED);
    for (Tool* tool : salon->getFullHandTools()) {
        EXPECT_EQ(tool->getParent(), nullptr);
    }
    // It is the same button object under a new name. The pointer stays valid, but a lookup for
    // "btn_skip" would no longer find it.
    EXPECT_EQ(skip->getName(), "btn_next");
    EXPECT_FALSE(skip->isVisible());
    EXPECT_FALSE(hasPrompt(salon));
    EXPECT_EQ(candies(salon), 0);
    // Clean flags set later do not bring a care tool back.
    for (NailItem* nail : nails(salon)) nail->setNailCleanSuccess(true);
    // A late end of stroke, as from a tool still in use when the skip was pressed. Even with five
    // clean nails it may not restart the care or pay a candy for it.
    salon->toolEnd(nullptr);
    for (Tool* tool : salon->getFullHandTools()) {
        EXPECT_EQ(tool->getParent(), nullptr);
    }
    EXPECT_EQ(candies(salon), 0);
}

TEST_F(NailSceneTest, TheSliderSetsTheBrushScaleFromTwentyPercentUp)
{
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    salon->showSlider();
    ASSERT_NE(salon->getSliderNode(), nullptr);
    EXPECT_TRUE(salon->getSliderNode()->isVisible());
    auto* slider = StudioLayer::findViewByName<engine::ui::Slider>(salon->getSliderNode(), "slider");
    ASSERT_NE(slider, nullptr);
    // Showing the slider does not use the hint up. The key stays true until the slider is touched
    // for the first time.
    EXPECT_TRUE(stored(NailScene::kShowHintKey));

    struct Case {
        int percent;
        int kept;
    };
    // Values under the floor are raised to it and the others are kept. The pairs lie around the
    // limit: 0 becomes 20, 20 stays, and 21 is the first value above it.
    for (const Case& c : {Case{0, 20}, Case{20, 20}, Case{21, 21}, Case{64, 64}, Case{100, 100}}) {
        slider->setPercent(c.percent);
        salon->onSliderSlided(slider, engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED);
        // The slider itself is moved back as well, so the ball shows the size that is really used
        // and not the one asked for.
        EXPECT_EQ(slider->getPercent(), c.kept) << c.percent;
        // The scale is the kept percentage over 100: a slider at 64 gives 0.64, and one pulled to
        // 0 gives 0.2.
        EXPECT_FLOAT_EQ(ToolManager::getInstance()->getBrushScale(), c.kept / 100.0f) << c.percent;
    }
    // The first touch ends the hint for good.
    EXPECT_FALSE(stored(NailScene::kShowHintKey));

    slider->setPercent(40);
    // Taking hold of the ball brings up the size preview. It lives only while the ball is held:
    // changes rescale it, and letting go removes it and clears the pointer.
    salon->onSliderSlided(slider, engine::ui::Slider::EventType::ON_SLIDEBALL_DOWN);
    engine::Sprite* preview = salon->getSizePrompt();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->getParent(), salon->getUILayer());
    EXPECT_FLOAT_EQ(preview->getScale(), 0.4f);
    slider->setPercent(80);
    salon->onSliderSlided(slider, engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED);
    EXPECT_FLOAT_EQ(preview->getScale(), 0.8f);
    salon->onSliderSlided(slider, engine::ui::Slider::EventType::ON_SLIDEBALL_UP);
    EXPECT_EQ(salon->getSizePrompt(), nullptr);

    salon->hideSlider();
    // The slider leaves with an animation and is hidden at its end, so its visibility is read
    // after a second.
    step(kSecond);
    EXPECT_FALSE(salon->getSliderNode()->isVisible());
}

TEST_F(NailSceneTest, ThePhotoButtonFlashesOnceThenOpensTheAlbum)
{
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    engine::ui::Button* photo = salon->getPhotoButton();
    ASSERT_NE(photo, nullptr);
    EXPECT_FALSE(photo->isVisible());
    salon->showPhotoBtn();
    step(kSecond / 2);
    EXPECT_TRUE(photo->isVisible());
    // While the photo button is on offer the hand takes no taps, otherwise a tap on a nail could
    // open a design in the middle of it. Hiding the button gives the taps back.
    EXPECT_FALSE(salon->getNailHand()->isEventEnable());

    // The flash is a temporary child of the UI layer. Counting the children shows it come and go
    // without knowing its type.
    const size_t before = salon->getUILayer()->getChildrenCount();
    salon->uiClick(photo, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(salon->getUILayer()->getChildrenCount(), before + 1);
    // The button is off during the flash, so a second tap cannot open a second album. It is
    // switched on again once the album is there.
    EXPECT_FALSE(photo->isTouchEnabled());
    // The album comes after the flash and not with the tap, so at this moment it may not exist
    // yet.
    EXPECT_EQ(childOf<NailPhotoLayer>(runningScene()), nullptr);
    step(kSecond / 2);
    NailPhotoLayer* album = childOf<NailPhotoLayer>(runningScene());
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->getNails(), nails(salon));
    EXPECT_TRUE(photo->isTouchEnabled());
    EXPECT_EQ(salon->getUILayer()->getChildrenCount(), before);

    salon->hidePhotoBtn();
    step(kSecond / 2);
    EXPECT_FALSE(photo->isVisible());
    EXPECT_TRUE(salon->getNailHand()->isEventEnable());
}

TEST_F(NailSceneTest, ATappedFingerIsZoomedOntoAndLeftAgain)
{
    // The hand turns so that the tapped nail stands upright: finger 1 by 25 degrees, 3 by -4, 5 by -43.
    const std::pair<int, float> turns[] = {{1, 25.0f}, {3, -4.0f}, {5, -43.0f}};
    // Each finger gets a salon of its own, so a turn or a shift left over from one zoom cannot
    // spoil the next.
    for (const auto& [finger, angle] : turns) {
        NailScene* salon = openSalon();
        ASSERT_NE(salon, nullptr);
        NailHand* hand = salon->getNailHand();
        NailItem* nail = hand->getFingerLayerByType(static_cast<NailHand::FingerType>(finger));
        // The handler is called directly, as if the hand had reported the tap. Whether the fingers
        // can be tapped at this point plays no part.
        salon->onNailItemClicked(static_cast<NailHand::FingerType>(finger), nail);
        EXPECT_TRUE(salon->isInSingleFingerDesign());
        EXPECT_EQ(salon->getCurrentNail(), nail);
        // The bar is locked while the hand moves, so "back" or "next" cannot start a second
        // movement over the first. It opens again when the zoom has ended.
        EXPECT_FALSE(salon->getButtonLayer()->getEventEnable());
        // The bar has switched to its design names already: a lookup for the map button finds
        // nothing, and "btn_back" is there instead.
        EXPECT_EQ(barButton(salon, "btn_map"), nullptr);
        ASSERT_NE(barButton(salon, "btn_back"), nullptr);
        ASSERT_NE(barButton(salon, "btn_next"), nullptr);
        EXPECT_TRUE(barButton(salon, "btn_next")->isVisible());
        ASSERT_NE(salon->getRemoverTable(), nullptr);
        EXPECT_TRUE(salon->getRemoverTable()->isVisible());
        ASSERT_NE(salon->getCottonTool(), nullptr);

        step(kSecond + 10);
        EXPECT_TRUE(salon->getButtonLayer()->getEventEnable());
        EXPECT_FLOAT_EQ(hand->getScale(), NailScene::kZoomScale);
        EXPECT_FLOAT_EQ(hand->getRotation(), angle) << finger;
        engine::Sprite* bottom = nail->getBottom();
        ASSERT_NE(bottom, nullptr);
        const engine::Size size = bottom->getContentSize();
        // The centre is converted through all parents, so it takes in the hand's scale, turn and
        // shift together. The zoom is right only if the three fit each other.
        const Vec2 centre = bottom->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        EXPECT_NEAR(centre.x, visible.width * 0.5f, 1.0f) << finger;
        // The nail does not stop in the exact middle of the screen but kZoomRaise above it. One
        // point of tolerance covers rounding in the chained transforms.
        EXPECT_NEAR(centre.y, visible.height * 0.5f + NailScene::kZoomRaise, 1.0f) << finger;

        salon->exitSingleFingerDesign();
        EXPECT_FALSE(salon->isInSingleFingerDesign());
        EXPECT_TRUE(hand->isEventEnable());
        EXPECT_NE(barButton(salon, "btn_map"), nullptr);
        EXPECT_EQ(barButton(salon, "btn_back"), nullptr);
        ASSERT_NE(barButton(salon, "btn_done"), nullptr);
        // Leaving a design moves the grid on to the rings and not back to the shapes, although no
        // nail was painted here.
        EXPECT_EQ(salon->getGridType(), "ring");
        step(kSecond + 10);
        EXPECT_FLOAT_EQ(hand->getScale(), NailScene::kHandScale);
        EXPECT_FLOAT_EQ(hand->getRotation(), 0.0f);
        EXPECT_EQ(hand->getPosition(), Vec2::ZERO);
        // Read after the zoom out. By then the hand is back at its plain scale, turn and position,
        // and no nail is current any more.
        EXPECT_EQ(salon->getCurrentNail(), nullptr);
        // Takes this salon off the stage before the next round opens another one.
        salon->removeFromParent();
    }
}

TEST_F(NailSceneTest, TheSmearPromptIsOneHandThatPausesWhileAToolIsUsed)
{
    // With the care tip off, the salon puts up no prompt of its own, so the hands counted below
    // come from this test's calls.
    engine::SettingsStore::getInstance()->setBoolForKey(NailScene::kShowCleanTipKey, false);
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    salon->showSmearPrompt(Vec2(10, 10), Vec2(100, 100));
    // A prompt is already on stage, so this call changes nothing. The hand keeps the first path
    // from (10, 10), as the position check shows.
    salon->showSmearPrompt(Vec2(50, 50), Vec2(0, 0));
    int hands = 0;
    for (engine::Node* child : salon->getChildren()) hands += child->getTag() == NailScene::kSmearPromptTag ? 1 : 0;
    EXPECT_EQ(hands, 1);
    engine::Node* hand = salon->getChildByTag(NailScene::kSmearPromptTag);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getPosition(), Vec2(10, 10));
    step(kSecond / 2);
    EXPECT_GT(hand->getPositionX(), 10.0f);
    // Starting to use a tool hides the hand and also holds its movement. The ten frames that
    // follow prove the hold, since a hand that was merely hidden would have moved on.
    salon->toolBegin(nullptr);
    EXPECT_FALSE(hand->isVisible());
    const Vec2 paused = hand->getPosition();
    step(10);
    EXPECT_EQ(hand->getPosition(), paused);
    salon->toolEnd(nullptr);
    EXPECT_TRUE(hand->isVisible());
    step(10);
    // The movement resumes where it was held. Only a change of position is asked for, because the
    // direction depends on how far along its path the hand was.
    EXPECT_NE(hand->getPosition(), paused);
    salon->removeSmearPrompt();
    EXPECT_FALSE(hasPrompt(salon));
    // No prompt is left at this point, and the call has to accept that.
    salon->setSmearPromptVisiable(true);
}

TEST_F(NailSceneTest, PureColoursAreReadOnceWithTheLowByteOfEachChannel)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->createDirectory(_files.file("content/Nail/pure"));
    // Lines end in CRLF, as in tables saved on Windows, and the first line is the header. Three
    // rows must come out, with no stray character left in the last column.
    files->writeStringToFile("h,a,i\r\n10,20,30\r\n-5,x,7\r\n0,0,0\r\n", _files.file(NailScene::kPureHsbTable));
    files->writeStringToFile("r,g,b\r\n300,-4,255\r\n12,,256\r\n1,2,3\r\n", _files.file(NailScene::kPureRgbTable));
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    salon->parsePureColor();
    ASSERT_EQ(salon->getHSBs().size(), 3u);
    EXPECT_EQ(salon->getHSBs()[0].h, 10);
    EXPECT_EQ(salon->getHSBs()[0].s, 20);
    EXPECT_EQ(salon->getHSBs()[0].b, 30);
    // HSB values are offsets and may be negative, so -5 is kept as it is. The colour channels of
    // the other table are handled differently.
    EXPECT_EQ(salon->getHSBs()[1].h, -5);
    EXPECT_EQ(salon->getHSBs()[1].s, 0) << "text that is no number reads 0";
    const std::vector<engine::Color3B>& colours = salon->getPureColors();
    ASSERT_EQ(colours.size(), 3u);
    // 300 is 256 + 44, so its low byte is 44. The value -4 becomes 0 and does not wrap round to
    // 252.
    EXPECT_EQ(colours[0], engine::Color3B(44, 0, 255)) << "300 keeps its low byte, a negative value is 0";
    // An empty cell reads as 0, and 256 also ends at 0 because its low byte is empty.
    EXPECT_EQ(colours[1], engine::Color3B(12, 0, 0));
    EXPECT_EQ(colours[2], engine::Color3B(1, 2, 3));

    // Read once a visit: a changed table is not read again.
    files->writeStringToFile("r,g,b\r\n9,9,9\r\n", _files.file(NailScene::kPureRgbTable));
    // The second call finds the lists filled and returns with them. Without that guard the rows
    // would be added or replaced and the size would no longer be 3.
    salon->parsePureColor();
    EXPECT_EQ(salon->getPureColors().size(), 3u);
}

TEST_F(NailSceneTest, ATintedTextureChangesThePictureAndAMissingOneGivesNone)
{
    // One flat colour over the whole picture, so any pixel well inside it stands for the result
    // and filtering at the edges does not matter.
    ASSERT_TRUE(testing_support::writePicture(_files.file("tint.png"), 8, 8,
                                              [](int, int) { return engine::Color4B(200, 60, 60, 255); }));
    // A default HSB means no change and serves as the control: it shows that the drawing path
    // itself does not alter the colour.
    NailScene::HSB none;
    NailScene::HSB turned;
    turned.h = 120;
    engine::Texture2D* same = NailScene::getTextureWithHSB("tint.png", none);
    engine::Texture2D* green = NailScene::getTextureWithHSB("tint.png", turned);
    ASSERT_NE(same, nullptr);
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->getContentSize(), engine::Size(8, 8));
    // The pictures as drawn: no change keeps the red, a third of a turn of hue makes it green.
    auto middlePixel = [](engine::Texture2D* texture) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        // With its anchor in the corner, the sprite at the origin covers the 8 by 8 canvas
        // exactly. A centred anchor would leave three quarters of it off the canvas.
        sprite->setAnchorPoint(Vec2::ZERO);
        engine::RenderTexture* canvas = engine::RenderTexture::create(8, 8);
        canvas->beginWithClear(0, 0, 0, 0);
        sprite->visit();
        canvas->end();
        // Visiting only queues the draw commands. They have to be run before the canvas is read,
        // or it would still be empty.
        engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
        engine::Image* image = canvas->newImage();
        engine::Color4B pixel;
        // Guards the read below: a missing or shorter image leaves the pixel at its default, and
        // the colour checks then fail without touching foreign memory.
        if (image && image->getDataLen() >= 8 * 8 * 4) {
            // The pixel in column 4 of row 4: (4 * 8 + 4) * 4 is byte 144, with four bytes for
            // each pixel.
            const unsigned char* p = image->getData() + (4 * 8 + 4) * 4;
            pixel = engine::Color4B(p[0], p[1], p[2], p[3]);
        }
        // newImage hands its result over to the caller, so it is released here by hand.
        if (image) image->release();
        return pixel;
    };
    const engine::Color4B red = middlePixel(same);
    EXPECT_NEAR(red.r, 200, 2);
    EXPECT_NEAR(red.g, 60, 2);
    EXPECT_NEAR(red.b, 60, 2);
    const engine::Color4B turnedPixel = middlePixel(green);
    EXPECT_EQ(turnedPixel.a, 255);
    // Turning (200, 60, 60) by 120 degrees gives about (60, 200, 60), so green leads by some 140.
    // A margin of 100 leaves room for the exact formula.
    EXPECT_GT(turnedPixel.g, turnedPixel.r + 100) << "the hue turned to green";
    EXPECT_GT(turnedPixel.g, turnedPixel.b + 100);
    EXPECT_EQ(NailScene::getTextureWithHSB("content/Nail/none.png", turned), nullptr);
}

// The salon at its design size, played with touches as a child plays it: every tool lifted off its
// place and carried so that its tip goes over the nails. On a light frame: a test that reads the frame
// calls fullFrame() before it is drawn.
class NailSceneTouchTest : public NailSceneTest {
protected:
    // The stage's pixels; the design size stays 640 x 960 whatever the stage.
    explicit NailSceneTouchTest(int width = 640, int height = 960) : NailSceneTest(width, height) { lightFrame(); }

    void SetUp() override
    {
        NailSceneTest::SetUp();
        if (IsSkipped()) return;
        // Fixes the design size whatever the stage's pixel size, so the points used in the tests,
        // such as (320, 150) for the strip's table, hold on a small stage too.
        stage().setDesignResolution(640, 960);
        // The grid's icon folders are named from the pack's root ("res-normal/content/Nail/...").
        _savedRoot = engine::FileUtils::getInstance()->getAssetRoot();
        engine::FileUtils::getInstance()->setAssetRoot(SALON_ASSET_DIR);
        step();
    }

    void TearDown() override
    {
        // The asset root belongs to a shared object, so it goes back before the base takes the
        // stage down. It is left alone when the setup was skipped.
        if (!IsSkipped()) engine::FileUtils::getInstance()->setAssetRoot(_savedRoot);
        NailSceneTest::TearDown();
    }

    std::string _savedRoot;
    screens_test::TestClock _clock{rewards_test::kNoonMillis};

    // Touches are given in stage pixels, while the tests think in design points. On the 160 x 240
    // stage a design length of 100 is 25 pixels.
    Vec2 screen(const Vec2& p) { return stage().designToScreen(p); }

    // The visible nail: the middle of its picture on the screen.
    static Vec2 nailCentre(NailItem* nail)
    {
        // The picture must exist: it is used without a check, so a nail without a bottom cannot be
        // asked for its centre.
        engine::Sprite* bottom = nail->getBottom();
        const engine::Size size = bottom->getContentSize();
        return bottom->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
    }

    // The nail picture's box on the screen.
    static engine::Rect nailBox(NailItem* nail) { return screenBox(nail->getBottom()); }

    // A picture's box on the screen.
    static engine::Rect screenBox(engine::Node* picture)
    {
        const engine::Size size = picture->getContentSize();
        // The limits start inverted, so the first corner replaces all four of them.
        float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
        // All four corners are needed, because under a turned hand any of them may be the
        // outermost. The result is the upright box around the picture, larger than the picture
        // itself when it is turned.
        for (const Vec2& corner :
             {Vec2::ZERO, Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)}) {
            const Vec2 p = picture->convertToWorldSpace(corner);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        return engine::Rect(left, low, right - left, high - low);
    }

    // Rows of a zig-zag over the box.
    static std::vector<Vec2> zigzag(const engine::Rect& box, int rows)
    {
        std::vector<Vec2> points;
        // Both edges of the box get a line, so rows = 10 gives 11 lines of 13 points, 143 in all.
        // Rows must be above zero, since the height is divided by it.
        for (int r = 0; r <= rows; ++r) {
            const float y = box.getMinY() + box.size.height * r / rows;
            for (int c = 0; c <= 12; ++c) {
                // Odd lines run from right to left, so each line starts on the side where the one
                // before ended and the path has no long jump across the nail.
                const float t = static_cast<float>(r % 2 ? 12 - c : c) / 12;
                points.push_back(Vec2(box.getMinX() + box.size.width * t, y));
            }
        }
        return points;
    }

    // Lifts the tool where it shows on the screen, carries it so that its tip (response point) follows the
    // points and lets go.
    void stroke(Tool* tool, const std::vector<Vec2>& points)
    {
        ASSERT_NE(tool, nullptr);
        studio_test::lift(stage(), _clock, tool);
        // The finger holds the tool at its drag point while the tip works somewhere else. This is
        // the way from finger to tip: with a tip 40 points above the finger, the finger must stay
        // 40 below each target.
        const Vec2 offset = tool->getUseOffset(tool->getResponsePoint()) - tool->getUseOffset(tool->getDragPoint());
        int moves = 0;
        for (const Vec2& p : points) {
            stage().touchMove(1, screen(p - offset));
            // Three moves go into one frame, as with a fast finger, so the painting has to join
            // points that arrive together. A path of 143 points takes 47 frames this way.
            if (++moves % 3 == 0) step();
        }
        step();
        // Lets go at the last point, so the tool is still on target when the stroke ends. The path
        // may not be empty.
        stage().touchUp(1, screen(points.back() - offset));
        step();
    }

    // The tip carried from the tool's place to the nail's middle.
    void carryTo(Tool* tool, NailItem* nail)
    {
        const Vec2 target = nailCentre(nail);
        // The tip comes to the nail from 120 points below it, in 12 parts of 10 points, so it
        // enters the nail by moving and does not appear on it.
        const Vec2 from = target + Vec2(0, -120);
        std::vector<Vec2> path;
        for (int i = 0; i <= 12; ++i) path.push_back(from + (target - from) * (i / 12.0f));
        stroke(tool, path);
    }

    void tapAt(const Vec2& p) { tap(p); }

    // A finger on the node's middle carries it that far in ten steps and lets go.
    void dragBy(engine::Node* node, const Vec2& by)
    {
        // Read once before the touch: the node moves along with the finger, and measuring it again
        // would add its own movement to the path.
        const Vec2 on = centreOf(node);
        stage().touchDown(1, screen(on));
        step();
        // A frame after each tenth of the way lets the node follow. A drag of -400 moves 40 points
        // a frame.
        for (int i = 1; i <= 10; ++i) {
            stage().touchMove(1, screen(on + by * (i / 10.0f)));
            step();
        }
        stage().touchUp(1, screen(on + by));
        // Gives the node a second to settle or to be removed after it was let go.
        step(kSecond);
    }

    // Null when the salon's adapter is of another type, and designFinger stops on that.
    static UQCAdapter* adapterOf(NailScene* salon) { return dynamic_cast<UQCAdapter*>(salon->getAdapter()); }

    static Vec2 centreOf(engine::Node* node)
    {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
    }

    // A tap on the tool where it lies, and the half second the screen stays locked after it.
    void tapTool(Tool* tool)
    {
        ASSERT_NE(tool, nullptr);
        engine::Sprite* shown = studio_test::shownSprite(tool);
        // A tool that shows no picture would otherwise give a meaningless point to tap, so the
        // message names the tool.
        ASSERT_NE(shown, nullptr) << tool->getToolTag() << " shows nowhere";
        tapAt(studio_test::centreOf(shown));
        // Forty frames are two thirds of a second, just past the lock. A tap that came earlier
        // would be swallowed.
        step(40);
    }

    // The care skipped, a shape tapped in the grid, then the finger: its design is open.
    NailScene* designFinger(int finger)
    {
        NailScene* salon = openSalon();
        if (!salon) return nullptr;
        salon->skipFullHandTool();
        step(kSecond);
        UQCAdapter* adapter = adapterOf(salon);
        EXPECT_NE(adapter, nullptr);
        if (!adapter) return nullptr;
        // A shape has to be picked first, because the fingers take taps only after that. Without
        // this tap the next one would not open a design.
        tapAt(adapter->getItemWorldPos(1));
        step(10);
        // Fingers are numbered from 1 to 5, hence the minus one. The number is not checked.
        tapAt(nailCentre(nails(salon)[finger - 1]));
        step(kSecond + 10);
        EXPECT_TRUE(salon->isInSingleFingerDesign());
        EXPECT_NE(salon->getToolPages(), nullptr);
        // Returns null when the design did not open, so the caller's ASSERT ends the test there
        // and no later line uses a null page control.
        return salon->isInSingleFingerDesign() && salon->getToolPages() ? salon : nullptr;
    }

    // The bar's "next" (or "done") button tapped.
    void tapBar(NailScene* salon, const std::string& name)
    {
        engine::ui::Button* button = barButton(salon, name);
        // The name has to fit the bar's present mode: on the last design page, for instance,
        // "btn_next" is gone and "btn_done" has its place.
        ASSERT_NE(button, nullptr) << name;
        tapAt(centreOf(button));
        step(kSecond);
    }

    // Pixels of the canvas within a few steps of the colour, opaque.
    static int pixelsLike(engine::RenderTexture* canvas, const engine::Color3B& colour)
    {
        engine::Image* image = canvas->newImage();
        // Returns -1 and not 0, so that a canvas that could not be read fails a check for an empty
        // one.
        if (!image) return -1;
        int count = 0;
        const unsigned char* data = image->getData();
        for (size_t i = 0; i + 3 < image->getDataLen(); i += 4) {
            // Each channel may differ by up to 11, which covers blending and rounding. Soft edges
            // with an alpha of 200 or less are not counted.
            const bool near = std::abs(data[i] - colour.r) < 12 && std::abs(data[i + 1] - colour.g) < 12 &&
                              std::abs(data[i + 2] - colour.b) < 12 && data[i + 3] > 200;
            count += near ? 1 : 0;
        }
        image->release();
        return count;
    }
    static int opaquePixels(engine::RenderTexture* canvas)
    {
        engine::Image* image = canvas->newImage();
        if (!image) return -1;
        int count = 0;
        const unsigned char* data = image->getData();
        // Starts at byte 3 and goes in steps of four, so only the alpha values are looked at. A
        // pixel counts when it is more than half opaque.
        for (size_t i = 3; i < image->getDataLen(); i += 4) count += data[i] > 128 ? 1 : 0;
        image->release();
        return count;
    }
};

TEST_F(NailSceneTouchTest, APureColourStrokeFillsTheNailWithItsColourAndGlitterStampsIt)
{
    NailScene* salon = designFinger(3);
    ASSERT_NE(salon, nullptr);
    NailItem* nail = salon->getCurrentNail();
    ASSERT_NE(nail, nullptr);
    SmearNode* canvas = nail->getSmearNode();
    // Whatever is already painted on the nail would be counted as well, so the canvas is emptied
    // and the emptiness is checked before the stroke.
    canvas->clearSelf();
    ASSERT_EQ(opaquePixels(canvas), 0);

    // Page and place both count from 1, so (1, 1) is the first tool of the first design page.
    Tool* pureTool = salon->getToolPages()->getTool(1, 1);
    ASSERT_NE(pureTool, nullptr);
    ASSERT_EQ(pureTool->getToolTag(), "pureTool");
    tapTool(pureTool);
    EXPECT_EQ(salon->getSubToolType(), NailScene::kSubToolPure);
    step(kSecond);
    ASSERT_NE(salon->getSubToolScroll(), nullptr);
    const std::vector<Tool*>& strip = salon->getSubToolScroll()->getTools();
    // One strip tool for each colour of the table, in table order, which is why strip[0] is
    // compared with getPureColors()[0] below.
    ASSERT_EQ(strip.size(), salon->getPureColors().size());
    ASSERT_GE(strip.size(), 2u);
    EXPECT_EQ(strip[0]->getToolTag(), "color");
    EXPECT_EQ(salon->getSubToolTable()->getPosition(), Vec2(320, 150));
    EXPECT_EQ(salon->getSubToolScroll()->getPositionY(), 200.0f);
    // The light is a child of the tool's normal picture, found by its tag. It marks the tool whose
    // strip is open, and there is one at a time.
    EXPECT_NE(pureTool->getNormalSprite()->getChildByTag(NailScene::kToolLightTag), nullptr);

    const engine::Color3B first = salon->getPureColors()[0];
    const int before = candies(salon);
    stroke(strip[0], zigzag(nailBox(nail), 10));
    step(20);
    const int painted = pixelsLike(canvas, first);
    // The canvas is taken as 240 x 360, that is 86400 pixels. A third of it, 28800, is a low bar
    // that the rounded shape of a nail still clears.
    EXPECT_GT(painted, 240 * 360 / 3) << "the stroke fills the nail with the first colour";
    EXPECT_EQ(candies(salon), before + 1) << "the first colour painted over 40% earns one candy";
    // Used items are kept as the kind followed by the number, here "color1". A candy is given when
    // a name is new to this set.
    EXPECT_TRUE(salon->getUsedItems().count("color1"));
    stroke(strip[0], zigzag(nailBox(nail), 4));
    step(20);
    EXPECT_EQ(candies(salon), before + 1) << "the same colour again earns nothing";

    // The glitter tool takes the light and the strip over.
    Tool* blingTool = salon->getToolPages()->getTool(1, 2);
    ASSERT_EQ(blingTool->getToolTag(), "blingTool");
    tapTool(blingTool);
    step(kSecond);
    EXPECT_EQ(salon->getSubToolType(), NailScene::kSubToolBling);
    EXPECT_EQ(salon->getSubToolScroll()->getPositionY(), 217.0f);
    // Opening the second strip moves the light, so the first tool must have lost it. Two lights
    // would show two open strips where there is one.
    EXPECT_EQ(pureTool->getNormalSprite()->getChildByTag(NailScene::kToolLightTag), nullptr);
    EXPECT_NE(blingTool->getNormalSprite()->getChildByTag(NailScene::kToolLightTag), nullptr);
    const std::vector<Tool*>& glitters = salon->getSubToolScroll()->getTools();
    ASSERT_EQ(glitters.size(), 15u);
    EXPECT_EQ(glitters[0]->getToolTag(), "bling_color");
    // The list counts from 0 and the glitters from 1, so index 11 is glitter 12 and index 12 is
    // glitter 13. The way of painting changes between these two.
    auto* stamp = dynamic_cast<NailLogic_1*>(glitters[11]->getLogic());
    auto* texture = dynamic_cast<NailLogic_1*>(glitters[12]->getLogic());
    ASSERT_NE(stamp, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(stamp->getPowderEnable()) << "glitter 12 stamps";
    EXPECT_FALSE(texture->getPowderEnable()) << "glitter 13 reveals its picture";
    EXPECT_EQ(texture->getPatternTarget(), "content/Nail/bling_color/13.png");

    // The nail still carries the pure colour, which would hide how much the glitter adds.
    canvas->clearSelf();
    stroke(glitters[0], zigzag(nailBox(nail), 6));
    step(20);
    const int stamped = opaquePixels(canvas);
    // The two limits together tell stamping from the other outcomes: more than 500 pixels means it
    // painted, fewer than the full 86400 means gaps remain.
    EXPECT_GT(stamped, 500) << "the glitter stamps along the stroke";
    EXPECT_LT(stamped, 240 * 360) << "stamps, not a fill";

    // A second tap on the open strip's tool closes it.
    tapTool(blingTool);
    step(kSecond);
    EXPECT_EQ(salon->getSubToolType(), NailScene::kSubToolNone);
    EXPECT_FALSE(salon->getSubToolTable()->isVisible());
}

TEST_F(NailSceneTouchTest, APatternIsPaintedAndAStickerAndADecorationArePlacedAndDeleted)
{
    NailScene* salon = designFinger(2);
    ASSERT_NE(salon, nullptr);
    NailItem* nail = salon->getCurrentNail();
    ASSERT_NE(nail, nullptr);
    tapBar(salon, "btn_next");
    ASSERT_EQ(salon->getToolPages()->getCurPageIndex(), 2);

    Tool* patternTool = salon->getToolPages()->getTool(2, 1);
    ASSERT_NE(patternTool, nullptr);
    ASSERT_EQ(patternTool->getToolTag(), "pattern");
    tapTool(patternTool);
    step(kSecond);
    ASSERT_TRUE(salon->getGridView()->isVisible());
    UQCAdapter* adapter = adapterOf(salon);
    EXPECT_EQ(adapter->getType(), "pattern");
    SmearNode* canvas = nail->getSmearNode();
    // The first coats are wiped, so pixels found later can only come from the pattern.
    canvas->clearSelf();
    tapAt(adapter->getItemWorldPos(2));
    step(10);
    EXPECT_EQ(opaquePixels(canvas), 0) << "a picked pattern changes nothing until it is painted";
    // Between the pick and the stroke a prompt lies over the nail inside its clipping node. It
    // goes once the pattern is painted.
    EXPECT_NE(nail->getClippingNode()->getChildByTag(NailItem::kSmearPromptTag), nullptr);
    // Taken after the pick and before the stroke, since the pick has already paid for "pattern2".
    const int before = candies(salon);
    stroke(patternTool, zigzag(nailBox(nail), 10));
    step(20);
    // The second pattern: blue dots on pale blue.
    EXPECT_GT(pixelsLike(canvas, engine::Color3B(0xe9, 0xf7, 0xff)), 240 * 360 / 3);
    // The dots cover far less than the ground, so a few hundred pixels are enough to show that the
    // picture was painted and not one flat colour.
    EXPECT_GT(pixelsLike(canvas, engine::Color3B(0x4f, 0x7d, 0xff)), 200);
    EXPECT_EQ(nail->getClippingNode()->getChildByTag(NailItem::kSmearPromptTag), nullptr);
    // The pick already earned the pattern's candy: painting it is the same item.
    EXPECT_TRUE(salon->getUsedItems().count("pattern2"));
    EXPECT_EQ(candies(salon), before);

    // A sticker: the grid of the sticker tool, a pick flies onto the nail.
    Tool* stickerTool = salon->getToolPages()->getTool(2, 2);
    ASSERT_EQ(stickerTool->getToolTag(), "sticker");
    tapTool(stickerTool);
    step(kSecond);
    EXPECT_EQ(adapter->getType(), "sticker");
    const int beforeSticker = candies(salon);
    tapAt(adapter->getItemWorldPos(1));
    // Two seconds, because the sticker first flies to the nail and joins the nail's list on the
    // way or at the end. One second is not relied on here.
    step(2 * kSecond);
    // The container maps each placed sprite to the path of its picture, so two stickers with one
    // picture are two entries.
    ASSERT_EQ(nail->getStickers().size(), 1u);
    EXPECT_EQ(nail->getStickers().begin()->second, "content/Nail/sticker/1.png");
    EXPECT_EQ(candies(salon), beforeSticker + 1) << "a new item earns a candy";
    tapAt(adapter->getItemWorldPos(1));
    step(2 * kSecond);
    EXPECT_EQ(nail->getStickers().size(), 2u) << "the same sticker twice is two stickers";
    EXPECT_EQ(candies(salon), beforeSticker + 1) << "the same item earns its candy once a visit";

    // Dragged off the nail, a sticker is deleted.
    NailDecoSprite* sticker = nail->getStickers().begin()->first;
    // 400 points to the left is well beyond the nail. The sprite may not be touched after this
    // drag, since dropping it outside deletes it.
    dragBy(sticker, Vec2(-400, 0));
    EXPECT_EQ(nail->getStickers().size(), 1u);

    // A decoration on page 3, outside the nail's mask.
    tapBar(salon, "btn_next");
    ASSERT_EQ(salon->getToolPages()->getCurPageIndex(), 3);
    Tool* decoTool = salon->getToolPages()->getTool(3, 1);
    ASSERT_EQ(decoTool->getToolTag(), "deco");
    tapTool(decoTool);
    step(kSecond);
    EXPECT_EQ(adapter->getType(), "deco");
    tapAt(adapter->getItemWorldPos(3));
    step(2 * kSecond);
    ASSERT_EQ(nail->getDecorates().size(), 1u);
    EXPECT_EQ(nail->getDecorates().begin()->second, "content/Nail/deco/3.png");
    NailDecoSprite* deco = nail->getDecorates().begin()->first;
    // Decorations hang in a layer of their own and not under the nail's clipping node, so they may
    // stand out over its edge.
    EXPECT_EQ(deco->getParent(), nail->getDecorateLayer());
    dragBy(deco, Vec2(0, -400));
    EXPECT_TRUE(nail->getDecorates().empty());

    // Done: the hand zooms out and the grid offers the rings.
    tapBar(salon, "btn_done");
    step(kSecond);
    EXPECT_FALSE(salon->isInSingleFingerDesign());
    EXPECT_TRUE(salon->getGridView()->isVisible());
    EXPECT_EQ(adapter->getType(), "ring");
    tapAt(adapter->getItemWorldPos(2));
    step(10);
    EXPECT_TRUE(salon->getUsedItems().count("ring2"));

    // The designed hand, the bar, the candy bar and the grid hidden, once the sparkles have gone.
    step(3 * kSecond);
    // Hides bar, candies and grid in one go, so the reference picture depends on the hand alone.
    salon->getUILayer()->setVisible(false);
    // The fixture draws light frames, so the full frame must be asked for before the step that
    // draws it. The picture read afterwards is that frame.
    fullFrame();
    step();
    engine::Image* image = stage().readImage();
    ASSERT_NE(image, nullptr);
    // The renderer's name goes along with the picture, so the comparison can take differences
    // between renderers into account.
    EXPECT_TRUE(testing_support::matchesReference(
        image, std::string(SALON_TEST_DATA_DIR) + "/references/nail_designed_hand.png", "nail_designed_hand",
        stage().getRendererString()));
}

TEST_F(NailSceneTouchTest, APatternOrStickerPictureThatDoesNotLoadIsSkippedAndLogged)
{
    // Broken files in the test's own folder, found before the pack's: the second sticker's picture and the
    // third pattern's.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Written before the salon is opened, so no good copy of these pictures can have been loaded
    // by it first.
    for (const char* broken :
         {"content/Nail/sticker/icon/2.png", "content/Nail/sticker/2.png", "content/Nail/pattern/3.png"}) {
        const std::string path = _files.file(broken);
        // The part before the last slash is the folder, for example
        // ".../content/Nail/sticker/icon", which has to exist before the file can be written.
        files->createDirectory(path.substr(0, path.rfind('/')));
        files->writeStringToFile("not a picture", path);
    }
    testing_support::LogCapture log;
    NailScene* salon = designFinger(4);
    ASSERT_NE(salon, nullptr);
    NailItem* nail = salon->getCurrentNail();
    tapBar(salon, "btn_next");
    UQCAdapter* adapter = adapterOf(salon);

    tapTool(salon->getToolPages()->getTool(2, 2));
    step(kSecond);
    ASSERT_EQ(adapter->getType(), "sticker");
    tapAt(adapter->getItemWorldPos(2));
    step(2 * kSecond);
    // The pick fails without a placeholder: no sprite on the nail, no used item, and one log line
    // naming the path.
    EXPECT_TRUE(nail->getStickers().empty());
    EXPECT_TRUE(logged(log, "content/Nail/sticker/2.png")) << "the picture that did not load is named";
    EXPECT_FALSE(salon->getUsedItems().count("sticker2")) << "a skipped pick earns nothing";

    Tool* patternTool = salon->getToolPages()->getTool(2, 1);
    tapTool(patternTool);
    step(kSecond);
    ASSERT_EQ(adapter->getType(), "pattern");
    SmearNode* canvas = nail->getSmearNode();
    // An empty canvas is needed, because here the proof is that the stroke leaves it empty.
    canvas->clearSelf();
    tapAt(adapter->getItemWorldPos(3));
    step(10);
    stroke(patternTool, zigzag(nailBox(nail), 6));
    step(20);
    EXPECT_EQ(opaquePixels(canvas), 0) << "a pattern that does not load paints nothing";
    EXPECT_TRUE(logged(log, "content/Nail/pattern/3.png"));

    // The salon goes on: another sticker is placed and the design can be left.
    tapTool(salon->getToolPages()->getTool(2, 2));
    step(kSecond);
    tapAt(adapter->getItemWorldPos(1));
    step(2 * kSecond);
    // The failed pick may not leave a lock or a half-finished flight behind, so the same tool has
    // to place a good sticker straight afterwards.
    EXPECT_EQ(nail->getStickers().size(), 1u);
    salon->exitSingleFingerDesign();
    step(kSecond);
    EXPECT_FALSE(salon->isInSingleFingerDesign());
}

TEST_F(NailSceneTouchTest, TheColourStripWrapsAroundWhenDragged)
{
    NailScene* salon = designFinger(1);
    ASSERT_NE(salon, nullptr);
    tapTool(salon->getToolPages()->getTool(1, 2));
    step(kSecond);
    ToolScrollControl* strip = salon->getSubToolScroll();
    ASSERT_NE(strip, nullptr);
    const int count = static_cast<int>(strip->getTools().size());
    ASSERT_EQ(count, 15);
    // Tags number the tools from 1 to 15 and never change. The strip wraps by moving tools along
    // the row, so the first tool is a matter of place and not of tag.
    EXPECT_EQ(salon->getFirstSubTool()->getTag(), 1);
    EXPECT_EQ(salon->getLastSubTool()->getTag(), count);
    EXPECT_EQ(strip->getInnerContainerSize().width, NailScene::kStripInnerWidth);
    engine::Node* inner = strip->getInnerContainer();
    auto tagged = [inner](int tag) { return dynamic_cast<Tool*>(inner->getChildByTag(tag)); };
    // The distance between neighbours, measured before any drag and used as the yardstick for the
    // row after it has wrapped.
    const float pitch = tagged(2)->getPositionX() - tagged(1)->getPositionX();
    ASSERT_GT(pitch, 0.0f);
    // What the child sees of the strip: from the first tool on, one tool a pitch further each, and no
    // empty stretch at either edge of the screen.
    auto expectWholeRow = [&](const char* when) {
        SCOPED_TRACE(when);
        // Starts at the tool that is leftmost now and follows the tags round, collecting the
        // outermost picture edges in screen points.
        Tool* tool = salon->getFirstSubTool();
        float left = 1e12f, right = -1e12f;
        for (int i = 0; i < count; ++i) {
            const float x = tool->convertToWorldSpaceAR(Vec2::ZERO).x;
            const float half = tool->getNormalSprite()->getContentSize().width * 0.5f;
            left = std::min(left, x - half);
            right = std::max(right, x + half);
            // The next tag in the loop: 7 leads to 8, and 15 % 15 + 1 leads back to 1.
            Tool* next = tagged(tool->getTag() % count + 1);
            ASSERT_NE(next, nullptr);
            // The last tool has no neighbour on its right. Its next tag is the first tool, at the
            // other end of the row, so that pair is left out.
            if (i + 1 < count) {
                EXPECT_NEAR(next->getPositionX() - tool->getPositionX(), pitch, 0.5f) << tool->getTag();
            }
            tool = next;
        }
        // The row must reach past both edges of the 640 point screen. A tool moved too late would
        // show as an empty stretch on one side.
        EXPECT_LE(left, 0.0f) << "the strip's left end shows on the screen";
        EXPECT_GE(right, 640.0f) << "the strip's right end shows on the screen";
    };

    // A sideways drag on the strip scrolls it: the row's right end comes in and the first tools go behind it.
    // The finger goes down between two tools, above the design pages, so the row scrolls and no tool is
    // taken.
    auto drag = [&](float dx, int steps) {
        Tool* near = salon->getFirstSubTool();
        for (Tool* tool : strip->getTools()) {
            const float x = tool->convertToWorldSpaceAR(Vec2::ZERO).x;
            // Takes a tool near the middle of the screen, so that the finger stays on the strip at
            // the start of the drag. If none is there, the first tool is used.
            if (x > 200.0f && x < 440.0f) near = tool;
        }
        engine::Sprite* normal = near->getNormalSprite();
        // Half the picture's width plus 10 points lands in the gap to the right of the tool, and a
        // quarter of its height above the middle keeps clear of the pages below.
        Vec2 at = centreOf(normal) +
                  Vec2(normal->getContentSize().width * 0.5f + 10.0f, normal->getContentSize().height * 0.25f);
        stage().touchDown(1, screen(at));
        step();
        for (int i = 0; i < steps; ++i) {
            at += Vec2(dx, 0);
            stage().touchMove(1, screen(at));
            step();
        }
        stage().touchUp(1, screen(at));
        step(kSecond);
    };
    // Three drags of 30 moves at 15 points each carry the finger 1350 points to the left, enough
    // for tools to be moved behind the last one.
    drag(-15.0f, 30);
    drag(-15.0f, 30);
    drag(-15.0f, 30);
    EXPECT_NE(salon->getFirstSubTool()->getTag(), 1) << "the first tools moved behind the last";
    const Tool* last = salon->getLastSubTool();
    const Tool* first = salon->getFirstSubTool();
    // If the last tool is number 4, the first has to be number 5. The order round the loop holds
    // wherever the row happens to be cut.
    EXPECT_EQ(first->getTag(), last->getTag() % count + 1) << "the loop keeps its order";
    EXPECT_GT(last->getPositionX(), first->getPositionX());
    expectWholeRow("dragged to the left");

    // And back the other way past the start.
    for (int i = 0; i < 6; ++i) drag(15.0f, 30);
    EXPECT_EQ(salon->getFirstSubTool()->getTag(), salon->getLastSubTool()->getTag() % count + 1);
    float previous = -1e12f;
    Tool* tool = salon->getFirstSubTool();
    for (int i = 0; i < count; ++i) {
        // Walking the tags from the first tool must lead steadily to the right. A tool put on the
        // wrong end would break the rise.
        EXPECT_GT(tool->getPositionX(), previous) << "the row stays in loop order from the first tool";
        previous = tool->getPositionX();
        tool = dynamic_cast<Tool*>(strip->getInnerContainer()->getChildByTag(tool->getTag() % count + 1));
        ASSERT_NE(tool, nullptr);
    }
    expectWholeRow("dragged back to the right");
}

TEST_F(NailSceneTouchTest, AnOpenGridSwapsItsItemsOnceAtATimeAndAFoldedPanelLeavesByItsOwnAnimation)
{
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    salon->skipFullHandTool();
    step(kSecond);
    GridView* grid = salon->getGridView();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());
    UQCAdapter* adapter = adapterOf(salon);
    tapAt(adapter->getItemWorldPos(1));
    step(10);
    // The resting place of the grid, kept to measure the slide and to check that the grid comes
    // back to exactly this point.
    const float x = grid->getPositionX();

    // "next" on the whole hand asks for the rings while the shapes are open: the grid slides out and in.
    engine::ui::Button* next = barButton(salon, "btn_next");
    ASSERT_NE(next, nullptr);
    salon->uiClick(next, engine::ui::Widget::TouchEventType::ENDED);
    // The wanted type changes at once, while the adapter goes on showing the old items. Until the
    // grid is out of sight the two differ.
    EXPECT_EQ(salon->getGridType(), "ring");
    step(6);
    // Six frames into the slide, the grid has moved out to the right by more than 10 points but
    // has not swapped its items yet.
    EXPECT_GT(grid->getPositionX(), x + 10.0f);
    EXPECT_EQ(adapter->getType(), "nail") << "the items change only when the grid is out";
    // Asks again in the middle of the slide. A second slide started here would take its start from
    // the shifted place, and the grid would come to rest somewhere else.
    salon->showGrid();
    step(6);
    EXPECT_EQ(adapter->getType(), "ring");
    step(kSecond);
    EXPECT_FLOAT_EQ(grid->getPositionX(), x) << "one slide: the second ask changed nothing";

    // Folded by its check box, the panel leaves with the folded panel's animation.
    engine::editor::Timeline* timeline = salon->getGridLayer()->getActionTimeLine();
    ASSERT_NE(timeline, nullptr);
    auto* shrink =
        StudioLayer::findViewByName<engine::ui::CheckBox>(salon->getGridLayer()->getRootNode(), "btn_shrink");
    ASSERT_NE(shrink, nullptr);
    tapAt(centreOf(shrink));
    // Lets the folding animation end first, so the timeline read below is the one started by
    // hideGrid.
    step(kSecond);
    EXPECT_TRUE(shrink->isSelected());
    salon->hideGrid();
    EXPECT_FALSE(grid->isVisible());
    EXPECT_FALSE(shrink->isVisible());
    // The start frame tells which animation was chosen: a folded panel has to leave with
    // "item_out2".
    EXPECT_EQ(timeline->getStartFrame(), timeline->getAnimationInfo("item_out2").startIndex);
}

// Turning the design pages with the bar: page 2 closes an open colour strip and keeps the cotton tray,
// page 3 takes the tray away and offers "done", and back on page 2 the bar offers "next" again.
TEST_F(NailSceneTouchTest, TheDesignPagesShowTheirTrayStripAndBarButton)
{
    NailScene* salon = designFinger(1);
    ASSERT_NE(salon, nullptr);
    tapTool(salon->getToolPages()->getTool(1, 1));
    step(kSecond);
    ASSERT_EQ(salon->getSubToolType(), NailScene::kSubToolPure);
    ASSERT_TRUE(salon->getSubToolTable()->isVisible());
    ASSERT_TRUE(salon->getRemoverTable()->isVisible());
    auto shows = [this, salon](const char* name) {
        // A button that is missing under this name and one that is hidden both count as not shown,
        // because the bar swaps names as well as visibility.
        engine::ui::Button* button = barButton(salon, name);
        return button && button->isVisible();
    };

    tapBar(salon, "btn_next");
    ASSERT_EQ(salon->getToolPages()->getCurPageIndex(), 2);
    // Turning the page closes the strip fully: the table is hidden and the type is back to none,
    // so a later tap on the tool opens it afresh.
    EXPECT_FALSE(salon->getSubToolTable()->isVisible()) << "the strip went";
    EXPECT_EQ(salon->getSubToolType(), NailScene::kSubToolNone);
    EXPECT_TRUE(salon->getRemoverTable()->isVisible()) << "the tray stays";
    EXPECT_TRUE(shows("btn_next"));

    tapBar(salon, "btn_next");
    ASSERT_EQ(salon->getToolPages()->getCurPageIndex(), 3);
    EXPECT_FALSE(salon->getRemoverTable()->isVisible()) << "no cotton on the last page";
    EXPECT_TRUE(shows("btn_done"));
    EXPECT_FALSE(shows("btn_next"));

    // Going back has to undo what page 3 changed, the tray as well as the button's name, and must
    // not leave the design.
    tapBar(salon, "btn_back");
    ASSERT_EQ(salon->getToolPages()->getCurPageIndex(), 2);
    EXPECT_TRUE(salon->getRemoverTable()->isVisible());
    EXPECT_TRUE(shows("btn_next"));
    EXPECT_FALSE(shows("btn_done"));
    EXPECT_TRUE(salon->isInSingleFingerDesign());
}

// Each care tool, come in and back from a use, is one tool on its plate: every picture it shows lies on
// the plate, and the plate lies inside the screen.
TEST_F(NailSceneTouchTest, EachCareToolRestsAsOneToolOnItsPlateInsideTheScreen)
{
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    std::vector<NailItem*> all = nails(salon);
    auto expectOneTool = [&](Tool* tool, const char* when) {
        SCOPED_TRACE(tool->getToolTag() + ", " + when);
        // The normal picture is the plate, and its screen box is the measure for the other two
        // pictures.
        const engine::Rect plate = screenBox(tool->getNormalSprite());
        EXPECT_TRUE(tool->getNormalSprite()->isVisible());
        EXPECT_GE(plate.getMinX(), 0.0f);
        EXPECT_LE(plate.getMaxX(), 640.0f);
        EXPECT_GE(plate.getMinY(), 0.0f);
        EXPECT_LE(plate.getMaxY(), 960.0f);
        for (engine::Sprite* other : {tool->getSelectSprite(), tool->getUseSprite()}) {
            // A hidden picture, or one without a size, shows nothing and cannot lie beside the
            // plate. Its box would say nothing about what is seen.
            if (!other->isVisible() || other->getContentSize().width == 0.0f) continue;
            const engine::Rect box = screenBox(other);
            EXPECT_NEAR(box.getMinX(), plate.getMinX(), 1.0f) << "a picture beside the plate";
            EXPECT_NEAR(box.getMaxX(), plate.getMaxX(), 1.0f);
            EXPECT_NEAR(box.getMinY(), plate.getMinY(), 1.0f);
            EXPECT_NEAR(box.getMaxY(), plate.getMaxY(), 1.0f);
        }
    };
    Tool* remover = salon->getFullHandTools()[0];
    expectOneTool(remover, "come in");
    // A real stroke, because using a tool moves and swaps its pictures, and the check is about
    // what is left when it has come back.
    stroke(remover, zigzag(nailBox(all[0]), 4));
    step(kSecond);
    expectOneTool(remover, "back from a stroke");

    cleanAndEndStroke(salon, 5);
    step(kSecond + 10);
    expectOneTool(salon->getFullHandTools()[1], "come in");
    // Reports for all five nails end the clipper's turn without playing it, which brings in the
    // buffer.
    for (NailItem* nail : all) sendLogicDone(nail->getIdentity());
    step(kSecond + 10);
    expectOneTool(salon->getFullHandTools()[2], "come in");
}

// The pixel of the frame (top row first) at a point of the screen.
static const unsigned char* pixelAt(const engine::Image* frame, const Vec2& p)
{
    // Screen points count up from the bottom and the rows of the frame down from the top. In a
    // frame 960 high, y = 0 is row 959. The point must lie inside the frame, and one point must be
    // one pixel.
    const int x = static_cast<int>(p.x), y = frame->getHeight() - 1 - static_cast<int>(p.y);
    return frame->getData() + (static_cast<size_t>(y) * frame->getWidth() + x) * 4;
}

static int distance(const unsigned char* pixel, const engine::Color3B& colour)
{
    // The largest difference in any one channel, not a sum. A distance under 12 means that every
    // channel is within 11 of the colour.
    return std::max({std::abs(pixel[0] - colour.r), std::abs(pixel[1] - colour.g), std::abs(pixel[2] - colour.b)});
}

// The skin and the line round it as drawn by the pack's hand. The checks below compare frame
// pixels with them through distance, so they must follow the picture if it is recoloured.
const engine::Color3B kSkin(0xff, 0xdc, 0xc8);
const engine::Color3B kOutline(0x3a, 0x2a, 0x5a);

// A picked ring sits on the finger as a ring: a band across the finger, wider than it and much less
// tall, with its stone in the middle where the finger does not show through.
TEST_F(NailSceneTouchTest, APickedRingIsABandAcrossTheFingerWithItsStoneOnTop)
{
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    salon->skipFullHandTool();
    step(kSecond);
    UQCAdapter* adapter = adapterOf(salon);
    // On the whole hand "next" leads on from the shapes, so a shape is picked first. The tap on
    // the bar then brings the rings.
    tapAt(adapter->getItemWorldPos(1));
    step(10);
    tapBar(salon, "btn_next");
    ASSERT_EQ(adapter->getType(), "ring");
    engine::armature::Bone* ring = salon->getNailHand()->getHandArmature()->getBone(NailHand::kRingBone);
    ASSERT_NE(ring, nullptr);
    for (int item = 1; item <= 4; ++item) {
        SCOPED_TRACE(item);
        tapAt(adapter->getItemWorldPos(item));
        // The pick's candies (thrown to a random side) have flown to the bar and faded: none lies on the stone.
        step(2 * kSecond);
        // Asked for again after each pick, because the bone may show another node for another
        // ring.
        engine::Node* shown = ring->getDisplayRenderNode();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->isVisible());
        const engine::Rect box = screenBox(shown);
        // Finger 2 is 59 points of the hand across, the hand at 0.9.
        EXPECT_GT(box.size.width, 59.0f * 0.9f) << "the band reaches across the finger";
        // A band 60 points wide may be up to 36 high. A round picture, as high as it is wide,
        // fails.
        EXPECT_LT(box.size.height, box.size.width * 0.6f) << "a band, not a disc";
        fullFrame();
        step();
        engine::Image* frame = stage().readImage();
        ASSERT_NE(frame, nullptr);
        const Vec2 middle(box.getMidX(), box.getMidY());
        // A middle pixel close to the skin colour would mean that the ring is open there. Any
        // stone has to differ from skin by more than 40 in one channel.
        EXPECT_GT(distance(pixelAt(frame, middle), kSkin), 40) << "the stone, not the finger, in the middle";
    }
}

// Zoomed onto a nail (six times the whole hand's size), the finger's outline stays sharp: from the skin to
// the line within five pixels, where a hand picture of one pixel a point smears it over eight.
TEST_F(NailSceneTouchTest, TheZoomedFingersOutlineIsSharp)
{
    NailScene* salon = designFinger(3);
    ASSERT_NE(salon, nullptr);
    step(kSecond);
    fullFrame();
    step();
    engine::Image* frame = stage().readImage();
    ASSERT_NE(frame, nullptr);
    // Along the row through the nail's middle, rightwards from the nail (the cotton tray lies on its left):
    // the skin, then the outline.
    const engine::Rect nail = nailBox(salon->getCurrentNail());
    const float y = nail.getMidY();
    // Starts 4 points to the right of the nail's box, past its soft rim, so the walk begins on
    // plain skin.
    float x = nail.getMaxX() + 4.0f;
    while (x < 638.0f && distance(pixelAt(frame, Vec2(x, y)), kSkin) < 12) x += 1.0f;
    // The first pixel that is no longer clean skin. From here the second loop walks on until the
    // pixel is close to the outline colour.
    const float edge = x;
    while (x < 638.0f && distance(pixelAt(frame, Vec2(x, y)), kOutline) > 40) x += 1.0f;
    // Reaching 638 means that the walk ran out of the screen without meeting a line, and the width
    // below would then mean nothing.
    ASSERT_LT(x, 638.0f) << "no outline right of the nail";
    EXPECT_LE(x - edge, 5.0f) << "the blur between skin and outline, in pixels";
}

// A finger on any part of a strip's colour, low or high, is the strip's: a sideways drag scrolls the
// colours and leaves the design on its page, and a lift carries that colour off.
TEST_F(NailSceneTouchTest, EveryPartOfAStripColourTakesTheFingerAboveTheDesignPages)
{
    NailScene* salon = designFinger(3);
    ASSERT_NE(salon, nullptr);
    for (int kind : {NailScene::kSubToolPure, NailScene::kSubToolBling}) {
        SCOPED_TRACE(kind == NailScene::kSubToolPure ? "pure colours" : "glitters");
        // The second round taps the glitter tool while the pure strip is still open, so it also
        // covers the change from one strip to the other.
        tapTool(salon->getToolPages()->getTool(1, kind == NailScene::kSubToolPure ? 1 : 2));
        step(kSecond);
        ASSERT_EQ(salon->getSubToolType(), kind);
        ToolScrollControl* strip = salon->getSubToolScroll();
        // From the very bottom to near the top of the picture. The low values matter most, as the
        // design pages lie beneath and could take the finger for a page turn.
        for (float height : {0.05f, 0.25f, 0.5f, 0.95f}) {
            SCOPED_TRACE(height);
            // The colour nearest the middle of the screen, where it shows.
            Tool* colour = nullptr;
            for (Tool* tool : strip->getTools()) {
                const float x = tool->convertToWorldSpaceAR(Vec2::ZERO).x;
                // Leaves the last tool found in the middle stretch, far enough from both edges for
                // a drag of 120 points to stay on the screen.
                if (x > 200.0f && x < 440.0f) colour = tool;
            }
            ASSERT_NE(colour, nullptr);
            const engine::Rect box = screenBox(colour->getNormalSprite());
            Vec2 at(box.getMidX(), box.getMinY() + box.size.height * height);
            const float innerX = strip->getInnerContainer()->getPositionX();
            stage().touchDown(1, screen(at));
            step();
            for (int i = 0; i < 10; ++i) {
                at += Vec2(-12.0f, 0.0f);
                stage().touchMove(1, screen(at));
                step();
            }
            stage().touchUp(1, screen(at));
            step(kSecond);
            ASSERT_EQ(salon->getToolPages()->getCurPageIndex(), 1) << "the design stays on its page";
            ASSERT_EQ(salon->getSubToolType(), kind) << "the strip stays open";
            // The finger travels 10 * 12 = 120 points, and half of that is asked for, since part
            // of the way goes into recognising the drag.
            EXPECT_LT(strip->getInnerContainer()->getPositionX(), innerX - 60.0f) << "the colours scrolled";

            // Lifted from the same height, the colour comes off the strip with the finger.
            const engine::Rect now = screenBox(colour->getNormalSprite());
            // The strip has scrolled under the old point, so the place is measured again for the
            // same tool.
            Vec2 lift(now.getMidX(), now.getMinY() + now.size.height * height);
            stage().touchDown(1, screen(lift));
            step();
            for (int i = 0; i < 8; ++i) {
                lift += Vec2(0.0f, 10.0f);
                stage().touchMove(1, screen(lift));
                step();
            }
            // Checked while the finger is still down, after 80 points straight up. Letting go
            // would end the use of the tool.
            EXPECT_EQ(ToolManager::getInstance()->getCurrentTool(), colour);
            stage().touchUp(1, screen(lift));
            // Gives the colour time to return to the strip before the next height is tried.
            step(kSecond);
        }
    }
}

// The salon played with touches on a small stage whose pixels are not read.
class NailSceneSmallTouchTest : public NailSceneTouchTest {
protected:
    // A quarter of the design size in each direction, so a frame has a sixteenth of the pixels.
    // Tests that compare pixels belong on the larger stage.
    NailSceneSmallTouchTest() : NailSceneTouchTest(160, 240) {}

    // The saved-designs popups over the running scene.
    static std::vector<StorageLayer*> storagePopups()
    {
        std::vector<StorageLayer*> popups;
        // The popups are children of the running scene and not of the salon, so they are looked
        // for there.
        for (engine::Node* child : runningScene()->getChildren()) {
            if (auto* popup = dynamic_cast<StorageLayer*>(child)) popups.push_back(popup);
        }
        return popups;
    }
    static std::string popupTitle(StorageLayer* popup)
    {
        auto* title = StudioLayer::findViewByName<engine::ui::Text>(popup->getRootNode(), "Text");
        // A popup without this text gives an empty title, which then fails against the expected
        // string and does not crash.
        return title ? title->getString() : std::string();
    }
};

TEST_F(NailSceneSmallTouchTest, TheWholeCarePlayedWithTouchesEndsOnTheShapesAndATappedNailOpensItsDesign)
{
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    ASSERT_EQ(salon->getFullHandTools().size(), 3u);
    std::vector<NailItem*> all = nails(salon);
    ASSERT_EQ(all.size(), 5u);
    Tool* remover = salon->getFullHandTools()[0];
    EXPECT_EQ(salon->getFullHandToolIndex(), 1);
    EXPECT_TRUE(hasPrompt(salon));

    // The remover wipes the old polish off one nail a stroke.
    for (size_t i = 0; i < all.size(); ++i) {
        // Fourteen rows are a dense wipe, so that one stroke alone covers enough of the nail for
        // it to count as clean.
        stroke(remover, zigzag(nailBox(all[i]), 14));
        step(40);
        EXPECT_TRUE(all[i]->getNailCleanSuccess()) << "nail " << i + 1 << " is clean after its stroke";
        if (i == 0) {
            EXPECT_TRUE(hasPrompt(salon)) << "one clean nail keeps the guiding hand";
        }
        if (i == 1) {
            EXPECT_FALSE(hasPrompt(salon)) << "the second clean nail ends the guiding hand";
        }
        if (i + 1 < all.size()) {
            EXPECT_EQ(salon->getFullHandToolIndex(), 1);
        }
    }
    EXPECT_EQ(salon->getFullHandToolIndex(), 2);
    EXPECT_EQ(candies(salon), 1);
    EXPECT_EQ(remover->getParent(), nullptr);

    // The clipper comes in; each nail takes 1.5 s of clipping.
    step(kSecond + 10);
    Tool* clipper = salon->getFullHandTools()[1];
    ASSERT_EQ(clipper->getParent(), salon->getContentLayer());
    EXPECT_TRUE(hasPrompt(salon));
    for (size_t i = 0; i < all.size(); ++i) {
        carryTo(clipper, all[i]);
        // Sixty frames of the ninety that clipping takes, so the nail may not be marked yet. The
        // next sixty go past the end.
        step(kSecond);
        EXPECT_FALSE(all[i]->getNailClip()) << "nail " << i + 1 << " is still being clipped after 1 s";
        step(kSecond);
        EXPECT_TRUE(all[i]->getNailClip()) << "nail " << i + 1 << " is clipped";
        if (i == 0) {
            EXPECT_FALSE(hasPrompt(salon));
        }
        // Half a second for the tool to get back before it is lifted again for the next nail.
        step(kSecond / 2);
    }
    EXPECT_EQ(salon->getFullHandToolIndex(), 3);
    EXPECT_EQ(candies(salon), 2);

    // The buffer; a nail is buffed when its 1.8 s of strokes have ended.
    step(kSecond + 10);
    Tool* buffer = salon->getFullHandTools()[2];
    ASSERT_EQ(buffer->getParent(), salon->getContentLayer());
    for (size_t i = 0; i < all.size(); ++i) {
        carryTo(buffer, all[i]);
        step(kSecond);
        EXPECT_FALSE(all[i]->getNailBuffing()) << "nail " << i + 1 << " is still being buffed after 1 s";
        // Together with the first wait this makes 130 frames, past the 108 that 1.8 seconds take.
        step(kSecond + 10);
        EXPECT_TRUE(all[i]->getNailBuffing()) << "nail " << i + 1 << " is buffed";
        step(kSecond / 2);
    }
    EXPECT_EQ(salon->getFullHandToolIndex(), 4);
    EXPECT_EQ(candies(salon), 3);
    EXPECT_EQ(buffer->getParent(), nullptr);

    // The grid of nail shapes; a tapped shape goes on every nail and makes the fingers tappable.
    step(kSecond);
    ASSERT_NE(salon->getGridView(), nullptr);
    EXPECT_TRUE(salon->getGridView()->isVisible());
    auto* adapter = dynamic_cast<UQCAdapter*>(salon->getAdapter());
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->getType(), "nail");
    // With the shapes on offer the fingers do not react yet. Picking a shape below is what makes
    // them tappable.
    EXPECT_FALSE(salon->getNailHand()->isEventEnable());
    tapAt(adapter->getItemWorldPos(2));
    step(10);
    for (NailItem* nail : all) {
        // One tap sets the shape on all five nails, not just on one.
        EXPECT_EQ(nail->getNailIndex(), 2);
    }
    // The three candies of the care plus one for the first use of this shape.
    EXPECT_EQ(candies(salon), 4);
    EXPECT_TRUE(salon->getNailHand()->isEventEnable());
    EXPECT_FALSE(stored(NailScene::kFirstEnterKey));

    tapAt(nailCentre(all[2]));
    step(kSecond + 10);
    EXPECT_TRUE(salon->isInSingleFingerDesign());
    EXPECT_EQ(salon->getCurrentNail(), all[2]);
    EXPECT_FALSE(salon->getGridView()->isVisible());
    ASSERT_NE(salon->getToolPages(), nullptr);
    EXPECT_EQ(salon->getToolPages()->getCurPageIndex(), 1);
}

TEST_F(NailSceneSmallTouchTest, SaveOpensTheOneNailStoreWhileANailIsDesignedAndTheWholeHandStoreAfter)
{
    lumoFramework::Localization* strings = lumoFramework::Localization::getInstance();
    NailScene* salon = designFinger(2);
    ASSERT_NE(salon, nullptr);
    NailItem* designed = salon->getCurrentNail();
    ASSERT_EQ(designed, nails(salon)[1]);
    // Read with a default of false, so the check holds for a key that was never written. The first
    // press on the button stores true.
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey(NailScene::kClickedCollectKey, false));

    tapBar(salon, "btn_collect");
    std::vector<StorageLayer*> popups = storagePopups();
    ASSERT_EQ(popups.size(), 1u) << "one press, one popup";
    EXPECT_EQ(popups[0]->getItemType(), StorageLayer::kSingleNail);
    // The popup is given just the nail under design. Further down, with no design open, the same
    // button passes all five.
    EXPECT_EQ(popups[0]->getNails(), std::vector<NailItem*>{designed});
    EXPECT_EQ(popupTitle(popups[0]), strings->getString(StorageLayer::kSingleNailTitleId));
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey(NailScene::kClickedCollectKey, false));
    // The popup has to go before the bar is tapped again, and the next count should find only the
    // new one.
    popups[0]->removeFromParent();
    step();

    // Back on page 1 ends the design: the same button now keeps the whole hand.
    tapBar(salon, "btn_back");
    step(kSecond);
    ASSERT_FALSE(salon->isInSingleFingerDesign());
    tapBar(salon, "btn_collect");
    popups = storagePopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->getItemType(), StorageLayer::kWholeHand);
    EXPECT_EQ(popups[0]->getNails(), nails(salon));
    EXPECT_EQ(popups[0]->getNails().size(), 5u);
    EXPECT_EQ(popupTitle(popups[0]), strings->getString(StorageLayer::kWholeHandTitleId));
}

TEST_F(NailSceneSmallTouchTest, DoneOnTheWholeHandBringsThePhotoButtonWhoseTapOpensTheAlbumOfThisHand)
{
    NailScene* salon = designFinger(3);
    ASSERT_NE(salon, nullptr);
    // On the first design page "back" has no page to return to, so it ends the design and the hand
    // zooms out.
    tapBar(salon, "btn_back");
    step(kSecond);
    ASSERT_FALSE(salon->isInSingleFingerDesign());
    engine::Node* save = StudioLayer::findViewByName<engine::Node>(salon->getButtonLayer()->getRootNode(), "save");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isVisible());
    engine::ui::Button* photo = salon->getPhotoButton();
    ASSERT_NE(photo, nullptr);
    EXPECT_FALSE(photo->isVisible());

    tapBar(salon, "btn_done");
    EXPECT_TRUE(photo->isVisible());
    // Save goes as the photo button comes, so the finished hand offers one thing to do.
    EXPECT_FALSE(save->isVisible()) << "the finished hand is not saved from here";
    EXPECT_FALSE(salon->getNailHand()->isEventEnable());
    EXPECT_EQ(childOf<NailPhotoLayer>(runningScene()), nullptr);

    tapAt(centreOf(photo));
    step(kSecond);
    NailPhotoLayer* album = childOf<NailPhotoLayer>(runningScene());
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->getNails(), nails(salon));
    // One tap gives one album, after the flash has run its full length.
    EXPECT_EQ(countOf<NailPhotoLayer>(runningScene()), 1);
}

// Once a visit, the first design's voice; until Save is first used, the sparkle over Save when a design opens.
TEST_F(NailSceneSmallTouchTest, TheFirstDesignOfAVisitSpeaksAndSaveSparklesUntilItIsUsed)
{
    const char* const voice = "sounds/voice/nail_leadinline2.mp3";
    auto sparkles = [this](NailScene* salon) {
        engine::Node* save = StudioLayer::findViewByName<engine::Node>(salon->getButtonLayer()->getRootNode(), "save");
        // The sparkle is a child of the "save" node under the name "particle". No such node, or no
        // such child, means no sparkle.
        return save && save->getChildByName("particle") != nullptr;
    };
    NailScene* salon = designFinger(1);
    ASSERT_NE(salon, nullptr);
    EXPECT_EQ(playCount(voice), 1);
    EXPECT_TRUE(sparkles(salon)) << "Save never used yet";

    tapBar(salon, "btn_collect");
    for (StorageLayer* popup : storagePopups()) popup->removeFromParent();
    step();
    tapBar(salon, "btn_back");
    step(kSecond);
    ASSERT_FALSE(salon->isInSingleFingerDesign());
    // Finger 4, tapped directly: the shape picked for the first design still keeps the fingers
    // tappable.
    tapAt(nailCentre(nails(salon)[3]));
    step(kSecond + 10);
    ASSERT_TRUE(salon->isInSingleFingerDesign());
    EXPECT_EQ(playCount(voice), 1) << "the second design of the visit is quiet";

    // The next visit speaks again, and Save, once used, no longer sparkles.
    salon->removeFromParent();
    step();
    salon = designFinger(2);
    ASSERT_NE(salon, nullptr);
    // Two in total: the count runs on over both visits, so the second one has added a single
    // playing.
    EXPECT_EQ(playCount(voice), 2);
    // Save was used in the first visit and that is kept in the settings, so a new salon starts
    // without the sparkle.
    EXPECT_FALSE(sparkles(salon));
}

} // namespace
