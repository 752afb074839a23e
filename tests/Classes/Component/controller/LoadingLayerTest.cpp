// The loading screen and its scene: the layout "loading.csb" shown once the fade is over, "in" once and
// then "standby" looped; the loading state while it is on stage; layouts that are missing or have no
// timeline; per-scene picture loads; the advertising paths with the show-ads switch off; the logo scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Component/ScreenTestStage.h"
#include "Component/controller/LoadingLayer.h"
#include "Component/controller/LoadingScene.h"
#include "Component/controller/SceneEnter.h"
#include "Component/controller/SceneManager.h"
#include "Component/controller/ZembraLoadingScene.h"
#include "Component/ui/StudioLayer.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "editor/layout/Timeline.h"
#include "engine/director/Transition.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/LayerColor.h"
#include "support/DrawingStage.h"
#include "support/FileReads.h"
#include "support/PictureFixtures.h"
#include "support/Waits.h"

namespace {

using engine::Director;
using engine::Scene;
using screens_test::ScreenTest;
using screens_test::TestClock;
using testing_support::LogCapture;

// Replaces the creator of the map scene with one that counts its calls and fades to a scene named
// "hub". A test can so tell whether loading reached its target, and how many times the target was
// made, without building the real map.
class LoadingLayerTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked about
        // again here.
        if (IsSkipped()) return;
        _savedCollector = SceneEnter::getInstance()->getSceneCollector();
        // A copy, so the other scene types keep their creators and the saved map stays as it was.
        auto creators = _savedCollector;
        creators[SceneEnter::MapScene] = [this] {
            ++_targets;
            Scene* target = Scene::create();
            target->setName("hub");
            return static_cast<Scene*>(engine::TransitionFade::create(1.0f, target));
        };
        SceneEnter::getInstance()->setSceneCollector(creators);
        RVAdsManager::getInstance()->setShowAds(false);
    }
    void TearDown() override
    {
        // The replaced creator captures this fixture and must not stay registered after it is
        // destroyed.
        SceneEnter::getInstance()->setSceneCollector(_savedCollector);
        // A target left over from one test would otherwise be there for the next.
        SceneManager::getInstance()->setNextScene(nullptr);
        ScreenTest::TearDown();
    }

    // The base SetUp calls this override. The temporary folder comes first because the sound files
    // are written there, and the layout folders are read at each call, so a test may change them
    // and set the paths again.
    std::vector<std::string> searchPaths() override
    {
        std::vector<std::string> paths = {_files.path()};
        paths.insert(paths.end(), _layoutFolders.begin(), _layoutFolders.end());
        return paths;
    }

    // The loading layer of the scene running (or fading in) now.
    static LoadingLayer* loadingLayer()
    {
        Scene* running = Director::getInstance()->getRunningScene();
        // While a transition runs, the director's running scene is the transition itself, so the
        // scene coming in is looked at instead.
        if (auto* fade = dynamic_cast<engine::TransitionScene*>(running)) running = fade->getInScene();
        // Any other scene gives null, which also tells a test that the loading screen has gone.
        if (!dynamic_cast<LoadingScene*>(running)) return nullptr;
        for (engine::Node* child : running->getChildren()) {
            if (auto* layer = dynamic_cast<LoadingLayer*>(child)) return layer;
        }
        return nullptr;
    }

    std::map<SceneEnter::SceneType, SceneEnter::SceneCreator> _savedCollector;
    std::vector<std::string> _layoutFolders = {screens_test::screensFolder()};
    int _targets = 0;
};

TEST_F(LoadingLayerTest, LayoutAppearsWhenTheFadeIsOverAndPlaysInThenStandby)
{
    // Set before the scene is entered, so that times taken from the wall clock start at the test's
    // own value.
    TestClock clock(100000);
    SceneEnter::getInstance()->enterScene(SceneEnter::MapScene, SceneEnter::ADS_NONE);
    // One frame brings the transition on stage while its fade has barely begun.
    clock.run(stage(), 1);
    LoadingLayer* layer = loadingLayer();
    ASSERT_NE(layer, nullptr);
    StudioLayer* layout = layer->getLoadingLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_FALSE(layout->isVisible()) << "hidden while the fade runs";

    // The transparent backdrop over the visible area.
    engine::LayerColor* backdrop = nullptr;
    for (engine::Node* child : layer->getChildren()) {
        if (auto* colour = dynamic_cast<engine::LayerColor*>(child)) backdrop = colour;
    }
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getColor(), engine::Color3B(255, 208, 234));
    EXPECT_EQ(backdrop->getOpacity(), 0);
    EXPECT_EQ(backdrop->getContentSize(), engine::Size(kWidth, kHeight));
    EXPECT_EQ(backdrop->getPosition(), engine::Vec2(kWidth / 2, kHeight / 2));

    // Up to 62 frames, a little over a second, but stopping at the first visible one, so that the
    // checks below still find "in" playing.
    clock.run(stage(), 62, [&] { return layout->isVisible(); });
    ASSERT_TRUE(layout->isVisible());
    engine::editor::Timeline* timeline = layout->getActionTimeLine();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getStartFrame(), 0);
    EXPECT_EQ(timeline->getEndFrame(), 20);
    EXPECT_FALSE(timeline->isLoop());

    // 25 frames outlast "in", which ends at frame 20, and the timeline must then have moved on to
    // its second range.
    clock.run(stage(), 25);
    EXPECT_EQ(timeline->getStartFrame(), 21) << "standby";
    EXPECT_EQ(timeline->getEndFrame(), 50);
    EXPECT_TRUE(timeline->isLoop());
    // 60 frames are twice the 30 of the standby range (21 to 50), so a range that was not looped
    // would have run out.
    clock.run(stage(), 60);
    EXPECT_EQ(timeline->getStartFrame(), 21) << "stays on standby";
}

