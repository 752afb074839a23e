#pragma once
// The loading screen: a transparent layer playing the layout "loading.csb" ("in" once, then "standby"
// looped) while the loading controller waits.

#include "Component/controller/LoadingLayerBase.h"

class StudioLayer;

class LoadingLayer : public LoadingLayerBase {
public:
    // The layout file of the loading screen and its animations.
    static const char* const kLayoutFile;
    static const char* const kInAnimation;
    static const char* const kStandbyAnimation;

    // A loading screen, or null; n is not used.
    static LoadingLayer* createWithName(int n);
    virtual bool initWithName(int n);
    // The bare layer with only the banner blocker.
    bool init() override;

    // The layout shown now, or null while the layer is off stage.
    StudioLayer* getLoadingLayout() const { return m_pLoadingLayout; }

    void onEnter() override;
    // Shows the layout and starts its animation; the children are not told.
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

protected:
    LoadingLayer();
    ~LoadingLayer() override;

    StudioLayer* m_pLoadingLayout = nullptr;
};
