#pragma once
// The candy mini-game screen: a board of 7 columns by 8 rows of candies with the level's labels, mission
// icons, score bar and star marks. The player swaps neighbours to make runs; runs of four and five make
// striped candies and colour bombs; removed candies score, fly to their mission icons, and the board
// refills. A per-frame update waits for the animations, refills, runs the chain passes and judges each
// settled move: combo praise, the bonus phase and the win, or the extra-moves offer and the loss.

#include <list>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "minigame/CandySprite.h"
#include "minigame/CustomLevelConfig.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Node;
class Scene;
class Sprite;
class Touch;
namespace ui {
class CheckBox;
class LoadingBar;
class Text;
class TextAtlas;
} // namespace ui
} // namespace engine

class MissionCfg;

class PlayLayer : public engine::Layer {
public:
    static constexpr int kWidth = 7;
    static constexpr int kHeight = 8;

    // A new scene holding a new board of the current level.
    static engine::Scene* createScene();
    // Stores the challenge first when its level is not 0; then as createScene.
    static engine::Scene* createSceneWithCustomConfig(CustomLevelConfig config);
    static PlayLayer* create();

    ~PlayLayer() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);

    // Set-up: the whole screen of the current level; a new random board after a shuffle; the first drop;
    // one new candy falling into its cell; a cell's centre; the objectives screen before the first drop.
    void restartGame();
    void resetGame();
    void initMatrix();
    void createAndDropCandy(int row, int col);
    engine::Vec2 positionOfItem(int row, int col);
    void showMissonAnimation();

    // Swapping and match detection.
    CandySprite* candyOfPoint(engine::Vec2* point);
    void swapCandy();
    void getColChain(CandySprite* candy, std::list<CandySprite*>& chainList);
    void getRowChain(CandySprite* candy, std::list<CandySprite*>& chainList);
    void checkAndRemoveChain();
    void checkSpecialCandyAndExplode();

    // Removal, special candies and scoring.
    void markRemove(CandySprite* candy);
    void removeCandy();
    void explodeCandy(CandySprite* candy);
    void explodeSpecialH(engine::Vec2 point);
    void explodeSpecialV(engine::Vec2 point);
    void actionEndCallback(engine::Node* node);
    void runScoreAnimation(engine::Vec2 point, int score);

    // Refill, dead board and level end.
    void fillVacancies();
    bool checkDeadGame();
    void showShufflingAnimation();
    void changeLeftStepsToCandy();
    void pauseGame();
    void restartCallFunc();
    // The extra-moves offer's answer: watched adds five moves, otherwise the level is lost.
    void onExtraMovesResult(bool watched);

    // The board as the game and its tests see it. A cell is set to a candy of the colour (0..5) and mode
    // (a bomb ignores the colour); the board must be built (first drop done).
    CandySprite* getCandy(int row, int col) const;
    void setCandy(int row, int col, int colour, DisplayMode mode);
    int getLeftSteps() const { return m_nLeftSteps; }
    int getTotalScore() const { return m_nTotalScore; }
    int getComboCount() const { return m_nComboCount; }
    // Candies still wanted by mission 1 to 3.
    int getMissionLeft(int mission) const;
    bool isTouchEnabled() const { return m_bTouchEnable; }
    bool isAnimating() const { return m_bAnimating; }
    bool isBoardReady() const { return m_pMatrix != nullptr && m_bMatrixDropped; }
    bool isEndPopupShown() const { return m_bEndPopupShown; }
    // The end popup was opened for a win.
    bool isLevelWon() const { return m_bLevelWon; }
    // Nothing moves, no refill is due, every collected candy has landed and no candy waits for removal.
    bool isSettled() const;

private:
    PlayLayer() = default;

    // The popups the board opens, in one place.
    void openGuide();
    void openPause();
    void openComboPraise(int combo);
    // The extra-moves offer added to the board, or null when none can be made.
    engine::Node* openExtraMovesOffer();
    void openEndPopup(bool success);

    // Moves the candy to its new cell with the board's fall, bounce and sound.
    void dropCandyTo(CandySprite* candy, const engine::Vec2& end, float duration);
    void playEffect(const std::string& file);
    // Clears a row or column for a special candy: plain candies are marked, specials fire in turn.
    void clearLine(CandySprite* candy, bool row);
    // Forgets a candy that leaves the board (the swapped pair).
    void forgetCandy(CandySprite* candy);
    bool allMissionsDone() const;
    void showMissionCounters();
    // Arrival of a collected candy at its mission icon.
    void collectArrived(engine::Sprite* icon);

    engine::Node* m_pSpriteBatch = nullptr;
    CandySprite** m_pMatrix = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    float m_fMatrixLeftBottomX = 0;
    float m_fMatrixLeftBottomY = 0;
    bool m_bTouchEnable = true;
    CandySprite* m_pSrcCandy = nullptr;
    CandySprite* m_pDestCandy = nullptr;
    engine::Vec2 m_vExplodePos;
    bool m_bAnimating = true;
    bool m_bNeedFillVacancies = false;
    bool m_bMovingVertical = true;
    int m_nLeftSteps = 0;
    int m_nReportedSteps = 0;
    int m_nTotalScore = 0;
    int m_nComboCount = 0;
    int m_nRoundScore = 0;
    int m_nFlyIndex = 0;
    int m_nFlyingCount = 0;
    engine::ui::TextAtlas* m_pScoreLabel = nullptr;
    MissionCfg* m_pMissionCfg = nullptr;
    int m_nMissionLeft1 = 0;
    int m_nMissionLeft2 = 0;
    int m_nMissionLeft3 = 0;
    bool m_bEndPopupShown = false;
    bool m_bBonusDone = false;
    engine::ui::Text* m_pLeftStepsLabel = nullptr;
    std::vector<engine::Sprite*> m_vMissionIcons;
    engine::ui::LoadingBar* m_pProgressBar = nullptr;
    std::vector<engine::ui::CheckBox*> m_vStarMarks;

    // Collected candies in the air (taken off, not yet arrived) and candies still shrinking: the move is
    // judged only when both are 0.
    int m_nArrivingCount = 0;
    bool m_bLevelWon = false;
    // The first drop has run.
    bool m_bMatrixDropped = false;
    // The finger that picked the candy; a second finger is not claimed while it is down.
    int m_nTouchId = -1;
    // The board's own touch listener, registered once per built screen.
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;
};