TEST_F(LoadingLayerTest, LoadingStateAndLayoutLastAsLongAsTheLayerIsOnStage)
{
    TestClock clock(100000);
    SceneEnter::getInstance()->enterScene(SceneEnter::MapScene, SceneEnter::ADS_NONE);
    // 70 frames take the test past the fade but not yet to the target.
    clock.run(stage(), 70);
    LoadingLayer* layer = loadingLayer();
    ASSERT_NE(layer, nullptr);
    // The layer and its layout are examined after their scene has been left; without these
    // references they could be gone by then.
    layer->retain();
    StudioLayer* layout = layer->getLoadingLayout();
    ASSERT_NE(layout, nullptr);
    layout->retain();
    EXPECT_TRUE(SceneManager::getInstance()->isInloading());
    EXPECT_TRUE(SceneManager::getInstance()->isAdClose()) << "no ad was asked for";

    clock.run(stage(), 200);
    EXPECT_EQ(_targets, 1);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getName(), "hub");
    EXPECT_FALSE(SceneManager::getInstance()->isInloading());
    // Leaving the stage must make the layer forget its layout and take it out of the tree, even
    // though the test still holds both.
    EXPECT_EQ(layer->getLoadingLayout(), nullptr);
    EXPECT_EQ(layout->getParent(), nullptr);
    layout->release();
    layer->release();
}

class LoadingLayoutProblemTest : public LoadingLayerTest {};

TEST_F(LoadingLayoutProblemTest, MissingOrTimelessLayoutStillLeadsToTheTarget)
{
    struct Case {
        std::vector<std::string> folders;
        const char* logged;
    };
    // With no layout folder the file is not found at all; the second folder has one that loads but
    // carries no timeline. Each case names a piece of the log line it must cause.
    const Case cases[] = {
        {{}, "loading.csb"},
        {{screens_test::screensFolder() + "no_timeline/"}, "has no timeline"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        _layoutFolders = c.folders;
        // The paths were set in SetUp from the old folders, so the change has no effect until they
        // are set again.
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths());
        // Both cases run in one fixture, so the count of the first must not carry over.
        _targets = 0;
        LogCapture log;
        TestClock clock(100000);
        SceneEnter::getInstance()->enterScene(SceneEnter::MapScene, SceneEnter::ADS_NONE);
        // 250 frames are about 4.2 s of the test's clock, time enough for the loading and the fade
        // to the hub.
        clock.run(stage(), 250);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(_targets, 1) << "the player is not left on the loading screen";
        EXPECT_EQ(Director::getInstance()->getRunningScene()->getName(), "hub");
    }
}

TEST_F(LoadingLayerTest, LatestLoadingLayerIsKeptAlive)
{
    LoadingLayer* first = LoadingLayer::createWithName(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadingLayerBase::_adInstance, first);
    // Keeps the first layer alive once the second has taken its place, so that its count can still
    // be read.
    first->retain();
    const unsigned int held = first->getReferenceCount();
    LoadingLayer* second = LoadingLayer::createWithName(7);
    EXPECT_EQ(LoadingLayerBase::_adInstance, second);
    // No frame runs between the two counts, so the drop of one comes from the replacement and not
    // from the autorelease pool.
    EXPECT_EQ(first->getReferenceCount(), held - 1) << "the first one is let go";
    first->release();
}

