/*
 * Moves the game between its main scenes by way of a loading scene. The constructor fills two
 * tables, class name to type and type to a function that builds the scene; enterScene looks the
 * target up, gives its function to SceneManager and starts the fade into the loading. The target
 * itself is built later, when SceneManager calls the function. A counter of studio entries drives
 * the full-screen ad and the two isShow queries.
 */
#include "Component/controller/SceneEnter.h"

#include "Component/controller/LoadingLayer.h"
#include "Component/controller/LoadingScene.h"
#include "Component/controller/SceneManager.h"
#include "Component/ui/PopDialog.h"
#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "Scene/CakeScene.h"
#include "Scene/DressUpScene.h"
#include "Scene/HomeScene.h"
#include "Scene/MakeUpScene.h"
#include "Scene/MapScene.h"
#include "Scene/NailScene.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"

namespace {

// Seconds of the fade into the loading screen and of the fade into each scene.
const float kFadeTime = 1.0f;
const char* const kDialogAnimation = "exit";
const char* const kFullAdsPlace = "main";

// Returns a function rather than a scene, so Screen::createScene runs at the moment of the change
// and each entry gets a fresh transition.
template <class Screen>
SceneEnter::SceneCreator fadeTo()
{
    return [] { return static_cast<engine::Scene*>(engine::TransitionFade::create(kFadeTime, Screen::createScene())); };
}

} // namespace

SceneEnter::SceneEnter()
{
    m_classNames = {
        {"HomeScene", HomeScene},     {"MapScene", MapScene},         {"NailScene", NailScene},
        {"MakeUpScene", MakeUpScene}, {"DressUpScene", DressUpScene}, {"CakeScene", CakeScene},
    };
    // Inside this class the plain names are enum values, so the leading :: is needed to reach the
    // scene classes.
    m_sceneCollector = {
        {HomeScene, fadeTo<::HomeScene>()},       {MapScene, fadeTo<::MapScene>()},
        {NailScene, fadeTo<::NailScene>()},       {MakeUpScene, fadeTo<::MakeUpScene>()},
        {DressUpScene, fadeTo<::DressUpScene>()}, {CakeScene, fadeTo<::CakeScene>()},
    };
}

SceneEnter::~SceneEnter() = default;

std::map<SceneEnter::SceneType, SceneEnter::SceneCreator> SceneEnter::getSceneCollector()
{
    return m_sceneCollector;
}

void SceneEnter::setSceneCollector(std::map<SceneType, SceneCreator> collector)
{
    m_sceneCollector = std::move(collector);
}

std::vector<std::string> SceneEnter::getAsyncImgFiles()
{
    return m_vAsyncImgFiles;
}

void SceneEnter::setAsyncImgFiles(std::vector<std::string> files)
{
    m_vAsyncImgFiles = std::move(files);
}

int SceneEnter::getCounter()
{
    return m_iCounter;
}

void SceneEnter::setCounter(int counter)
{
    m_iCounter = counter;
}

void SceneEnter::enterScene(SceneType type, AdsType)
{
    // Counted before the look-up: an unknown studio type counts too.
    if (type != 0 && type != HomeScene && type != MapScene) ++m_iCounter;
    auto creator = m_sceneCollector.find(type);
    if (creator == m_sceneCollector.end() || !creator->second) {
        engine::log("SceneEnter: no scene of type %d", static_cast<int>(type));
        return;
    }
    auto preload = m_preloadImgFiles.find(type);
    // A list stored for the type replaces the one set through setAsyncImgFiles.
    if (preload != m_preloadImgFiles.end()) setAsyncImgFiles(preload->second);

    PopDialog::clearDialog();

    LoadingScene* loading = LoadingScene::create();
    if (!loading) return;
    loading->addLoadingLayer(LoadingLayer::createWithName(0));

    SceneManager* manager = SceneManager::getInstance();
    // Set before the loading starts; SceneManager calls it once its conditions are met.
    manager->setNextScene(creator->second);

    engine::TransitionFade* transition = engine::TransitionFade::create(kFadeTime, loading);
    if (!transition) return;
    transition->addChild(NoBannerNode::create());
    manager->replaceLoaing(transition, getAsyncImgFiles());

    // Checked on each entry that gets this far, not just on counted ones: at counter 3 or 6 an ad
    // is requested, and again on the way home while the counter stays there.
    if (m_iCounter > 0 && m_iCounter % 3 == 0) RVAdsManager::getInstance()->showFullAds(kFullAdsPlace);
    // The list serves a single entry; the controller took its own copy above.
    m_vAsyncImgFiles.clear();
}

void SceneEnter::enterScene(const std::string& className, AdsType adsType)
{
    auto found = m_classNames.find(className);
    if (found == m_classNames.end()) {
        engine::reportAssert("className must regist in constructor!", __FILE__, __FUNCTION__, __LINE__);
        return;
    }
    enterScene(found->second, adsType);
}

void SceneEnter::dialogEnterScene(SceneType type, engine::Node* node, AdsType adsType)
{
    // The values are captured by copy, so the callback can run after this method has returned.
    PopDialog::showInNode(
        engine::Director::getInstance()->getRunningScene(), kDialogAnimation,
        [this, type, adsType] { enterScene(type, adsType); }, node, nullptr, "");
}

void SceneEnter::dialogExit(engine::Node* node)
{
    PopDialog::showInNode(
        engine::Director::getInstance()->getRunningScene(), kDialogAnimation,
        [] { engine::Director::getInstance()->end(); }, node, nullptr, "");
}

SceneEnter::SceneCreator SceneEnter::getSceneByType(SceneType type)
{
    auto found = m_sceneCollector.find(type);
    return found != m_sceneCollector.end() ? found->second : SceneCreator();
}

bool SceneEnter::isShowAds()
{
    // Zero is excluded because 0 % 4 is 0 too; counters 4 and 8 give true, 5 does not.
    return m_iCounter != 0 && m_iCounter % 4 == 0;
}

bool SceneEnter::isShowRateUs()
{
    return m_iCounter != 0 && m_iCounter % 5 == 0;
}
