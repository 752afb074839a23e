#pragma once
// The scene a loading runs in. Once its enter transition is over (the previous scene is gone) it
// drops the textures nothing holds and has the loading controller preload the next scene's pictures.

#include <string>

#include "engine/scene/Scene.h"

namespace engine {
class Texture2D;
}

class LoadingScene : public engine::Scene {
public:
    // A loading scene; making one marks the load as done until loadRes asks for pictures.
    static LoadingScene* create();
    bool init() override;

    // Adds the node unless it has a parent already.
    virtual void addLoadingLayer(engine::Node* layer);
    // Loads a picture of this scene in the background; the load counts as done when all have come back.
    virtual void loadRes(const std::string& path);
    virtual void loadCallback(engine::Texture2D* texture);

    void onEnterTransitionDidFinish() override;

protected:
    LoadingScene();
    ~LoadingScene() override;

    int m_iRequestCount = 0;
    int m_iLoadedCount = 0;
    bool m_bLoadingStarted = false;
};