TEST_F(LoadingLayerTest, SceneLoadIsDoneWhenEveryPictureAskedForHasComeBack)
{
    SceneManager* manager = SceneManager::getInstance();
    LoadingScene* scene = LoadingScene::create();
    // The scene is never run, so this reference keeps it alive through the frames stepped below.
    scene->retain();
    EXPECT_TRUE(manager->isLoadDone()) << "a new loading scene has nothing to wait for";

    std::vector<std::string> pictures;
    for (const char* name : {"a.png", "b.png"}) {
        ASSERT_TRUE(testing_support::writePicture(_files.file(name), 2, 2,
                                                  [](int, int) { return engine::Color4B(9, 9, 9, 255); }));
        scene->loadRes(_files.file(name));
        // Asked before any further frame has run; the second request must keep the load open just
        // as the first did.
        EXPECT_FALSE(manager->isLoadDone());
    }
    // Decoded on another thread: real time as well as frames.
    testing_support::stepUntil([manager] { return manager->isLoadDone(); }, [this] { step(); });
    EXPECT_TRUE(manager->isLoadDone());

    // A layer that already has a parent is not taken.
    engine::Layer* layer = engine::Layer::create();
    scene->addLoadingLayer(layer);
    EXPECT_EQ(layer->getParent(), scene);
    LoadingScene* other = LoadingScene::create();
    other->addLoadingLayer(layer);
    EXPECT_EQ(layer->getParent(), scene);
    // Null has to be tolerated; returning from the call is the whole check.
    other->addLoadingLayer(nullptr);
    scene->release();
}

TEST_F(LoadingLayerTest, RewardedVideoWithTheSwitchOffEndsAsNotAvailable)
{
    std::vector<RewardAdsInfo> heard;
    // The listener copies the info out of the event, as the pointer is good for the dispatch
    // alone.
    engine::EventListenerCustom* listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "reward_callback",
        [&heard](engine::EventCustom* event) { heard.push_back(*static_cast<RewardAdsInfo*>(event->getUserData())); });
    LoadingLayer* layer = LoadingLayer::createWithName(0);
    layer->showRewardAd("candy", 4);
    // The handler refers to a local vector and must be gone before the test returns. No frame has
    // been run, so the answer checked below was sent during showRewardAd itself.
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].adName, "");
    EXPECT_EQ(heard[0].code, SceneManager::REWARD_FAILED);
    EXPECT_EQ(heard[0].rewardName, "candy");
    EXPECT_EQ(heard[0].rewardIndex, 4);
    EXPECT_FALSE(SceneManager::getInstance()->isShowRewardingAds());
    EXPECT_TRUE(SceneManager::getInstance()->isAdClose());
    EXPECT_FALSE(RVAdsManager::getInstance()->onAdsRewardedCallback) << "its handlers are gone";

    // Asked for while loading, a video that cannot play drops the scene to go to.
    SceneManager::getInstance()->setNextScene([] { return Scene::create(); });
    // This path takes an ad type instead of a reward name, and its failure shows in the next
    // scene, set just above so that there is something to drop.
    layer->showAd(ADS_TYPE_REWARDED);
    EXPECT_EQ(SceneManager::getInstance()->getNextScene(), nullptr);
}

TEST_F(LoadingLayerTest, APlayedVideoClosesTheRewardWithTheCodeItCameWith)
{
    // A video that failed or found no network must not read as rewarded; 5 is some networks' reward.
    const std::pair<int, SceneManager::RewardCode> cases[] = {
        {1, SceneManager::REWARD_SUCCEED},
        {2, SceneManager::REWARD_FAILED},
        {3, SceneManager::REWARD_NO_NETWORK},
        {5, SceneManager::REWARD_SUCCEED},
    };
    // Each code gets its own listener, vector and layer, so the count of one event holds for every
    // case.
    for (const auto& [code, closed] : cases) {
        SCOPED_TRACE(code);
        std::vector<RewardAdsInfo> heard;
        engine::EventListenerCustom* listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "reward_callback", [&heard](engine::EventCustom* event) {
                heard.push_back(*static_cast<RewardAdsInfo*>(event->getUserData()));
            });
        LoadingLayer* layer = LoadingLayer::createWithName(0);
        layer->setRewardName("candy");
        // Calls the layer's handler directly, as a finished video would, so no ad has to play. The
        // reward name passed here differs from the stored one to show which of the two is
        // reported.
        layer->onRewardAdsPlayed("video", code, false, "ignored", 7, 1);
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].code, closed);
        EXPECT_EQ(heard[0].adName, "video");
        EXPECT_EQ(heard[0].rewardName, "candy") << "the stored name, not the one of the callback";
    }
}

