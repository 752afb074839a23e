// The nail salon on the headless stage with the generated pack: the care tools coming in and leaving
// as the nails get clean, clipped and buffed, the candies of the care, the skip, the brush-size slider,
// the photo flash and the zoom onto one nail and back. Scene changes only log (no creators).

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/Scene/SharedScreensStage.h"
#include "Component/controller/SceneEnter.h"
#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Scene/NailScene.h"
#include "Scene/UIButtonLayer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/SettingsStore.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "nail/NailHand.h"
#include "nail/NailItem.h"
#include "nail/NailPhotoLayer.h"
#include "rewards/GiftCenterProgressView.h"

namespace {

using engine::Vec2;

constexpr int kSecond = 60;

class NailSceneTest : public screens_test::SharedScreenTest {
protected:
    void SetUp() override
    {
        SharedScreenTest::SetUp();
        if (IsSkipped()) return;
        SceneEnter* enter = SceneEnter::getInstance();
        _savedCollector = enter->getSceneCollector();
        enter->setSceneCollector({});
    }

    void TearDown() override
    {
        if (!IsSkipped()) SceneEnter::getInstance()->setSceneCollector(_savedCollector);
        SharedScreenTest::TearDown();
    }

    // The salon on stage, its first care tool arrived.
    NailScene* openSalon()
    {
        NailScene* salon = NailScene::create();
        EXPECT_NE(salon, nullptr);
        if (!salon) return nullptr;
        scene()->addChild(salon);
        step(kSecond + 10);
        return salon;
    }

    static std::vector<NailItem*> nails(NailScene* salon) { return salon->getNailHand()->allFingers(); }

    static void sendLogicDone(const std::string& identity)
    {
        LogicData data(nullptr, identity);
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kLogicDoneEvent, &data);
    }

    static int candies(NailScene* salon) { return salon->getGiftProgress()->getScore(); }
    static bool hasPrompt(NailScene* salon) { return salon->getChildByTag(NailScene::kSmearPromptTag) != nullptr; }
    static bool stored(const char* key) { return engine::SettingsStore::getInstance()->getBoolForKey(key, true); }

    engine::ui::Button* barButton(NailScene* salon, const std::string& name)
    {
        return StudioLayer::findViewByName<engine::ui::Button>(salon->getButtonLayer()->getRootNode(), name);
    }

    // Cleans the first `count` nails and ends a remover stroke.
    static void cleanAndEndStroke(NailScene* salon, int count)
    {
        std::vector<NailItem*> all = nails(salon);
        for (int i = 0; i < count; ++i) all[i]->setNailCleanSuccess(true);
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
    EXPECT_EQ(salon->getFullHandToolIndex(), 1);
    EXPECT_EQ(remover->getParent(), salon->getContentLayer());
    EXPECT_EQ(remover->getToolTag(), "tool_remover");
    EXPECT_EQ(salon->getFullHandTools()[1]->getParent(), nullptr);
    // First visit: the guiding hand shows the stroke.
    EXPECT_TRUE(hasPrompt(salon));

    cleanAndEndStroke(salon, 1);
    EXPECT_TRUE(hasPrompt(salon));
    EXPECT_TRUE(stored(NailScene::kShowCleanTipKey));
    EXPECT_EQ(salon->getFullHandToolIndex(), 1);

    cleanAndEndStroke(salon, 2);
    EXPECT_FALSE(hasPrompt(salon));
    EXPECT_FALSE(stored(NailScene::kShowCleanTipKey));
    EXPECT_EQ(candies(salon), 0);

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
    step(kSecond + 10);
    ASSERT_EQ(salon->getFullHandToolIndex(), 2);
    EXPECT_TRUE(hasPrompt(salon));

    std::vector<NailItem*> all = nails(salon);
    sendLogicDone(all[0]->getIdentity());
    EXPECT_TRUE(all[0]->getNailClip());
    EXPECT_FALSE(all[1]->getNailClip());
    EXPECT_FALSE(hasPrompt(salon));
    EXPECT_FALSE(stored(NailScene::kShowClipTipKey));
    for (size_t i = 1; i < all.size(); ++i) sendLogicDone(all[i]->getIdentity());
    EXPECT_EQ(salon->getFullHandToolIndex(), 3);
    EXPECT_EQ(candies(salon), 2);
    EXPECT_EQ(salon->getFullHandTools()[1]->getParent(), nullptr);
    step(kSecond + 10);

    for (NailItem* nail : all) sendLogicDone(nail->getIdentity());
    EXPECT_FALSE(stored(NailScene::kShowBuffingTipKey));
    // The step ends with the last buffing animation, not with the event.
    step(kSecond);
    EXPECT_EQ(salon->getFullHandToolIndex(), 3);
    EXPECT_EQ(candies(salon), 2);
    step(kSecond + 10);
    for (NailItem* nail : all) {
        EXPECT_TRUE(nail->getNailBuffing());
    }
    EXPECT_EQ(salon->getFullHandToolIndex(), 4);
    EXPECT_EQ(candies(salon), 3);
    EXPECT_EQ(salon->getFullHandTools()[2]->getParent(), nullptr);
    EXPECT_EQ(salon->getGridType(), "nail");
}

TEST_F(NailSceneTest, LaterVisitsShowNoCareTipsOnceTheyWereSeen)
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setBoolForKey(NailScene::kShowCleanTipKey, false);
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    EXPECT_FALSE(hasPrompt(salon));
}

