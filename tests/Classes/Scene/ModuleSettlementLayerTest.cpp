// The module settlement popup: 5 to 10 diamonds, shown as "+N" and paid once into the currency bar
// whichever collect buttons are pressed; one popup at a time; a layout without "bg" still closes and
// a missing layout leaves the parent as it was.

#include "Scene/ModuleSettlementLayer.h"

#include <gtest/gtest.h>

#include <set>

#include "Classes/Scene/SharedScreensStage.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "engine/files/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/UQCManager.h"
#include "rewards/VirtualCurrencyLayer.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

// Gives every test an empty wallet and no registered popup, so a payment can be checked as a plain
// total and the one-at-a-time rule starts from the closed state.
class Settlement : public screens_test::SharedScreenTest {
protected:
    using SharedScreenTest::SharedScreenTest;

    void SetUp() override
    {
        // The base may skip the test, and a skip only ends the function that asked for it. The
        // check on the next line keeps the rest of the setup from running without a stage.
        SharedScreenTest::SetUp();
        if (IsSkipped()) return;
        UQCManager::getInstance()->setTotalVGC(0);
        // The pointer is static and outlives a test in the same process. A leftover value would
        // make the next showInNode act as if a popup were already open.
        ModuleSettlementLayer::m_pModuleSettlementLayer = nullptr;
    }
    // Calls the popup's handler directly instead of sending a touch, so a button that is hidden
    // can still be pressed.
    void click(ModuleSettlementLayer* popup, const char* name)
    {
        popup->onButtonClick(StudioLayer::findViewByName<engine::ui::Button>(popup->getRootNode(), name),
                             TouchType::ENDED);
    }
};

TEST_F(Settlement, DrawsEachWholeNumberFromFiveToTen)
{
    std::set<int> seen;
    // With six equally likely amounts, the chance that 80 draws miss at least one of them is about
    // three in a million, so the exact set below can be asked for.
    for (int i = 0; i < 80; ++i) {
        ModuleSettlementLayer* popup = ModuleSettlementLayer::create(scene(), nullptr);
        ASSERT_NE(popup, nullptr);
        seen.insert(popup->getAmount());
        auto* text = StudioLayer::findViewByName<engine::ui::Text>(popup->getRootNode(), "quantity");
        EXPECT_EQ(text->getString(), "+" + std::to_string(popup->getAmount()));
    }
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8, 9, 10}));
}

TEST_F(Settlement, BothCollectButtonsPayOnceIntoTheBar)
{
    VirtualCurrencyLayer* bar = VirtualCurrencyLayer::create();
    ASSERT_NE(bar, nullptr);
    scene()->addChild(bar);
    int closed = 0;
    ModuleSettlementLayer::showInNode(scene(), [&] { ++closed; });
    ModuleSettlementLayer* popup = ModuleSettlementLayer::m_pModuleSettlementLayer;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), ModuleSettlementLayer::kZOrder);
    EXPECT_EQ(playCount("sounds/ui/bt_pop.mp3"), 1);
    step();
    EXPECT_FALSE(StudioLayer::findViewByName<engine::Node>(popup->getRootNode(), "btn_get")->isVisible());
    EXPECT_FALSE(StudioLayer::findViewByName<engine::Node>(popup->getRootNode(), "btn_getfree")->isVisible());

    // A second popup while one is open: only the click sound.
    ModuleSettlementLayer::showInNode(scene(), nullptr);
    EXPECT_EQ(countOf<ModuleSettlementLayer>(scene()), 1);
    // The count covers both showInNode calls, so the refused second one still sounds like a press
    // although it adds no child.
    EXPECT_EQ(playCount("sounds/ui/bt_common.mp3"), 2);

    EXPECT_FALSE(popup->onBackKeyDown());
    // Read before the clicks, because the popup is gone after the next frames and must not be
    // asked any more.
    const int amount = popup->getAmount();
    // Both presses arrive before a frame runs, while the popup still exists. The second must
    // neither pay nor call the close callback again.
    click(popup, "btn_get_1");
    click(popup, "btn_get");
    step(2);
    EXPECT_EQ(countOf<ModuleSettlementLayer>(scene()), 0);
    EXPECT_EQ(ModuleSettlementLayer::m_pModuleSettlementLayer, nullptr);
    EXPECT_EQ(closed, 1);
    // The wallet grows only when the fly-in has ended, long after the popup was removed, so the
    // payment may not depend on the popup still being alive.
    step(180);
    EXPECT_EQ(UQCManager::getInstance()->getTotalVGC(), amount) << "paid once, after the fly-in";
}

// A phone's screen: the panel around the popup's backdrop is in sight and takes taps.
class SettlementOnAPhone : public Settlement {
protected:
    SettlementOnAPhone() : Settlement(640, 960) {}
};

