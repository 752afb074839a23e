/*
 * Runs the candy board from level setup to the end popup. restartGame builds the screen, the intro
 * and the objectives lead to initMatrix, and from then on update drives the game while touches
 * only start swaps. Passes flag candies for removal, removeCandy turns the flags into animations,
 * and the callbacks at their ends empty the cells or ask for a refill. m_pMatrix holds candies at
 * row * m_nWidth + col, and a candy's own row and column must agree with its cell. m_bAnimating,
 * m_bNeedFillVacancies and the two flight counters decide which stage a frame may enter.
 */
#include "minigame/PlayLayer.h"

#include <cstdio>

#include "Component/helper/LmHelper.h"
#include "Component/ui/PopupRegistry.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"
#include "LumoFramework/ZembraLibrary/analytics/RVAnalysis.h"
#include "depends/component/data/GameData.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "minigame/BezierParabolaTo.h"
#include "minigame/MissionCfgManager.h"

namespace {

const char* const kSheet = "candy.plist";
const char* const kCellFrame = "bg_icon.png";
const int kMovesCaptionId = 12030;
// The key ties changeLeftStepsToCandy's delayed restart to the unschedule in restartGame; both
// must use the same one, or the delay would outlive the old board.
const char* const kBonusSchedule = "sc_change";
// Marks a candy whose removal has begun, so a second removal pass leaves it alone.
const int kExplodingTag = 7001;

struct LoadedLayout {
    engine::Node* node = nullptr;
    engine::editor::Timeline* timeline = nullptr;
};

// The layout sized and laid out, its timeline running on it; no node (logged) when it does not load.
LoadedLayout loadLayout(const std::string& file, const engine::Size& size)
{
    engine::editor::LayoutReader::Layout layout = engine::editor::LayoutReader::createLayout(file);
    if (!layout.node) {
        engine::log("PlayLayer: %s does not load", file.c_str());
        return {};
    }
    layout.node->setContentSize(size);
    engine::ui::Helper::doLayout(layout.node);
    // Running the timeline picks no animation yet; the caller does that through playOnce.
    if (layout.timeline) layout.node->runAction(layout.timeline);
    return {layout.node, layout.timeline};
}

// Plays the animation once and calls atEnd once at its last frame; false when it cannot play.
bool playOnce(engine::editor::Timeline* timeline, const std::string& animation, const std::function<void()>& atEnd)
{
    if (!timeline) return false;
    timeline->setLastFrameCallFunc([timeline, atEnd] {
        // Cleared before atEnd runs, because atEnd may start another animation on the same
        // timeline: the board's intro goes on to loop "standby", and a callback left in place
        // would run again at the end of that one.
        timeline->clearLastFrameCallFunc();
        atEnd();
    });
    if (timeline->play(animation, false)) return true;
    // The callback is taken off when play refuses, so a caller that reacts to false by doing the
    // end steps itself does not get them twice.
    timeline->clearLastFrameCallFunc();
    return false;
}

engine::Size winSize()
{
    return engine::Director::getInstance()->getWinSize();
}

bool isChallenge()
{
    return MissionCfgManager::getInstance()->getCustomLevelConfig()->level != 0;
}

std::string missionFrame(int type)
{
    char name[32];
    // The "n" after %ld is part of the file name, not of the conversion: type 3 gives
    // "candy_3n.png".
    std::snprintf(name, sizeof name, "candy_%ldn.png", static_cast<long>(type));
    return name;
}

std::string numbered(const char* format, int number)
{
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

// Serves both Text and TextAtlas labels. A label the layout does not have arrives as null and is
// skipped, so callers can pass a lookup's result straight in.
template <class T>
void setText(T* label, int value)
{
    if (label) label->setString(std::to_string(value));
}

void addParticles(engine::Node* parent, const std::string& file, const engine::Vec2& position, int z)
{
    engine::ParticleSystem* particles = engine::ParticleSystem::create(file);
    if (!particles) return;
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(position);
    parent->addChild(particles, z);
}

// The tour opens the board as the hub does: pushed over the running scene.
const bool g_registered = PopupRegistry::add("PlayLayer", [](engine::Node*) {
    engine::Scene* board = PlayLayer::createScene();
    if (!board) return false;
    engine::Director::getInstance()->pushScene(board);
    return true;
});

} // namespace

engine::Scene* PlayLayer::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (PlayLayer* layer = create()) scene->addChild(layer);
    return scene;
}

engine::Scene* PlayLayer::createSceneWithCustomConfig(CustomLevelConfig config)
{
    // Stored before the layer is created, because restartGame asks the manager for the level while
    // it builds the screen. A config of level 0 leaves the manager's present record as it is.
    if (config.level != 0) MissionCfgManager::getInstance()->setCustomLevelConfig(config);
    return createScene();
}

PlayLayer* PlayLayer::create()
{
    return engine::create(new PlayLayer());
}

PlayLayer::~PlayLayer()
{
    delete[] m_pMatrix;
}

bool PlayLayer::init()
{
    bool done = engine::Layer::init();
    // The first start and a later replay share one path, so what restartGame resets must also hold
    // for a layer that has nothing built yet.
    restartGame();
    return done;
}

void PlayLayer::onEnterTransitionDidFinish()
{
    engine::Layer::onEnterTransitionDidFinish();
    openGuide();
    addChild(NoBannerNode::create());
    // onExit works the event name out again, so the begin and end calls match only if the
    // challenge record does not switch between zero and non-zero while the board is on screen.
    RVAnalysis::getInstance()->beginEvent(isChallenge() ? "InModeGameTime" : "OutModeGame_Time");
}

void PlayLayer::onExit()
{
    RVAnalysis::getInstance()->endEvent(isChallenge() ? "InModeGameTime" : "OutModeGame_Time");
    engine::Layer::onExit();
}

