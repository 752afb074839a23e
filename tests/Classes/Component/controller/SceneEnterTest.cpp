// Scene entry through the timed loading screen, with the wall clock driven by the test: a 1 s fade to
// the loading scene, checks every 0.25 s, the target made at the first check 3 whole seconds in (or 5
// when a condition holds it), a second entry starting the wait over with the new target, and entries
// that lead nowhere.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/Component/ScreenTestStage.h"
#include "Classes/Component/controller/SceneEnterFixture.h"
#include "Component/controller/LoadingLayer.h"
#include "Component/controller/LoadingScene.h"
#include "Component/controller/SceneEnter.h"
#include "Component/controller/SceneManager.h"
#include "Component/ui/PopDialog.h"
#include "Scene/CakeScene.h"
#include "Scene/DressUpScene.h"
#include "Scene/HomeScene.h"
#include "Scene/MakeUpScene.h"
#include "Scene/MapScene.h"
#include "Scene/NailScene.h"
#include "editor/layout/Timeline.h"
#include "engine/director/Transition.h"
#include "support/DrawingStage.h"
#include "support/PictureFixtures.h"
#include "support/Waits.h"

namespace {

using engine::Director;
using engine::Scene;
using scene_enter_test::SceneEnterTest;
using screens_test::ScreenTest;
using screens_test::TestClock;
using testing_support::LogCapture;

// A frame is a sixtieth of a second, so the 1 s fade ends near frame 60 and the 3 s wait at frame
// 180. The test follows one entry past those marks: fade, loading scene, the target's own fade,
// target.
TEST_F(SceneEnterTest, EntryFadesToTheLoadingScreenAndOnToTheTarget)
{
    startClock(100000);
    enter(SceneEnter::MapScene);
    run(1);
    auto* fade = dynamic_cast<engine::TransitionFade*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
    auto* loading = dynamic_cast<LoadingScene*>(fade->getInScene());
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(SceneManager::getInstance()->isInloading());

    // With the frame run above this makes 66, just past the 60 of the fade and far short of the
    // 180 at which the target is made.
    run(65);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), loading) << "the fade took 1 s";
    EXPECT_TRUE(_made.empty());

    runUntilMade(200);
    ASSERT_EQ(_made.size(), 1u);
    EXPECT_EQ(_made[0].type, SceneEnter::MapScene);
    EXPECT_EQ(_made[0].frame, 180) << "3 s in";
    EXPECT_TRUE(_made[0].fromLoadingScene);
    // The creator's fade takes another 60 frames, and only after it is the target itself the
    // running scene.
    run(70);
    EXPECT_EQ(runningName(), "target 2");
    EXPECT_FALSE(SceneManager::getInstance()->isInloading());
    EXPECT_EQ(_made.size(), 1u);
}

struct WholeSecondsCase {
    int64_t startMillis;
    int madeAtFrame;
};

// The wait is counted in whole clock seconds, not in elapsed time. Starting at 100.999, the check
// at frame 120 reads 102.999, which is 2 seconds past 100, and the one at frame 135 reads 103.249,
// which is 3. Starting at 100.000, frame 165 reads 102.75 and only frame 180 reaches 103.
TEST_F(SceneEnterTest, TargetIsMadeAtTheFirstCheckThreeWholeSecondsIn)
{
    const WholeSecondsCase cases[] = {
        // Checks at 101.15, 101.4...: 103.15 is the first whose whole seconds are 3 past 100, 2.25 s in.
        {100900, 135},
        {100999, 135},
        {100000, 180},
        {100001, 180},
    };
    for (const WholeSecondsCase& c : cases) {
        SCOPED_TRACE(c.startMillis);
        _made.clear();
        startClock(c.startMillis);
        enter(SceneEnter::NailScene);
        runUntilMade(400);
        ASSERT_EQ(_made.size(), 1u);
        EXPECT_EQ(_made[0].frame, c.madeAtFrame);
        EXPECT_EQ(_made[0].frame % 15, 0) << "on a 0.25 s check";
        run(70);
    }
}

