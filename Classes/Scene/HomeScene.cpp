#include "Scene/HomeScene.h"

#include "engine/scene/Scene.h"

engine::Scene* HomeScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (HomeScene* layer = create()) scene->addChild(layer);
    return scene;
}

HomeScene* HomeScene::create()
{
    auto* layer = new HomeScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

HomeScene::HomeScene() = default;

HomeScene::~HomeScene() = default;