void PlayLayer::restartGame()
{
    // The counters go back to zero along with the actions and children that would have paid them
    // down. A flight count left above zero would make update return at its first line on the new
    // board.
    m_nFlyIndex = 0;
    m_nMissionLeft1 = m_nMissionLeft2 = m_nMissionLeft3 = 0;
    m_nFlyingCount = 0;
    m_nArrivingCount = 0;
    m_bEndPopupShown = false;
    m_bLevelWon = false;
    m_bBonusDone = false;
    m_vMissionIcons.clear();
    m_vStarMarks.clear();
    // The old screen's candies, take-offs and pending bonus restart go with it.
    m_pSrcCandy = m_pDestCandy = nullptr;
    stopAllActions();
    unschedule(kBonusSchedule);
    if (m_pTouchListener) {
        getEventDispatcher()->removeEventListener(m_pTouchListener);
        m_pTouchListener = nullptr;
    }
    // The listener that would have seen the finger lifted is gone, so the finger is released here;
    // otherwise a finger with another id would be refused on the new board.
    m_nTouchId = -1;
    m_bMatrixDropped = false;
    removeAllChildren();
    m_pScoreLabel = nullptr;
    m_pLeftStepsLabel = nullptr;
    m_pProgressBar = nullptr;
    m_nTotalScore = 0;

    // The record belongs to the manager and is null when the table gave no levels, so each use
    // below checks it.
    m_pMissionCfg = MissionCfgManager::getInstance()->getMissionCfg();
    const engine::Size win = winSize();

    if (engine::Sprite* background = engine::Sprite::create("bg.jpg")) {
        background->setAnchorPoint(engine::Vec2(0, 1));
        background->setPosition(engine::Vec2(0, win.height));
        addChild(background, -1);
    }

    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    // The renderer batches consecutive quads of one texture, so a plain parent keeps the board one draw.
    m_pSpriteBatch = engine::Node::create();
    addChild(m_pSpriteBatch);

    LoadedLayout board = loadLayout("eliminate.csb", lumoFramework::SCREEN_SIZE);
    if (engine::Node* root = board.node) {
        addChild(root, 100);
        if (lumoFramework::IPHONE_X) root->setPosition(engine::Vec2(0, -67));
        engine::editor::Timeline* timeline = board.timeline;
        // The objectives wait for the end of the intro, and the board's timeline then loops
        // "standby" behind them.
        bool playing = playOnce(timeline, "in", [this, timeline] {
            timeline->play("standby", true);
            showMissonAnimation();
        });
        if (!playing) showMissonAnimation();

        m_pScoreLabel = LmHelper::findViewByName<engine::ui::TextAtlas>(root, "score");
        if (m_pScoreLabel) m_pScoreLabel->setString("0");
        m_pLeftStepsLabel = LmHelper::findViewByName<engine::ui::Text>(root, "left_moves");
        m_pProgressBar = LmHelper::findViewByName<engine::ui::LoadingBar>(root, "LoadingBar_1");
        if (auto* moves = LmHelper::findViewByName<engine::ui::Text>(root, "moves")) {
            moves->setFontName(GameData::getInstance()->getLanguageFont());
            moves->setString(lumoFramework::Localization::getInstance()->getString(kMovesCaptionId));
        }
        CustomLevelConfig* challenge = MissionCfgManager::getInstance()->getCustomLevelConfig();
        engine::Node* residue = LmHelper::findViewByName<engine::Node>(root, "residue_bg");
        if (challenge->level != 0 && residue && residue->getParent()) {
            if (engine::Sprite* picture = engine::Sprite::create(challenge->imagePath)) {
                picture->setAnchorPoint(engine::Vec2(0.5f, 0));
                picture->setScale(0.5f);
                picture->setPosition(residue->getPosition() + engine::Vec2(170, -15));
                residue->getParent()->addChild(picture);
            }
        }
        setText(LmHelper::findViewByName<engine::ui::TextAtlas>(root, "AtlasLabel_1"),
                MissionCfgManager::getInstance()->getMissionLevel());
        if (m_pProgressBar) m_pProgressBar->setPercent(0);
        if (m_pMissionCfg) m_nLeftSteps = m_pMissionCfg->getMoves();
        setText(m_pLeftStepsLabel, m_nLeftSteps);
        LmHelper::findViewByName(root, "btn_suspend", [this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) pauseGame();
        });
        std::vector<MissonItem> missions;
        if (m_pMissionCfg) missions = m_pMissionCfg->getMissions();
        // Pointers to the three counters let the loop fill them by index; objective i goes to
        // entry i - 1.
        int* counters[] = {&m_nMissionLeft1, &m_nMissionLeft2, &m_nMissionLeft3};
        for (int i = 1; i <= 3; ++i) {
            // A level with fewer than three objectives gets type 0 and count 0 here, and a count
            // of 0 already passes allMissionsDone.
            MissonItem mission = i <= static_cast<int>(missions.size()) ? missions[i - 1] : MissonItem();
            if (auto* icon = LmHelper::findViewByName<engine::Sprite>(root, numbered("candy_icon%d", i))) {
                m_vMissionIcons.push_back(icon);
                if (auto* done = LmHelper::findViewByName<engine::Node>(icon, "btn_done")) done->setVisible(false);
                setText(LmHelper::findViewByName<engine::ui::Text>(icon, "quantity"), mission.count);
                icon->setSpriteFrame(missionFrame(mission.type));
                // The type is packed into the user data pointer as a plain integer. explodeCandy
                // casts it back to compare types, so it must never be followed as an address.
                icon->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(mission.type)));
                *counters[i - 1] = mission.count;
            }
            if (auto* star = LmHelper::findViewByName<engine::ui::CheckBox>(root, numbered("satr_%d", i))) {
                m_vStarMarks.push_back(star);
                star->setSelected(false);
            }
        }
    } else {
        // Without the board's layout there is no intro to wait for: the objectives come at once.
        showMissonAnimation();
    }

    m_nWidth = kWidth;
    m_nHeight = kHeight;
    const float c = CandySprite::getContentWidth();
    // Centres the board: m_nWidth candies plus the one-unit gaps between them are taken from the
    // screen width and the rest is halved. The height works the same way and is then lowered by
    // 170.
    m_fMatrixLeftBottomX = (win.width - c * m_nWidth - (m_nWidth - 1)) / 2;
    m_fMatrixLeftBottomY = (win.height - c * m_nHeight - (m_nHeight - 1)) / 2 - 170;

    delete[] m_pMatrix;
    // The trailing parentheses set each cell to null, which the board's loops read as an empty
    // cell.
    m_pMatrix = new CandySprite*[m_nWidth * m_nHeight]();

    engine::AudioEngine::getInstance()->playBackgroundMusic("elimination_bg.mp3", true);
}

void PlayLayer::showMissonAnimation()
{
    LoadedLayout objectives = loadLayout("objectives.csb", lumoFramework::SCREEN_SIZE);
    // The order matters. The cells are filled before update is scheduled, because checkDeadGame
    // finds no possible move on an empty board and would start a shuffle. The listener comes last,
    // when there are candies to pick.
    auto startBoard = [this, objectives] {
        if (objectives.node) objectives.node->removeFromParent();
        initMatrix();
        scheduleUpdate();
        m_pTouchListener = engine::EventListenerTouchOneByOne::create();
        m_pTouchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
            return onTouchBegan(touch, event);
        };
        m_pTouchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
            onTouchMoved(touch, event);
        };
        // Only to know when the picking finger is lifted.
        m_pTouchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
            if (touch->getID() == m_nTouchId) m_nTouchId = -1;
        };
        // A cancelled touch must free the finger as a lifted one does, or m_nTouchId would keep
        // its id and turn other fingers away.
        m_pTouchListener->onTouchCancelled = m_pTouchListener->onTouchEnded;
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTouchListener, this);
    };
    if (!objectives.node) {
        // Without the objectives screen the board still has to start.
        startBoard();
        return;
    }
    playEffect("audio/menu_come_in.mp3");
    addChild(objectives.node, 100);
    std::vector<MissonItem> missions;
    if (m_pMissionCfg) missions = m_pMissionCfg->getMissions();
    for (int i = 1; i <= 3 && i <= static_cast<int>(missions.size()); ++i) {
        if (auto* icon = LmHelper::findViewByName<engine::Sprite>(objectives.node, numbered("candy_icon%d", i))) {
            setText(LmHelper::findViewByName<engine::ui::Text>(icon, "quantity"), missions[i - 1].count);
            icon->setSpriteFrame(missionFrame(missions[i - 1].type));
        }
    }
    if (!playOnce(objectives.timeline, "in", startBoard)) startBoard();
}

engine::Vec2 PlayLayer::positionOfItem(int row, int col)
{
    const float c = CandySprite::getContentWidth();
    // Returns the centre of a cell; cells repeat every c + 1 units and row 0 is the lowest. With c
    // = 70, column 2 is centred at the left edge + 142 + 35 = 177.
    return engine::Vec2(m_fMatrixLeftBottomX + (c + 1) * col + c / 2, m_fMatrixLeftBottomY + (c + 1) * row + c / 2);
}

