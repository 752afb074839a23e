/*
 * Checks UQCManager on two sides: placing the native icon ad with its caption in a container, and
 * keeping the wallet and the remote switches. A show goes from the manager to a Java test class,
 * whose recorded calls are read back with drainJavaCalls, while GameData keeps the container and
 * the position. The wallet tests use a settings store in a temporary folder, reloading it to see
 * what reached the disk. The singletons and the Java classes' state outlive a single test, so the
 * fixtures put paths, wrappers and Java-side values back in TearDown.
 */
#include "rewards/UQCManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManagerJNI.h"
#include "depends/component/data/GameData.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/label/TrueTypeLabel.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/HeadlessStage.h"
#include "platform/android/JavaTestSupport.h"
#include "support/PictureFixtures.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const char* const kCaption = "res-normal/assets_ld/map/packages_btn/name_bg.png";
const char* const kSystemFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The icon-ad placement on a headless stage, with an advertising wrapper that has a native ad named
// "icon" (unless a test says otherwise), the show-ads switch off as after start-up, the caption picture
// (120 x 50) and the caption font in the assets.
class IconAd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here leaves SetUp at once and the test body does not run, but gtest still calls
        // TearDown, which therefore asks isReady() again before restoring anything.
        if (!_stage.isReady()) GTEST_SKIP() << _stage.getFailureReason();
        fs::create_directories(_assets.file("res-normal/assets_ld/map/packages_btn"));
        ASSERT_TRUE(
            writePicture(_assets.file(kCaption), 120, 50, [](int, int) { return engine::Color4B(200, 50, 90, 255); }));
        // The font is optional: without it the caption's picture can still be checked, and only
        // the label checks are given up.
        if (fs::exists(kSystemFont)) {
            fs::create_directories(_assets.file("fonts/assets_ld"));
            fs::copy_file(kSystemFont, _assets.file("fonts/assets_ld/xiaoxin.ttf"));
        }
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // Both values must be read before the temporary assets replace them, since TearDown hands
        // them back to the shared FileUtils.
        _savedRoot = files->getAssetRoot();
        _savedPaths = files->getSearchPaths();
        files->setAssetRoot(_assets.path());
        files->setSearchPaths({"res-normal", "fonts"});

        startTestWrapper("com/lumo/salon/testing/AdsWithIcon", RVAdsManagerJNI::kVornClass, "navtiveInit");
        ASSERT_TRUE(RVAdsManagerJNI::getInstance()->isInitialised());
        // Keeps the switch off for each test here, so an icon that still shows proves the
        // placement does not depend on it.
        RVAdsManager::getInstance()->setShowAds(false);
        // Throws away the calls recorded during setup; the tests compare the whole list, so one
        // left over would fail them.
        drainJavaCalls();

        _container = engine::Node::create();
        _scene = engine::Scene::create();
        _scene->addChild(_container);
        engine::Director::getInstance()->runWithScene(_scene);
        _stage.step();
    }

    void TearDown() override
    {
        if (!_stage.isReady()) return;
        // noIconLoaded() sets the place to null on the Java class itself, where it would last into
        // the next test, so "icon" is put back while the test wrapper is still in use.
        callStatic("com/lumo/salon/testing/AdsWithIcon", "setLoadedPlace", "(Ljava/lang/String;)V",
                   static_cast<jstring>(JavaString("icon")));
        restartWrapper(RVAdsManagerJNI::kVornClass);
        engine::FileUtils::getInstance()->setAssetRoot(_savedRoot);
        engine::FileUtils::getInstance()->setSearchPaths(_savedPaths);
    }

    void noIconLoaded()
    {
        callStatic("com/lumo/salon/testing/AdsWithIcon", "setLoadedPlace", "(Ljava/lang/String;)V",
                   static_cast<jstring>(nullptr));
    }

    // Picks the captions out of the container's children by their tag, 11111. The list is built
    // anew on each call, so it shows the container as it is at that moment.
    std::vector<engine::Node*> captions() const
    {
        std::vector<engine::Node*> found;
        for (engine::Node* child : _container->getChildren()) {
            if (child->getTag() == 11111) found.push_back(child);
        }
        return found;
    }

    engine::HeadlessStage _stage{320, 480};
    TempDir _assets;
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
    engine::Scene* _scene = nullptr;
    engine::Node* _container = nullptr;
};

