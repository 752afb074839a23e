#pragma once
// The state that outlives a scene change: the current girl, first-visit flags, the UI font of the
// language, the launch time, the pending rewarded-video item, the native icon's placement, the
// sharing lock and the hub's lead-in voice flag. Never written to disk. GL thread only.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/SingleTon.h"
#include "engine/base/Geometry.h"

class CSVParse;

namespace engine {
class Node;
namespace armature {
class Armature;
}
namespace skeleton {
class SkeletonAnimation;
}
} // namespace engine

class GameData : public SingleTon<GameData> {
public:
    // The studios whose finished stars are counted.
    enum MType {
        MAKE_UP,
        DRESS_UP,
        NAIL,
        CAKE,
    };

    // Releases the held model and sprite.
    ~GameData() override;

    // The dressed full-body model, retained; a setter given the object already held does nothing.
    virtual engine::Node* getDressModel() const;
    virtual void setDressModel(engine::Node* model);
    // A makeup picture sprite, retained like the model.
    virtual engine::Node* getMakeUpSprite() const;
    virtual void setMakeUpSprite(engine::Node* sprite);
    // The current girl, 1 to 4.
    virtual int getModeId() const;
    virtual void setModeId(int modeId);
    virtual std::string getLatestType() const;
    virtual void setLatestType(std::string latestType);
    virtual int getPkTotalScore() const;
    virtual void setPkTotalScore(int score);
    virtual bool getCakeCream() const;
    virtual void setCakeCream(bool cakeCream);
    // First folder of the painting logic's target pictures ("makeup" or "cake").
    virtual std::string getLogicParentTypeFile() const;
    virtual void setLogicParentTypeFile(std::string folder);
    virtual bool getFirstToHome() const;
    virtual void setFirstToHome(bool first);
    virtual bool getFirstEnterNailScene() const;
    virtual void setFirstEnterNailScene(bool first);
    // The TTF file for labels made in code, set by every Localization::getString.
    virtual std::string getLanguageFont() const;
    virtual void setLanguageFont(std::string font);
    // Wall-clock seconds at launch.
    virtual long getLaunchTime() const;
    virtual void setLaunchTime(long seconds);
    // The item whose rewarded video was asked for, as decimal text.
    virtual std::string getRewardAdsName() const;
    virtual void setRewardAdsName(std::string name);
    virtual bool getCurSceneShowNativeIcon() const;
    virtual void setCurSceneShowNativeIcon(bool show);
    virtual engine::Vec2 getCurSceneShowNativeIconPos() const;
    virtual void setCurSceneShowNativeIconPos(engine::Vec2 position);
    // The node holding the native icon; not retained.
    virtual engine::Node* getShowNativeIconParent() const;
    virtual void setShowNativeIconParent(engine::Node* parent);

    // Maps a part type to the folder of its pictures.
    using FolderFunc = std::function<std::string(const std::string& type)>;

    // Dress choices: girl id -> part type -> item index; 0 where nothing was chosen.
    void insertIndexData(int modelId, const std::string& type, long index);
    void insertIndexData(const std::string& type, long index);
    void insertDefaultIndexData(int modelId, const std::string& type, long index);
    long getIndexByType(const std::string& type) const;
    std::map<std::string, long> getCurModelIndexMap() const;
    std::vector<std::string> getTypeNames() const;
    void clearIndexData();
    // The girl's choices become her defaults (none when she has no defaults).
    void resetModelIndex(int modelId);
    // Fills the choices and the defaults from a table headed "modelId", type, type, ...
    void initConfig(const std::string& path);
    void csvParse(CSVParse* table);
    // Puts every choice of the current girl back on the model, types in ascending order.
    void changedByIndexData(engine::armature::Armature* model, const FolderFunc& folder);
    void changedByIndexData(engine::skeleton::SkeletonAnimation* model, const FolderFunc& folder);
    // One item on the bones (slots) "type_1", "type_2", ...: folder/type/index_i.png, or for part 1
    // folder/type/index.png; a part without a picture is hidden when hideMissing, else left.
    void changeClothes(engine::armature::Armature* model, const std::string& type, long index, const FolderFunc& folder,
                       bool hideMissing);
    void changeClothesWithSpine(engine::skeleton::SkeletonAnimation* model, const std::string& type, long index,
                                const FolderFunc& folder, bool hideMissing);
    void setSlotsVisiable(engine::skeleton::SkeletonAnimation* model, const std::string& slotName, bool visible);

    void clearMakeUpSprite();
    // Allows sharing again 30 s from now; asking again while that is pending keeps the pending one.
    void delayResetShareStatus();
    // 0 for a kind never stored.
    int getMFinishedStar(MType type);
    void insertMFinishedStar(MType type, int stars);
    void clearMFinishedStar();

    // For tests: the values a launch starts with (held objects released, choices and stars dropped,
    // a pending share reset cancelled), so a test does not depend on the ones before it.
    void reset();

    // The photo preview's sharing lock: false from a share result until delayResetShareStatus fires.
    bool m_bShareAllowed = true;
    // The hub plays its lead-in voice line on the first entry after each visit of the home screen.
    bool m_bMapLeadVoicePending = true;

private:
    friend class SingleTon<GameData>;
    GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    engine::Node* m_pDressModel = nullptr;
    engine::Node* m_pMakeUpSprite = nullptr;
    int m_iModeId = 1;
    std::string m_sLatestType;
    int m_iPkTotalScore = 0;
    bool m_bCakeCream = false;
    std::string m_sLogicParentTypeFile = "makeup";
    bool m_bFirstToHome = true;
    bool m_bFirstEnterNailScene = true;
    std::string m_sLanguageFont = "assets_ld/SF_Wonder_Comic_Bold.ttf";
    long m_lLaunchTime = 0;
    std::string m_sRewardAdsName;
    bool m_bCurSceneShowNativeIcon = false;
    engine::Vec2 m_curSceneShowNativeIconPos;
    engine::Node* m_pShowNativeIconParent = nullptr;

    // Dress choices: part types of the choice table, and girl id -> part type -> item index.
    std::vector<std::string> m_typeNames;
    std::map<int, std::map<std::string, long>> m_indexData;
    std::map<int, std::map<std::string, long>> m_defaultIndexData;
    std::map<MType, int> m_finishedStars;
};