void PlayLayer::initMatrix()
{
    for (int row = 0; row < m_nHeight; ++row) {
        for (int col = 0; col < m_nWidth; ++col) {
            if (engine::Sprite* cell = engine::Sprite::createWithSpriteFrameName(kCellFrame)) {
                cell->setPosition(positionOfItem(row, col));
                // Cell backgrounds sit at depth 1 and candies at 20 under the same parent, so a
                // candy is drawn over its cell.
                m_pSpriteBatch->addChild(cell, 1);
            }
            createAndDropCandy(row, col);
        }
    }
    m_bMatrixDropped = true;
}

void PlayLayer::dropCandyTo(CandySprite* candy, const engine::Vec2& end, float duration)
{
    // The ease-in makes the candy speed up as it falls. The hop of 10 up and 10 down adds up to
    // nothing, so it comes to rest exactly on end, and the landing sound follows the hop.
    candy->runAction(
        engine::Sequence::create(engine::EaseIn::create(engine::MoveTo::create(duration, end), 2.0f),
                                 engine::MoveBy::create(0.02f, engine::Vec2(0, 10)),
                                 engine::MoveBy::create(0.05f, engine::Vec2(0, -10)), engine::CallFunc::create([this] {
                                     playEffect(numbered("audio/candy_fall_%d.mp3", LmHelper::randomI(1, 4)));
                                 })));
}

void PlayLayer::createAndDropCandy(int row, int col)
{
    CandySprite* candy = CandySprite::create(row, col);
    // The cell stays null when no candy can be made, which is why the board's loops test for null.
    if (!candy) return;
    const engine::Vec2 end = positionOfItem(row, col);
    const engine::Vec2 start(end.x, end.y + winSize().height / 2);
    candy->setPosition(start);
    // The time grows with the starting height, so lower rows land first. On a screen 1136 high, a
    // cell at y = 284 starts at 852 and falls for 852 / 1704 = 0.5 seconds.
    const double fall = static_cast<double>(start.y) / (1.5 * winSize().height);
    dropCandyTo(candy, end, static_cast<float>(fall));
    m_pSpriteBatch->addChild(candy, 20);
    m_pMatrix[row * m_nWidth + col] = candy;
}

void PlayLayer::resetGame()
{
    // Replaces the candies after a dead board; score, moves and objectives are left alone, unlike
    // in restartGame.
    for (int i = 0; i < m_nWidth * m_nHeight; ++i) {
        if (m_pMatrix[i]) m_pMatrix[i]->removeFromParent();
    }
    delete[] m_pMatrix;
    m_pMatrix = new CandySprite*[m_nWidth * m_nHeight]();
    // The pair may point at candies just removed, so it is dropped along with them.
    m_pSrcCandy = m_pDestCandy = nullptr;
    for (int row = 0; row < m_nHeight; ++row) {
        for (int col = 0; col < m_nWidth; ++col) createAndDropCandy(row, col);
    }
    m_bAnimating = true;
    // update switched itself off before the shuffling notice, and this starts it again. The raised
    // m_bAnimating makes it look for falling candies before it judges the new board.
    scheduleUpdate();
}

// ---- Touches and swaps ----

bool PlayLayer::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (m_nTouchId != -1 && touch->getID() != m_nTouchId) {
        // A second finger would take over the first finger's pick mid-swap.
        engine::log("PlayLayer: a second finger is ignored");
        return false;
    }
    m_pSrcCandy = nullptr;
    m_pDestCandy = nullptr;
    if (!m_bTouchEnable) return false;
    engine::Vec2 location = touch->getLocation();
    m_pSrcCandy = candyOfPoint(&location);
    // The finger is claimed even when it hit no candy. onTouchMoved then finds m_pSrcCandy null
    // and does nothing until a new touch begins.
    m_nTouchId = touch->getID();
    return true;
}

CandySprite* PlayLayer::candyOfPoint(engine::Vec2* point)
{
    if (!m_pMatrix || !point) return nullptr;
    // Tests the candies where they are drawn now, not their cells' places, with the position taken
    // as the centre. A point in a gap or outside the board gives null.
    for (int i = 0; i < m_nWidth * m_nHeight; ++i) {
        CandySprite* candy = m_pMatrix[i];
        if (!candy) continue;
        const engine::Size size = candy->getContentSize();
        const engine::Vec2 at = candy->getPosition();
        if (engine::Rect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height).containsPoint(*point))
            return candy;
    }
    return nullptr;
}

void PlayLayer::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (!m_pSrcCandy || !m_bTouchEnable || m_nLeftSteps <= 0) return;
    const engine::Vec2 location = touch->getLocation();
    const engine::Vec2 at = m_pSrcCandy->getPosition();
    const engine::Size size = m_pSrcCandy->getContentSize();
    const float hw = size.width / 2;
    const float hh = size.height / 2;
    const int row = m_pSrcCandy->getRow();
    const int col = m_pSrcCandy->getCol();
    struct Square {
        engine::Vec2 corner;
        int row;
        int col;
        bool vertical;
    };
    // One candy-sized square on each side of the picked candy; the finger entering one chooses the
    // neighbour. For a 60 by 60 candy centred at (100, 100), the right-hand square covers x 130 to
    // 190 and y 70 to 130, so (140, 100) picks col + 1.
    const Square squares[] = {
        {{at.x - hw, at.y + hh}, row + 1, col, true},
        {{at.x - hw, at.y - 3 * hh}, row - 1, col, true},
        {{at.x - 3 * hw, at.y - hh}, row, col - 1, false},
        {{at.x + hw, at.y - hh}, row, col + 1, false},
    };
    for (const Square& square : squares) {
        if (!engine::Rect(square.corner, size).containsPoint(location)) continue;
        // At the board's edge m_pDestCandy stays null from onTouchBegan, and swapCandy then leaves
        // without a swap.
        if (square.row >= 0 && square.row < m_nHeight && square.col >= 0 && square.col < m_nWidth)
            m_pDestCandy = m_pMatrix[square.row * m_nWidth + square.col];
        m_bMovingVertical = square.vertical;
        swapCandy();
        return;
    }
}