TEST_F(NailSceneTest, ALogicDoneNamingNoNailOrComingOutOfTurnChangesNothing)
{
    testing_support::LogCapture log;
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    std::vector<NailItem*> all = nails(salon);
    // The remover's turn: a clipper's report is not for it.
    sendLogicDone(all[0]->getIdentity());
    EXPECT_FALSE(all[0]->getNailClip());

    cleanAndEndStroke(salon, 5);
    sendLogicDone("12345");
    sendLogicDone("");
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kLogicDoneEvent, nullptr);
    for (NailItem* nail : all) {
        EXPECT_FALSE(nail->getNailClip());
    }
    EXPECT_EQ(salon->getFullHandToolIndex(), 2);
    const std::vector<std::string> lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("no nail 12345") != std::string::npos; }));

    // The salon can still be left.
    EXPECT_TRUE(salon->onBackKeyDown());
    step(10);
}

TEST_F(NailSceneTest, ACareTableWithFewerToolsOpensTheGridEarlier)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->createDirectory(_files.file("content"));
    files->createDirectory(_files.file("content/Nail"));
    const std::string full =
        files->getStringFromFile(std::string(SALON_ASSET_DIR) + "/res-normal/" + NailScene::kCareToolTable);
    // The header and the remover's row only.
    const size_t second = full.find('\n', full.find('\n') + 1);
    files->writeStringToFile(full.substr(0, second + 1), _files.file(NailScene::kCareToolTable));

    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    ASSERT_EQ(salon->getFullHandTools().size(), 1u);
    cleanAndEndStroke(salon, 5);
    EXPECT_EQ(salon->getFullHandToolIndex(), 2);
    EXPECT_EQ(salon->getFullHandTools()[0]->getParent(), nullptr);
    // A report for a clipper that never came clips nothing.
    sendLogicDone(nails(salon)[0]->getIdentity());
    EXPECT_EQ(salon->getFullHandToolIndex(), 2);
    step(10);

    // No table at all: no tool, the grid at once; a stroke's end does not reach for a tool.
    files->writeStringToFile("", _files.file(NailScene::kCareToolTable));
    NailScene* bare = openSalon();
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->getFullHandTools().empty());
    EXPECT_EQ(bare->getFullHandToolIndex(), 1);
    for (NailItem* nail : nails(bare)) nail->setNailCleanSuccess(true);
    bare->toolEnd(nullptr);
    EXPECT_EQ(bare->getFullHandToolIndex(), 2);
    EXPECT_TRUE(bare->onBackKeyDown());
}

