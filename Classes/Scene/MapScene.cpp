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
    auto* layer = new MapScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

MapScene::MapScene() = default;

MapScene::~MapScene() = default;
