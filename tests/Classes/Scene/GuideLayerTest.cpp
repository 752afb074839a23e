// The spotlight with the pack's hand and frame: a touch in its hole reaches the control below and closes
// it once, touches elsewhere are swallowed until one has begun in the hole, and the hand and frame take
// the mask's scale.

#include "Scene/GuideLayer.h"

#include <gtest/gtest.h>

#include "Classes/rewards/RewardsTestStage.h"
#include "Component/ui/StudioLayer.h"
#include "engine/events/NotificationCenter.h"
#include "engine/files/SettingsStore.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

// The host carries two buttons, one under the hole and one well outside it, and each records the
// touch phases it receives. What the records hold tells whether the guide let a touch through or
// swallowed it.
class Spotlight : public rewards_test::RewardScreenTest {
protected:
    void SetUp() override
    {
        RewardScreenTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it is checked here before
        // the scene is used.
        if (IsSkipped()) return;
        host = engine::Node::create();
        scene()->addChild(host);
        below = addControl(engine::Vec2(80, 120), belowPhases);
        elsewhere = addControl(engine::Vec2(80, 30), elsewherePhases);
    }
    void TearDown() override
    {
        // The buttons go while the stage still stands, and with them the listeners that write into
        // this fixture's vectors.
        scene()->removeAllChildren();
        RewardScreenTest::TearDown();
    }
    // The listener keeps a reference to phases, not a copy, so the vector has to outlive the
    // button. Both vectors are members of the fixture for that reason.
    engine::ui::Button* addControl(const engine::Vec2& at, std::vector<TouchType>& phases)
    {
        engine::ui::Button* control = engine::ui::Button::create("assets_ld/public/button/btn_map.png");
        control->setScale(0.4f);
        control->setPosition(at);
        control->addTouchEventListener([&phases](engine::Ref*, TouchType type) { phases.push_back(type); });
        host->addChild(control);
        return control;
    }
    // The hub's mask: the disc at 0.3 over the control, a 60-point hole.
    engine::Sprite* mask(float scale = 0.3f)
    {
        engine::Sprite* sprite = engine::Sprite::create("content/public/shade.png");
        sprite->setScale(scale);
        // Centred on the control at (80, 120), a 60-point hole covers x 50 to 110 and y 90 to 150.
        // The touch points in the tests are chosen against these edges.
        sprite->setPosition(below->getPosition());
        return sprite;
    }
    // Looked up by name at each call, so it turns null once the guide is gone, where a kept
    // pointer would dangle.
    engine::Node* clipping() { return host->getChildByName("clipping"); }

    engine::Node* host = nullptr;
    engine::ui::Button* below = nullptr;
    engine::ui::Button* elsewhere = nullptr;
    std::vector<TouchType> belowPhases;
    std::vector<TouchType> elsewherePhases;
};

TEST_F(Spotlight, ATouchEndingInTheHoleReachesTheControlAndClosesTheSpotlight)
{
    GuideLayer::showGuideWithMaskNodeWithTipWords(host, mask(), {}, 0.5f, 0.0f);
    step();
    ASSERT_NE(clipping(), nullptr);
    EXPECT_EQ(clipping()->getLocalZOrder(), GuideLayer::kZOrder);
    ASSERT_NE(host->getChildByName("hand"), nullptr);
    ASSERT_NE(host->getChildByName("mask_box"), nullptr);

    // This is the middle of the other button, 60 points under the hole's lower edge, so a touch
    // let through would be recorded there.
    tap(engine::Vec2(80, 30));
    EXPECT_TRUE(elsewherePhases.empty()) << "swallowed outside the hole";
    EXPECT_NE(clipping(), nullptr);

    tap(engine::Vec2(85, 115));
    // Exactly one begin and one end: the touch is neither lost nor delivered twice.
    EXPECT_EQ(belowPhases, (std::vector<TouchType>{TouchType::BEGAN, TouchType::ENDED}));
    step();
    EXPECT_EQ(clipping(), nullptr);
    // The hand and frame are children of the host and not of the clipping node, so its removal
    // does not take them along.
    EXPECT_EQ(host->getChildByName("hand"), nullptr);
    EXPECT_EQ(host->getChildByName("mask_box"), nullptr);
}