TEST_F(IconAd, ShowsTheIconWithItsCaptionEvenWithTheSwitchOff)
{
    UQCManager::getInstance()->showNativeIconAdWithContainer(_container, 20, 300, 90, 90);
    // The order matters: Java is first asked whether an ad is loaded for the place and only then
    // told to show it, with the numbers exactly as the caller passed them.
    EXPECT_EQ(drainJavaCalls(), (std::vector<std::string>{"hasNativeAd(icon)", "showNativeIconAd(20, 300, 90, 90)"}));
    EXPECT_EQ(GameData::getInstance()->getShowNativeIconParent(), _container);
    EXPECT_EQ(GameData::getInstance()->getCurSceneShowNativeIconPos(), engine::Vec2(20, 300));

    std::vector<engine::Node*> shown = captions();
    ASSERT_EQ(shown.size(), 1u);
    engine::Node* caption = shown[0];
    EXPECT_NE(dynamic_cast<engine::Sprite*>(caption), nullptr);
    EXPECT_EQ(caption->getLocalZOrder(), INT_MAX);
    // With the anchor at the top-left corner, the caption's position is that corner, and scaling
    // shrinks the picture down and to the right of it.
    EXPECT_EQ(caption->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_FLOAT_EQ(caption->getScaleX(), 1.0f);
    // The picture is 50 high, so 0.72 makes it 36 high; the width stays at 120.
    EXPECT_FLOAT_EQ(caption->getScaleY(), 0.72f);
    // Its top-left corner at (x - 12, y - height + 10).
    engine::Rect box = caption->getBoundingBox();
    // 20 - 12 = 8 for the left edge and 300 - 90 + 10 = 220 for the top, so the caption spans 8 to
    // 128 across and 184 to 220 up.
    EXPECT_FLOAT_EQ(box.getMinX(), 8.0f);
    EXPECT_FLOAT_EQ(box.getMaxY(), 220.0f);

    // Placed after the picture checks so that those run even without the font; from here on the
    // label is needed.
    if (!fs::exists(kSystemFont)) GTEST_SKIP() << "no caption font";
    ASSERT_EQ(caption->getChildrenCount(), 1u);
    auto* label = dynamic_cast<engine::TrueTypeLabel*>(caption->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "更多游戏");
    EXPECT_EQ(label->getFontSize(), 32.0f);
    EXPECT_EQ(label->getAdditionalKerning(), -5.0f);
    EXPECT_EQ(label->getOutlineSize(), 1.0f);
    // Half of 120 x 50. A child's position is in its parent's unscaled space, so the 0.72 does not
    // change the 25.
    EXPECT_EQ(label->getPosition(), engine::Vec2(60, 25)) << "the caption's centre";
}

TEST_F(IconAd, EachHideTellsJavaAndRemovesOneCaption)
{
    UQCManager* manager = UQCManager::getInstance();
    manager->showNativeIconAdWithContainer(_container, 20, 300, 90, 90);
    // A second show does not replace the first caption but adds another, which is what the hides
    // below take away one at a time.
    manager->showNativeIconAdWithContainer(_container, 20, 300, 90, 90);
    EXPECT_EQ(captions().size(), 2u);
    drainJavaCalls();
    manager->hideNativeIconAdWithContainer();
    EXPECT_EQ(captions().size(), 1u);
    manager->hideNativeIconAdWithContainer();
    // One hide more than there were shows: it finds no caption to remove, yet Java is told all the
    // same, hence three calls in the list.
    manager->hideNativeIconAdWithContainer();
    EXPECT_EQ(captions().size(), 0u);
    EXPECT_EQ(drainJavaCalls(),
              (std::vector<std::string>{"hideNativeIconAd()", "hideNativeIconAd()", "hideNativeIconAd()"}));
}

TEST_F(IconAd, WithoutAnIconOnlyTheContainerIsRecorded)
{
    noIconLoaded();
    // A marker that a completed show would overwrite with (20, 300); finding (1, 2) afterwards
    // proves the position was left alone.
    GameData::getInstance()->setCurSceneShowNativeIconPos(engine::Vec2(1, 2));
    UQCManager::getInstance()->showNativeIconAdWithContainer(_container, 20, 300, 90, 90);
    // Only the question reaches Java; the negative answer ends the show before the second call.
    EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{"hasNativeAd(icon)"});
    EXPECT_EQ(GameData::getInstance()->getShowNativeIconParent(), _container);
    EXPECT_EQ(GameData::getInstance()->getCurSceneShowNativeIconPos(), engine::Vec2(1, 2));
    EXPECT_TRUE(captions().empty());
}

