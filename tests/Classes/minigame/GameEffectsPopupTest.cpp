// The combo praise: which word a combo earns, that it plays once and goes, and a layout without it.

#include "minigame/GameEffectsPopup.h"

#include <gtest/gtest.h>

#include "Classes/minigame/CandyPopupsTestStage.h"

namespace {

using testing_support::LogCapture;

class ComboPraise : public candy_test::CandyPopupTest {};

// Each limit is tried from both sides: a combo below 6 earns nothing, 6 to 9 "combo", 10 to 17
// "welldone", and 18 or more "greatjob". For a combo that earns nothing, show() must return null
// and add nothing to the board.
TEST_F(ComboPraise, TheWordFollowsTheComboAndGoesAfterItsAnimation)
{
    engine::Scene* board = pushBoard();
    struct Case {
        int combo;
        const char* shown;
    } cases[] = {
        {5, nullptr},         {6, "combo_abs"},     {9, "combo_abs"},     {10, "welldone_abs"},
        {17, "welldone_abs"}, {18, "greatjob_abs"}, {40, "greatjob_abs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        GameEffectsPopup* praise = GameEffectsPopup::show(c.combo);
        if (!c.shown) {
            EXPECT_EQ(praise, nullptr);
            EXPECT_TRUE(board->getChildren().empty());
            continue;
        }
        ASSERT_NE(praise, nullptr);
        EXPECT_EQ(praise->getParent(), board);
        EXPECT_EQ(praise->getLocalZOrder(), GameEffectsPopup::kZOrder);
        // The layout holds all three words on top of each other's place in the animation, so the
        // two not earned must be hidden as well as the right one shown.
        for (const char* name : {"combo_abs", "welldone_abs", "greatjob_abs"}) {
            engine::Node* word = find(praise->getRootNode(), name);
            ASSERT_NE(word, nullptr) << name;
            // Wrapping one side in std::string compares the text; two bare character pointers
            // would compare addresses.
            EXPECT_EQ(word->isVisible(), std::string(name) == c.shown) << name;
        }
        // Keeps the praise alive after it has removed itself, so that its parent can still be
        // read.
        praise->retain();
        EXPECT_TRUE(stepUntil([praise] { return praise->getParent() == nullptr; }, 120)) << "removes itself";
        praise->release();
    }
}

TEST_F(ComboPraise, OverlappingPraisesEachGo)
{
    engine::Scene* board = pushBoard();
    ASSERT_NE(GameEffectsPopup::show(12), nullptr);
    // At 20 frames the first praise is still playing. The second gets a layer of its own beside
    // it, and each must remove itself without taking the other along or leaving it behind.
    step(20);
    ASSERT_NE(GameEffectsPopup::show(20), nullptr);
    EXPECT_EQ(board->getChildrenCount(), 2u);
    EXPECT_TRUE(stepUntil([board] { return board->getChildrenCount() == 0; }, 120));
}

class ComboPraiseWithoutLayout : public ComboPraise {
protected:
    // Leaves the pack out of the search, so "effects.csb" cannot be found.
    std::vector<std::string> searchPaths() override { return {_files.path()}; }
};

TEST_F(ComboPraiseWithoutLayout, NothingIsLeftOnTheBoard)
{
    engine::Scene* board = pushBoard();
    LogCapture log;
    // Null is not enough: a layer already added to the board would stay there with no animation to
    // end it, so the children are checked too.
    EXPECT_EQ(GameEffectsPopup::show(12), nullptr);
    EXPECT_TRUE(board->getChildren().empty());
    EXPECT_TRUE(log.contains("effects.csb"));
}

TEST_F(ComboPraise, LayoutWithoutTimelineOrWordsIsLoggedAndGoesAtOnce)
{
    engine::FileUtils::getInstance()->writeStringToFile(
        R"({"version": 1, "node": {"name": "root", "children": [{"kind": "Node", "name": "combo_abs"}]}})",
        _files.file("effects.csb"));
    engine::Scene* board = pushBoard();
    LogCapture log;
    // A combo of 11 calls for "welldone_abs", while the layout just written has nothing but
    // "combo_abs".
    GameEffectsPopup* praise = GameEffectsPopup::show(11);
    ASSERT_NE(praise, nullptr);
    EXPECT_TRUE(log.contains("welldone_abs"));
    // Without a timeline no end of an animation will ever remove the praise, so it has to go by
    // itself within these frames.
    step(2);
    EXPECT_TRUE(board->getChildren().empty());
}

} // namespace