TEST_F(Spotlight, TheDoneFunctionRunsOnceAndATouchLeavingTheHoleKeepsTheGuide)
{
    int done = 0;
    GuideLayer* layer = GuideLayer::createWithGuideNode(
        host, mask(), [&] { ++done; }, {}, 0.0f, 0.0f);
    ASSERT_NE(layer, nullptr);
    // createWithGuideNode only returns the layer, so the caller adds it. The show function used in
    // the other tests needs no such step.
    host->addChild(layer);
    step();
    // The picture is 200 points wide, and 200 x 0.3 = 60.
    EXPECT_NEAR(layer->getHoleRect().size.width, 60.0f, 0.01f);
    EXPECT_NEAR(layer->getHoleRect().size.height, 60.0f, 0.01f);

    // Begins in the hole's middle, moves past its lower edge at y 90 and ends on the other button.
    // Touches are given in screen coordinates, hence the conversion from design points.
    stage().touchDown(1, stage().designToScreen(engine::Vec2(80, 120)));
    stage().touchMove(1, stage().designToScreen(engine::Vec2(80, 60)));
    stage().touchUp(1, stage().designToScreen(engine::Vec2(80, 30)));
    // Where the touch ends decides: it began in the hole but was lifted outside, so the guide
    // stays open.
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(belowPhases.empty()) << "the control saw the touch that began in the hole";
    tap(engine::Vec2(80, 30));
    EXPECT_FALSE(elsewherePhases.empty()) << "no longer swallowed";

    // The second tap finds the guide already finished, and must not run the function again.
    tap(engine::Vec2(80, 120));
    tap(engine::Vec2(80, 120));
    EXPECT_EQ(done, 1);
}

// The frame follows the mask's scale freely, while the hand stops at its full size: for a mask at
// 1.5 the frame is 1.5 and the hand 1.0.
TEST_F(Spotlight, TheHandAndFrameTakeTheMasksScale)
{
    struct Case {
        float maskScale;
        float hand;
        float frame;
    };
    for (const Case& c : {Case{0.6f, 0.6f, 0.6f}, Case{1.5f, 1.0f, 1.5f}}) {
        // The layer is never added to the host, yet the hand and frame are found there straight
        // away, so creating it is what puts them in place. A null done function is accepted.
        GuideLayer* layer = GuideLayer::createWithGuideNode(host, mask(c.maskScale), nullptr, {}, 1.0f, 0.0f);
        ASSERT_NE(layer, nullptr);
        engine::Node* hand = host->getChildByName("hand");
        engine::Node* frame = host->getChildByName("mask_box");
        ASSERT_NE(hand, nullptr);
        ASSERT_NE(frame, nullptr);
        EXPECT_FLOAT_EQ(hand->getScale(), c.hand) << c.maskScale;
        EXPECT_FLOAT_EQ(frame->getScale(), c.frame) << c.maskScale;
        EXPECT_EQ(hand->getPosition(), below->getPosition());
        // Both are looked up by name, so those of this round would be found again in the next one.
        hand->removeFromParent();
        frame->removeFromParent();
    }
}

TEST_F(Spotlight, NoSpotlightWithoutAHostOrAMask)
{
    EXPECT_EQ(GuideLayer::createWithGuideNode(nullptr, mask(), nullptr, {}, 0.0f, 0.0f), nullptr);
    EXPECT_EQ(GuideLayer::createWithGuideNode(host, nullptr, nullptr, {}, 0.0f, 0.0f), nullptr);
    // The show function returns nothing, so the host is searched for a clipping node instead.
    GuideLayer::showGuideWithMaskNodeWithTipWords(host, nullptr, {}, 0.5f, 0.0f);
    EXPECT_EQ(clipping(), nullptr);
}