TEST_F(IconAd, MissingCaptionPictureIsLoggedAndTheIconStillShows)
{
    fs::remove(_assets.file(kCaption));
    // SetUp's files may already have been looked up, and a remembered path would hide that the
    // picture is gone.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    // Has to exist before the show, as the message is logged during it.
    LogCapture log;
    UQCManager::getInstance()->showNativeIconAdWithContainer(_container, 20, 300, 90, 90);
    EXPECT_EQ(drainJavaCalls(), (std::vector<std::string>{"hasNativeAd(icon)", "showNativeIconAd(20, 300, 90, 90)"}));
    EXPECT_TRUE(captions().empty());
    EXPECT_EQ(log.count(std::string("UQCManager: no icon caption ") + kCaption), 1);
}

// A screen that passed itself hides the icon as it goes; from then on the manager holds nothing of it
// (else the screen and its pictures live on through the next scenes), and a later hide touches nothing.
// While a caption is still in the container (two shows, one hide) it is held for the next hide.
TEST_F(IconAd, TheContainerIsLetGoOnceAHideLeavesNoCaptionInIt)
{
    UQCManager* manager = UQCManager::getInstance();
    engine::Node* container = engine::Node::create();
    // The test's own hold, so that the count can still be read after the scene has dropped the
    // container.
    container->retain();
    _scene->addChild(container);
    _stage.step();
    // The step has let go of the reference that create() leaves pending, so this is 2: the test's
    // and the scene's. The checks below are relative to it.
    const unsigned int alone = container->getReferenceCount();
    manager->showNativeIconAdWithContainer(container, 20, 300, 90, 90);
    manager->showNativeIconAdWithContainer(container, 20, 300, 90, 90);
    // Two shows add one reference, not two: the hold is on the container, not on each caption.
    EXPECT_EQ(container->getReferenceCount(), alone + 1) << "held while shown";
    manager->hideNativeIconAdWithContainer();
    EXPECT_EQ(container->getReferenceCount(), alone + 1) << "one caption left: still held";
    manager->hideNativeIconAdWithContainer();
    EXPECT_EQ(container->getChildrenCount(), 0u);
    EXPECT_EQ(container->getReferenceCount(), alone) << "no caption left: let go";
    // The recorded pointer is cleared together with the reference, so nobody can reach a container
    // that may since have been destroyed.
    EXPECT_EQ(GameData::getInstance()->getShowNativeIconParent(), nullptr);

    // The screen goes; a hide afterwards only tells Java.
    _scene->removeChild(container);
    // Of the two holds in the baseline the scene's is gone; a third one, kept by the manager,
    // would show up here as 2.
    EXPECT_EQ(container->getReferenceCount(), 1u) << "only this test holds it";
    container->release();
    drainJavaCalls();
    manager->hideNativeIconAdWithContainer();
    EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{"hideNativeIconAd()"});

    // Without an icon there is no caption: the screen's hide on leaving lets it go too.
    noIconLoaded();
    engine::Node* plain = engine::Node::create();
    _scene->addChild(plain);
    // No step runs after create(), so this count may still include a pending release. That does no
    // harm as long as no step comes between here and the last comparison.
    const unsigned int held = plain->getReferenceCount();
    manager->showNativeIconAdWithContainer(plain, 20, 300, 90, 90);
    EXPECT_EQ(GameData::getInstance()->getShowNativeIconParent(), plain);
    manager->hideNativeIconAdWithContainer();
    EXPECT_EQ(plain->getReferenceCount(), held);

    // A scene whose popups show the icon again when they close keeps it recorded through their hide.
    GameData::getInstance()->setCurSceneShowNativeIcon(true);
    // With the flag on, a hide that leaves no caption still keeps the container, so that the icon
    // can come back in the same place.
    manager->showNativeIconAdWithContainer(plain, 20, 300, 90, 90);
    manager->hideNativeIconAdWithContainer();
    EXPECT_EQ(plain->getReferenceCount(), held + 1);
    EXPECT_EQ(GameData::getInstance()->getShowNativeIconParent(), plain);
    // The flag lives in the shared GameData. Turning it off lets the next hide release the
    // container and keeps the setting out of later tests.
    GameData::getInstance()->setCurSceneShowNativeIcon(false);
    manager->hideNativeIconAdWithContainer();
    EXPECT_EQ(plain->getReferenceCount(), held);
}