void PlayLayer::swapCandy()
{
    // Both flags hold further input back until update finds the candies at rest. When there is no
    // neighbour to swap with, nothing is moving and update soon lifts them again.
    m_bAnimating = true;
    m_bTouchEnable = false;
    if (!m_pSrcCandy || !m_pDestCandy) {
        m_bMovingVertical = true;
        return;
    }
    CandySprite* src = m_pSrcCandy;
    CandySprite* dest = m_pDestCandy;
    const engine::Vec2 srcAt = src->getPosition();
    const engine::Vec2 destAt = dest->getPosition();
    // Swaps the cells and the candies' own rows and columns together, because the chain searches
    // start from a candy's row and column and then read the matrix. Calling it a second time
    // undoes the first.
    auto exchange = [this, src, dest] {
        const int srcRow = src->getRow(), srcCol = src->getCol();
        const int destRow = dest->getRow(), destCol = dest->getCol();
        m_pMatrix[srcRow * m_nWidth + srcCol] = dest;
        m_pMatrix[destRow * m_nWidth + destCol] = src;
        src->setRow(destRow);
        src->setCol(destCol);
        dest->setRow(srcRow);
        dest->setCol(srcCol);
    };
    // The swap is made in the matrix before anything moves, so the runs below are those of the
    // board as it would be afterwards.
    exchange();

    // A bomb makes a swap count without a run; otherwise one of the two candies must end up in a
    // line of at least three.
    bool kept = src->getDisplayMode() == DISPLAY_MODE_BOMB || dest->getDisplayMode() == DISPLAY_MODE_BOMB;
    for (CandySprite* candy : {src, dest}) {
        std::list<CandySprite*> horizontal, vertical;
        getColChain(candy, horizontal);
        getRowChain(candy, vertical);
        if (horizontal.size() >= 3 || vertical.size() >= 3) kept = true;
    }

    if (kept) {
        // The combo starts again with each accepted move and then keeps growing through its
        // cascades. Resetting the fly index lets the first collected candy leave without an extra
        // wait.
        m_nComboCount = 0;
        m_nFlyIndex = 0;
        src->runAction(engine::MoveTo::create(0.2f, destAt));
        dest->runAction(engine::MoveTo::create(0.2f, srcAt));
        --m_nLeftSteps;
        setText(m_pLeftStepsLabel, m_nLeftSteps);
        return;
    }
    // A refused swap costs no move. The matrix goes back at once, while the candies travel there
    // and back in 0.4 seconds, and update waits for them.
    exchange();
    src->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, destAt), engine::MoveTo::create(0.2f, srcAt)));
    dest->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.2f, srcAt), engine::MoveTo::create(0.2f, destAt)));
}

namespace {

bool joinsRun(CandySprite* neighbour, CandySprite* candy)
{
    // A candy already flagged for removal, or shielded by getIgnoreCheck, ends a run as another
    // colour would, so it is not counted again.
    return neighbour && neighbour->getImgIndex() == candy->getImgIndex() && !neighbour->getIsNeedRemove() &&
           !neighbour->getIgnoreCheck();
}

// Appends the candy's neighbours of its colour one way from it (dRow, dCol), up to the first that is not.
void walkRun(CandySprite** matrix, int width, int height, CandySprite* candy, int dRow, int dCol,
             std::list<CandySprite*>& chainList)
{
    // Starts one step away, since the caller has already put the candy itself in the list.
    for (int row = candy->getRow() + dRow, col = candy->getCol() + dCol;
         row >= 0 && row < height && col >= 0 && col < width; row += dRow, col += dCol) {
        CandySprite* neighbour = matrix[row * width + col];
        if (!joinsRun(neighbour, candy)) break;
        chainList.push_back(neighbour);
    }
}

} // namespace

void PlayLayer::getColChain(CandySprite* candy, std::list<CandySprite*>& chainList)
{
    // Despite its name this collects the horizontal run: the row stays fixed while the column
    // changes. The candy itself is included, so a candy with no match gives size 1.
    chainList.push_back(candy);
    walkRun(m_pMatrix, m_nWidth, m_nHeight, candy, 0, -1, chainList);
    walkRun(m_pMatrix, m_nWidth, m_nHeight, candy, 0, 1, chainList);
}

void PlayLayer::getRowChain(CandySprite* candy, std::list<CandySprite*>& chainList)
{
    // The vertical counterpart: the column stays fixed and the row changes. A candy with two
    // matches above and one below gives size 4.
    chainList.push_back(candy);
    walkRun(m_pMatrix, m_nWidth, m_nHeight, candy, -1, 0, chainList);
    walkRun(m_pMatrix, m_nWidth, m_nHeight, candy, 1, 0, chainList);
}

void PlayLayer::checkAndRemoveChain()
{
    // One pass deals with the single best run on the board; other runs wait for a later frame. The
    // pass first serves a bomb swap, then picks the run, makes a special if it is long enough and
    // flags the rest.
    const int cells = m_nWidth * m_nHeight;
    for (int i = 0; i < cells; ++i) {
        // The shield lasts for one pass: a special made in the last pass can match or be hit again
        // from here on.
        if (m_pMatrix[i]) m_pMatrix[i]->setIgnoreCheck(false);
    }
    // A straight three scores 3 + 1 = 4 because both lists hold the candy itself, a straight four
    // scores 5, and a corner of three and three scores 6. The strict comparison keeps the first of
    // equal runs.
    size_t best = 2;
    std::list<CandySprite*> bestH, bestV;
    for (int i = 0; i < cells; ++i) {
        CandySprite* candy = m_pMatrix[i];
        if (!candy || candy->getIsNeedRemove() || candy->getIgnoreCheck()) continue;
        if (m_pSrcCandy && m_pDestCandy && !m_pSrcCandy->getIgnoreCheck() && !m_pDestCandy->getIgnoreCheck()) {
            // A swapped bomb clears its partner's colour. The bomb is flagged directly and not
            // through markRemove, which would also set off a randomly drawn colour.
            if (m_pDestCandy->getDisplayMode() == DISPLAY_MODE_BOMB &&
                candy->getImgIndex() == m_pSrcCandy->getImgIndex()) {
                markRemove(candy);
                // A second bomb is left to fire on its own when the pass reaches it.
                if (candy->getDisplayMode() != DISPLAY_MODE_BOMB) m_pDestCandy->setIsNeedRemove(true);
                continue;
            }
            if (m_pSrcCandy->getDisplayMode() == DISPLAY_MODE_BOMB &&
                candy->getImgIndex() == m_pDestCandy->getImgIndex()) {
                markRemove(candy);
                if (candy->getDisplayMode() != DISPLAY_MODE_BOMB) m_pSrcCandy->setIsNeedRemove(true);
                continue;
            }
        }
        std::list<CandySprite*> horizontal, vertical;
        getColChain(candy, horizontal);
        getRowChain(candy, vertical);
        const size_t score = horizontal.size() >= 3 || vertical.size() >= 3 ? horizontal.size() + vertical.size() : 0;
        if (score > best) {
            bestH = horizontal;
            bestV = vertical;
            best = score;
        }
    }
    if (bestH.size() < 3 && bestV.size() < 3) {
        // Even without a run there may be flags to carry out, from a bomb swap or from a cascade
        // whose pass ended after making its special.
        removeCandy();
        return;
    }
    // On equal lengths the vertical run comes first. Its order matters later, because a cascade
    // turns the last entry into the special.
    std::list<CandySprite*> run = bestH.size() > bestV.size() ? bestH : bestV;
    // A crossing counts with both arms. The shared candy is in each list, so a corner of three and
    // three has n = 6 from five candies and earns a bomb.
    if (bestH.size() >= 3 && bestV.size() >= 3) {
        const std::list<CandySprite*>& other = bestH.size() > bestV.size() ? bestV : bestH;
        run.insert(run.end(), other.begin(), other.end());
    }
    const size_t n = run.size();
    const DisplayMode striped = m_bMovingVertical ? DISPLAY_MODE_VERTICAL : DISPLAY_MODE_HORIZONTAL;
    // A swapped special re-made into a new one fires its old effect first and stays on the board.
    auto remake = [this](CandySprite* candy, DisplayMode mode, bool fireOld) {
        // The old mode is kept in the double-check field, where markRemove reads it to clear the
        // line and removeCandy reads it to play the effect after the candy has its new mode.
        if (candy->getDisplayMode() != DISPLAY_MODE_NORMAL) {
            candy->setDisplayModeDoubleCheck(candy->getDisplayMode());
            if (fireOld) markRemove(candy);
        }
        // This must follow the firing above: markRemove would turn a shielded candy away, and
        // firing a bomb flags the bomb itself, which the next line takes back so that the candy
        // stays on the board.
        candy->setIgnoreCheck(true);
        candy->setIsNeedRemove(false);
        candy->setDisplayMode(mode);
        playEffect(mode == DISPLAY_MODE_BOMB ? "audio/3_star.mp3" : "audio/2_star.mp3");
    };
    bool specialMade = false;
    for (CandySprite* candy : run) {
        const bool swapped = candy == m_pSrcCandy || candy == m_pDestCandy;
        // Four in the run turn the swapped candy into a striped one, along the direction of the
        // swap; five or more turn it into a bomb. A run of three goes straight to markRemove.
        if (n == 4 && swapped) {
            remake(candy, striped, true);
            specialMade = true;
        } else if (n >= 5 && swapped) {
            remake(candy, DISPLAY_MODE_BOMB, true);
            // With the pair forgotten, the rest of the run is merely flagged, so one run makes one
            // bomb.
            m_pSrcCandy = m_pDestCandy = nullptr;
            specialMade = true;
        } else {
            markRemove(candy);
        }
    }
    if (!specialMade && n >= 4) {
        // A cascade: the last candy of the run becomes the special; its old effect already fired above.
        remake(run.back(), n == 4 ? striped : DISPLAY_MODE_BOMB, false);
        // The rest of the run stays flagged, and a later pass hands it to removeCandy.
        return;
    }
    playEffect("audio/1_star.mp3");
    removeCandy();
}

