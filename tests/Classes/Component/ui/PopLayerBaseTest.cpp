// Popups count themselves and keep the native icon ad hidden while any of them is open. The icon's
// requests are read on the Java side.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Component/ScreenTestStage.h"
#include "Component/ui/PopLayerBase.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "depends/component/data/GameData.h"
#include "platform/android/JavaTestSupport.h"

namespace {

using screens_test::ScreenTest;
using testing_support::drainJavaCalls;

// It adds nothing to PopLayerBase but a create(), so what the tests see is the base class's own
// counting and icon handling.
class TestPopup : public PopLayerBase {
public:
    static TestPopup* create()
    {
        auto* popup = new TestPopup();
        if (popup->init()) {
            popup->autorelease();
            return popup;
        }
        // When init() fails, the reference from new is given up here and the caller gets null.
        popup->release();
        return nullptr;
    }
};

// SetUp puts the scene in the state where an icon is wanted and has a holder. The tests then
// change one thing at a time and read the Java calls that follow.
class PopLayerBaseTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip in the base SetUp returns here like a normal call, so it has to be checked before
        // the scene and the managers are used.
        if (IsSkipped()) return;
        RVAdsManager::getInstance()->setLumoPrepared(true);
        RVAdsManager::getInstance()->setShowAds(false);
        _iconHolder = engine::Node::create();
        scene()->addChild(_iconHolder);
        GameData* data = GameData::getInstance();
        data->setCurSceneShowNativeIcon(true);
        data->setCurSceneShowNativeIconPos(engine::Vec2(100.7f, 200.2f));
        data->setShowNativeIconParent(_iconHolder);
        // Requests made while setting up are thrown away, so the first drain in a test shows what
        // its own steps caused.
        drainJavaCalls();
    }
    void TearDown() override
    {
        // GameData is shared between tests while the holder belongs to this test's scene. The
        // pointer is cleared before the base class takes the stage down.
        GameData* data = GameData::getInstance();
        data->setCurSceneShowNativeIcon(false);
        data->setShowNativeIconParent(nullptr);
        ScreenTest::TearDown();
    }

    TestPopup* open()
    {
        TestPopup* popup = TestPopup::create();
        scene()->addChild(popup);
        return popup;
    }

    engine::Node* _iconHolder = nullptr;
};

TEST_F(PopLayerBaseTest, IconStaysHiddenUntilTheLastPopupCloses)
{
    // The counter is static, so the test works from its present value and does not assume zero.
    const int before = PopLayerBase::_iPopLayerCount;
    TestPopup* settings = open();
    EXPECT_EQ(PopLayerBase::_iPopLayerCount, before + 1);
    // A drain also empties the list, so each of these checks covers just the step before it.
    EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{"hideNativeIconAd()"});
    TestPopup* reward = open();
    EXPECT_EQ(PopLayerBase::_iPopLayerCount, before + 2);
    EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{"hideNativeIconAd()"});

    // The popup opened first closes first. The icon therefore depends on how many are open and not
    // on which one leaves.
    settings->removeFromParent();
    EXPECT_EQ(PopLayerBase::_iPopLayerCount, before + 1);
    EXPECT_TRUE(drainJavaCalls().empty()) << "another popup is still open";

    reward->removeFromParent();
    EXPECT_EQ(PopLayerBase::_iPopLayerCount, before);
    // The icon is asked for again; the desktop has none, so nothing more is shown.
    EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{"hasNativeAd(icon)"});
    EXPECT_EQ(GameData::getInstance()->getShowNativeIconParent(), _iconHolder);
}

TEST_F(PopLayerBaseTest, ScreensWithoutTheIconOnlyCount)
{
    struct Case {
        bool sceneShowsIcon;
        bool hasHolder;
    };
    // Each row lacks one of the two things the icon needs: a scene that shows it, or a node to
    // hold it.
    const Case cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "icon " << c.sceneShowsIcon << " holder " << c.hasHolder);
        GameData::getInstance()->setCurSceneShowNativeIcon(c.sceneShowsIcon);
        GameData::getInstance()->setShowNativeIconParent(c.hasHolder ? _iconHolder : nullptr);
        const int before = PopLayerBase::_iPopLayerCount;
        TestPopup* popup = open();
        EXPECT_EQ(PopLayerBase::_iPopLayerCount, before + 1);
        std::vector<std::string> calls = drainJavaCalls();
        popup->removeFromParent();
        EXPECT_EQ(PopLayerBase::_iPopLayerCount, before);
        std::vector<std::string> closing = drainJavaCalls();
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(closing.empty()) << closing.front();
        // When the scene wants the icon but has no holder, the calls made on opening are left
        // open. The closing calls must be empty in both rows.
        if (!c.sceneShowsIcon) {
            EXPECT_TRUE(calls.empty());
        }
    }
}

TEST_F(PopLayerBaseTest, PopupThatGoesWithItsSceneIsUncounted)
{
    const int before = PopLayerBase::_iPopLayerCount;
    open();
    open();
    EXPECT_EQ(PopLayerBase::_iPopLayerCount, before + 2);
    // The popups are not removed one by one. Replacing the scene and running a frame must take
    // both off the count.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    step();
    EXPECT_EQ(PopLayerBase::_iPopLayerCount, before);
}

} // namespace