// Each case leaves one or two of SceneManager's conditions unmet. A load still running or an ad
// not yet closed is waited for until 5 s, frame 300, while an ad flagged as shown keeps the target
// back for as long as the flag stands.
TEST_F(SceneEnterTest, ConditionsHeldBackAreTakenAsMetAfterFiveSeconds)
{
    struct Hold {
        const char* what;
        std::function<void()> hold;
        int madeAtFrame;
    };
    SceneManager* manager = SceneManager::getInstance();
    const Hold cases[] = {
        {"pictures of the scene still loading", [manager] { manager->resLoading(); }, 300},
        {"an ad still open", [manager] { manager->setAdClose(false); }, 300},
        {"an ad shown",
         [manager] {
             manager->resLoading();
             manager->setAdsShow(true);
         },
         -1},
    };
    for (const Hold& c : cases) {
        SCOPED_TRACE(c.what);
        _made.clear();
        startClock(100000);
        enter(SceneEnter::CakeScene);
        // Frame 70 lies after the fade, when the loading screen is running, and before frame 180,
        // when the target would be made.
        run(70);
        c.hold();
        runUntilMade(500);
        if (c.madeAtFrame < 0) {
            EXPECT_TRUE(_made.empty()) << "an ad being shown is waited for";
            manager->setAdsShow(false);
            manager->loadingComplete();
            runUntilMade(20);
        } else {
            ASSERT_EQ(_made.size(), 1u);
            EXPECT_EQ(_made[0].frame, c.madeAtFrame);
        }
        run(70);
    }
}

TEST_F(SceneEnterTest, PicturesToPreloadHoldTheLoadingUntilAllHaveComeBack)
{
    std::vector<std::string> pictures;
    for (const char* name : {"one.png", "two.png", "three.png"}) {
        ASSERT_TRUE(testing_support::writePicture(_files.file(name), 4, 4,
                                                  [](int, int) { return engine::Color4B(200, 10, 10, 255); }));
        pictures.push_back(_files.file(name));
    }
    bool allLoaded = false;
    SceneEnter* enter = SceneEnter::getInstance();
    auto collector = enter->getSceneCollector();
    // Takes the place of the fixture's creator, so it has to add to _made itself. It captures
    // locals by reference and may run only while this test body does; TearDown puts the saved
    // collector back.
    collector[SceneEnter::DressUpScene] = [&] {
        // Set to true only in here, so a creator that never ran leaves allLoaded false, as does
        // one picture missing from the cache.
        allLoaded = true;
        for (const std::string& p : pictures)
            allLoaded &= engine::TextureCache::getInstance()->getTextureForKey(p) != nullptr;
        _made.push_back({SceneEnter::DressUpScene, _clock->frames(), true});
        return Scene::create();
    };
    enter->setSceneCollector(collector);

    startClock(100000);
    enter->setAsyncImgFiles(pictures);
    SceneEnter::getInstance()->enterScene(SceneEnter::DressUpScene, SceneEnter::ADS_NONE);
    EXPECT_TRUE(enter->getAsyncImgFiles().empty()) << "handed over and emptied";
    EXPECT_FALSE(SceneManager::getInstance()->isImgsReady());
    // The pictures are decoded on another thread: give it real time as well as frames.
    testing_support::stepUntil([this] { return !_made.empty(); }, [this] { runUntilMade(1); });
    ASSERT_EQ(_made.size(), 1u);
    EXPECT_TRUE(allLoaded);
    // Only a lower bound: decoding time varies from run to run, but the 3 s minimum still holds
    // when the pictures are back early.
    EXPECT_GE(_made[0].frame, 180);
}

TEST_F(SceneEnterTest, PictureThatNeverComesBackHoldsTheLoadingPastFiveSeconds)
{
    const std::string picture = _files.file("late.png");
    ASSERT_TRUE(testing_support::writePicture(picture, 4, 4, [](int, int) { return engine::Color4B(1, 2, 3, 255); }));
    startClock(100000);
    SceneEnter::getInstance()->setAsyncImgFiles({picture});
    enter(SceneEnter::MakeUpScene);
    // The loading scene asks for its pictures when its fade is over.
    _clock->run(stage(), 120, [] { return dynamic_cast<LoadingScene*>(Director::getInstance()->getRunningScene()); });
    // This has to come after the loading scene's request, or there would be no pending callback to
    // drop, and before the picture is delivered.
    engine::TextureCache::getInstance()->unbindImageAsync(picture);
    runUntilMade(600);
    EXPECT_TRUE(_made.empty()) << "the picture condition is never forced";
    // isImgsReady and isLoadDone are separate conditions: the 5 s limit settles the second, and
    // the first alone is enough to keep the target from being made.
    EXPECT_FALSE(SceneManager::getInstance()->isImgsReady());
    EXPECT_TRUE(SceneManager::getInstance()->isLoadDone()) << "the load itself is forced";
}

struct SecondEntryCase {
    const char* when;
    int secondEntryFrame;
    int madeAtFrame;
};