void PlayLayer::checkSpecialCandyAndExplode()
{
    // Assumes the bonus is finished until a special turns up. One special is fired per call, and
    // update calls again once the board has settled, so the specials go off one after another
    // until a scan finds none.
    m_bBonusDone = true;
    for (int i = 0; i < m_nWidth * m_nHeight; ++i) {
        CandySprite* candy = m_pMatrix[i];
        if (!candy || candy->getDisplayMode() == DISPLAY_MODE_NORMAL) continue;
        m_bBonusDone = false;
        markRemove(candy);
        removeCandy();
        return;
    }
}

// ---- Removal and scoring ----

void PlayLayer::clearLine(CandySprite* candy, bool row)
{
    const int count = row ? m_nWidth : m_nHeight;
    for (int k = 0; k < count; ++k) {
        // Walks along the row or up the column: on a board 7 wide, row 2 and k = 3 give index 2 *
        // 7 + 3 = 17.
        const int index = row ? candy->getRow() * m_nWidth + k : k * m_nWidth + candy->getCol();
        CandySprite* other = m_pMatrix[index];
        if (!other || other == candy) continue;
        // A plain candy only needs its flag, while a special goes through markRemove so that its
        // own effect joins in as a chain reaction.
        if (other->getDisplayMode() == DISPLAY_MODE_NORMAL)
            other->setIsNeedRemove(true);
        else
            markRemove(other);
    }
}

void PlayLayer::markRemove(CandySprite* candy)
{
    // A candy being re-made carries its old striped mode here. It clears that line without being
    // flagged itself, because it stays on the board.
    if (candy->getDisplayModeDoubleCheck() == DISPLAY_MODE_VERTICAL) {
        clearLine(candy, false);
        return;
    }
    if (candy->getDisplayModeDoubleCheck() == DISPLAY_MODE_HORIZONTAL) {
        clearLine(candy, true);
        return;
    }
    if (candy->getIsNeedRemove() || candy->getIgnoreCheck()) return;
    // Flagged before the effect spreads: another striped candy in the same line calls back here,
    // and the check above ends that exchange.
    candy->setIsNeedRemove(true);
    switch (candy->getDisplayMode()) {
    case DISPLAY_MODE_VERTICAL:
        clearLine(candy, false);
        break;
    case DISPLAY_MODE_HORIZONTAL:
        clearLine(candy, true);
        break;
    case DISPLAY_MODE_BOMB: {
        // A bomb set off by another effect or by the end bonus has no swap partner to name a
        // colour, so one of six is drawn.
        const int colour = static_cast<int>(engine::random48() % 6);
        for (int i = 0; i < m_nWidth * m_nHeight; ++i) {
            CandySprite* other = m_pMatrix[i];
            if (!other || other == candy || other->getImgIndex() != colour) continue;
            if (other->getDisplayMode() == DISPLAY_MODE_NORMAL) {
                engine::log("----------------> i  %d", i);
                other->setIsNeedRemove(true);
            } else {
                markRemove(other);
            }
        }
        break;
    }
    case DISPLAY_MODE_NORMAL:
        break;
    }
}

void PlayLayer::removeCandy()
{
    enum class Kind {
        None,
        Plain,
        Striped
    } kind = Kind::None;
    // Turns flags into animations and may run again while candies are still shrinking. The kind
    // decides who asks for the refill: the end of a striped candy's flash, or this method itself
    // when no striped candy was removed.
    for (int i = 0; i < m_nWidth * m_nHeight; ++i) {
        CandySprite* candy = m_pMatrix[i];
        if (!candy) continue;
        // Plays the old effect of a special that was re-made. Clearing the field afterwards keeps
        // later passes from repeating it.
        if (candy->getDisplayMode() != DISPLAY_MODE_NORMAL && candy->getDisplayModeDoubleCheck() != 0) {
            switch (candy->getDisplayModeDoubleCheck()) {
            case DISPLAY_MODE_VERTICAL:
                explodeSpecialV(candy->getPosition());
                break;
            case DISPLAY_MODE_BOMB:
                playEffect("audio/explode.mp3");
                break;
            case DISPLAY_MODE_HORIZONTAL:
                explodeSpecialH(candy->getPosition());
                break;
            case DISPLAY_MODE_NORMAL:
                break;
            }
            candy->setDisplayModeDoubleCheck(DISPLAY_MODE_NORMAL);
        }
        // The flag stays set until the shrinking ends, so the tag is what prevents a second
        // explosion and a second score.
        if (!candy->getIsNeedRemove() || candy->getTag() == kExplodingTag) continue;
        m_bAnimating = true;
        switch (candy->getDisplayMode()) {
        case DISPLAY_MODE_HORIZONTAL:
            kind = Kind::Striped;
            explodeSpecialH(candy->getPosition());
            break;
        case DISPLAY_MODE_VERTICAL:
            kind = Kind::Striped;
            explodeSpecialV(candy->getPosition());
            break;
        case DISPLAY_MODE_BOMB:
            playEffect("audio/explode.mp3");
            break;
        case DISPLAY_MODE_NORMAL:
            break;
        }
        explodeCandy(candy);
        // Striped wins over Plain whatever the order of the cells, since Plain is set only while
        // nothing else has been recorded.
        if (kind == Kind::None) kind = Kind::Plain;
    }
    if (kind == Kind::Plain) {
        // The refill can be requested at once: update does not look at this flag until the
        // shrinking candies have finished and emptied their cells.
        m_bNeedFillVacancies = true;
        runScoreAnimation(m_vExplodePos, m_nRoundScore);
    }
}

