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
    return engine::create(new DressUpScene());
}

DressUpScene::DressUpScene() = default;

DressUpScene::~DressUpScene() = default;
