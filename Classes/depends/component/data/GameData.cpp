/*
 * Holds play state shared between scenes and dresses a model from stored item choices. initConfig
 * hands a table to csvParse, which fills the part types, the choices and the defaults; later picks
 * arrive through insertIndexData. The changedByIndexData overloads walk the current girl's choices
 * and pass them to the armature or the skeleton dressing method, which swaps pictures part by
 * part. Calls without a girl id use the one last given to setModeId, so it has to be set before
 * them.
 */
#include "depends/component/data/GameData.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "LumoFramework/ZembraLibrary/spine/SpineUtils.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Slot.h"

namespace {

// Together with the target object this key identifies the timer, so delayResetShareStatus and
// reset must use the same one.
const char* kShareResetKey = "delayResetShareStatus";
// Seconds after a share result before the preview may share again.
const float kShareResetDelay = 30.0f;

// Keeps value in held: retains the new one, releases the old one; the one already held stays as is.
void holdRetained(engine::Node*& held, engine::Node* value)
{
    if (held == value) return;
    // Retaining first matters when the new node is kept alive only by the old one, for example as
    // its child: releasing the old one first could destroy both.
    if (value) value->retain();
    if (held) held->release();
    held = value;
}

const char* kNoModelAssert = "没有初始化dress界面的模特...";

std::string partName(const std::string& type, int number)
{
    char name[256];
    std::snprintf(name, sizeof(name), "%s_%d", type.c_str(), number);
    return name;
}

// folder/type/index_number.png, or folder/type/index.png when number is 0.
std::string partPicture(const std::string& folder, const std::string& type, long index, int number)
{
    // With folder "dress", type "hair" and index 12, number 2 gives dress/hair/12_2.png and number
    // 0 gives dress/hair/12.png. Text beyond 511 characters is cut.
    char path[512];
    if (number > 0) {
        std::snprintf(path, sizeof(path), "%s/%s/%ld_%d.png", folder.c_str(), type.c_str(), index, number);
    } else {
        std::snprintf(path, sizeof(path), "%s/%s/%ld.png", folder.c_str(), type.c_str(), index);
    }
    return path;
}

void setSlotAlpha(engine::skeleton::Slot* slot, float alpha)
{
    engine::Color4F color = slot->getColor();
    color.a = alpha;
    slot->setColor(color);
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
    // The repeat count 0 with the delay makes this one call after 30 seconds. The lambda captures
    // this object, and the timer starts paused when the director is paused. This method itself
    // does not set the flag to false.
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

void GameData::reset()
{
    // Cancelled first: a timer left running would set m_bShareAllowed in the middle of whatever
    // comes next.
    engine::Director::getInstance()->getScheduler()->unschedule(kShareResetKey, this);
    engine::safeRelease(m_pDressModel);
    engine::safeRelease(m_pMakeUpSprite);
    // These values repeat the initialisers in the class, so a changed default or a new field has
    // to be entered in both places.
    m_iModeId = 1;
    m_sLatestType.clear();
    m_iPkTotalScore = 0;
    m_bCakeCream = false;
    m_sLogicParentTypeFile = "makeup";
    m_bFirstToHome = true;
    m_bFirstEnterNailScene = true;
    m_sLanguageFont = "assets_ld/SF_Wonder_Comic_Bold.ttf";
    m_lLaunchTime = 0;
    m_sRewardAdsName.clear();
    m_bCurSceneShowNativeIcon = false;
    m_curSceneShowNativeIconPos = engine::Vec2::ZERO;
    m_pShowNativeIconParent = nullptr;
    m_typeNames.clear();
    m_indexData.clear();
    m_defaultIndexData.clear();
    m_finishedStars.clear();
    m_bShareAllowed = true;
    m_bMapLeadVoicePending = true;
}

void GameData::insertIndexData(int modelId, const std::string& type, long index)
{
    m_indexData[modelId][type] = index;
}

void GameData::insertIndexData(const std::string& type, long index)
{
    insertIndexData(m_iModeId, type, index);
}

void GameData::insertDefaultIndexData(int modelId, const std::string& type, long index)
{
    m_defaultIndexData[modelId][type] = index;
}

long GameData::getIndexByType(const std::string& type) const
{
    auto girl = m_indexData.find(m_iModeId);
    if (girl == m_indexData.end()) return 0;
    auto found = girl->second.find(type);
    return found == girl->second.end() ? 0 : found->second;
}

std::map<std::string, long> GameData::getCurModelIndexMap() const
{
    auto girl = m_indexData.find(m_iModeId);
    return girl == m_indexData.end() ? std::map<std::string, long>() : girl->second;
}

std::vector<std::string> GameData::getTypeNames() const
{
    return m_typeNames;
}

void GameData::clearIndexData()
{
    m_indexData.clear();
}

void GameData::resetModelIndex(int modelId)
{
    // Clearing before copying means a type without a default disappears. With defaults hair 3 and
    // choices hair 7, shoes 2, the girl ends with hair 3 alone, and shoes read as 0.
    std::map<std::string, long>& current = m_indexData[modelId];
    current.clear();
    auto defaults = m_defaultIndexData.find(modelId);
    if (defaults != m_defaultIndexData.end()) current = defaults->second;
}

void GameData::initConfig(const std::string& path)
{
    // Emptied before loading because csvParse appends. When the table cannot be opened the type
    // list stays empty, but earlier choices and defaults remain.
    m_typeNames.clear();
    CSVParse* table = CSVParse::create(path, false);
    if (!table) {
        engine::log("csv file has some problems.");
        return;
    }
    csvParse(table);
}

void GameData::csvParse(CSVParse* table)
{
    clearIndexData();
    // Column 0 holds the modelId heading, so types start at 1. The first empty heading ends the
    // list, and columns after a gap are not read.
    for (unsigned int column = 1;; ++column) {
        std::string type = table->getData(0, column);
        if (type.empty()) break;
        m_typeNames.push_back(type);
    }
    for (unsigned int row = 1; row < table->getRows(); ++row) {
        // Headings modelId, hair, shoes with a row 2, 5, 0 store hair 5 and shoes 0 for girl 2, as
        // choices and as defaults. Text that is no number counts as 0.
        int modelId = std::atoi(table->getDatas(row, "modelId"));
        for (const std::string& type : m_typeNames) {
            long index = std::atol(table->getDatas(row, type.c_str()));
            insertIndexData(modelId, type, index);
            insertDefaultIndexData(modelId, type, index);
        }
    }
}

void GameData::changedByIndexData(engine::armature::Armature* model, const FolderFunc& folder)
{
    for (const auto& [type, index] : getCurModelIndexMap()) {
        engine::logAt(engine::LogLevel::Debug, "已经存在的位置信息：%s   -   %ld", type.c_str(), index);
        // Passing true for hideMissing clears parts left from an earlier outfit: when the chosen
        // index has no picture for a part, that part is hidden instead of kept.
        changeClothes(model, type, index, folder, true);
    }
}

void GameData::changedByIndexData(engine::skeleton::SkeletonAnimation* model, const FolderFunc& folder)
{
    for (const auto& [type, index] : getCurModelIndexMap()) {
        engine::logAt(engine::LogLevel::Debug, "已经存在的位置信息：%s   -   %ld", type.c_str(), index);
        engine::logAt(engine::LogLevel::Debug, "=================>:TYPE:%s - IDX:%ld", type.c_str(), index);
        changeClothesWithSpine(model, type, index, folder, true);
    }
}

void GameData::changeClothes(engine::armature::Armature* model, const std::string& type, long index,
                             const FolderFunc& folder, bool hideMissing)
{
    if (!model) {
        engine::reportAssert(kNoModelAssert, __FILE__, "changeClothes", __LINE__);
        return;
    }
    const std::string dir = folder(type);
    // Bones are numbered from 1 without gaps; the first missing number ends the item, so bones
    // after a gap are not touched.
    for (int i = 1;; ++i) {
        engine::armature::Bone* bone = model->getBone(partName(type, i));
        if (!bone) break;
        engine::Sprite* picture = engine::Sprite::create(partPicture(dir, type, index, i));
        // Only part 1 may use the unnumbered picture. For index 12, bone 1 tries 12_1.png and then
        // 12.png, while bone 2 tries 12_2.png alone.
        if (!picture && i == 1) picture = engine::Sprite::create(partPicture(dir, type, index, 0));
        if (picture) {
            // Display 0 is selected before its node is asked for, because a part hidden earlier
            // was left on display -1.
            bone->changeDisplayWithIndex(0, true);
            // The new sprite only lends its frame; the bone keeps its own node, and a node that is
            // no sprite is left unchanged.
            if (auto* shown = dynamic_cast<engine::Sprite*>(bone->getDisplayRenderNode())) {
                shown->setSpriteFrame(picture->getSpriteFrame());
            }
        } else if (hideMissing) {
            bone->changeDisplayWithIndex(-1, true);
        }
    }
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

void GameData::changeClothesWithSpine(engine::skeleton::SkeletonAnimation* model, const std::string& type, long index,
                                      const FolderFunc& folder, bool hideMissing)
{
    if (!model) {
        engine::reportAssert(kNoModelAssert, __FILE__, "changeClothesWithSpine", __LINE__);
        return;
    }
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    const std::string dir = folder(type);
    for (int i = 1;; ++i) {
        std::string slotName = partName(type, i);
        engine::skeleton::Slot* slot = model->findSlot(slotName);
        if (!slot) break;
        // Slots take a texture from the cache, not a sprite, with the same file names and the same
        // fallback for part 1 as changeClothes.
        engine::Texture2D* picture = cache->addImage(partPicture(dir, type, index, i));
        if (!picture && i == 1) picture = cache->addImage(partPicture(dir, type, index, 0));
        if (picture) {
            // Alpha goes back to 1 since an earlier item may have hidden this part with alpha 0.
            setSlotAlpha(slot, 1.0f);
            SpineUtils::changeDisplay(model, slotName, picture);
        } else if (hideMissing) {
            setSlotAlpha(slot, 0.0f);
        }
    }
    cache->removeUnusedTextures();
}

void GameData::setSlotsVisiable(engine::skeleton::SkeletonAnimation* model, const std::string& slotName, bool visible)
{
    if (!model) {
        engine::reportAssert(kNoModelAssert, __FILE__, "setSlotsVisiable", __LINE__);
        return;
    }
    // A name without a slot is ignored. Visibility is alpha alone, so a later
    // changeClothesWithSpine that finds a picture for this slot shows it again.
    if (engine::skeleton::Slot* slot = model->findSlot(slotName)) setSlotAlpha(slot, visible ? 1.0f : 0.0f);
}