TEST_F(NailSceneTest, TheSkipEndsTheCareWithoutCandies)
{
    engine::SettingsStore::getInstance()->setBoolForKey(NailScene::kFirstEnterKey, false);
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    engine::ui::Button* skip = barButton(salon, "btn_skip");
    ASSERT_NE(skip, nullptr);
    salon->uiClick(skip, engine::ui::Widget::TouchEventType::BEGAN);
    EXPECT_EQ(salon->getFullHandTools()[0]->getParent(), salon->getContentLayer());

    salon->uiClick(skip, engine::ui::Widget::TouchEventType::ENDED);
    for (Tool* tool : salon->getFullHandTools()) {
        EXPECT_EQ(tool->getParent(), nullptr);
    }
    EXPECT_EQ(skip->getName(), "btn_next");
    EXPECT_FALSE(skip->isVisible());
    EXPECT_FALSE(hasPrompt(salon));
    EXPECT_EQ(candies(salon), 0);
    // Clean flags set later do not bring a care tool back.
    for (NailItem* nail : nails(salon)) nail->setNailCleanSuccess(true);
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
    EXPECT_TRUE(stored(NailScene::kShowHintKey));

    struct Case {
        int percent;
        int kept;
    };
    for (const Case& c : {Case{0, 20}, Case{20, 20}, Case{21, 21}, Case{64, 64}, Case{100, 100}}) {
        slider->setPercent(c.percent);
        salon->onSliderSlided(slider, engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED);
        EXPECT_EQ(slider->getPercent(), c.kept) << c.percent;
        EXPECT_FLOAT_EQ(ToolManager::getInstance()->getBrushScale(), c.kept / 100.0f) << c.percent;
    }
    // The first touch ends the hint for good.
    EXPECT_FALSE(stored(NailScene::kShowHintKey));

    slider->setPercent(40);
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
    EXPECT_FALSE(salon->getNailHand()->isEventEnable());

    const size_t before = salon->getUILayer()->getChildrenCount();
    salon->uiClick(photo, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(salon->getUILayer()->getChildrenCount(), before + 1);
    EXPECT_FALSE(photo->isTouchEnabled());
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
    for (int finger : {1, 3, 5}) {
        NailScene* salon = openSalon();
        ASSERT_NE(salon, nullptr);
        NailHand* hand = salon->getNailHand();
        NailItem* nail = hand->getFingerLayerByType(static_cast<NailHand::FingerType>(finger));
        salon->onNailItemClicked(static_cast<NailHand::FingerType>(finger), nail);
        EXPECT_TRUE(salon->isInSingleFingerDesign());
        EXPECT_EQ(salon->getCurrentNail(), nail);
        EXPECT_FALSE(salon->getButtonLayer()->getEventEnable());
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
        EXPECT_FLOAT_EQ(hand->getRotation(), NailScene::zoomAngle(finger));
        engine::Sprite* bottom = nail->getBottom();
        ASSERT_NE(bottom, nullptr);
        const engine::Size size = bottom->getContentSize();
        const Vec2 centre = bottom->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        EXPECT_NEAR(centre.x, visible.width * 0.5f, 1.0f) << finger;
        EXPECT_NEAR(centre.y, visible.height * 0.5f + NailScene::kZoomRaise, 1.0f) << finger;

        salon->exitSingleFingerDesign();
        EXPECT_FALSE(salon->isInSingleFingerDesign());
        EXPECT_TRUE(hand->isEventEnable());
        EXPECT_NE(barButton(salon, "btn_map"), nullptr);
        EXPECT_EQ(barButton(salon, "btn_back"), nullptr);
        ASSERT_NE(barButton(salon, "btn_done"), nullptr);
        EXPECT_EQ(salon->getGridType(), "ring");
        step(kSecond + 10);
        EXPECT_FLOAT_EQ(hand->getScale(), NailScene::kHandScale);
        EXPECT_FLOAT_EQ(hand->getRotation(), 0.0f);
        EXPECT_EQ(hand->getPosition(), Vec2::ZERO);
        EXPECT_EQ(salon->getCurrentNail(), nullptr);
        salon->removeFromParent();
    }
}

TEST_F(NailSceneTest, TheZoomAnglesFollowTheFingers)
{
    const float expected[] = {25.0f, 7.0f, -4.0f, -16.0f, -43.0f};
    for (int finger = 1; finger <= 5; ++finger) {
        EXPECT_FLOAT_EQ(NailScene::zoomAngle(finger), expected[finger - 1]);
    }
    EXPECT_FLOAT_EQ(NailScene::zoomAngle(0), 0.0f);
    EXPECT_FLOAT_EQ(NailScene::zoomAngle(6), 0.0f);
}

TEST_F(NailSceneTest, TheSmearPromptIsOneHandThatPausesWhileAToolIsUsed)
{
    engine::SettingsStore::getInstance()->setBoolForKey(NailScene::kShowCleanTipKey, false);
    NailScene* salon = openSalon();
    ASSERT_NE(salon, nullptr);
    salon->showSmearPrompt(Vec2(10, 10), Vec2(100, 100));
    salon->showSmearPrompt(Vec2(50, 50), Vec2(0, 0));
    int hands = 0;
    for (engine::Node* child : salon->getChildren()) hands += child->getTag() == NailScene::kSmearPromptTag ? 1 : 0;
    EXPECT_EQ(hands, 1);
    engine::Node* hand = salon->getChildByTag(NailScene::kSmearPromptTag);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getPosition(), Vec2(10, 10));
    step(kSecond / 2);
    EXPECT_GT(hand->getPositionX(), 10.0f);
    salon->toolBegin(nullptr);
    EXPECT_FALSE(hand->isVisible());
    const Vec2 paused = hand->getPosition();
    step(10);
    EXPECT_EQ(hand->getPosition(), paused);
    salon->toolEnd(nullptr);
    EXPECT_TRUE(hand->isVisible());
    step(10);
    EXPECT_NE(hand->getPosition(), paused);
    salon->removeSmearPrompt();
    EXPECT_FALSE(hasPrompt(salon));
    salon->setSmearPromptVisiable(true);
}

} // namespace
