// The masked tour on the pack's "guidance.csb" and "configs/guidances.csv": its steps and words, when a
// tap may move it on, what it dims, that it swallows every touch, and tables it was not made for.

#include "Scene/NoEventGuideLayer.h"

#include <gtest/gtest.h>

#include "Classes/rewards/RewardsTestStage.h"
#include "Component/ui/StudioLayer.h"
#include "LumoFramework/Localization.h"
#include "engine/files/SettingsStore.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// Frames of the panel's "in" (0 to 14) and "out" (20 to 30), with one to spare.
const int kInFrames = 15;
const int kOutFrames = 11;

// Each test opens a tour on the scene, then drives it by hand with step() for frames and tap() for
// touches. The scene holds both the tour and its panel, so the helpers look the tour up there
// afresh instead of keeping a pointer that would dangle once it ends.
class MaskedTour : public rewards_test::RewardScreenTest {
protected:
    void TearDown() override
    {
        // The end callback captures this fixture, so the tour is dropped while the fixture is
        // still whole, ahead of the base class's own teardown.
        scene()->removeAllChildren();
        RewardScreenTest::TearDown();
    }
    // Eight holes: off the screen first and last, as the hub has them.
    std::vector<engine::Vec2> holes(size_t count = 8) const
    {
        std::vector<engine::Vec2> out;
        for (size_t i = 0; i < count; ++i) {
            // On screen, index 1 gives (40, 120) and index 6 gives (140, 120). With a count below
            // 8 only the first hole is off the screen.
            const bool off = i == 0 || i == 7;
            out.push_back(off ? engine::Vec2(-kWidth, -kHeight) : engine::Vec2(20.0f + 20.0f * i, 120.0f));
        }
        return out;
    }
    NoEventGuideLayer* tour()
    {
        // Found by type among the scene's direct children. Null means the tour has ended or never
        // opened, which stepThrough() uses as its stop condition.
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* found = dynamic_cast<NoEventGuideLayer*>(child)) return found;
        }
        return nullptr;
    }
    std::string word() const
    {
        auto* text = StudioLayer::findViewByName<engine::ui::Text>(_tip, "Text_1");
        return text ? text->getString() : "";
    }
    void start(const std::vector<engine::Vec2>& holes, const std::string& table)
    {
        NoEventGuideLayer::showGuideWithMaskNodeWithTipConfig(scene(), holes, table, [this] { ++done; });
        // One frame has to run before the panel is fetched. A tour that ended at once leaves _tip
        // null.
        step();
        _tip = tour() ? tour()->getTipNode() : nullptr;
    }
    std::string writeTable(const std::vector<std::string>& ids)
    {
        std::vector<std::string> lines{"step,value"};
        // Rows are numbered from 0, so {"12101", "12102"} gives "0,12101" and "1,12102" under the
        // header. An empty list leaves the header alone.
        for (size_t i = 0; i < ids.size(); ++i) lines.push_back(std::to_string(i) + "," + ids[i]);
        rewards_test::writeTable(_files.file("tour.csv"), lines);
        return _files.file("tour.csv");
    }
    // Taps through the tour until it has gone; the number of steps it showed.
    int stepThrough()
    {
        int steps = 0;
        // The limit of 20 keeps a tour that never ends from hanging the run; the count then fails
        // the caller's comparison.
        while (tour() && steps < 20) {
            ++steps;
            // The whole "in" runs before the tap so that the tap counts, and the whole "out" after
            // it so that the next step, or the end, is in place when the loop looks again.
            step(kInFrames);
            tap(engine::Vec2(kWidth / 2.0f, kHeight / 2.0f));
            step(kOutFrames);
        }
        return steps;
    }

    // Runs of the end callback, counted rather than flagged so that a second run would show.
    int done = 0;
    engine::Node* _tip = nullptr;
};

