#include "Scene/DressUpScene.h"

#include "engine/scene/Scene.h"

engine::Scene* DressUpScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (DressUpScene* layer = create()) scene->addChild(layer);
    return scene;
}

DressUpScene* DressUpScene::create()
{
    auto* layer = new DressUpScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

DressUpScene::DressUpScene() = default;

DressUpScene::~DressUpScene() = default;
