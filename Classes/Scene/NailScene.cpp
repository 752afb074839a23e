#include "Scene/NailScene.h"

#include "engine/scene/Scene.h"

engine::Scene* NailScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (NailScene* layer = create()) scene->addChild(layer);
    return scene;
}

NailScene* NailScene::create()
{
    return engine::create(new NailScene());
}

NailScene::NailScene() = default;

NailScene::~NailScene() = default;
