#include "Scene/MakeUpScene.h"

#include "engine/scene/Scene.h"

engine::Scene* MakeUpScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (MakeUpScene* layer = create()) scene->addChild(layer);
    return scene;
}

MakeUpScene* MakeUpScene::create()
{
    return engine::create(new MakeUpScene());
}

MakeUpScene::MakeUpScene() = default;

MakeUpScene::~MakeUpScene() = default;
