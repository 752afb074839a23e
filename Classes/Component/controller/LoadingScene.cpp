/*
 * Tracks a loading scene's own pictures and hands over to the controller's preload when the enter
 * transition ends. The first loadRes withdraws the done mark set by init, and loadCallback sets it
 * again when the replies match the requests.
 */
#include "Component/controller/LoadingScene.h"

#include "Component/controller/SceneManager.h"
#include "engine/renderer/TextureCache.h"

LoadingScene::LoadingScene() = default;

LoadingScene::~LoadingScene() = default;

LoadingScene* LoadingScene::create()
{
    return engine::create(new LoadingScene());
}

bool LoadingScene::init()
{
    if (!engine::Scene::init()) return false;
    SceneManager::getInstance()->loadingComplete();
    return true;
}

void LoadingScene::addLoadingLayer(engine::Node* layer)
{
    if (layer && !layer->getParent()) addChild(layer);
}

void LoadingScene::loadRes(const std::string& path)
{
    if (!m_bLoadingStarted) {
        m_bLoadingStarted = true;
        SceneManager::getInstance()->resLoading();
    }
    ++m_iRequestCount;
    // The scene stays alive until its picture has come back.
    retain();
    engine::TextureCache::getInstance()->addImageAsync(path, [this](engine::Texture2D* texture) {
        loadCallback(texture);
        release();
    });
}

void LoadingScene::loadCallback(engine::Texture2D*)
{
    ++m_iLoadedCount;
    // With 3 requests the first two replies leave 3 <= 1 and 3 <= 2 false; the third gives 3 <= 3
    // and reports the load as done.
    if (m_iRequestCount <= m_iLoadedCount) SceneManager::getInstance()->loadingComplete();
}

void LoadingScene::onEnterTransitionDidFinish()
{
    engine::Scene::onEnterTransitionDidFinish();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    SceneManager::getInstance()->asynLoadRes(nullptr);
}