// The wait is measured from the whole second of the latest entry. An entry at frame 30 comes at
// 100.5 s, still within second 100, so its target is due at 103.0 s, frame 180, the same frame as
// for an entry at the start.
TEST_F(SceneEnterTest, SecondEntryStartsTheWaitOverWithTheNewTarget)
{
    const SecondEntryCase cases[] = {
        {"during the fade", 30, 180},
        // At 101.5 s the wait starts over from second 101: made at 104.0.
        {"on the loading screen", 90, 240},
    };
    for (const SecondEntryCase& c : cases) {
        SCOPED_TRACE(c.when);
        _made.clear();
        SceneEnter::getInstance()->setCounter(0);
        startClock(100000);
        enter(SceneEnter::NailScene);
        run(c.secondEntryFrame);
        enter(SceneEnter::CakeScene);
        EXPECT_EQ(SceneEnter::getInstance()->getCounter(), 2) << "both counted";
        runUntilMade(400);
        ASSERT_EQ(_made.size(), 1u);
        EXPECT_EQ(_made[0].type, SceneEnter::CakeScene);
        EXPECT_EQ(_made[0].frame, c.madeAtFrame);
        run(100);
        EXPECT_EQ(_made.size(), 1u) << "the first target is never made";
        EXPECT_EQ(runningName(), "target 6");
    }
}

TEST_F(SceneEnterTest, LoadingWaitsForARunningFadeBeforeChangingTheScene)
{
    // With no minimum time and nothing left to load, the running fade is the one thing here that
    // delays the target.
    SceneManager::getInstance()->setLoadingMinTime(0.0f);
    startClock(100000);
    enter(SceneEnter::HomeScene);
    // Nothing to preload: every condition holds from the first check on.
    SceneManager::getInstance()->asynLoadRes(nullptr);
    // These frames include the check at frame 15, which finds the conditions met and still must
    // not change the scene.
    run(20);
    EXPECT_TRUE(_made.empty()) << "the conditions are met but the fade runs";
    runUntilMade(100);
    ASSERT_EQ(_made.size(), 1u);
    EXPECT_TRUE(_made[0].fromLoadingScene);
    // The fade ends around frame 60, so the first check after it falls on frame 60 or on frame 75.
    EXPECT_GE(_made[0].frame, 60);
    EXPECT_LE(_made[0].frame, 75);
    EXPECT_EQ(_made[0].frame % 15, 0);
}

// Types 1 and 2 leave the counter alone and types 3 to 7 raise it, 7 included although it has no
// creator. No frame runs between the entries, so the counts come from enterScene alone.
TEST_F(SceneEnterTest, OnlyStudioEntriesAreCountedAndEveryThirdAsksForAnAd)
{
    SceneEnter* enter = SceneEnter::getInstance();
    startClock(100000);
    const int types[] = {1, 2, 3, 4, 5, 6, 7, 1};
    const int counts[] = {0, 0, 1, 2, 3, 4, 5, 5};
    for (size_t i = 0; i < sizeof types / sizeof *types; ++i) {
        enter->enterScene(static_cast<SceneEnter::SceneType>(types[i]), SceneEnter::ADS_NONE);
        EXPECT_EQ(enter->getCounter(), counts[i]) << "type " << types[i];
    }
    struct Shows {
        int counter;
        bool ads;
        bool rateUs;
    };
    // The counter is set by hand, so the answers follow from its value: 4, 8 and 20 ask for an ad,
    // 5, 10 and 20 for the rating. 20 asks for both, and 0 for neither although it divides by 4
    // and 5.
    for (const Shows& s : {Shows{0, false, false}, Shows{4, true, false}, Shows{5, false, true}, Shows{8, true, false},
                           Shows{10, false, true}, Shows{20, true, true}, Shows{3, false, false}}) {
        enter->setCounter(s.counter);
        EXPECT_EQ(enter->isShowAds(), s.ads) << s.counter;
        EXPECT_EQ(enter->isShowRateUs(), s.rateUs) << s.counter;
    }
}

TEST_F(SceneEnterTest, UnknownTypeOrClassNameChangesNothing)
{
    startClock(100000);
    Scene* before = Director::getInstance()->getRunningScene();
    LogCapture log;
    enter(static_cast<SceneEnter::SceneType>(7));
    EXPECT_EQ(SceneEnter::getInstance()->getCounter(), 1);
    EXPECT_TRUE(log.contains("no scene of type 7"));
    SceneEnter::getInstance()->enterScene("SalonScene", SceneEnter::ADS_NONE);
    EXPECT_TRUE(log.contains("Assert failed: className must regist in constructor!"));
    // This is 5 s of frames, well beyond the 180 at which an accepted entry makes its target, so a
    // late scene change would be seen.
    run(300);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), before) << "the player stays where she was";
    EXPECT_TRUE(_made.empty());
    EXPECT_FALSE(SceneEnter::getInstance()->getSceneByType(static_cast<SceneEnter::SceneType>(7)));

    // A registered class name leads to the same target as its type, and the refused entries before
    // it must not block this one.
    SceneEnter::getInstance()->enterScene("CakeScene", SceneEnter::ADS_NONE);
    runUntilMade(400);
    ASSERT_EQ(_made.size(), 1u);
    EXPECT_EQ(_made[0].type, SceneEnter::CakeScene);
}

