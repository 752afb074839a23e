// The home screen: "in" then "standby" on the first visit of the process and "standby" at once later,
// the title voice once per installation, the music, the hidden more-games and free-gifts buttons, the
// play button's touch lock (lifted when the screen goes), the privacy page, the back key's exit alert,
// and a scene even without the layout.

#include "Scene/HomeScene.h"

#include "android/AlertDialog.h"
#include "android/JavaSide.h"
#include "engine/app/Application.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"

#include <gtest/gtest.h>

#include "Classes/Scene/SharedScreensStage.h"
#include "Component/controller/SceneEnter.h"
#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"
#include "depends/component/data/GameData.h"
#include "editor/layout/Timeline.h"
#include "engine/files/SettingsStore.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;
using testing_support::drainJavaCalls;

// The touch lock's tag in the running scene.
const int kLockTag = 34817;

class Home : public screens_test::SharedScreenTest {
protected:
    void SetUp() override
    {
        SharedScreenTest::SetUp();
        if (IsSkipped()) return;
        GameData::getInstance()->setFirstToHome(true);
        GameData::getInstance()->m_bMapLeadVoicePending = false;
        _savedScenes = SceneEnter::getInstance()->getSceneCollector();
        // The play button's way to the hub goes nowhere here.
        SceneEnter::getInstance()->setSceneCollector({});
        _audio->clearCalls();
    }
    void TearDown() override
    {
        if (!IsSkipped()) SceneEnter::getInstance()->setSceneCollector(_savedScenes);
        SharedScreenTest::TearDown();
    }
    HomeScene* visit()
    {
        HomeScene* home = HomeScene::create();
        if (home) scene()->addChild(home);
        step();
        return home;
    }
    std::map<SceneEnter::SceneType, SceneEnter::SceneCreator> _savedScenes;
};

TEST_F(Home, TheOpeningPlaysOnlyOnTheFirstVisitOfTheProcess)
{
    HomeScene* first = visit();
    ASSERT_NE(first, nullptr);
    engine::editor::Timeline* timeline = first->getActionTimeLine();
    EXPECT_EQ(timeline->getStartFrame(), timeline->getAnimationInfo("in").startIndex);
    EXPECT_FALSE(timeline->isLoop());
    EXPECT_FALSE(GameData::getInstance()->getFirstToHome());
    step(60);
    EXPECT_EQ(timeline->getStartFrame(), timeline->getAnimationInfo("standby").startIndex);
    EXPECT_TRUE(timeline->isLoop());
    first->removeFromParent();

    HomeScene* second = visit();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getActionTimeLine()->getStartFrame(),
              second->getActionTimeLine()->getAnimationInfo("standby").startIndex);
    EXPECT_TRUE(second->getActionTimeLine()->isLoop()) << "standby at once";
}

TEST_F(Home, TheTitleVoiceOncePerInstallationAndTheMusicEveryVisit)
{
    HomeScene* first = visit();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(playCount("sounds/voice/title.mp3"), 1);
    EXPECT_NE(_audio->getMusicPath().find("sounds/bg/Vuraza Zerud.mp3"), std::string::npos);
    EXPECT_TRUE(GameData::getInstance()->m_bMapLeadVoicePending) << "the hub may play its lead-in";
    engine::SettingsStore::getInstance()->reload();
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("isFirstInMapScene", true)) << "flushed";
    first->removeFromParent();
    step(300);
    visit();
    EXPECT_EQ(playCount("sounds/voice/title.mp3"), 1) << "not on a later visit";
}

TEST_F(Home, ButtonsTheJavaSideAndTheBackKey)
{
    HomeScene* home = visit();
    ASSERT_NE(home, nullptr);
    engine::Node* root = home->getRootNode();
    EXPECT_FALSE(StudioLayer::findViewByName<engine::Node>(root, "btn_more")->isVisible()) << "no more-games page";
    EXPECT_FALSE(StudioLayer::findViewByName<engine::Node>(root, "btn_freegifts")->isVisible());
    EXPECT_NE(childOf<engine::ParticleSystem>(StudioLayer::findViewByName<engine::Node>(root, "btn_freegifts")),
              nullptr);
    EXPECT_NE(childOf<NoBannerNode>(home), nullptr);

    drainJavaCalls();
    home->onButtonClick(StudioLayer::findViewByName<engine::ui::Button>(root, "btn_forparents"), TouchType::ENDED);
    EXPECT_EQ(playCount("sounds/ui/button2.mp3"), 1);
    EXPECT_TRUE(home->onBackKeyDown()) << "always handled";
    EXPECT_EQ(drainJavaCalls(), (std::vector<std::string>{"showPrivacy()", "popAlertDialog(确认退出游戏吗？, 取消)"}));
    home->onButtonClick(StudioLayer::findViewByName<engine::ui::Button>(root, "btn_more"), TouchType::ENDED);
    home->onButtonClick(StudioLayer::findViewByName<engine::ui::Button>(root, "btn_forparents"), TouchType::BEGAN);
    EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{}) << "the more button does nothing, and only ends count";
}

