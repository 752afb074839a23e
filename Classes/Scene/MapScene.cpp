#include "Scene/MapScene.h"

#include "engine/scene/Scene.h"

engine::Scene* MapScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (MapScene* layer = create()) scene->addChild(layer);
    return scene;
}

MapScene* MapScene::create()
{
    return engine::create(new MapScene());
}

MapScene::MapScene() = default;

MapScene::~MapScene() = default;