TEST_F(LoadingLayerTest, FullScreenAdHoldsAPushedLoadingUntilTheMaximumThenReturns)
{
    TestClock clock(100000);
    // Remembered before the push, since it is the scene the loading has to return to.
    Scene* below = Director::getInstance()->getRunningScene();
    LoadingLayer* layer = LoadingLayer::createWithName(0);
    layer->showAd(ADS_TYPE_INTERSTITIAL);
    ASSERT_NE(layer->getParent(), nullptr) << "pushed in a loading scene of its own";
    EXPECT_NE(RVAdsManager::getInstance()->onAdsCollapsedCallback, nullptr);
    // A few frames let the pushed scene become the running one.
    clock.run(stage(), 5);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), layer->getParent());
    EXPECT_FALSE(SceneManager::getInstance()->isAdClose()) << "waiting for the ad";

    // Nothing comes (the switch is off): after 5 s the loading ends and goes back to the scene below.
    clock.run(stage(), 290);
    // 5 and 290 frames make 295, or 4916 ms on the test's clock: still short of the 5 s maximum.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), layer->getParent());
    // 20 more make 315 frames, or 5250 ms, which is past the maximum and leaves time for the
    // return.
    clock.run(stage(), 20);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), below);
    EXPECT_FALSE(RVAdsManager::getInstance()->onAdsCollapsedCallback) << "its handlers left with it";
}

TEST_F(LoadingLayerTest, LoadingThatEndsWithoutATargetNeverQuitsTheGame)
{
    SceneManager* manager = SceneManager::getInstance();
    struct Case {
        const char* what;
        std::function<void()> start;
        const char* logged;
    };
    // The first case enters normally and then loses its target; the second hands over a plain
    // scene where a loading scene is expected. Both must end with a logged message and a scene
    // still running.
    const Case cases[] = {
        {"no next scene",
         [manager] {
             SceneEnter::getInstance()->enterScene(SceneEnter::MapScene, SceneEnter::ADS_NONE);
             // Cleared after entering, because entering is what sets the target.
             manager->setNextScene(nullptr);
         },
         "back to the home screen"},
        {"not a loading scene", [manager] { manager->replaceLoaing(Scene::create(), {}); }, "LoadingScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        TestClock clock(100000);
        c.start();
        // The plain scene loads nothing: its pictures are ready at once.
        manager->asynLoadRes(nullptr);
        // 300 frames are 5 s of the test's clock, so the loading has had its time to end before
        // the director is asked.
        clock.run(stage(), 300);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_FALSE(Director::getInstance()->isEnded());
        EXPECT_NE(Director::getInstance()->getRunningScene(), nullptr);
    }
}

TEST_F(LoadingLayerTest, CloseCallEndsTheLoadingInsteadOfAChange)
{
    SceneManager* manager = SceneManager::getInstance();
    TestClock clock(100000);
    SceneEnter::getInstance()->enterScene(SceneEnter::MapScene, SceneEnter::ADS_NONE);
    int closed = 0;
    // Set once the loading is under way; it then takes the place of the scene change.
    manager->setLoadingCloseCall([&closed] { ++closed; });
    clock.run(stage(), 250);
    EXPECT_EQ(closed, 1);
    // The target's creator is not even called, and the next scene is dropped as well.
    EXPECT_EQ(_targets, 0);
    EXPECT_EQ(manager->getNextScene(), nullptr);
    EXPECT_NE(loadingLayer(), nullptr) << "the loading screen stays for the caller to take down";
}

TEST_F(LoadingLayerTest, LogoPlaysItsAnimationOnceThenHandsOver)
{
    int done = 0;
    // Must exist before the scene is created, since the layout is read during create.
    testing_support::FileReads reads(std::string("/") + ZembraLoadingScene::kLayoutFile);
    Scene* logo = ZembraLoadingScene::create([&done] { ++done; });
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(reads.count(), 1) << "one read for the tree and the timeline";
    Director::getInstance()->replaceScene(logo);
    // Stepping 30 frames and then 2 pins the call to the end of "in": not before it, and no more
    // than two frames late.
    step(30);
    EXPECT_EQ(done, 0);
    step(2);
    EXPECT_EQ(done, 1) << "at the last frame of \"in\" (30 frames)";
    // A further 60 frames show that the callback is not repeated while the logo scene stays on
    // stage.
    step(60);
    EXPECT_EQ(done, 1);
}

TEST_F(LoadingLayerTest, LogoWithoutItsLayoutStillHandsOver)
{
    // Leaves the temporary folder as the sole search path, and no layout is written there.
    _layoutFolders.clear();
    engine::FileUtils::getInstance()->setSearchPaths(searchPaths());
    LogCapture log;
    int done = 0;
    Scene* logo = ZembraLoadingScene::create([&done] { ++done; });
    ASSERT_NE(logo, nullptr);
    // The missing file is reported during create, which must still return a scene.
    EXPECT_TRUE(log.contains("Zembra.csb"));
    Director::getInstance()->replaceScene(logo);
    // Without an animation to wait for, the callback comes within three frames instead of after
    // thirty.
    step(3);
    EXPECT_EQ(done, 1);
}

} // namespace