TEST_F(Home, PlayLocksTheSceneUntilTheScreenGoes)
{
    HomeScene* home = visit();
    ASSERT_NE(home, nullptr);
    auto* play = StudioLayer::findViewByName<engine::ui::Button>(home->getRootNode(), "btn_play");
    home->onButtonClick(play, TouchType::ENDED);
    EXPECT_EQ(playCount("sounds/ui/bt_play.mp3"), 1);
    EXPECT_NE(scene()->getChildByTag(kLockTag), nullptr);
    EXPECT_NE(childOf<engine::ParticleSystem>(play), nullptr);

    // A second tap is swallowed by the lock.
    step();
    tap(play->convertToWorldSpace(engine::Vec2(play->getContentSize().width / 2, play->getContentSize().height / 2)));
    EXPECT_EQ(playCount("sounds/ui/bt_play.mp3"), 1);

    home->removeFromParent();
    EXPECT_EQ(scene()->getChildByTag(kLockTag), nullptr) << "leaving lifts the lock";
}

// A finger on the play button, through the director, ends on the hub after the loading screen.
TEST_F(Home, PlayTappedOnTheScreenLeadsToTheHub)
{
    // Each main scene stands in for itself by its type.
    std::map<SceneEnter::SceneType, SceneEnter::SceneCreator> marked;
    for (int type = SceneEnter::HomeScene; type <= SceneEnter::CakeScene; ++type) {
        marked[static_cast<SceneEnter::SceneType>(type)] = [type] {
            engine::Scene* made = engine::Scene::create();
            made->setName("scene " + std::to_string(type));
            return made;
        };
    }
    SceneEnter::getInstance()->setSceneCollector(marked);
    HomeScene* home = visit();
    ASSERT_NE(home, nullptr);
    auto* play = StudioLayer::findViewByName<engine::ui::Button>(home->getRootNode(), "btn_play");
    ASSERT_NE(play, nullptr);
    screens_test::TestClock clock(rewards_test::kNoonMillis);
    clock.run(stage(), 60);
    tap(play->convertToWorldSpace(engine::Vec2(play->getContentSize().width / 2, play->getContentSize().height / 2)));
    EXPECT_EQ(playCount("sounds/ui/bt_play.mp3"), 1);
    clock.run(stage(), 8 * 60, [] { return runningScene()->getName().rfind("scene ", 0) == 0; });
    EXPECT_EQ(runningScene()->getName(), "scene 2");
}

// Left by its play button, the home screen leaves nothing of itself behind: its pictures are gone from
// the texture cache once the hub runs (the icon-ad placement it offered itself to no longer holds it).
TEST_F(Home, LeftByPlayItsPicturesAreGoneFromTheCache)
{
    writeLayout("home_cn.csb", R"({"version": 1, "node": {"kind": "Node", "name": "root", "size": [160, 240],
        "children": [{"kind": "ImageView", "name": "bg", "picture": "ui/home/bg.png", "position": [80, 120]},
                     {"kind": "Button", "name": "btn_play", "position": [80, 60], "size": [60, 40]}]},
        "timeline": {"duration": 20, "animations": [{"name": "in", "start": 0, "end": 10},
                                                    {"name": "standby", "start": 11, "end": 20}]}})");
    SceneEnter::getInstance()->setSceneCollector({{SceneEnter::MapScene, [] {
                                                        engine::Scene* hub = engine::Scene::create();
                                                        hub->setName("hub");
                                                        return hub;
                                                    }}});
    engine::Scene* homeScene = HomeScene::createScene();
    ASSERT_NE(childOf<HomeScene>(homeScene), nullptr);
    engine::Director::getInstance()->replaceScene(homeScene);
    screens_test::TestClock clock(rewards_test::kNoonMillis);
    clock.run(stage(), 60);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    ASSERT_NE(cache->getTextureForKey("ui/home/bg.png"), nullptr) << "the home screen shows its background";

    auto* play = StudioLayer::findViewByName<engine::ui::Button>(childOf<HomeScene>(homeScene)->getRootNode(), "btn_play");
    ASSERT_NE(play, nullptr);
    tap(play->convertToWorldSpace(engine::Vec2(play->getContentSize().width / 2, play->getContentSize().height / 2)));
    clock.run(stage(), 8 * 60, [] { return runningScene()->getName() == "hub"; });
    ASSERT_EQ(runningScene()->getName(), "hub");
    clock.run(stage(), 2);
    EXPECT_EQ(cache->getTextureForKey("ui/home/bg.png"), nullptr);
}