TEST_F(Spotlight, OnlyTheHoleIsLeftUndimmed)
{
    // White behind everything, at z-order -1, so that the dimming can be read off one colour
    // channel.
    scene()->addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), kWidth, kHeight), -1);
    // A hole away from the controls, over the plain white.
    engine::Sprite* disc = mask();
    disc->setPosition(engine::Vec2(40, 200));
    GuideLayer::showGuideWithMaskNodeWithTipWords(host, disc, {}, 0.0f, 0.0f);
    step();
    // Rows counted from the top: design point (40, 200) is row 40.
    engine::FramePixels frame = stage().readFrame();
    EXPECT_EQ(frame.at(40, 40).r, 255) << "the hole's middle";
    // 160 of 255 black over white.
    EXPECT_NEAR(frame.at(140, 40).r, 95, 2);
    // Row 235 is design height 5, close to the bottom left corner, so the dimming reaches out to
    // the edges of the screen.
    EXPECT_NEAR(frame.at(5, 235).r, 95, 2);
}

// The words variant, on a panel layout of the test's own (no screen of the game shows it).
class SpotlightWords : public Spotlight {
protected:
    void SetUp() override
    {
        Spotlight::SetUp();
        if (IsSkipped()) return;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(_files.file("res"));
        files->createDirectory(_files.file("sounds/voice"));
        files->writeStringToFile("sound", _files.file("sounds/voice/map_leadinline2.mp3"));
        files->writeStringToFile(
            R"({"version": 1, "node": {"kind": "Node", "name": "root", "size": [640, 960], "children": [
                {"kind": "Text", "name": "Text", "position": [80, 200], "text": "", "fontSize": 12},
                {"kind": "Button", "name": "btn_skip", "position": [140, 220], "size": [20, 20]}]}})",
            _files.file("res/guide.csb"));
        // Starts out false, so that the true read at the end of the word test can only have been
        // set by the guide.
        engine::SettingsStore::getInstance()->setBoolForKey("isFirstGuideword", false);
    }
    // Empty both when the panel is gone and when its text is blank. The layout's own text is
    // blank, so any word read here was set by the guide.
    std::string word()
    {
        auto* text = StudioLayer::findViewByName<engine::ui::Text>(host, "Text");
        return text ? text->getString() : "";
    }
};

TEST_F(SpotlightWords, EachTapShowsTheNextWordWithItsVoiceThenTheHand)
{
    GuideLayer::showGuideWithMaskNodeWithTipWords(host, mask(), {"first", "second"}, 0.0f, 0.0f);
    step();
    EXPECT_EQ(word(), "first");
    EXPECT_EQ(host->getChildByName("hand"), nullptr) << "no hand while words are shown";
    // Left of the hole, which starts at x 50, and away from "btn_skip", so a tap outside both
    // moves the words on.
    tap(engine::Vec2(20, 200));
    EXPECT_EQ(word(), "second");
    EXPECT_EQ(playCount("sounds/voice/map_leadinline2.mp3"), 1);
    // No words are left after the second, so this tap brings the hand instead of closing the
    // guide.
    tap(engine::Vec2(20, 200));
    EXPECT_NE(host->getChildByName("hand"), nullptr);
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("isFirstGuideword", false));
}

TEST_F(SpotlightWords, TheTimedCloseTakesThePanelAndTheSpotlightAndSaysSo)
{
    int closed = 0;
    // The function holds a reference to the local counter, so the observer has to be removed
    // before the test returns.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [&](engine::Ref*) { ++closed; }, "GuideLayer Close");
    GuideLayer::showGuideWithMaskNodeWithTipWords(host, mask(), {"only"}, 0.0f, 0.5f);
    step(20);
    EXPECT_EQ(word(), "only");
    EXPECT_NE(clipping(), nullptr);
    // The guide is up after 20 frames and gone after 40. Half a second is 30 frames at 60 a
    // second, between the two.
    step(20);
    EXPECT_EQ(word(), "");
    EXPECT_EQ(clipping(), nullptr);
    EXPECT_EQ(closed, 1);
    // Reached even when a check above fails, since EXPECT does not leave the test as ASSERT would.
    engine::NotificationCenter::getInstance()->removeObserver(this, "GuideLayer Close");
}

} // namespace
