#include "minigame/PlayLayer.h"

#include "engine/scene/Scene.h"

engine::Scene* PlayLayer::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (PlayLayer* layer = create()) scene->addChild(layer);
    return scene;
}

PlayLayer* PlayLayer::create()
{
    return engine::create(new PlayLayer());
}
