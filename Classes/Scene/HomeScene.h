#pragma once
// The title screen, the first screen after the logo splash: the title with its opening animation, a
// healthy-gaming notice, the play button to the hub, the more-games button and the for-parents button.
// The back key asks the Java side to confirm leaving the game.

#include "Component/ui/StudioLayer.h"

namespace engine {
class Scene;
}

class HomeScene : public StudioLayer {
public:
    static constexpr const char* kLayoutFile = "home_cn.csb";

    // A new scene holding a new HomeScene (an empty scene when the layer cannot be made).
    static engine::Scene* createScene();
    // An autoreleased layer, or null when the layout cannot be loaded.
    static HomeScene* create();

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    // Always handled: the Java side's alert decides about leaving.
    bool onBackKeyDown() override;
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

protected:
    HomeScene();
    ~HomeScene() override;

private:
    // The sparkle on the play button as the hub is entered.
    void addPlayParticle();

    bool m_bFirstEntry = true;
};