void PlayLayer::explodeCandy(CandySprite* candy)
{
    // Set before the shrinking starts, so that a later removeCandy recognises the candy as already
    // handled.
    candy->setTag(kExplodingTag);
    candy->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.3f, 0),
                                 engine::CallFuncN::create([this](engine::Node* node) { actionEndCallback(node); })));
    const engine::Vec2 at = candy->getPosition();
    m_vExplodePos = at;
    // The nth candy since the combo was reset earns n * 50. A first run of three brings 50 + 100 +
    // 150 = 300, and a cascade of three after it brings 200 + 250 + 300 = 750.
    ++m_nComboCount;
    const int gain = m_nComboCount * 50;
    m_nRoundScore += gain;
    m_nTotalScore += gain;

    if (engine::Sprite* circle = engine::Sprite::create("circle.png")) {
        circle->setPosition(at);
        circle->setScale(0);
        addChild(circle, 10);
        circle->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.0f), engine::RemoveSelf::create()));
    }
    if (engine::ParticleSystem* stars = engine::ParticleSystem::create("stars.plist")) {
        stars->setAutoRemoveOnFinish(true);
        stars->setBlendAdditive(false);
        stars->setPosition(at);
        stars->setScale(0.3f);
        addChild(stars, 20);
    }

    engine::Sprite* icon = nullptr;
    for (size_t k = 0; k < m_vMissionIcons.size(); ++k) {
        // Objective types count from 1 and image indices from 0, hence the + 1.
        if (reinterpret_cast<intptr_t>(m_vMissionIcons[k]->getUserData()) == candy->getImgIndex() + 1) {
            icon = m_vMissionIcons[k];
            // The tag carries the objective's number, 1 to 3, to collectArrived, which has only
            // the icon to go by.
            icon->setTag(static_cast<int>(k) + 1);
            break;
        }
    }
    if (!icon) return;
    const int slot = m_nFlyIndex;
    // Two counts follow one candy: m_nFlyingCount until take-off, which stops update altogether,
    // and m_nArrivingCount until landing, which holds back only the verdict on the move.
    ++m_nFlyingCount;
    ++m_nArrivingCount;
    engine::Sprite* copy = engine::Sprite::createWithSpriteFrame(candy->getSpriteFrame());
    // An empty sprite still has to fly, because its actions lead to collectArrived, and without
    // that m_nArrivingCount would never come back down.
    if (!copy) copy = engine::Sprite::create();
    copy->setPosition(at);
    addChild(copy, 120);
    const engine::Size iconSize = icon->getContentSize();
    const engine::Vec2 target = icon->convertToWorldSpace(engine::Vec2(iconSize.width / 2, iconSize.height / 2));
    // Runs on the layer and matches the copy's own start: 0.3 seconds of growing plus 0.1 per
    // slot. Slot 2 takes off after 0.5 seconds.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.3f + 0.1f * slot), engine::CallFunc::create([this, copy] {
                                     const engine::Size size = copy->getContentSize();
                                     addParticles(copy, "tail.plist", engine::Vec2(size.width / 2, size.height / 2), 0);
                                     --m_nFlyingCount;
                                 })));
    // The spawn lasts as long as its longer part, 0.6 seconds, so slot 2 lands after 0.3 + 0.2 +
    // 0.6 = 1.1 seconds. The count is settled before the copy removes itself.
    copy->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.3f, 1.2f), engine::DelayTime::create(0.1f * slot),
        engine::Spawn::create(engine::ScaleTo::create(0.5f, 0.9f),
                              engine::EaseInOut::create(BezierParabolaTo::create(0.6f, at, target, 20, 60), 1.0f)),
        engine::CallFunc::create([this, icon] { collectArrived(icon); }), engine::RemoveSelf::create()));
    // Slots run from 0 to 5 and start over, so the extra wait never exceeds half a second however
    // many candies are collected.
    m_nFlyIndex = m_nFlyIndex >= 5 ? 0 : m_nFlyIndex + 1;
}

void PlayLayer::collectArrived(engine::Sprite* icon)
{
    const engine::Size size = icon->getContentSize();
    addParticles(icon, "collect.plist", engine::Vec2(size.width / 2, size.height / 2), 0);
    // Candies can land in quick succession; stopping the earlier pulse keeps two scalings from
    // working against each other.
    icon->stopAllActions();
    icon->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.4f), engine::ScaleTo::create(0.1f, 0.7f)));
    playEffect("collect_candy.mp3");
    // A counter may drop below zero when more candies arrive than the objective asked for, so its
    // readers test for less than 1 and not for exactly 0.
    if (icon->getTag() == 1) --m_nMissionLeft1;
    if (icon->getTag() == 2) --m_nMissionLeft2;
    if (icon->getTag() == 3) --m_nMissionLeft3;
    showMissionCounters();
    --m_nArrivingCount;
}

void PlayLayer::showMissionCounters()
{
    const int counters[] = {m_nMissionLeft1, m_nMissionLeft2, m_nMissionLeft3};
    for (size_t k = 0; k < m_vMissionIcons.size() && k < 3; ++k) {
        auto* quantity = LmHelper::findViewByName<engine::ui::Text>(m_vMissionIcons[k], "quantity");
        // A finished objective shows its mark in place of the number, which also hides counts
        // below zero.
        if (counters[k] < 1) {
            if (auto* done = LmHelper::findViewByName<engine::Node>(m_vMissionIcons[k], "btn_done"))
                done->setVisible(true);
            if (quantity) quantity->setVisible(false);
        }
        setText(quantity, counters[k]);
    }
}

void PlayLayer::forgetCandy(CandySprite* candy)
{
    // Both are cleared whichever leaves: the pair is only read by the pass right after the swap.
    if (candy) m_pSrcCandy = m_pDestCandy = nullptr;
}

void PlayLayer::actionEndCallback(engine::Node* node)
{
    auto* candy = static_cast<CandySprite*>(node);
    const int index = candy->getRow() * m_nWidth + candy->getCol();
    // The cell is emptied only if it still holds this candy; another may have taken the place
    // while this one was shrinking.
    if (m_pMatrix && index >= 0 && index < m_nWidth * m_nHeight && m_pMatrix[index] == candy)
        m_pMatrix[index] = nullptr;
    // Dropped before the node goes, so that the swap pair cannot keep pointing at a removed candy.
    forgetCandy(candy);
    candy->removeFromParent();
    setText(m_pScoreLabel, m_nTotalScore);
    const int threeStars = m_pMissionCfg ? m_pMissionCfg->getThreeStarsScore() : 0;
    // A level without a positive three-star score keeps the progress at 0 and avoids a division by
    // zero.
    const float progress = threeStars > 0 ? static_cast<float>(m_nTotalScore) / static_cast<float>(threeStars) : 0.0f;
    if (m_pProgressBar) m_pProgressBar->setPercent(progress * 100);
    // With a three-star score of 5000, the first star needs more than 600 points, the second more
    // than 2200 and the third at least 5000. Stars are only switched on here; restartGame switches
    // them off.
    const bool earned[] = {progress > 0.12f, progress > 0.44f, progress >= 1.0f};
    for (size_t k = 0; k < m_vStarMarks.size() && k < 3; ++k) {
        if (earned[k]) m_vStarMarks[k]->setSelected(true);
    }
}