TEST_F(MaskedTour, StepsThroughTheWordsOfTheTableOnePerTapThenEndsOnce)
{
    lumoFramework::Localization* strings = lumoFramework::Localization::getInstance();
    const std::vector<engine::Vec2> places = holes();
    start(places, "configs/guidances.csv");
    NoEventGuideLayer* layer = tour();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(_tip, nullptr);
    EXPECT_EQ(layer->getTipWords().size(), 8u);
    EXPECT_EQ(_tip->getParent(), scene()) << "the panel sits on the host, above the tour";
    EXPECT_EQ(_tip->getPosition(), engine::Vec2(0, NoEventGuideLayer::kTipY));
    EXPECT_EQ(word(), strings->getString(12101));
    EXPECT_EQ(layer->getStencil()->getPosition(), places[0]);

    // Only the single frame from start() has passed, so this tap comes too early and must be
    // ignored.
    tap(engine::Vec2(10, 10));
    EXPECT_EQ(layer->getStepIndex(), 0) << "not before \"in\" has ended";
    step(kInFrames);
    ASSERT_TRUE(layer->isReady());
    tap(engine::Vec2(10, 10));
    EXPECT_EQ(playCount("sounds/ui/bt_folder.mp3"), 1);
    EXPECT_FALSE(layer->isReady());
    // If this tap counted too, the index would pass 1 after the "out".
    tap(engine::Vec2(10, 10));
    step(kOutFrames);
    EXPECT_EQ(layer->getStepIndex(), 1) << "a tap during \"out\" does nothing";
    EXPECT_EQ(word(), strings->getString(12102));
    EXPECT_EQ(layer->getStencil()->getPosition(), places[1]);
    ASSERT_TRUE(layer->isReady()) << "at once: a tap during a later \"in\" goes on";
    tap(engine::Vec2(10, 10));
    step(kOutFrames);
    EXPECT_EQ(layer->getStepIndex(), 2);
    EXPECT_EQ(word(), strings->getString(12103));

    // Two of the eight steps are behind, so indexes 2 to 7 remain, which makes six.
    EXPECT_EQ(stepThrough(), 6);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tour(), nullptr);
}