// The wallet and the remote switches, answered by the Java side's RemoteSwitches.
class Wallet : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path has to change before the reload, which then drops the values held in memory, so
        // each test begins with an empty store.
        engine::FileUtils::getInstance()->setWritablePath(_writable.path());
        engine::SettingsStore::getInstance()->reload();
    }
    void TearDown() override
    {
        engine::FileUtils::getInstance()->setWritablePath(JavaSideEnvironment::writablePath());
        engine::SettingsStore::getInstance()->reload();
        // The switches are kept on the Java side, beyond the life of a test; off for this one and
        // on for the rating entrance are the values the tests expect to start from.
        callStatic(kSwitches, "setSwitch", "(Ljava/lang/String;Z)V", static_cast<jstring>(JavaString("incentive_ad")),
                   static_cast<jboolean>(JNI_FALSE));
        callStatic(kSwitches, "setRatingEntrance", "(Z)V", static_cast<jboolean>(JNI_TRUE));
        // One test puts another class in the wrapper's place; this brings the usual one back.
        restartWrapper(kSwitches);
    }
    static constexpr const char* kSwitches = "com/lumo/salon/switches/RemoteSwitches";
    TempDir _writable;
};

TEST_F(Wallet, IsStoredAtOnceAndMayGoBelowZero)
{
    UQCManager* wallet = UQCManager::getInstance();
    EXPECT_EQ(wallet->getTotalVGC(), 0) << "a fresh install";
    wallet->setTotalVGC(10);
    // 10 - 30 = -20: the sum is stored as it is, not stopped at zero.
    wallet->addVGC(-30);
    EXPECT_EQ(wallet->getTotalVGC(), -20);
    // Drops the values in memory, so the next read can only find what was already written to disk.
    engine::SettingsStore::getInstance()->reload();
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("data_key_vgc"), -20) << "flushed";
    wallet->setTotalVGC(0);
    wallet->addVGC(50);
    engine::SettingsStore::getInstance()->reload();
    EXPECT_EQ(wallet->getTotalVGC(), 50);
}

TEST_F(Wallet, SwitchesAreAskedOfJavaByName)
{
    UQCManager* manager = UQCManager::getInstance();
    drainJavaCalls();
    EXPECT_FALSE(manager->getSwitchState("incentive_ad")) << "every switch is off on the desktop";
    EXPECT_TRUE(manager->showRatingntrance());
    callStatic(kSwitches, "setSwitch", "(Ljava/lang/String;Z)V", static_cast<jstring>(JavaString("incentive_ad")),
               static_cast<jboolean>(JNI_TRUE));
    callStatic(kSwitches, "setRatingEntrance", "(Z)V", static_cast<jboolean>(JNI_FALSE));
    EXPECT_TRUE(manager->getSwitchState("incentive_ad"));
    // Turning one name on leaves the others off.
    EXPECT_FALSE(manager->getSwitchState("daily_bonus"));
    EXPECT_FALSE(manager->showRatingntrance());
    // The same name asked twice gives two calls, so the answer is not remembered between
    // questions. The setters used by the test are not recorded.
    EXPECT_EQ(drainJavaCalls(), (std::vector<std::string>{"getSwitchState(incentive_ad)", "showRatingntrance()",
                                                          "getSwitchState(incentive_ad)", "getSwitchState(daily_bonus)",
                                                          "showRatingntrance()"}));
}

TEST_F(Wallet, AWrapperWithoutTheMethodsAnswersFalseAndSaysWhatIsMissing)
{
    LogCapture log;
    // The log capture must already be running, because the missing method is reported while the
    // wrapper starts.
    startTestWrapper("com/lumo/salon/testing/SwitchesWithoutMethods", kSwitches, "nativeInit");
    EXPECT_EQ(log.jniErrors(), std::vector<std::string>{"get method_getSwitchState id Failed!"})
        << "the first missing method ends the setup";
    EXPECT_FALSE(UQCManager::getInstance()->getSwitchState("incentive_ad"));
    EXPECT_FALSE(UQCManager::getInstance()->showRatingntrance());
}

} // namespace
