#pragma once
// The candy board's how-to-play guide: four animated pages that turn by themselves, with arrows and a
// close button. It opens once per installation.

#include "engine/scene/Layer.h"
#include "engine/ui/PageView.h"

namespace engine {
namespace editor {
class Timeline;
}
namespace ui {
class Button;
}
} // namespace engine

extern const char* const CSB_FILE_GUIDE;
// True until the guide was offered once.
extern const char* const SHOW_GUIDE_KEY;

class GuidePopup : public engine::Layer {
public:
    static constexpr int kZOrder = 999999;
    static constexpr int kPageCount = 4;
    // What a release must have moved the pages to turn them.
    static constexpr float kScrollThreshold = 0.35f;

    // Opens the guide over the running scene the first time ever; later calls do nothing.
    static void show();

    bool init() override;
    // The four pages, each an animated layout.
    void layoutPage();
    void onPageViewTurned(engine::Ref* sender, engine::ui::PageView::EventType type);
    virtual void onButtonClick(engine::Ref* sender);
    // Plays "out", then the guide goes.
    void dismiss();

    engine::ui::PageView* getPageView() const { return m_pPageView; }
    engine::ui::Button* getRightButton() const { return m_pBtnRight; }
    engine::ui::Button* getLeftButton() const { return m_pBtnLeft; }
    engine::editor::Timeline* getPageTimeline(int index) const;

protected:
    GuidePopup();
    ~GuidePopup() override;

private:
    static GuidePopup* create();

    engine::Node* m_pRootNode = nullptr;
    engine::editor::Timeline* m_pTimeline = nullptr;
    engine::ui::PageView* m_pPageView = nullptr;
    engine::ui::Button* m_pBtnRight = nullptr;
    engine::ui::Button* m_pBtnLeft = nullptr;
    engine::editor::Timeline** m_pageTimelines = nullptr;
};
