#include "depends/component/data/GameData.h"

#include <utility>

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Node.h"

namespace {

const char* kShareResetKey = "delayResetShareStatus";
// Seconds after a share result before the preview may share again.
const float kShareResetDelay = 30.0f;

// Keeps value in held: retains the new one, releases the old one; the one already held stays as is.
void holdRetained(engine::Node*& held, engine::Node* value)
{
    if (held == value) return;
    if (value) value->retain();
    if (held) held->release();
    held = value;
}

} // namespace

GameData::GameData() = default;

GameData::~GameData()
{
    engine::safeRelease(m_pDressModel);
    engine::safeRelease(m_pMakeUpSprite);
}

engine::Node* GameData::getDressModel() const
{
    return m_pDressModel;
}

void GameData::setDressModel(engine::Node* model)
{
    holdRetained(m_pDressModel, model);
}

engine::Node* GameData::getMakeUpSprite() const
{
    return m_pMakeUpSprite;
}

void GameData::setMakeUpSprite(engine::Node* sprite)
{
    holdRetained(m_pMakeUpSprite, sprite);
}

int GameData::getModeId() const
{
    return m_iModeId;
}

void GameData::setModeId(int modeId)
{
    m_iModeId = modeId;
}

std::string GameData::getLatestType() const
{
    return m_sLatestType;
}

void GameData::setLatestType(std::string latestType)
{
    m_sLatestType = std::move(latestType);
}

int GameData::getPkTotalScore() const
{
    return m_iPkTotalScore;
}

void GameData::setPkTotalScore(int score)
{
    m_iPkTotalScore = score;
}

bool GameData::getCakeCream() const
{
    return m_bCakeCream;
}

void GameData::setCakeCream(bool cakeCream)
{
    m_bCakeCream = cakeCream;
}

std::string GameData::getLogicParentTypeFile() const
{
    return m_sLogicParentTypeFile;
}

void GameData::setLogicParentTypeFile(std::string folder)
{
    m_sLogicParentTypeFile = std::move(folder);
}

bool GameData::getFirstToHome() const
{
    return m_bFirstToHome;
}

void GameData::setFirstToHome(bool first)
{
    m_bFirstToHome = first;
}

bool GameData::getFirstEnterNailScene() const
{
    return m_bFirstEnterNailScene;
}

void GameData::setFirstEnterNailScene(bool first)
{
    m_bFirstEnterNailScene = first;
}

std::string GameData::getLanguageFont() const
{
    return m_sLanguageFont;
}

void GameData::setLanguageFont(std::string font)
{
    m_sLanguageFont = std::move(font);
}

long GameData::getLaunchTime() const
{
    return m_lLaunchTime;
}

void GameData::setLaunchTime(long seconds)
{
    m_lLaunchTime = seconds;
}

std::string GameData::getRewardAdsName() const
{
    return m_sRewardAdsName;
}

void GameData::setRewardAdsName(std::string name)
{
    m_sRewardAdsName = std::move(name);
}

bool GameData::getCurSceneShowNativeIcon() const
{
    return m_bCurSceneShowNativeIcon;
}

void GameData::setCurSceneShowNativeIcon(bool show)
{
    m_bCurSceneShowNativeIcon = show;
}

engine::Vec2 GameData::getCurSceneShowNativeIconPos() const
{
    return m_curSceneShowNativeIconPos;
}

void GameData::setCurSceneShowNativeIconPos(engine::Vec2 position)
{
    m_curSceneShowNativeIconPos = position;
}

engine::Node* GameData::getShowNativeIconParent() const
{
    return m_pShowNativeIconParent;
}

void GameData::setShowNativeIconParent(engine::Node* parent)
{
    m_pShowNativeIconParent = parent;
}

void GameData::clearMakeUpSprite()
{
    engine::safeRelease(m_pMakeUpSprite);
}

void GameData::delayResetShareStatus()
{
    engine::Director* director = engine::Director::getInstance();
    director->getScheduler()->schedule([this](float) { m_bShareAllowed = true; }, this, 0.0f, 0, kShareResetDelay,
                                       director->isPaused(), kShareResetKey);
}

int GameData::getMFinishedStar(MType type)
{
    auto found = m_finishedStars.find(type);
    return found == m_finishedStars.end() ? 0 : found->second;
}

void GameData::insertMFinishedStar(MType type, int stars)
{
    m_finishedStars[type] = stars;
}

void GameData::clearMFinishedStar()
{
    m_finishedStars.clear();
}
