#pragma once
// A spotlight: the whole screen darkened but for a hole shaped like a mask node, with a looping hand
// and a frame over the hole. A touch in the hole reaches the control beneath it; when such a touch
// ends, the spotlight closes and runs its done function once. A variant shows words in a panel that a
// tap moves on.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/LayerColor.h"
#include "engine/ui/Widget.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
namespace editor {
class Timeline;
}
} // namespace engine

class GuideLayer : public engine::LayerColor {
public:
    static constexpr const char* kHandFile = "csbFile/hand_1.csb";
    static constexpr const char* kFrameFile = "content/public/shade_box.png";
    static constexpr const char* kTipFile = "res/guide.csb";
    static constexpr int kZOrder = 32767;

    // The spotlight over parent at z 32767, inside a clipping node "clipping" whose stencil is the mask.
    static void showGuideWithMaskNodeWithTipWords(engine::Node* parent, engine::Node* mask,
                                                  const std::vector<std::string>& tipWords, float handFlag,
                                                  float tipCloseDelay);
    // Null without a host or a mask.
    static GuideLayer* createWithGuideNode(engine::Node* host, engine::Node* mask, const std::function<void()>& done,
                                           const std::vector<std::string>& tipWords, float handFlag,
                                           float tipCloseDelay);
    virtual bool initWithGuideNode(engine::Node* host, engine::Node* mask, const std::function<void()>& done,
                                   const std::vector<std::string>& tipWords, float handFlag, float tipCloseDelay);
    bool init() override;

    // The mask made of a picture of the node, placed over it.
    static void showGuideOnNodeWithTipWords(engine::Node* parent, engine::Node* node,
                                            const std::vector<std::string>& tipWords, float handFlag,
                                            float tipCloseDelay);
    static void showGuideOnNodeWithTipConfig(engine::Node* parent, engine::Node* node, const std::string& csvPath,
                                             float handFlag, float tipCloseDelay);
    // The words of column "value" of the table's data rows, as they are.
    static std::vector<std::string> readTipWords(const std::string& csvPath);
    static void showGuideWithMaskNodeWithTipConfig(engine::Node* parent, engine::Node* mask, const std::string& csvPath,
                                                   float handFlag, float tipCloseDelay);
    static void showGuideOnNodes(engine::Node* parent, const std::vector<engine::Node*>& nodes,
                                 const std::string& text);

    // The looping hand and the frame over the hole, on the host.
    void showHandClickAnimation();
    // The word panel with the first word; closed by itself after delay seconds unless 0.
    void loadTipModelAndWords(float delay);
    void loadNextTipWords();

    virtual bool touchBegin(engine::Touch* touch, engine::Event* event);
    virtual void touchMove(engine::Touch* touch, engine::Event* event);
    virtual void touchEnd(engine::Touch* touch, engine::Event* event);
    virtual void touchCancel(engine::Touch* touch, engine::Event* event);
    bool tipTouchBegin(engine::Touch* touch, engine::Event* event);
    void tipTouchMove(engine::Touch* touch, engine::Event* event);
    void tipTouchEnd(engine::Touch* touch, engine::Event* event);
    void tipTouchCancel(engine::Touch* touch, engine::Event* event);
    void onSkipButtonClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    const engine::Rect& getHoleRect() const { return m_holeRect; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return m_pTouchListener; }

protected:
    GuideLayer();
    ~GuideLayer() override;

private:
    bool isInHole(engine::Touch* touch) const;
    // The panel's text in the tip font.
    void showTipWord(const std::string& word);
    void closeTip();

    engine::Rect m_holeRect;
    engine::Node* m_pMaskNode = nullptr;
    engine::Node* m_pHostNode = nullptr;
    std::function<void()> m_doneCallback;
    engine::Node* m_pTipNode = nullptr;
    engine::editor::Timeline* m_pTipTimeline = nullptr;
    int m_nTipIndex = 0;
    std::vector<std::string> m_tipWords;
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;
};