void PlayLayer::explodeSpecialH(engine::Vec2 point)
{
    LoadedLayout flash = loadLayout("lighting.csb", winSize());
    if (!flash.node) {
        // No flash to end: the refill it would have asked for comes at once.
        m_bNeedFillVacancies = true;
        return;
    }
    playEffect("audio/explode.mp3");
    // The same layout serves both directions: explodeSpecialV uses it as it is, and here it is
    // turned on its side.
    flash.node->setRotation(90);
    flash.node->setPosition(point);
    addChild(flash.node, 210);
    engine::Node* node = flash.node;
    // The refill waits for the end of the flash. If the animation cannot play, the same two steps
    // are done at once, or the emptied cells would stay empty.
    if (!playOnce(flash.timeline, "IN", [this, node] {
            m_bNeedFillVacancies = true;
            node->removeFromParent();
        })) {
        m_bNeedFillVacancies = true;
        node->removeFromParent();
    }
    // Placed along the cleared row. The score shown was gathered before this call, as removeCandy
    // scores the striped candy itself only afterwards.
    runScoreAnimation(engine::Vec2(m_fMatrixLeftBottomX + 3.5f * CandySprite::getContentWidth(), point.y),
                      m_nRoundScore);
}

void PlayLayer::explodeSpecialV(engine::Vec2 point)
{
    LoadedLayout flash = loadLayout("lighting.csb", winSize());
    if (!flash.node) {
        m_bNeedFillVacancies = true;
        return;
    }
    flash.node->setPosition(point);
    addChild(flash.node, 210);
    engine::Node* node = flash.node;
    // As with the horizontal flash, the end of the animation requests the refill, and a refused
    // animation requests it right away.
    if (!playOnce(flash.timeline, "IN", [this, node] {
            m_bNeedFillVacancies = true;
            node->removeFromParent();
        })) {
        m_bNeedFillVacancies = true;
        node->removeFromParent();
    }
    runScoreAnimation(engine::Vec2(point.x, m_fMatrixLeftBottomY + 4 * CandySprite::getContentWidth()), m_nRoundScore);
    playEffect("audio/explode.mp3");
}

void PlayLayer::runScoreAnimation(engine::Vec2 point, int score)
{
    // A lone first candy is worth 50 and shows nothing. The early return leaves m_nRoundScore as
    // it is, so those points join the next popup: 50 + 100 appear as 150.
    if (score <= 99) return;
    LoadedLayout popup = loadLayout("plus.csb", lumoFramework::SCREEN_SIZE);
    if (!popup.node) return;
    popup.node->setPosition(point);
    addChild(popup.node, 200);
    engine::Node* node = popup.node;
    playOnce(popup.timeline, "in", [node] { node->removeFromParent(); });
    setText(LmHelper::findViewByName<engine::ui::TextAtlas>(node, "score_plus"), score);
    m_nRoundScore = 0;
}

// ---- The per-frame driver and the level end ----

bool PlayLayer::allMissionsDone() const
{
    // An unused objective has a count of 0 and so never holds the level open.
    return m_nMissionLeft1 < 1 && m_nMissionLeft2 < 1 && m_nMissionLeft3 < 1;
}

void PlayLayer::update(float)
{
    // Candies waiting for take-off stop the whole frame, including the refill, so the collected
    // copies leave before the board moves on.
    if (m_nFlyingCount > 0) return;
    if (!m_bAnimating && checkDeadGame()) {
        unscheduleUpdate();
        showShufflingAnimation();
    }
    // Other methods raise the flag when they set something in motion. It is lowered here, once no
    // candy in the matrix has a running action.
    if (m_bAnimating) {
        m_bAnimating = false;
        for (int i = 0; i < m_nWidth * m_nHeight; ++i) {
            if (m_pMatrix[i] && m_pMatrix[i]->getNumberOfRunningActions() > 0) {
                m_bAnimating = true;
                break;
            }
        }
    }
    m_bTouchEnable = !m_bAnimating;
    if (m_bAnimating) return;
    // The refill comes before the search for runs, so that runs are looked for on a full board;
    // the next frames then wait for the fall.
    if (m_bNeedFillVacancies) {
        fillVacancies();
        m_bNeedFillVacancies = false;
        // The refill has just set candies falling: a finger must not pick or swap one in mid-air.
        m_bTouchEnable = false;
        return;
    }
    checkAndRemoveChain();
    if (m_bAnimating || m_bNeedFillVacancies || m_nFlyingCount != 0) {
        // A finger must not swap a candy that this pass has just set shrinking: its cell would be lost.
        m_bTouchEnable = false;
        return;
    }
    // The move is judged only once every collected candy has landed and every marked candy is gone.
    if (!isSettled()) return;

    // A changed number of moves marks a move not yet praised, so its combo is reported once, after
    // the cascades are over.
    if (m_nReportedSteps != m_nLeftSteps) {
        m_nReportedSteps = m_nLeftSteps;
        openComboPraise(m_nComboCount);
    }
    // A won level ends in stages, one step per settled board: spare moves become striped candies,
    // then the specials go off one by one, and the popup opens last. The objectives are tested
    // before the moves, so reaching them with the last move still wins.
    if (allMissionsDone()) {
        if (m_nLeftSteps >= 1) {
            changeLeftStepsToCandy();
        } else if (!m_bBonusDone) {
            m_nComboCount = 0;
            checkSpecialCandyAndExplode();
        } else if (!m_bEndPopupShown) {
            m_bEndPopupShown = true;
            m_bLevelWon = true;
            openEndPopup(true);
        }
        return;
    }
    if (m_nLeftSteps < 1 && !m_bEndPopupShown) {
        // The board rests while the offer is open, and onExtraMovesResult starts update again. If
        // no offer opens, the level is lost at once.
        unscheduleUpdate();
        if (!openExtraMovesOffer()) {
            scheduleUpdate();
            m_bEndPopupShown = true;
            openEndPopup(false);
        }
    }
}

void PlayLayer::onExtraMovesResult(bool watched)
{
    // Needed for both answers, because update was switched off before the offer. Five more moves
    // let play go on; a refusal marks the end popup as shown before opening it, so update does not
    // make the offer again.
    scheduleUpdate();
    if (watched) {
        m_nLeftSteps += 5;
        setText(m_pLeftStepsLabel, m_nLeftSteps);
        return;
    }
    m_bEndPopupShown = true;
    openEndPopup(false);
}

void PlayLayer::fillVacancies()
{
    // Back to the default direction: a run of four made by the falling candies becomes a vertical
    // striped candy.
    m_bMovingVertical = true;
    m_bAnimating = true;
    const float winH = winSize().height;
    int empties[kWidth] = {};
    for (int col = 0; col < m_nWidth; ++col) {
        // Counts the gaps met so far from the bottom up, which is how far a candy above them must
        // fall. With rows 1 and 2 empty, the candy in row 3 moves to row 1 and the one in row 4 to
        // row 2.
        int empty = 0;
        for (int row = 0; row < m_nHeight; ++row) {
            CandySprite* candy = m_pMatrix[row * m_nWidth + col];
            if (!candy) {
                ++empty;
                continue;
            }
            if (empty == 0) continue;
            const int newRow = row - empty;
            // The matrix changes at once while the candy is still falling. Going upwards means the
            // target cell has already been vacated.
            m_pMatrix[newRow * m_nWidth + col] = candy;
            m_pMatrix[row * m_nWidth + col] = nullptr;
            candy->setRow(newRow);
            candy->stopAllActions();
            const engine::Vec2 start = candy->getPosition();
            const engine::Vec2 end = positionOfItem(newRow, col);
            // The time follows the distance: a drop of 284 on a screen 1136 high takes 0.25
            // seconds.
            dropCandyTo(candy, end, (start.y - end.y) / winH);
        }
        empties[col] = empty;
    }
    for (int col = 0; col < m_nWidth; ++col) {
        // After the drop the gaps are at the top: with 8 rows and 2 gaps, new candies go into rows
        // 6 and 7.
        for (int row = m_nHeight - empties[col]; row < m_nHeight; ++row) createAndDropCandy(row, col);
    }
}

