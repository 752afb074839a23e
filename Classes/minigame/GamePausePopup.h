#pragma once
// The candy board's pause popup: back to the hub, resume, or replay the level. It does not stop the
// board; the board goes on under it.

#include <functional>

#include "engine/scene/Layer.h"

// The pause popup's layout.
extern const char* const CSB_FILE_PAUSE;

class GamePausePopup : public engine::Layer {
public:
    // Above every popup of the board but the guide.
    static constexpr int kZOrder = 10001;
    // Seconds of the fade before the popup goes.
    static constexpr float kFadeOutTime = 0.8f;
    // Posted after "btn_back" has popped the board scene; the hub moves its candy bar.
    static constexpr const char* kBackToMapNotification = "miniGameBackToMap";

    // The popup over the running scene, with the board's replay action; null when it cannot be made.
    static GamePausePopup* show(std::function<void()> replay);

    using engine::Layer::init;
    bool init(std::function<void()> replay);
    // Fades the layout out, then removes the popup.
    void dismiss();

    void onEnter() override;
    void onExit() override;

    engine::Node* getRootNode() const { return m_pRootNode; }

protected:
    GamePausePopup();
    ~GamePausePopup() override;

private:
    engine::Node* m_pRootNode = nullptr;
    std::function<void()> m_replay;
    // "btn_back" popped the board scene; a second press would pop the hub too.
    bool m_bLeaving = false;
};
