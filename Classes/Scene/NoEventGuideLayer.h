#pragma once
// A step-by-step tour: the whole screen dimmed but for one round hole, a word panel that changes with
// each tap while the hole moves on, and at the end a done function. It lets no touch through: the
// controls in the holes are only shown.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class ClippingNode;
class Event;
class EventListenerTouchOneByOne;
class LayerColor;
class Sprite;
class Touch;
namespace editor {
class Timeline;
}
} // namespace engine

class NoEventGuideLayer : public engine::Layer {
public:
    static constexpr const char* kStencilFile = "assets_ld/public/guideMask.png";
    static constexpr const char* kTipFile = "guidance.csb";
    static constexpr const char* kTapSound = "sounds/ui/bt_folder.mp3";
    static constexpr int kZOrder = 32767;
    // The tip panel's place on the host: above the tour, 600 points up.
    static constexpr int kTipZOrder = 2147483647;
    static constexpr float kTipY = 600.0f;

    // The strings of the ids in column "value" of the table's data rows; none (logged) without a table.
    static std::vector<std::string> readTipWords(const std::string& csvPath);
    // The words are readTipWords(csvPath).
    static void showGuideWithMaskNodeWithTipConfig(engine::Node* parent, const std::vector<engine::Vec2>& holes,
                                                   const std::string& csvPath, const std::function<void()>& done);
    // The tour over parent at z 32767; nothing (logged) when it cannot be made.
    static void showGuideWithMaskNodeWithTipWords(engine::Node* parent, const std::vector<engine::Vec2>& holes,
                                                  const std::vector<std::string>& words,
                                                  const std::function<void()>& done);
    // Null without a host or without words. Words beyond the holes are dropped: every step has a hole.
    static NoEventGuideLayer* createWithGuideNode(engine::Node* host, const std::vector<engine::Vec2>& holes,
                                                  const std::vector<std::string>& words,
                                                  const std::function<void()>& done);
    bool initWithGuideNode(engine::Node* host, const std::vector<engine::Vec2>& holes,
                           const std::vector<std::string>& words, const std::function<void()>& done);
    bool init() override;

    // The first step: the panel, its word and the first hole.
    void loadTipUI();
    // The next step, or the end after the last word.
    void loadNextTipWords();

    virtual bool touchBegin(engine::Touch* touch, engine::Event* event);
    virtual void touchMove(engine::Touch* touch, engine::Event* event);
    virtual void touchEnd(engine::Touch* touch, engine::Event* event);
    virtual void touchCancel(engine::Touch* touch, engine::Event* event);
    void onSkipButtonClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // Starts the tour.
    void onEnterTransitionDidFinish() override;

    int getStepIndex() const { return m_nStepIndex; }
    bool isReady() const { return m_bReady; }
    const std::vector<std::string>& getTipWords() const { return m_tipWords; }
    const std::vector<engine::Vec2>& getHolePositions() const { return m_holePositions; }
    engine::Node* getTipNode() const { return m_pTipNode; }
    engine::Sprite* getStencil() const { return m_pStencil; }

protected:
    NoEventGuideLayer();
    ~NoEventGuideLayer() override;

private:
    void showStep();
    void nextStep();
    void finish();
    // Plays the panel's animation and runs the step at its last frame, or at once when the panel cannot
    // play it (the tour must never hang).
    void playTip(const std::string& animation, const std::function<void()>& step);

    engine::Node* m_pHostNode = nullptr;
    engine::Node* m_pTipNode = nullptr;
    engine::editor::Timeline* m_pTipTimeline = nullptr;
    int m_nStepIndex = 0;
    std::vector<std::string> m_tipWords;
    std::vector<engine::Vec2> m_holePositions;
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;
    engine::LayerColor* m_pShadeLayer = nullptr;
    engine::ClippingNode* m_pClipping = nullptr;
    bool m_bReady = false;
    std::function<void()> m_doneCallback;
    engine::Sprite* m_pStencil = nullptr;
    bool m_bFinished = false;
};
