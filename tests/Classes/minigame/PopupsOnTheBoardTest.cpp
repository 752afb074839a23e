// The board's popups as the player meets them on a real board: the last move played with a mission still
// open brings the offer of five more moves instead of the failure card, and the offer's buttons, tapped on
// the screen, give five moves to play on with or end the level; the pause button's popup replays the level.

#include <gtest/gtest.h>

#include "Classes/minigame/CandyPopupsTestStage.h"
#include "Classes/minigame/board/BoardTestStage.h"
#include "Component/helper/LmHelper.h"
#include "LumoFramework/ZembraLibrary/ads/AdsType.h"
#include "LumoFramework/ZembraLibrary/ads/RVRewardManager.h"
#include "engine/base/Clock.h"
#include "engine/files/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "minigame/AddGameStepLayer.h"
#include "minigame/CandySprite.h"
#include "minigame/EndGamePopup.h"
#include "minigame/GamePausePopup.h"
#include "minigame/PlayLayer.h"
#include "platform/android/JavaTestSupport.h"

namespace {

using engine::Vec2;

class PopupsOnTheBoard : public candy_test::CandyPopupTest {
protected:
    void SetUp() override
    {
        CandyPopupTest::SetUp();
        if (IsSkipped()) return;
        stage().setDesignResolution(640, 960);
        lumoFramework::SCREEN_SIZE = engine::Size(640, 960);
        // One level of one move whose missions stay open after it.
        rewards_test::writeTable(_files.file("mission.csv"), {"level,score,moves,mission1,mission2,mission3",
                                                              "1,1000,1,\"1,30\",\"3,30\",\"5,30\""});
        MissionCfgManager::destroyInstance();
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        store->setBoolForKey("SHOW_GUIDE_KEY", false);
        store->setIntegerForKey("key_level", 1);
        setVideoAvailable(true);
        RVRewardManager::getInstance()->clearDelegates();
        CandySprite::queueNextColours({});
        engine::seedRandom48(29);
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            if (_layer) _layer->removeFromParent();
            setVideoAvailable(false);
            RVRewardManager::getInstance()->clearDelegates();
            CandySprite::queueNextColours({});
            // The tests after these read their own table.
            MissionCfgManager::destroyInstance();
        }
        CandyPopupTest::TearDown();
    }
    static void setVideoAvailable(bool available)
    {
        testing_support::callStatic("com/lumo/salon/ads/DesktopAds", "setRewardAvailable", "(Z)V",
                                    static_cast<jboolean>(available ? JNI_TRUE : JNI_FALSE));
    }

