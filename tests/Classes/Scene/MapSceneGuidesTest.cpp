// The hub's guides on the pack's hub: the first visit's masked tour over the hub's own controls, then
// the spotlight on the girl button and the hand on the bonus button; the day-long reminder on the girl
// button; and the later visits' calendar.

#include <gtest/gtest.h>

#include "Classes/Scene/HubTestStage.h"
#include "Scene/GuideLayer.h"
#include "Scene/MapScene.h"
#include "Scene/NoEventGuideLayer.h"
#include "Scene/RatingGuideLayer.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/files/SettingsStore.h"
#include "engine/ui/Button.h"

namespace {

// Tag that marks a guide hand among a button's children; hands() counts by it, so a hand added
// under another tag would go unseen.
const int kGuidanceTag = 33333;

// Each test writes its flags and times to the settings store first and only then calls build(),
// because the hub's guides depend on what is stored when it comes on stage. The helpers then look
// for guides in the node tree: hands as tagged children of a button, the tour as a typed child of
// the hub.
class HubGuides : public hub_test::HubTest {
protected:
    // The hubs go before the base fixture is torn down, so none outlives what that fixture set up.
    void TearDown() override
    {
        scene()->removeAllChildren();
        HubTest::TearDown();
    }
    static engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }
    // Gives null if creation fails, so callers assert on it. Otherwise the hub is already in the
    // scene and has run one step; the pointer is good only until the scene's children are removed.
    MapScene* build()
    {
        MapScene* hub = MapScene::create();
        if (hub) {
            scene()->addChild(hub);
            step();
        }
        return hub;
    }
    static engine::Node* find(MapScene* hub, const std::string& name)
    {
        return StudioLayer::findViewByName<engine::Node>(hub->getRootNode(), name);
    }
    // Looks at direct children only. A missing node gives -1 rather than 0, so a failed name
    // lookup cannot pass as "no hands".
    static int hands(engine::Node* node)
    {
        int count = 0;
        if (!node) return -1;
        for (engine::Node* child : node->getChildren()) count += child->getTag() == kGuidanceTag ? 1 : 0;
        return count;
    }
    static NoEventGuideLayer* tour(MapScene* hub)
    {
        for (engine::Node* child : hub->getChildren()) {
            if (auto* found = dynamic_cast<NoEventGuideLayer*>(child)) return found;
        }
        return nullptr;
    }
    // Half the content size is a point in the node's own space; converting it to world space makes
    // it comparable with the tour's holes.
    static engine::Vec2 centre(engine::Node* node)
    {
        return node->convertToWorldSpace(
            engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
    // Runs until the tour has come on (the end of the hub's "in").
    NoEventGuideLayer* waitForTour(MapScene* hub)
    {
        // Bounded at 120 steps, so a tour that never comes ends in null instead of a hang.
        for (int i = 0; i < 120 && !tour(hub); ++i) step();
        return tour(hub);
    }
    void firstVisitSettings()
    {
        store()->setBoolForKey("ShowGameGuide", true);
        store()->setBoolForKey("first add guide mask select model", true);
        store()->setStringForKey("LATEST_ROLE_TIP_FLAG_TIME", "0");
    }
};

TEST_F(HubGuides, TheFirstVisitToursTheHubThenSpotlightsTheGirlButton)
{
    firstVisitSettings();
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    engine::Node* model = find(hub, "btn_model");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(hands(model), 1) << "the stored time is 0: the reminder is due";
    NoEventGuideLayer* layer = waitForTour(hub);
    ASSERT_NE(layer, nullptr);

    const std::vector<engine::Vec2>& holes = layer->getHolePositions();
    ASSERT_EQ(holes.size(), 8u);
    // The first and last holes sit at negative coordinates, away from the controls. Between them
    // come the girl button at 1, modules 1 to 4 at 2 to 5, and the game entry at 6.
    const engine::Vec2 off(-kWidth, -kHeight);
    EXPECT_EQ(holes[0], off);
    EXPECT_EQ(holes[1], centre(model));
    for (int module = 1; module <= 4; ++module) EXPECT_EQ(holes[1 + module], centre(hub->getModuleButton(module)));
    // The game entry is still settling from its own "in": its centre as the tour began, near enough.
    const engine::Vec2 game = centre(StudioLayer::findViewByName<engine::Node>(hub->getGameBtnNode(), "game"));
    EXPECT_NEAR(holes[6].x, game.x, 2.0f);
    EXPECT_NEAR(holes[6].y, game.y, 2.0f);
    EXPECT_EQ(holes[7], off);
    EXPECT_EQ(layer->getTipWords().size(), 8u);

    // One tap for each of the eight holes, made near the corner rather than on a control. The
    // steps around it give the tour time to move on, and the loop stops early once the tour is
    // gone.
    for (int i = 0; i < 8 && tour(hub); ++i) {
        step(16);
        tap(engine::Vec2(5, 5));
        step(12);
    }
    EXPECT_EQ(tour(hub), nullptr);
    // The default passed is the opposite of the expected value, so a key that was never written
    // fails too.
    EXPECT_FALSE(store()->getBoolForKey("ShowGameGuide", true));
    EXPECT_FALSE(store()->getBoolForKey("first add guide mask select model", true));
    engine::Node* clipping = hub->getChildByName("clipping");
    ASSERT_NE(clipping, nullptr) << "the spotlight";
    EXPECT_EQ(hands(find(hub, "btn_bonus")), 1);

    // The girl button through the spotlight's hole: the picker opens and the guides on it end.
    tap(centre(model));
    step();
    EXPECT_EQ(hub->getChildByName("clipping"), nullptr);
    EXPECT_NE(hub->getSelectModelNode(), nullptr);
    EXPECT_EQ(hands(model), 0);
    EXPECT_EQ(store()->getStringForKey("LATEST_ROLE_TIP_FLAG_TIME", ""), std::to_string(rewards_test::kNoonSeconds));
}

TEST_F(HubGuides, TheGirlButtonsHandComesBackAfterADayEitherWay)
{
    struct Case {
        const char* what;
        long long storedOffset;
        int hands;
    };
    // Exactly 86400 seconds is not yet due, while 86401 is, in either direction: the size of the
    // gap counts, not its sign.
    for (const Case& c : {Case{"an hour ago", -3600, 0}, Case{"a day ago to the second", -86400, 0},
                          Case{"more than a day ago", -86401, 1}, Case{"a clock moved back by a day", 86401, 1}}) {
        store()->setBoolForKey("ShowGameGuide", false);
        store()->setStringForKey("LATEST_ROLE_TIP_FLAG_TIME",
                                 std::to_string(rewards_test::kNoonSeconds + c.storedOffset));
        MapScene* hub = build();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hands(find(hub, "btn_model")), c.hands) << c.what;
        // Clears the stage so the next case starts with a single hub.
        scene()->removeAllChildren();
    }
}

TEST_F(HubGuides, EachComingOnStageAddsAHandAndThePressTakesOneAway)
{
    store()->setBoolForKey("ShowGameGuide", false);
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    // Off to the candy game and back: the hub comes on stage again.
    engine::Director* director = engine::Director::getInstance();
    // Pushing and popping a scene takes the same hub off stage and on again, so its second entry
    // adds to the hand left by the first, making two.
    director->pushScene(engine::Scene::create());
    step(2);
    director->popScene();
    step(2);
    ASSERT_EQ(director->getRunningScene(), scene());
    engine::Node* model = find(hub, "btn_model");
    EXPECT_EQ(hands(model), 2);
    // Calls the click handler directly, without a touch.
    hub->uiClick(model, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(hands(model), 1);
}

TEST_F(HubGuides, LaterVisitsOfferTheCalendarWithAHandUntilABonusIsTaken)
{
    store()->setBoolForKey("ShowGameGuide", false);
    store()->setBoolForKey("first add guide mask select model", false);
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(tour(hub), nullptr);
    EXPECT_EQ(hub->getChildByName("clipping"), nullptr) << "no spotlight again";
    engine::Node* bonus = find(hub, "btn_bonus");
    EXPECT_EQ(hands(bonus), 1) << "a fresh store owes the first day";
    // The name must match the hub's observer letter for letter. No step follows, so the hand has
    // to go during the post itself.
    engine::NotificationCenter::getInstance()->postNotification("daliy_bounds_finish");
    EXPECT_EQ(hands(bonus), 0);
}

// The rate-us prompt, due a day after installing, is offered on the hub's UI once the first visit's
// spotlight has been shown, and not before.
TEST_F(HubGuides, TheRateUsPromptComesOnLaterVisitsOnly)
{
    for (bool spotlightShown : {false, true}) {
        SCOPED_TRACE(spotlightShown ? "later visit" : "spotlight still owed");
        // This flag is static and outlives each hub, so it is reset every round.
        RatingGuideLayer::s_bClosedThisRun = false;
        // Install time is kept in milliseconds, unlike the reminder's seconds: 86400000 is one
        // day, and here exactly a day is enough.
        store()->setStringForKey("first install game time key", std::to_string(rewards_test::kNoonMillis - 86400000));
        store()->setBoolForKey("ShowGameGuide", false);
        // True means the spotlight is still owed, hence the negation.
        store()->setBoolForKey("first add guide mask select model", !spotlightShown);
        MapScene* hub = build();
        ASSERT_NE(hub, nullptr);
        int prompts = 0;
        for (engine::Node* child : hub->getUILayer()->getChildren())
            prompts += dynamic_cast<RatingGuideLayer*>(child) != nullptr;
        EXPECT_EQ(prompts, spotlightShown ? 1 : 0);
        scene()->removeAllChildren();
    }
}

TEST_F(HubGuides, NoCalendarWhileTheSpotlightIsStillOwed)
{
    store()->setBoolForKey("ShowGameGuide", false);
    store()->setBoolForKey("first add guide mask select model", true);
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    // Sixty more steps give a late hand the chance to appear before the count.
    step(60);
    EXPECT_EQ(hands(find(hub, "btn_bonus")), 0);
}

} // namespace