TEST_F(Home, WithoutItsLayoutTheSceneIsStillMade)
{
    writeLayout("home_cn.csb", "[]");
    engine::Scene* made = HomeScene::createScene();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(childOf<HomeScene>(made), nullptr);
}

} // namespace

namespace {

// The device's language as the engine reports it, for one test.
struct DeviceLanguage {
    explicit DeviceLanguage(const std::string& code) { engine::Application::setLanguageOverride(code); }
    ~DeviceLanguage() { engine::Application::setLanguageOverride(""); }
};

// The back key's question drawn in the game's window: its cancel leaves the home screen as it was and
// the game's frames never stop; its OK (the Java side's decision) flushes the settings and ends the game.
TEST_F(Home, TheBackKeysQuestionCancelsOrQuitsInTheGamesOwnWindow)
{
    DeviceLanguage english("en");
    HomeScene* home = visit();
    ASSERT_NE(home, nullptr);
    auto ask = [&] {
        backKey();
        android::waitForJavaSide(5000);
        step(2);
        return android::AlertDialog::getShown();
    };
    android::AlertDialog* dialog = ask();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getMessage(), "确认退出游戏吗？");
    EXPECT_EQ(dialog->getButtonTexts(), (std::vector<std::string>{"OK", "取消"}));
    // Frames go on under it; a second back key is the dialog's own (the phone's cancel).
    const unsigned int frames = engine::Director::getInstance()->getTotalFrames();
    step(10);
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames(), frames + 10);

    tap(engine::Vec2(dialog->getButtonBox(1).getMidX(), dialog->getButtonBox(1).getMidY()));
    android::waitForJavaSide(5000);
    step(2);
    EXPECT_EQ(android::AlertDialog::getShown(), nullptr) << "cancel closes the question";
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
    EXPECT_EQ(home->getParent(), scene()) << "back on the home screen";

    dialog = ask();
    ASSERT_NE(dialog, nullptr) << "the back key asks again";
    engine::SettingsStore::getInstance()->setIntegerForKey("unflushed", 42);
    const std::string settings = engine::FileUtils::getInstance()->getWritablePath() + "settings.plist";
    tap(engine::Vec2(dialog->getButtonBox(0).getMidX(), dialog->getButtonBox(0).getMidY()));
    android::waitForJavaSide(5000);
    step(2);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded()) << "OK leaves the game";
    EXPECT_NE(engine::FileUtils::getInstance()->getStringFromFile(settings).find("unflushed"), std::string::npos)
        << "the settings were flushed first";
    engine::Director::getInstance()->reset();
}

// The question's own words are the game's, in Chinese whatever the language; its OK is the phone's,
// in the device's language.
TEST_F(Home, TheBackKeysQuestionSaysOkInTheDevicesLanguage)
{
    const struct {
        const char* device;
        std::string ok;
    } cases[] = {
        {"en_US", "OK"},
        {"zh_CN", "确定"},
        {"zh", "确定"},
        // A language the stand-in has no word in: English.
        {"fr_FR", "OK"},
    };
    HomeScene* home = visit();
    ASSERT_NE(home, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        DeviceLanguage device(c.device);
        backKey();
        android::waitForJavaSide(5000);
        step(2);
        android::AlertDialog* dialog = android::AlertDialog::getShown();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getButtonTexts(), (std::vector<std::string>{c.ok, "取消"}));
        tap(engine::Vec2(dialog->getButtonBox(1).getMidX(), dialog->getButtonBox(1).getMidY()));
        android::waitForJavaSide(5000);
        step(2);
        ASSERT_EQ(android::AlertDialog::getShown(), nullptr) << "cancel closes the question";
    }
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

} // namespace