TEST_F(SettlementOnAPhone, OnlyAVideoWatchedToTheEndDoublesThePayTakenFromThePanel)
{
    // At the top level the wallet is not emptied by a level-up: the whole pay stays in sight.
    engine::SettingsStore::getInstance()->setIntegerForKey("user_key_level", 1000);
    VirtualCurrencyLayer* bar = VirtualCurrencyLayer::create();
    ASSERT_NE(bar, nullptr);
    scene()->addChild(bar);
    // Music has to be playing first, or the pauses below would have nothing for the handler to
    // bring back.
    RVAudioUtil::getInstance()->playBackGroundMusic("sounds/bg/Vuraza Zerud.mp3");
    ModuleSettlementLayer::showInNode(scene(), nullptr);
    ModuleSettlementLayer* popup = ModuleSettlementLayer::m_pModuleSettlementLayer;
    ASSERT_NE(popup, nullptr);
    step(30);
    // The panel's corner, outside the backdrop.
    const engine::Vec2 corner(20, 20);
    ASSERT_NE(StudioLayer::findViewByName<engine::ui::Widget>(popup->getRootNode(), "got_abs"), nullptr);

    // The two values that vary between calls of onRewardAdsPlayed. Code 1 alone is not enough:
    // with skipped set it is refused here, and only code 1 with skipped false is accepted further
    // down.
    struct Answer {
        int code;
        bool skipped;
    };
    // Not available, skipped, failed: no double offer, the panel takes no tap.
    for (const Answer& a : {Answer{2, false}, Answer{1, true}, Answer{5, true}, Answer{0, false}}) {
        SCOPED_TRACE(a.code);
        // Paused again in each round, so the check after the call proves that this very answer
        // resumed the music and not an earlier one.
        RVAudioUtil::getInstance()->pauseBackgroundMusic();
        popup->onRewardAdsPlayed("map", a.code, a.skipped, "", 0, 0);
        EXPECT_TRUE(_audio->isMusicPlaying()) << "the music comes back whatever the video did";
        tap(corner);
        step(2);
        EXPECT_EQ(ModuleSettlementLayer::m_pModuleSettlementLayer, popup);
    }

    RVAudioUtil::getInstance()->pauseBackgroundMusic();
    // The one accepted answer. It switches both collect buttons off, which leaves the panel as the
    // way to take the pay.
    popup->onRewardAdsPlayed("map", 1, false, "", 0, 0);
    EXPECT_TRUE(_audio->isMusicPlaying());
    EXPECT_FALSE(StudioLayer::findViewByName<engine::ui::Widget>(popup->getRootNode(), "btn_get")->isTouchEnabled());
    EXPECT_FALSE(StudioLayer::findViewByName<engine::ui::Widget>(popup->getRootNode(), "btn_getfree")->isTouchEnabled());
    // The amount itself is not doubled by the video: a drawn 7 still reads 7 here and reaches the
    // wallet as 14.
    const int amount = popup->getAmount();
    tap(corner);
    step(2);
    EXPECT_EQ(ModuleSettlementLayer::m_pModuleSettlementLayer, nullptr);
    EXPECT_EQ(countOf<ModuleSettlementLayer>(scene()), 0);
    step(180);
    EXPECT_EQ(UQCManager::getInstance()->getTotalVGC(), 2 * amount);
}

TEST_F(Settlement, WithoutABarOrABackgroundItStillCloses)
{
    // This layout has a collect button and the amount text but no "bg", and no currency bar is on
    // stage either. Closing must need neither of them.
    writeLayout("got.csb", R"({"version": 1, "node": {"kind": "Node", "name": "root", "children": [
        {"kind": "Button", "name": "btn_get_1"}, {"kind": "Text", "name": "quantity"}]}})");
    ModuleSettlementLayer::showInNode(scene(), nullptr);
    ModuleSettlementLayer* popup = ModuleSettlementLayer::m_pModuleSettlementLayer;
    ASSERT_NE(popup, nullptr);
    step();
    click(popup, "btn_get_1");
    step(2);
    EXPECT_EQ(countOf<ModuleSettlementLayer>(scene()), 0);
    EXPECT_EQ(ModuleSettlementLayer::m_pModuleSettlementLayer, nullptr) << "a new one may open";
    EXPECT_EQ(UQCManager::getInstance()->getTotalVGC(), 0);
}

TEST_F(Settlement, AMissingLayoutLeavesTheParentAsItWas)
{
    // The file is there but describes no node, so the popup cannot be built. Neither the static
    // pointer nor the parent may keep a trace of the attempt.
    writeLayout("got.csb", "{}");
    ModuleSettlementLayer::showInNode(scene(), nullptr);
    EXPECT_EQ(ModuleSettlementLayer::m_pModuleSettlementLayer, nullptr);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(Settlement, APopupThatWentWithItsParentIsNoLongerOpen)
{
    engine::Node* parent = engine::Node::create();
    scene()->addChild(parent);
    ModuleSettlementLayer::showInNode(parent, nullptr);
    ASSERT_NE(ModuleSettlementLayer::m_pModuleSettlementLayer, nullptr);
    parent->removeFromParent();
    // Removal alone may leave autoreleased references to the parent, and through it to the popup.
    // Draining the pool lets both go before the pointer is checked.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(ModuleSettlementLayer::m_pModuleSettlementLayer, nullptr);
}

} // namespace
