// The candy board played through its touches and its per-frame update from fixed boards: swaps, runs
// and the special candies they make, removal, scoring, missions, refill, the dead board, the bonus phase
// and the level end, the frame-by-frame order of the update, replay and bad input.

#include <gtest/gtest.h>

#include <functional>

#include "Classes/minigame/board/BoardTestStage.h"
#include "Component/helper/LmHelper.h"
#include "engine/base/Clock.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "minigame/AddGameStepLayer.h"
#include "minigame/EndGamePopup.h"
#include "minigame/GameEffectsPopup.h"
#include "support/LogCapture.h"

namespace {

using board_test::BoardTest;
using board_test::quietBoard;
using Board = std::vector<std::string>;

// The quiet board with some of its rows (by index from the top) replaced.
Board withRows(std::initializer_list<std::pair<int, const char*>> rows)
{
    Board board = quietBoard();
    for (const auto& row : rows) board[row.first] = row.second;
    return board;
}

int emptyCells(PlayLayer* layer)
{
    int empty = 0;
    for (int row = 0; row < PlayLayer::kHeight; ++row) {
        for (int col = 0; col < PlayLayer::kWidth; ++col) empty += layer->getCandy(row, col) ? 0 : 1;
    }
    return empty;
}

// The board as written for setBoard, with each candy marked for removal written '#'.
Board markedBoard(PlayLayer* layer, const Board& written)
{
    Board marked = written;
    for (int row = 0; row < PlayLayer::kHeight; ++row) {
        for (int col = 0; col < PlayLayer::kWidth; ++col) {
            CandySprite* candy = layer->getCandy(row, col);
            if (candy && candy->getIsNeedRemove()) marked[PlayLayer::kHeight - 1 - row][col] = '#';
        }
    }
    return marked;
}

int markedCount(PlayLayer* layer)
{
    int count = 0;
    for (int row = 0; row < PlayLayer::kHeight; ++row) {
        for (int col = 0; col < PlayLayer::kWidth; ++col) {
            CandySprite* candy = layer->getCandy(row, col);
            count += candy && candy->getIsNeedRemove() ? 1 : 0;
        }
    }
    return count;
}

// The written board with the cells whose old text is one of the given characters written '#'.
Board marking(const Board& board, const std::string& gone)
{
    Board marked = board;
    for (std::string& row : marked) {
        for (char& cell : row) cell = gone.find(cell) != std::string::npos ? '#' : cell;
    }
    return marked;
}

// 50 for the first candy of a move, 100 for the second...
int scoreOf(int removed)
{
    return 50 * removed * (removed + 1) / 2;
}

class Board_ : public BoardTest {
protected:
    // Frames until the condition holds (checked after each), at most the limit.
    bool stepUntil(const std::function<bool()>& until, int maxFrames = 600)
    {
        for (int frame = 0; frame < maxFrames; ++frame) {
            step();
            if (until()) return true;
        }
        return false;
    }
    void openWith(const Board& board, int level = 1)
    {
        ASSERT_TRUE(openBoard(level)->isBoardReady());
        setBoard(board);
        ASSERT_TRUE(settle());
    }
};

TEST_F(Board_, AKeptSwapRemovesItsRunScoresAndRefillsColumnByColumn)
{
    openWith(withRows({{7, "aacafbd"}}));
    CandySprite::queueNextColours({5, 1, 3});
    drag(0, 2, 0, 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(24, _layer->getLeftSteps());
    EXPECT_EQ(300, _layer->getTotalScore());
    EXPECT_EQ(3, _layer->getComboCount());
    EXPECT_EQ(27, _layer->getMissionLeft(1));
    EXPECT_EQ(30, _layer->getMissionLeft(2));
    // The three columns moved down one cell; the new candies came in at the top in column order.
    EXPECT_EQ((Board{"fbdbdbb", "bdfdfdb", "dfbfbdf", "fbdbdfb", "bdfdfbd", "dfbfbdf", "fbdbdfb", "bdfcfbd"}), board());
    for (int col = 0; col < PlayLayer::kWidth; ++col) {
        EXPECT_EQ(_layer->positionOfItem(7, col).y, _layer->getCandy(7, col)->getPosition().y) << col;
    }
}

TEST_F(Board_, ASwapThatMakesNoRunGoesBackAndCostsNothing)
{
    openWith(quietBoard());
    drag(0, 0, 0, 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(quietBoard(), board());
    EXPECT_EQ(25, _layer->getLeftSteps());
    EXPECT_EQ(0, _layer->getTotalScore());
    EXPECT_EQ(_layer->positionOfItem(0, 0).x, _layer->getCandy(0, 0)->getPosition().x);
}

struct SpecialCase {
    const char* name;
    Board board;
    int row, col, dRow, dCol;
    // The cell that becomes special and what it shows (as written for setBoard).
    int specialRow, specialCol;
    char special;
    int removed;
};

void PrintTo(const SpecialCase& c, std::ostream* out)
{
    *out << c.name;
}

class SpecialCandies : public Board_, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialCandies, TheSwappedCandyBecomesTheSpecialAndTheRestGo)
{
    const SpecialCase& c = GetParam();
    openWith(c.board);
    drag(c.row, c.col, c.dRow, c.dCol);
    // The special is made in the pass right after the swap, which marks the others and starts their removal.
    ASSERT_TRUE(stepUntil([this, &c] { return markedCount(_layer) == c.removed; })) << c.name;
    EXPECT_EQ(c.special, cellText(_layer->getCandy(c.specialRow, c.specialCol))) << c.name;
    EXPECT_EQ(scoreOf(c.removed), _layer->getTotalScore()) << c.name;
    EXPECT_EQ(24, _layer->getLeftSteps()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SpecialCandies,
    ::testing::Values(
        // A vertical swap into a row of four: a column-clearing candy of the colour.
        SpecialCase{"row of four", withRows({{6, "bdabdfb"}, {7, "aacafbd"}}), 1, 2, -1, 0, 0, 2, '1', 3},
        // A horizontal swap into a column of four: a row-clearing candy.
        SpecialCase{"column of four", withRows({{4, "dfadfbd"}, {5, "fbcafdf"}, {6, "bdadbfb"}, {7, "dfabfbd"}}), 2, 3,
                    0, -1, 2, 2, 'A', 3},
        SpecialCase{"five in a row", withRows({{6, "bdabdfb"}, {7, "aacaabd"}}), 1, 2, -1, 0, 0, 2, '*', 4},
        SpecialCase{"L", withRows({{4, "afbdfbd"}, {5, "abdfbdf"}, {6, "caafdfb"}, {7, "afbdfbd"}}), 0, 0, 1, 0, 1, 0,
                    '*', 4},
        SpecialCase{"T", withRows({{4, "dabdfbd"}, {5, "fadfbdf"}, {6, "acadbfb"}, {7, "dafdfbd"}}), 0, 1, 1, 0, 1, 1,
                    '*', 4}),
    [](const ::testing::TestParamInfo<SpecialCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) ch = (ch == ' ') ? '_' : ch;
        return name;
    });

TEST_F(Board_, ACrossLyingOnTheBoardBecomesABombAtTheEndOfItsRunList)
{
    ASSERT_TRUE(openBoard()->isBoardReady());
    setBoard(withRows({{4, "dabdfbd"}, {5, "aaafbdf"}, {6, "badbdfb"}}));
    // No swap: the best candy is the crossing; its column run comes first, its row run last.
    // The pass that makes the bomb only marks; the next one removes.
    ASSERT_TRUE(stepUntil([this] { return _layer->getTotalScore() > 0; }));
    EXPECT_EQ(4, markedCount(_layer));
    EXPECT_EQ('*', cellText(_layer->getCandy(2, 2)));
    EXPECT_EQ(scoreOf(4), _layer->getTotalScore());
    EXPECT_EQ(25, _layer->getLeftSteps());
}

TEST_F(Board_, TheComboKeepsCountingThroughACascade)
{
    // The refill drops a third a beside a a in the top row: a second removal of the same move.
    openWith(withRows({{0, "bdfaabb"}, {7, "aacafbd"}}));
    CandySprite::queueNextColours({5, 1, 0, 3, 5, 3});
    drag(0, 2, 0, 1);
    // Six candies in one move: the board praises it with the first word.
    std::string praised;
    ASSERT_TRUE(stepUntil(
        [this, &praised] {
            for (engine::Node* child : scene()->getChildren()) {
                auto* praise = dynamic_cast<GameEffectsPopup*>(child);
                if (!praise || !praise->getRootNode()) continue;
                for (const char* word : {"combo_abs", "welldone_abs", "greatjob_abs"}) {
                    engine::Node* shown = LmHelper::findViewByName<engine::Node>(praise->getRootNode(), word);
                    if (shown && shown->isVisible()) praised = word;
                }
            }
            return !praised.empty();
        },
        900));
    EXPECT_EQ("combo_abs", praised);
    ASSERT_TRUE(settle());
    EXPECT_EQ(6, _layer->getComboCount());
    EXPECT_EQ(scoreOf(6), _layer->getTotalScore());
    EXPECT_EQ(24, _layer->getLeftSteps());
    EXPECT_EQ("fbdfdbb", board()[0]);
}

TEST_F(Board_, ABombSwappedWithAColourRemovesThatColourAndItself)
{
    const Board start = withRows({{2, "fbcfbdf"}, {4, "dfbcfbd"}, {6, "bdfbcfb"}, {7, "*cbdfbd"}});
    openWith(start);
    drag(0, 0, 0, 1);
    ASSERT_TRUE(stepUntil([this] { return markedCount(_layer) > 0; }));
    // The swap put the c where the bomb was and the bomb beside it.
    Board swapped = start;
    swapped[7] = "c*bdfbd";
    EXPECT_EQ(marking(swapped, "c*"), markedBoard(_layer, swapped));
    EXPECT_EQ(scoreOf(5), _layer->getTotalScore());
}

TEST_F(Board_, TwoBombsSwappedEachFireARandomColour)
{
    const Board start = withRows({{7, "**bdfbd"}});
    openWith(start);
    // The draws of the two bombs are the first two after this seed.
    engine::seedRandom48(41);
    const int first = static_cast<int>(engine::random48() % 6);
    const int second = static_cast<int>(engine::random48() % 6);
    engine::seedRandom48(41);
    drag(0, 0, 0, 1);
    ASSERT_TRUE(stepUntil([this] { return markedCount(_layer) > 0; }));
    std::string gone = "*";
    gone += static_cast<char>('a' + first);
    gone += static_cast<char>('a' + second);
    EXPECT_EQ(marking(start, gone), markedBoard(_layer, start)) << "colours " << first << second;
}

TEST_F(Board_, AStripedCandyClearsItsRowAndFiresTheSpecialsItHits)
{
    // a A a in the bottom row; A clears the row, where a column-clearing candy clears column 5.
    openWith(withRows({{6, "bdabdfb"}, {7, "aAcdf4d"}}));
    drag(1, 2, -1, 0);
    ASSERT_TRUE(stepUntil([this] { return markedCount(_layer) > 0; }));
    EXPECT_EQ(14, markedCount(_layer));
    for (int col = 0; col < PlayLayer::kWidth; ++col) {
        EXPECT_TRUE(_layer->getCandy(0, col)->getIsNeedRemove()) << col;
    }
    for (int row = 0; row < PlayLayer::kHeight; ++row) {
        EXPECT_TRUE(_layer->getCandy(row, 5)->getIsNeedRemove()) << row;
    }
    EXPECT_EQ(scoreOf(14), _layer->getTotalScore());
    // The holes stay until the flashes end.
    ASSERT_TRUE(stepUntil([this] { return emptyCells(_layer) == 14; }));
    // The refill waits for the flashes, then fills every hole.
    ASSERT_TRUE(settle());
    EXPECT_EQ(0, emptyCells(_layer));
}

TEST_F(Board_, AReMadeStripedCandyFiresItsOldStripeAndStays)
{
    // The swapped candy is a row-clearing one that completes a row of four: its old row goes first.
    openWith(withRows({{6, "bdAbdfb"}, {7, "aacafbd"}}));
    drag(1, 2, -1, 0);
    ASSERT_TRUE(stepUntil([this] { return markedCount(_layer) > 0; }));
    EXPECT_EQ(6, markedCount(_layer));
    EXPECT_EQ('1', cellText(_layer->getCandy(0, 2)));
    EXPECT_FALSE(_layer->getCandy(0, 2)->getIsNeedRemove());
    for (int col : {0, 1, 3, 4, 5, 6}) {
        EXPECT_TRUE(_layer->getCandy(0, col)->getIsNeedRemove()) << col;
    }
}

TEST_F(Board_, MissionsCountWhenTheCandiesArriveAtTheirIcons)
{
    openWith(withRows({{7, "aacafbd"}}));
    drag(0, 2, 0, 1);
    ASSERT_TRUE(stepUntil([this] { return emptyCells(_layer) == 3; }));
    // Removed, but still in the air.
    EXPECT_EQ(30, _layer->getMissionLeft(1));
    ASSERT_TRUE(settle());
    EXPECT_EQ(27, _layer->getMissionLeft(1));
    auto* icon = LmHelper::findViewByName<engine::Sprite>(_layer, "candy_icon1");
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ("27", LmHelper::findViewByName<engine::ui::Text>(icon, "quantity")->getString());
}

TEST_F(Board_, TheUpdateRefillsOnlyAfterEveryCollectedCandyTookOffAndJudgesAfterTheyLanded)
{
    openWith(withRows({{7, "aacafbd"}}));
    drag(0, 2, 0, 1);
    int frame = 0, removalBegan = -1, holesSeen = -1, refilled = -1, landed = -1, settledAt = -1;
    for (; frame < 400 && settledAt < 0; ++frame) {
        step();
        CandySprite* corner = _layer->getCandy(0, 0);
        if (removalBegan < 0 && corner && corner->getIsNeedRemove()) removalBegan = frame;
        if (holesSeen < 0 && emptyCells(_layer) == 3) holesSeen = frame;
        if (holesSeen >= 0 && refilled < 0 && emptyCells(_layer) == 0) refilled = frame;
        if (landed < 0 && _layer->getMissionLeft(1) == 27) landed = frame;
        if (_layer->isSettled() && landed >= 0) settledAt = frame;
        // Touch stays off from the swap until the board is still again.
        if (refilled < 0) {
            EXPECT_FALSE(_layer->isTouchEnabled()) << frame;
        }
    }
    ASSERT_GE(removalBegan, 0);
    // The shrink lasts 0.3 s; the third collected candy takes off 0.5 s after the removal began.
    EXPECT_GE(holesSeen - removalBegan, 17);
    EXPECT_GE(refilled - removalBegan, 29);
    // It lands 1.1 s after the removal began, and only then is the move judged.
    EXPECT_GE(landed - removalBegan, 65);
    EXPECT_GE(settledAt, landed);
    EXPECT_TRUE(_layer->isTouchEnabled());
}

TEST_F(Board_, ADeadBoardIsShuffledWithoutChargingAMove)
{
    testing_support::LogCapture log;
    openWith(quietBoard());
    std::vector<int> next;
    // The new board is the quiet one, dropped in creation order (bottom row first).
    const Board quiet = quietBoard();
    for (int row = 0; row < PlayLayer::kHeight; ++row) {
        for (int col = 0; col < PlayLayer::kWidth; ++col)
            next.push_back(quiet[PlayLayer::kHeight - 1 - row][col] - 'a');
    }
    CandySprite::queueNextColours(next);
    setBoard({"bdfbdfb", "dfbdfbd", "fbdfbdf", "bdfbdfb", "dfbdfbd", "fbdfbdf", "bdfbdfb", "dfbdfbd"});
    ASSERT_TRUE(stepUntil([this] { return LmHelper::findViewByName<engine::Node>(_layer, "card") != nullptr; }));
    EXPECT_TRUE(log.contains("dead game"));
    ASSERT_TRUE(stepUntil([this] { return LmHelper::findViewByName<engine::Node>(_layer, "card") == nullptr; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(quiet, board());
    EXPECT_EQ(25, _layer->getLeftSteps());
    EXPECT_EQ(0, _layer->getTotalScore());
}

TEST_F(Board_, MissionsDoneWithMovesLeftTurnEachMoveIntoAStripedCandyThenFireThemAndWin)
{
    // Level 2: three moves, one mission of three candies of colour 0.
    openWith(withRows({{7, "aacafbd"}}), 2);
    CandySprite::queueNextColours({5, 1, 3});
    drag(0, 2, 0, 1);
    std::vector<int> movesDroppedAt;
    std::vector<int> scoreAtBonusStep;
    int frame = 0;
    int lastMoves = 2;
    int lastScore = _layer->getTotalScore();
    // Each cell's candy and what it was in the frame before.
    std::vector<std::pair<CandySprite*, DisplayMode>> lastBoard(PlayLayer::kWidth * PlayLayer::kHeight,
                                                                {nullptr, DISPLAY_MODE_NORMAL});
    for (; frame < 1500 && !_layer->isEndPopupShown(); ++frame) {
        step();
        if (_layer->getLeftSteps() != lastMoves) {
            lastMoves = _layer->getLeftSteps();
            movesDroppedAt.push_back(frame);
            // The step's popup of level x 1000 is not score: the frame of the step adds nothing.
            EXPECT_EQ(lastScore, _layer->getTotalScore()) << "bonus step " << movesDroppedAt.size();
            scoreAtBonusStep.push_back(_layer->getTotalScore());
            // The candy the step drew turned striped: row-clearing on an even cell, column-clearing on an
            // odd one.
            int turned = 0;
            for (int index = 0; index < PlayLayer::kWidth * PlayLayer::kHeight; ++index) {
                CandySprite* candy = _layer->getCandy(index / PlayLayer::kWidth, index % PlayLayer::kWidth);
                if (!candy || candy != lastBoard[index].first || lastBoard[index].second != DISPLAY_MODE_NORMAL ||
                    candy->getDisplayMode() == DISPLAY_MODE_NORMAL)
                    continue;
                ++turned;
                EXPECT_EQ(index % 2 == 0 ? DISPLAY_MODE_HORIZONTAL : DISPLAY_MODE_VERTICAL, candy->getDisplayMode())
                    << "cell " << index;
            }
            EXPECT_EQ(1, turned) << "bonus step " << movesDroppedAt.size();
        }
        lastScore = _layer->getTotalScore();
        for (int index = 0; index < PlayLayer::kWidth * PlayLayer::kHeight; ++index) {
            CandySprite* candy = _layer->getCandy(index / PlayLayer::kWidth, index % PlayLayer::kWidth);
            lastBoard[index] = {candy, candy ? candy->getDisplayMode() : DISPLAY_MODE_NORMAL};
        }
    }
    ASSERT_TRUE(_layer->isEndPopupShown());
    EXPECT_TRUE(_layer->isLevelWon());
    EXPECT_EQ(0, _layer->getLeftSteps());
    // Two bonus steps, 0.4 s apart at least.
    ASSERT_EQ(2u, movesDroppedAt.size());
    EXPECT_GE(movesDroppedAt[1] - movesDroppedAt[0], 24);
    // The striped candies fired: no special is left and their removals scored.
    for (int row = 0; row < PlayLayer::kHeight; ++row) {
        for (int col = 0; col < PlayLayer::kWidth; ++col) {
            CandySprite* candy = _layer->getCandy(row, col);
            if (candy) {
                EXPECT_EQ(DISPLAY_MODE_NORMAL, candy->getDisplayMode()) << row << "," << col;
            }
        }
    }
    // Each firing counts from 50 again; a row holds 7 candies, a column 8. Up to the first step only the
    // move's own run scored.
    ASSERT_EQ(2u, scoreAtBonusStep.size());
    EXPECT_EQ(300, scoreAtBonusStep[0]);
    EXPECT_GE(_layer->getTotalScore(), 300 + 2 * scoreOf(7));
}

TEST_F(Board_, TheStarMarksAndTheScoreBarFollowTheScoreAgainstTheLevelsThreeStarScore)
{
    // One run of three (300) on levels whose three-star scores put 300 on each side of the marks'
    // thresholds: above 12 %, above 44 %, and the whole score.
    struct Case {
        int level;
        int threeStars;
        bool stars[3];
    } cases[] = {
        {5, 2500, {false, false, false}}, // exactly 12 %: not above it
        {6, 2499, {true, false, false}}, // 12.005 %
        {7, 682, {true, false, false}}, // 43.99 %
        {8, 681, {true, true, false}}, // 44.05 %
        {9, 301, {true, true, false}}, // 99.7 %
        {10, 300, {true, true, true}}, // exactly the whole score
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        if (_layer) _layer->removeFromParent();
        _layer = nullptr;
        openWith(withRows({{7, "aacafbd"}}), c.level);
        auto* bar = LmHelper::findViewByName<engine::ui::LoadingBar>(_layer, "LoadingBar_1");
        ASSERT_NE(nullptr, bar);
        std::vector<engine::ui::CheckBox*> marks;
        for (int i = 1; i <= 3; ++i) {
            auto* mark = LmHelper::findViewByName<engine::ui::CheckBox>(_layer, "satr_" + std::to_string(i));
            ASSERT_NE(nullptr, mark) << i;
            EXPECT_FALSE(mark->isSelected()) << "star " << i << " before the move";
            marks.push_back(mark);
        }
        EXPECT_FLOAT_EQ(0.0f, bar->getPercent());

        CandySprite::queueNextColours({5, 1, 3});
        drag(0, 2, 0, 1);
        ASSERT_TRUE(settle());
        ASSERT_EQ(300, _layer->getTotalScore());
        EXPECT_NEAR(30000.0f / c.threeStars, bar->getPercent(), 0.01f);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(c.stars[i], marks[i]->isSelected()) << "star " << i + 1;
    }
}

TEST_F(Board_, TheLastMoveWithAMissionOpenEndsInFailureWhenNoOfferCanBeMade)
{
    // Level 3: one move.
    openWith(withRows({{7, "aacafbd"}}), 3);
    drag(0, 2, 0, 1);
    ASSERT_TRUE(stepUntil([this] { return _layer->isEndPopupShown(); }, 900));
    EXPECT_FALSE(_layer->isLevelWon());
    EXPECT_EQ(0, _layer->getLeftSteps());
    EXPECT_EQ(27, _layer->getMissionLeft(1));
    // No video can be shown, so no offer stays on the board: the failure popup is over the scene.
    for (engine::Node* child : _layer->getChildren()) {
        EXPECT_EQ(nullptr, dynamic_cast<AddGameStepLayer*>(child));
    }
    bool popupShown = false;
    for (engine::Node* child : scene()->getChildren()) popupShown = popupShown || dynamic_cast<EndGamePopup*>(child);
    EXPECT_TRUE(popupShown);
}

TEST_F(Board_, AWinningLastMoveIsJudgedAfterItsCandiesLanded)
{
    // Level 4: one move that completes the only open mission.
    openWith(withRows({{7, "aacafbd"}}), 4);
    drag(0, 2, 0, 1);
    ASSERT_TRUE(stepUntil([this] { return _layer->isEndPopupShown(); }, 900));
    EXPECT_TRUE(_layer->isLevelWon());
    EXPECT_EQ(0, _layer->getMissionLeft(1));
}

TEST_F(Board_, TheLastMoveLosesWhileOneMissionWantsOneMoreCandyAndTheDoneMissionIsTicked)
{
    // Level 11: the move completes mission 1; mission 3 still wants one candy of colour 4.
    openWith(withRows({{7, "aacafbd"}}), 11);
    drag(0, 2, 0, 1);
    ASSERT_TRUE(stepUntil([this] { return _layer->isEndPopupShown(); }, 900));
    EXPECT_FALSE(_layer->isLevelWon());
    EXPECT_EQ(0, _layer->getMissionLeft(1));
    EXPECT_EQ(1, _layer->getMissionLeft(3));
    // The icons as the player sees them: a tick on the done mission, the count left on the open one.
    auto* done = LmHelper::findViewByName<engine::Sprite>(_layer, "candy_icon1");
    auto* open = LmHelper::findViewByName<engine::Sprite>(_layer, "candy_icon3");
    ASSERT_NE(nullptr, done);
    ASSERT_NE(nullptr, open);
    EXPECT_TRUE(LmHelper::findViewByName<engine::Node>(done, "btn_done")->isVisible());
    EXPECT_FALSE(LmHelper::findViewByName<engine::Node>(done, "quantity")->isVisible());
    EXPECT_FALSE(LmHelper::findViewByName<engine::Node>(open, "btn_done")->isVisible());
    EXPECT_TRUE(LmHelper::findViewByName<engine::Node>(open, "quantity")->isVisible());
    EXPECT_EQ("1", LmHelper::findViewByName<engine::ui::Text>(open, "quantity")->getString());
}

TEST_F(Board_, ACascadeThatOnlyMarksItsCandiesIsRemovedBeforeTheMoveIsJudged)
{
    // Level 4's one move removes three b; the refill stacks a a a on an a: a column of four in a cascade,
    // whose pass makes the top a striped and only marks the other three, which the mission needs.
    openWith({"adfbdbb", "dfbdfdb", "fbdfbdf", "bdfbdfb", "dfbdfbd", "dbdfbdf", "bdfbdfb", "bfbdfbd"}, 4);
    CandySprite::queueNextColours({0, 0, 0, 5, 3, 1});
    drag(2, 1, 0, -1);
    ASSERT_TRUE(stepUntil([this] { return _layer->isEndPopupShown(); }, 1200));
    EXPECT_TRUE(_layer->isLevelWon());
    EXPECT_LT(_layer->getMissionLeft(1), 1);
}

TEST_F(Board_, ExtraMovesGrantedLetThePlayerGoOn)
{
    openWith(withRows({{7, "aacafbd"}}), 1);
    _layer->onExtraMovesResult(true);
    EXPECT_EQ(30, _layer->getLeftSteps());
    _layer->onExtraMovesResult(false);
    EXPECT_TRUE(_layer->isEndPopupShown());
    EXPECT_FALSE(_layer->isLevelWon());
}

TEST_F(Board_, ReplayInTheMiddleOfAMoveRebuildsTheLevelWithOneTouchListener)
{
    openWith(withRows({{7, "aacafbd"}}));
    drag(0, 2, 0, 1);
    ASSERT_TRUE(stepUntil([this] { return emptyCells(_layer) == 3; }));
    _layer->restartCallFunc();
    EXPECT_FALSE(_layer->isBoardReady());
    EXPECT_EQ(0, _layer->getTotalScore());
    EXPECT_EQ(25, _layer->getLeftSteps());
    EXPECT_EQ(30, _layer->getMissionLeft(1));
    for (int frame = 0; frame < 600 && !_layer->isBoardReady(); ++frame) step();
    ASSERT_TRUE(_layer->isBoardReady());
    setBoard(withRows({{7, "aacafbd"}}));
    ASSERT_TRUE(settle());
    drag(0, 2, 0, 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(24, _layer->getLeftSteps());
    EXPECT_EQ(300, _layer->getTotalScore());
}

TEST_F(Board_, ATouchOutsideTheBoardPicksNothing)
{
    openWith(withRows({{7, "aacafbd"}}));
    const engine::Vec2 outside(320, 900);
    stage().touchDown(1, stage().designToScreen(outside));
    step();
    stage().touchMove(1, stage().designToScreen(outside + engine::Vec2(80, 0)));
    step();
    stage().touchUp(1, stage().designToScreen(outside + engine::Vec2(80, 0)));
    ASSERT_TRUE(settle());
    EXPECT_EQ(25, _layer->getLeftSteps());
    EXPECT_EQ(withRows({{7, "aacafbd"}}), board());
}

TEST_F(Board_, ASecondFingerDoesNotTakeOverTheFirstFingersPick)
{
    testing_support::LogCapture log;
    openWith(withRows({{7, "aacafbd"}}));
    stage().touchDown(1, stage().designToScreen(cellPoint(0, 2)));
    step();
    stage().touchDown(2, stage().designToScreen(engine::Vec2(320, 900)));
    step();
    stage().touchMove(1, stage().designToScreen(cellPoint(0, 3)));
    step();
    stage().touchUp(2, stage().designToScreen(engine::Vec2(320, 900)));
    stage().touchUp(1, stage().designToScreen(cellPoint(0, 3)));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(log.contains("second finger"));
    EXPECT_EQ(24, _layer->getLeftSteps());
}

TEST_F(Board_, AFingerPutDownWhileTheBoardMovesIsNotClaimed)
{
    // d e e in the bottom row under an e: a swap up that makes a run, kept for a finger the board claimed.
    openWith(withRows({{6, "bdfbefb"}, {7, "aacadee"}}));
    CandySprite::queueNextColours({5, 1, 3});
    drag(0, 2, 0, 1);
    // Down and straight into the e above in the frame the refill begins to fall, after the last candy of
    // the move has left the board.
    ASSERT_TRUE(stepUntil([this] { return emptyCells(_layer) > 0; }));
    ASSERT_TRUE(stepUntil([this] { return emptyCells(_layer) == 0; }));
    EXPECT_FALSE(_layer->isTouchEnabled()) << "the refill is falling";
    stage().touchDown(2, stage().designToScreen(cellPoint(0, 4)));
    stage().touchMove(2, stage().designToScreen(cellPoint(1, 4)));
    step();
    ASSERT_TRUE(settle());
    const Board settled = board();
    ASSERT_EQ("bdfcdee", settled[7]);
    // Moving on once the board is still: that finger picked nothing.
    stage().touchMove(2, stage().designToScreen(cellPoint(1, 4) + engine::Vec2(0, 5)));
    step();
    stage().touchUp(2, stage().designToScreen(cellPoint(1, 4)));
    ASSERT_TRUE(settle());
    EXPECT_EQ(24, _layer->getLeftSteps());
    EXPECT_EQ(settled, board());
}

TEST_F(Board_, ASwapTowardsTheEdgeDoesNothing)
{
    openWith(quietBoard());
    drag(0, 6, 0, 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(quietBoard(), board());
    EXPECT_EQ(25, _layer->getLeftSteps());
}

TEST_F(Board_, TheLabelsShowTheLevelItsMovesAndTheMissions)
{
    openWith(quietBoard(), 3);
    EXPECT_EQ("3", LmHelper::findViewByName<engine::ui::TextAtlas>(_layer, "AtlasLabel_1")->getString());
    EXPECT_EQ("1", LmHelper::findViewByName<engine::ui::Text>(_layer, "left_moves")->getString());
    EXPECT_EQ(lumoFramework::Localization::getInstance()->getString(12030),
              LmHelper::findViewByName<engine::ui::Text>(_layer, "moves")->getString());
    auto* icon = LmHelper::findViewByName<engine::Sprite>(_layer, "candy_icon2");
    EXPECT_EQ("30", LmHelper::findViewByName<engine::ui::Text>(icon, "quantity")->getString());
    EXPECT_FALSE(LmHelper::findViewByName<engine::Node>(icon, "btn_done")->isVisible());
}

TEST_F(Board_, ALevelPastTheTablePlaysTheFirstLevelsRecord)
{
    testing_support::LogCapture log;
    openWith(quietBoard(), 25);
    EXPECT_EQ(25, _layer->getLeftSteps());
    EXPECT_EQ(30, _layer->getMissionLeft(1));
}

TEST_F(Board_, AChallengePlaysItsLevelShowsItsPictureAndLevelZeroKeepsIt)
{
    CustomLevelConfig challenge;
    challenge.level = 3;
    challenge.imagePath = "eliminate/tick.png";
    engine::Scene* scene = PlayLayer::createSceneWithCustomConfig(challenge);
    ASSERT_NE(nullptr, scene);
    EXPECT_EQ(3, MissionCfgManager::getInstance()->getMissionLevel());
    auto* layer = dynamic_cast<PlayLayer*>(scene->getChildren().at(0));
    ASSERT_NE(nullptr, layer);
    auto* residue = LmHelper::findViewByName<engine::Node>(layer, "residue_bg");
    ASSERT_NE(nullptr, residue);
    bool pictured = false;
    for (engine::Node* child : residue->getParent()->getChildren()) {
        pictured = pictured || (child->getScale() == 0.5f && child->getPosition().x == residue->getPosition().x + 170);
    }
    EXPECT_TRUE(pictured);
    PlayLayer::createSceneWithCustomConfig(CustomLevelConfig());
    EXPECT_EQ(3, MissionCfgManager::getInstance()->getCustomLevelConfig()->level);
}

} // namespace