    // The quiet board with b at the top right, and a a c a in the bottom row: c swapped right makes a a a.
    void setBoard()
    {
        std::vector<std::string> rows = board_test::quietBoard();
        rows[7] = "aacafbd";
        for (int r = 0; r < PlayLayer::kHeight; ++r) {
            for (int col = 0; col < PlayLayer::kWidth; ++col)
                _layer->setCandy(PlayLayer::kHeight - 1 - r, col, rows[r][col] - 'a', DISPLAY_MODE_NORMAL);
        }
    }
    bool settle()
    {
        int still = 0;
        for (int frame = 0; frame < 900 && still < 2; ++frame) {
            step();
            still = _layer->isSettled() ? still + 1 : 0;
        }
        return still >= 2;
    }
    // The board up, laid out as the test sets it, and settled.
    void openSettledBoard()
    {
        _layer = PlayLayer::create();
        ASSERT_NE(_layer, nullptr);
        scene()->addChild(_layer);
        ASSERT_TRUE(stepUntil([this] { return _layer->isBoardReady(); }));
        setBoard();
        ASSERT_TRUE(settle());
    }
    // The board up and the last move played: c (row 0, column 2) swapped right.
    void playTheLastMove()
    {
        openSettledBoard();
        if (HasFatalFailure()) return;
        swapRight(0, 2);
    }
    void swapRight(int row, int col)
    {
        stage().touchDown(1, stage().designToScreen(_layer->positionOfItem(row, col)));
        step();
        stage().touchMove(1, stage().designToScreen(_layer->positionOfItem(row, col + 1)));
        step();
        stage().touchUp(1, stage().designToScreen(_layer->positionOfItem(row, col + 1)));
    }
    // The offer on the board once its layout is up, or null.
    AddGameStepLayer* waitForOffer()
    {
        AddGameStepLayer* found = nullptr;
        stepUntil(
            [this, &found] {
                for (engine::Node* child : _layer->getChildren()) {
                    auto* offer = dynamic_cast<AddGameStepLayer*>(child);
                    if (offer && offer->getRootNode()) found = offer;
                }
                return found != nullptr || _layer->isEndPopupShown();
            },
            900);
        return found;
    }
    // The middle of the offer's button on the screen.
    engine::Vec2 buttonPoint(AddGameStepLayer* offer, const char* name)
    {
        auto* button = find<engine::ui::Button>(offer->getRootNode(), name);
        EXPECT_NE(button, nullptr) << name;
        if (!button) return Vec2::ZERO;
        const engine::Size size = button->getContentSize();
        return stage().designToScreen(button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    }
    void tapButton(AddGameStepLayer* offer, const char* name)
    {
        stage().tap(1, buttonPoint(offer, name));
        step();
    }
    // The colours of the board, row by row from the bottom.
    std::string colours()
    {
        std::string text;
        for (int row = 0; row < PlayLayer::kHeight; ++row) {
            for (int col = 0; col < PlayLayer::kWidth; ++col) {
                CandySprite* candy = _layer->getCandy(row, col);
                text += candy ? static_cast<char>('a' + candy->getImgIndex()) : '.';
            }
        }
        return text;
    }
    int failureCards() { return countOf<EndGamePopup>(runningScene()); }
    std::string movesShown()
    {
        auto* label = LmHelper::findViewByName<engine::ui::Text>(_layer, "left_moves");
        return label ? label->getString() : "no label";
    }

    PlayLayer* _layer = nullptr;
};

TEST_F(PopupsOnTheBoard, AWatchedVideoGivesFiveMovesToPlayOn)
{
    playTheLastMove();
    AddGameStepLayer* offer = waitForOffer();
    ASSERT_NE(offer, nullptr) << "the offer, not the failure card";
    EXPECT_EQ(_layer->getLeftSteps(), 0);
    EXPECT_FALSE(_layer->isEndPopupShown());
    EXPECT_EQ(failureCards(), 0);
    step(40);
    tapButton(offer, "btn_watch");
    // The video watched to the end, as the advertising side reports it.
    RVRewardManager::getInstance()->onAdsRewarded(ADS_TYPE_REWARDED, "video", 1, false);
    step();
    EXPECT_EQ(offer->getRootNode(), nullptr) << "the offer goes";
    EXPECT_EQ(_layer->getLeftSteps(), 5);
    EXPECT_EQ(movesShown(), "5");

    // Play goes on: the next move is taken and counted.
    ASSERT_TRUE(settle());
    setBoard();
    ASSERT_TRUE(settle());
    swapRight(0, 2);
    ASSERT_TRUE(settle());
    EXPECT_EQ(_layer->getLeftSteps(), 4);
    EXPECT_EQ(movesShown(), "4");
    EXPECT_EQ(failureCards(), 0);
}

TEST_F(PopupsOnTheBoard, ClosingTheOfferEndsTheLevelInFailure)
{
    playTheLastMove();
    AddGameStepLayer* offer = waitForOffer();
    ASSERT_NE(offer, nullptr);
    step(40);
    // The finger down on close is not yet an answer; lifted, it is.
    const Vec2 close = buttonPoint(offer, "btn_close");
    stage().touchDown(1, close);
    step();
    EXPECT_NE(offer->getRootNode(), nullptr);
    EXPECT_EQ(failureCards(), 0);
    stage().touchUp(1, close);
    step();
    EXPECT_EQ(offer->getRootNode(), nullptr);
    EXPECT_TRUE(_layer->isEndPopupShown());
    EXPECT_FALSE(_layer->isLevelWon());
    EXPECT_EQ(failureCards(), 1);
    EXPECT_EQ(_layer->getLeftSteps(), 0);
}

TEST_F(PopupsOnTheBoard, ThePauseButtonsReplayStartsTheLevelAgain)
{
    ASSERT_NO_FATAL_FAILURE(openSettledBoard());
    const std::string before = colours();

    auto* pause = LmHelper::findViewByName<engine::ui::Button>(_layer, "btn_suspend");
    ASSERT_NE(pause, nullptr);
    const engine::Size size = pause->getContentSize();
    tap(pause->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    step();
    ASSERT_EQ(countOf<GamePausePopup>(scene()), 1) << "the pause popup over the board";
    auto* popup = dynamic_cast<GamePausePopup*>(scene()->getChildren().back());
    ASSERT_NE(popup, nullptr);
    step(40);
    auto* replay = find<engine::ui::Button>(popup->getRootNode(), "btn_replay");
    ASSERT_NE(replay, nullptr);
    const engine::Size replaySize = replay->getContentSize();
    tap(replay->convertToWorldSpace(Vec2(replaySize.width / 2, replaySize.height / 2)));
    step();
    EXPECT_FALSE(_layer->isBoardReady()) << "the level's intro plays again";
    EXPECT_TRUE(stepUntil([this] { return countOf<GamePausePopup>(scene()) == 0; }, 120)) << "the popup fades away";
    ASSERT_TRUE(stepUntil([this] { return _layer->isBoardReady(); }));
    EXPECT_EQ(_layer->getLeftSteps(), 1);
    EXPECT_EQ(movesShown(), "1");
    EXPECT_NE(colours(), before) << "a new board of candies";
}

} // namespace