TEST_F(MaskedTour, TablesItWasNotMadeForEndSoundly)
{
    struct Case {
        const char* what;
        std::vector<std::string> ids;
        size_t holeCount;
        // The smaller of the word count and the hole count: 5 words with 3 holes give 3 steps, and
        // 2 words with no holes give 0.
        int steps;
        int doneRuns;
    };
    const std::vector<Case> cases = {
        {"more rows than holes: one step per hole", {"12101", "12102", "12103", "12104", "12105"}, 3, 3, 1},
        {"a single word: one step", {"12101"}, 8, 1, 1},
        {"no words: no tour, nothing done", {}, 8, 0, 0},
        {"no holes: no tour", {"12101", "12102"}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // All the cases share one fixture, so the count from the case before must be cleared.
        done = 0;
        start(holes(c.holeCount), writeTable(c.ids));
        EXPECT_EQ(stepThrough(), c.steps) << c.what;
        EXPECT_EQ(done, c.doneRuns) << c.what;
        EXPECT_EQ(tour(), nullptr) << c.what;
        scene()->removeAllChildren();
    }
}

TEST_F(MaskedTour, WithoutItsPanelTheTourEndsInsteadOfHoldingTheScreen)
{
    engine::FileUtils::getInstance()->writeStringToFile("not a layout", _files.file("guidance.csb"));
    // Capturing begins before the tour opens, because the message is logged while it starts.
    testing_support::LogCapture log;
    start(holes(), "configs/guidances.csv");
    EXPECT_EQ(tour(), nullptr);
    // Unlike a table with no words, a missing panel still runs the callback, so a caller waiting
    // for the end can go on.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(log.count("NoEventGuideLayer: no tip panel guidance.csb, the tour ends"), 1);
}

TEST_F(MaskedTour, AControlInTheHoleIsShownButGetsNoTouch)
{
    int touched = 0;
    engine::ui::Button* control = engine::ui::Button::create("assets_ld/public/button/btn_map.png");
    control->setPosition(engine::Vec2(40, 120));
    control->addTouchEventListener([&](engine::Ref*, engine::ui::Widget::TouchEventType) { ++touched; });
    scene()->addChild(control);
    // Two places, so that the tour is still there after the one tap and can be asked for its
    // state.
    std::vector<engine::Vec2> places{engine::Vec2(40, 120), engine::Vec2(100, 120)};
    NoEventGuideLayer::showGuideWithMaskNodeWithTipWords(scene(), places, {"one", "two"}, [this] { ++done; });
    // The extra frame is the one that start() would have run.
    step(kInFrames + 1);
    tap(engine::Vec2(40, 120));
    EXPECT_EQ(touched, 0);
    // Without this check, a tap that reached nothing at all would also leave touched at 0.
    EXPECT_FALSE(tour()->isReady()) << "the tap went to the tour";
}

TEST_F(MaskedTour, EachStepsWordIsInTheFontOfTheLanguage)
{
    struct Case {
        const char* language;
        const char* font;
        float size;
    };
    for (const Case& c : {Case{"en", "assets_ld/POETSENONE-REGULAR.ttf", 20}, Case{"zh", "assets_ld/xiaoxin.ttf", 24}}) {
        SCOPED_TRACE(c.language);
        // The language is set before the tour opens, so that its words are laid out for it.
        engine::SettingsStore::getInstance()->setStringForKey("languageCode", c.language);
        // Two words with three holes make two steps, matching the two passes of the loop below.
        NoEventGuideLayer::showGuideWithMaskNodeWithTipWords(scene(), holes(3), {"one", "two"}, nullptr);
        step();
        _tip = tour() ? tour()->getTipNode() : nullptr;
        for (const char* expected : {"one", "two"}) {
            // Looked up again at each step in the same panel, which stays in use while its word
            // changes.
            auto* text = StudioLayer::findViewByName<engine::ui::Text>(_tip, "Text_1");
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->getString(), expected);
            EXPECT_EQ(text->getFontName(), c.font);
            EXPECT_FLOAT_EQ(text->getFontSize(), c.size);
            step(kInFrames);
            tap(engine::Vec2(10, 10));
            step(kOutFrames);
        }
        scene()->removeAllChildren();
    }
}

TEST_F(MaskedTour, OnlyTheHoleIsLeftUndimmed)
{
    // A plain white ground makes the dimming readable from a single channel: 255 where nothing
    // covers it, 255 - 160 = 95 under the mask.
    engine::LayerColor* white = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), kWidth, kHeight);
    scene()->addChild(white);
    const engine::Vec2 hole(80, 120);
    NoEventGuideLayer::showGuideWithMaskNodeWithTipWords(scene(), {engine::Vec2(-kWidth, -kHeight), hole},
                                                         {"first", "second"}, nullptr);
    step(kInFrames);
    engine::FramePixels dimmed = stage().readFrame();
    // 160 of 255 black over white.
    EXPECT_NEAR(dimmed.at(80, 120).r, 95, 2) << "the first hole is off the screen";
    EXPECT_NEAR(dimmed.at(5, 5).r, 95, 2);
    // This tap lands on the dimmed part, so moving on does not depend on hitting the hole.
    tap(engine::Vec2(5, 5));
    step(kOutFrames);
    engine::FramePixels second = stage().readFrame();
    // The same pixel read 95 in the first step, so the hole has moved here. The match is exact
    // because nothing may be blended over it.
    EXPECT_EQ(second.at(80, 120).r, 255) << "the hole's middle";
    EXPECT_EQ(second.at(80 + 60, 120).r, 255) << "inside the disc's radius of 98";
    EXPECT_NEAR(second.at(5, 5).r, 95, 2);
    // Each offset of 75 is under 98, but the distance is about 106, so a square hole would fail
    // here and a round one passes.
    EXPECT_NEAR(second.at(80 + 75, 120 + 75).r, 95, 2) << "outside the disc, inside its square";
}

} // namespace