bool PlayLayer::checkDeadGame()
{
    for (int i = 0; i < m_nWidth * m_nHeight; ++i) {
        CandySprite* candy = m_pMatrix[i];
        if (!candy) continue;
        // A swap with a bomb is always accepted by swapCandy, so one bomb is enough for a possible
        // move.
        if (candy->getDisplayMode() == DISPLAY_MODE_BOMB) return false;
        const int row = candy->getRow();
        const int col = candy->getCol();
        // Only the runs of the candy being moved are examined, so a pair of neighbours is tried
        // from both sides to cover the other one too.
        const int tries[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const auto& step : tries) {
            const int otherRow = row + step[0];
            const int otherCol = col + step[1];
            if (otherRow < 0 || otherRow >= m_nHeight || otherCol < 0 || otherCol >= m_nWidth) continue;
            CandySprite*& here = m_pMatrix[row * m_nWidth + col];
            CandySprite*& there = m_pMatrix[otherRow * m_nWidth + otherCol];
            // A gap means that a refill is still due, so the board is not called dead yet.
            if (!there) return false;
            CandySprite* other = there;
            // The trial swap moves the cells and the recorded rows and columns together, as the
            // chain searches read both. Everything is put back before the result is judged, so an
            // early return leaves the board unchanged.
            std::swap(here, there);
            candy->setRow(otherRow);
            candy->setCol(otherCol);
            other->setRow(row);
            other->setCol(col);
            std::list<CandySprite*> horizontal, vertical;
            getColChain(candy, horizontal);
            getRowChain(candy, vertical);
            std::swap(here, there);
            candy->setRow(row);
            candy->setCol(col);
            other->setRow(otherRow);
            other->setCol(otherCol);
            if (horizontal.size() >= 3 || vertical.size() >= 3) return false;
        }
    }
    engine::log("------------------- dead game -------------------");
    return true;
}

void PlayLayer::showShufflingAnimation()
{
    LoadedLayout notice = loadLayout("shuffling.csb", lumoFramework::SCREEN_SIZE);
    if (!notice.node) {
        // Without the notice nothing would ever restart the board: shuffle at once.
        resetGame();
        return;
    }
    addChild(notice.node, 100);
    engine::Node* node = notice.node;
    // The notice is removed and the board replaced in one step, used both at the end of the
    // animation and at once when it cannot play.
    auto done = [this, node] {
        node->removeFromParent();
        resetGame();
    };
    if (!playOnce(notice.timeline, "in", done)) done();
}

void PlayLayer::changeLeftStepsToCandy()
{
    if (m_nLeftSteps == 0) return;
    // update pauses for 0.4 seconds so that the conversions appear one at a time; the scheduled
    // call below starts it again.
    unscheduleUpdate();
    const int cells = m_nWidth * m_nHeight;
    // The random draw below repeats until it hits a plain candy, so it may begin only when there
    // is at least one.
    bool anyPlain = false;
    for (int i = 0; i < cells && !anyPlain; ++i) {
        anyPlain = m_pMatrix[i] && m_pMatrix[i]->getDisplayMode() == DISPLAY_MODE_NORMAL;
    }
    if (anyPlain) {
        // Empty cells are drawn again too (a striped flash may still hold the refill back).
        int index = static_cast<int>(engine::random48() % cells);
        while (!m_pMatrix[index] || m_pMatrix[index]->getDisplayMode() != DISPLAY_MODE_NORMAL) {
            index = static_cast<int>(engine::random48() % cells);
        }
        CandySprite* candy = m_pMatrix[index];
        // The direction follows the cell's index: index 10 gives a horizontal stripe, index 11 a
        // vertical one.
        candy->setDisplayMode(index % 2 == 0 ? DISPLAY_MODE_HORIZONTAL : DISPLAY_MODE_VERTICAL);
        playEffect("audio/3_star.mp3");
        runScoreAnimation(candy->getPosition(), MissionCfgManager::getInstance()->getMissionLevel() * 1000);
    }
    scheduleOnce([this](float) { scheduleUpdate(); }, 0.4f, kBonusSchedule);
    // The move is used up even when no plain candy was left to convert, otherwise the bonus would
    // never reach its next stage.
    --m_nLeftSteps;
    // Kept level with the moves so that update does not take the conversion for a player's move
    // and praise it.
    m_nReportedSteps = m_nLeftSteps;
    setText(m_pLeftStepsLabel, m_nLeftSteps);
}

void PlayLayer::pauseGame()
{
    openPause();
}

void PlayLayer::restartCallFunc()
{
    // Stopped first, because the new board stays empty until the objectives have played and update
    // would take an empty board for a dead one.
    unscheduleUpdate();
    restartGame();
}

// ---- The test seam ----

bool PlayLayer::isSettled() const
{
    // Landing candies count here, though update's first test looks only at take-offs: cascades may
    // go on during a flight, but the objectives are not judged before their counters are up to
    // date.
    if (!m_pMatrix || m_bAnimating || m_bNeedFillVacancies || m_nFlyingCount > 0 || m_nArrivingCount > 0) return false;
    for (int i = 0; i < m_nWidth * m_nHeight; ++i) {
        if (m_pMatrix[i] && (m_pMatrix[i]->getIsNeedRemove() || m_pMatrix[i]->getNumberOfRunningActions() > 0))
            return false;
    }
    return true;
}

CandySprite* PlayLayer::getCandy(int row, int col) const
{
    if (!m_pMatrix || row < 0 || row >= m_nHeight || col < 0 || col >= m_nWidth) return nullptr;
    return m_pMatrix[row * m_nWidth + col];
}

void PlayLayer::setCandy(int row, int col, int colour, DisplayMode mode)
{
    if (!m_pMatrix || row < 0 || row >= m_nHeight || col < 0 || col >= m_nWidth) return;
    CandySprite*& cell = m_pMatrix[row * m_nWidth + col];
    if (cell) {
        // The swap pair is dropped only when it includes the candy being replaced; a pick
        // elsewhere on the board survives.
        if (cell == m_pSrcCandy || cell == m_pDestCandy) forgetCandy(cell);
        cell->removeFromParent();
        cell = nullptr;
    }
    CandySprite* candy = CandySprite::createWithColour(row, col, colour);
    if (!candy) return;
    // Placed directly on its cell without a fall, so the new candy has no running action from here
    // to keep the board from being settled.
    candy->setPosition(positionOfItem(row, col));
    if (mode != DISPLAY_MODE_NORMAL) candy->setDisplayMode(mode);
    m_pSpriteBatch->addChild(candy, 20);
    cell = candy;
}

int PlayLayer::getMissionLeft(int mission) const
{
    // Objectives are numbered from 1. The value can be negative after surplus candies, and an
    // unknown number gives 0.
    switch (mission) {
    case 1:
        return m_nMissionLeft1;
    case 2:
        return m_nMissionLeft2;
    case 3:
        return m_nMissionLeft3;
    default:
        return 0;
    }
}

void PlayLayer::playEffect(const std::string& file)
{
    engine::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}
