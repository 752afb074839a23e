#include "Scene/CakeScene.h"

#include "engine/scene/Scene.h"

engine::Scene* CakeScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (CakeScene* layer = create()) scene->addChild(layer);
    return scene;
}

CakeScene* CakeScene::create()
{
    return engine::create(new CakeScene());
}

CakeScene::CakeScene() = default;

CakeScene::~CakeScene() = default;
