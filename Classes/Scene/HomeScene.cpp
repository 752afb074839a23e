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
    return engine::create(new HomeScene());
}

HomeScene::HomeScene() = default;

HomeScene::~HomeScene() = default;
