#pragma once
// The one way between the six main scenes: a 1 s fade to the loading screen, which builds the target
// (behind its own 1 s fade) after at least 3 whole seconds.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/ads/AdsType.h"
#include "LumoFramework/ZembraLibrary/utils/SingleTon.h"

namespace engine {
class Node;
class Scene;
} // namespace engine

class SceneEnter : public SingleTon<SceneEnter> {
public:
    // The main scenes, named after their classes.
    enum SceneType : int {
        HomeScene = 1,
        MapScene = 2,
        NailScene = 3,
        MakeUpScene = 4,
        DressUpScene = 5,
        CakeScene = 6,
    };
    // The advertising kinds (ADS_TYPE); every caller passes ADS_NONE and it changes nothing.
    enum AdsType : int {
        ADS_BANNER = ADS_TYPE_BANNER,
        ADS_INTERSTITIAL = ADS_TYPE_INTERSTITIAL,
        ADS_CROSSPROMO = ADS_TYPE_CROSSPROMO,
        ADS_REWARDED = ADS_TYPE_REWARDED,
        ADS_NONE = ADS_TYPE_NONE,
    };
    // Makes the way into a scene: a fade transition to a new scene.
    using SceneCreator = std::function<engine::Scene*()>;

    ~SceneEnter() override;

    virtual std::map<SceneType, SceneCreator> getSceneCollector();
    virtual void setSceneCollector(std::map<SceneType, SceneCreator> collector);
    // Pictures preloaded during the next entry.
    virtual std::vector<std::string> getAsyncImgFiles();
    virtual void setAsyncImgFiles(std::vector<std::string> files);
    // Entries into the studios (types above 2) so far.
    virtual int getCounter();
    virtual void setCounter(int counter);

    // Goes to the scene of the type through the loading screen; a type without a creator changes nothing.
    void enterScene(SceneType type, AdsType adsType);
    // The same by class name ("MapScene"...); an unknown name is reported and changes nothing.
    void enterScene(const std::string& className, AdsType adsType);
    // Whether enterScene(className, ...) knows the name (the desktop tour checks its steps up front).
    bool hasClassName(const std::string& className) const { return m_classNames.count(className) > 0; }
    // Asks with the yes/no dialog (animation "exit", anchored at node) before entering.
    void dialogEnterScene(SceneType type, engine::Node* node, AdsType adsType);
    // Asks with the same dialog before quitting the game.
    void dialogExit(engine::Node* node);

    // A copy of the type's creator, or an empty function.
    SceneCreator getSceneByType(SceneType type);
    // Every fourth and every fifth counted entry.
    bool isShowAds();
    bool isShowRateUs();

private:
    friend class SingleTon<SceneEnter>;
    SceneEnter();
    SceneEnter(const SceneEnter&) = delete;
    SceneEnter& operator=(const SceneEnter&) = delete;

    std::map<SceneType, SceneCreator> m_sceneCollector;
    std::vector<std::string> m_vAsyncImgFiles;
    std::map<SceneType, std::vector<std::string>> m_preloadImgFiles;
    std::map<std::string, SceneType> m_classNames;
    int m_iCounter = 0;
};