TEST_F(SceneEnterTest, EntryClosesTheOpenDialog)
{
    PopDialog::showInNode(scene(), "exit", nullptr, nullptr, nullptr, "dialog.csb");
    ASSERT_NE(PopDialog::m_pPopDialog, nullptr);
    startClock(100000);
    enter(SceneEnter::MapScene);
    // Read without running a frame: enterScene itself must clear the pointer, not the scene change
    // that follows.
    EXPECT_EQ(PopDialog::m_pPopDialog, nullptr);
}

// The taps tell the answers apart by position: x 50 agrees and x 110 declines. Agreeing starts the
// entry, or ends the director when the dialog came from dialogExit.
TEST_F(SceneEnterTest, DialogAsksBeforeEnteringOrQuitting)
{
    startClock(100000);
    SceneEnter::getInstance()->dialogEnterScene(SceneEnter::NailScene, nullptr, SceneEnter::ADS_NONE);
    PopDialog* dialog = PopDialog::m_pPopDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), Director::getInstance()->getRunningScene());
    EXPECT_TRUE(dialog->getActionTimeLine()->isPlaying()) << "its \"exit\" animation";
    run(20);
    // "No" answers nothing and enters nothing.
    tap(engine::Vec2(110, 100));
    run(40);
    EXPECT_EQ(PopDialog::m_pPopDialog, nullptr);
    run(300);
    EXPECT_TRUE(_made.empty());

    SceneEnter::getInstance()->dialogEnterScene(SceneEnter::NailScene, nullptr, SceneEnter::ADS_NONE);
    run(20);
    tap(engine::Vec2(50, 100));
    runUntilMade(400);
    ASSERT_EQ(_made.size(), 1u);
    EXPECT_EQ(_made[0].type, SceneEnter::NailScene);
    run(70);

    SceneEnter::getInstance()->dialogExit(nullptr);
    run(20);
    EXPECT_FALSE(Director::getInstance()->isEnded());
    tap(engine::Vec2(50, 100));
    run(40);
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

// Puts back the creators that SetUp had replaced and calls them directly. Their fades are never
// handed to the director, so what is examined is the scene as built, before it runs.
TEST_F(SceneEnterTest, EachTypeFadesToItsOwnSceneForOneSecond)
{
    SceneEnter::getInstance()->setSceneCollector(_savedCollector);
    // The hub is built from the pack's layouts.
    std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    for (const char* folder : {"/res-normal/csbFile", "/res-normal"})
        paths.push_back(SALON_ASSET_DIR + std::string(folder));
    engine::FileUtils::getInstance()->setSearchPaths(paths);
    // The dress-up studio needs its layout and skeleton, read from inside the pack's root.
    const std::string savedRoot = engine::FileUtils::getInstance()->getAssetRoot();
    engine::FileUtils::getInstance()->setAssetRoot(SALON_ASSET_DIR);
    struct Expected {
        SceneEnter::SceneType type;
        // A class cannot be stored as a value in the table, so each row carries its dynamic_cast
        // as a function.
        std::function<bool(engine::Node*)> isOfClass;
    };
    const Expected cases[] = {
        {SceneEnter::HomeScene, [](engine::Node* n) { return dynamic_cast<HomeScene*>(n) != nullptr; }},
        {SceneEnter::MapScene, [](engine::Node* n) { return dynamic_cast<MapScene*>(n) != nullptr; }},
        {SceneEnter::NailScene, [](engine::Node* n) { return dynamic_cast<NailScene*>(n) != nullptr; }},
        {SceneEnter::MakeUpScene, [](engine::Node* n) { return dynamic_cast<MakeUpScene*>(n) != nullptr; }},
        {SceneEnter::DressUpScene, [](engine::Node* n) { return dynamic_cast<DressUpScene*>(n) != nullptr; }},
        {SceneEnter::CakeScene, [](engine::Node* n) { return dynamic_cast<CakeScene*>(n) != nullptr; }},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A screen before may have rebuilt the search paths for its language.
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        SceneEnter::SceneCreator creator = SceneEnter::getInstance()->getSceneByType(c.type);
        ASSERT_TRUE(creator);
        auto* fade = dynamic_cast<engine::TransitionFade*>(creator());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
        ASSERT_NE(fade->getInScene(), nullptr);
        bool found = false;
        // The expected class is that of a node inside the fade's target scene, not of the scene
        // itself, so the search goes through the children.
        for (engine::Node* child : fade->getInScene()->getChildren()) found |= c.isOfClass(child);
        EXPECT_TRUE(found);
    }
    engine::FileUtils::getInstance()->setAssetRoot(savedRoot);
}

} // namespace
