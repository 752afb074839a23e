/*
 * Shows a guide of animated pages once, controlled by a stored flag that show reads and clears
 * before building anything. init attaches the frame layout, finds the page view and buttons, and
 * lets layoutPage fill the view. From there the pages drive themselves: playPage runs a page's
 * animation and scrolls on at its end, and onPageViewTurned starts the new page and silences the
 * others. The arrows scroll the same view, and the close button goes to dismiss. The timeline
 * array links page index to animation and may hold nulls.
 */
#include "minigame/GuidePopup.h"

#include <cstdio>

#include "Component/ui/PopupRegistry.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "editor/layout/Timeline.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "minigame/CandyPopupLayout.h"

const char* const CSB_FILE_GUIDE = "eliminate_guide.csb";
const char* const SHOW_GUIDE_KEY = "SHOW_GUIDE_KEY";

namespace {

// The tour sees the guide whenever it asks, not only on a fresh install.
const bool g_registered = PopupRegistry::add("GuidePopup", [](engine::Node*) {
    // Setting the flag makes show run in full. show clears it again, so reading false afterwards
    // tells that show got past its first check.
    engine::SettingsStore::getInstance()->setBoolForKey(SHOW_GUIDE_KEY, true);
    GuidePopup::show();
    return !engine::SettingsStore::getInstance()->getBoolForKey(SHOW_GUIDE_KEY, true);
});

const char* const kPageFileFormat = "eliminate_guide_%d.csb";

std::string pageFile(int page)
{
    // Page 1 gives "eliminate_guide_1.csb", well inside the 64 characters; snprintf would cut a
    // longer name, not overrun the buffer.
    char name[64];
    std::snprintf(name, sizeof name, kPageFileFormat, page);
    return name;
}

// Plays the page's "standby" once; at its end the view turns to the next page unless it is the last.
void playPage(engine::editor::Timeline* timeline, engine::ui::PageView* view)
{
    candy::playOnceThen(timeline, "standby", [view] {
        // The index is read when the animation ends, not when it starts. With four pages, index 2
        // scrolls to 3; at index 3 the test 4 < 4 fails and the view stays on the last page.
        const ssize_t current = view->getCurrentPageIndex();
        if (current + 1 < static_cast<ssize_t>(view->getPageCount())) view->scrollToPage(current + 1);
    });
}

} // namespace

GuidePopup::GuidePopup() = default;

GuidePopup::~GuidePopup()
{
    // Frees the array of pointers only, not the timelines they point to. The pointer is still null
    // if init stopped early, and delete[] accepts that.
    delete[] m_pageTimelines;
}

GuidePopup* GuidePopup::create()
{
    return engine::create(new GuidePopup());
}

void GuidePopup::show()
{
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    // The default of true makes a missing key count as "not offered yet".
    if (!settings->getBoolForKey(SHOW_GUIDE_KEY, true)) return;
    // Cleared first: a guide that fails to build is not offered again either.
    settings->setBoolForKey(SHOW_GUIDE_KEY, false);
    settings->flush();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    GuidePopup* guide = create();
    if (!scene || !guide) return;
    // Without its layout the guide would be an empty layer no one removes.
    if (!guide->m_pRootNode) {
        engine::log("GuidePopup: %s gave nothing to show", CSB_FILE_GUIDE);
        return;
    }
    scene->addChild(guide, kZOrder);
}

bool GuidePopup::init()
{
    if (!Layer::init()) return false;
    candy::playSound("audio/menu_come_in.mp3");
    engine::editor::LayoutReader::Layout layout = candy::attachLayout(this, CSB_FILE_GUIDE);
    // The closing () sets every entry to null. A page whose layout or timeline is missing keeps
    // that null, and the readers of the array test for it.
    m_pageTimelines = new engine::editor::Timeline*[kPageCount]();
    m_pRootNode = layout.node;
    if (!m_pRootNode) return true;
    m_pTimeline = layout.timeline;
    engine::editor::Timeline* timeline = m_pTimeline;
    // "close" is just the name of the animation that follows "in", played once without looping; it
    // does not dismiss the guide, which uses "out" for that.
    candy::playOnceThen(m_pTimeline, "in", [timeline] { timeline->play("close", false); });

    m_pPageView = dynamic_cast<engine::ui::PageView*>(engine::ui::Helper::seekNodeByName(m_pRootNode, "PageView"));
    m_pBtnRight = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekNodeByName(m_pRootNode, "btn_right"));
    m_pBtnLeft = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekNodeByName(m_pRootNode, "btn_left"));
    auto* close = dynamic_cast<engine::ui::Button*>(engine::ui::Helper::seekNodeByName(m_pRootNode, "btn_close"));
    // The three buttons share one handler, which tells them apart by node name. A button missing
    // from the layout is skipped here, and the arrows are tested again before they are shown or
    // hidden.
    for (engine::ui::Button* button : {m_pBtnRight, m_pBtnLeft, close}) {
        if (button) button->addClickEventListener([this](engine::Ref* sender) { onButtonClick(sender); });
    }
    if (!close) engine::log("GuidePopup: %s has no btn_close", CSB_FILE_GUIDE);
    // The guide is still shown without its pages, as btn_close is already wired and does not need
    // the page view.
    if (!m_pPageView) {
        engine::log("GuidePopup: %s has no PageView", CSB_FILE_GUIDE);
        return true;
    }
    m_pPageView->addEventListener(
        [this](engine::Ref* sender, engine::ui::PageView::EventType type) { onPageViewTurned(sender, type); });
    m_pPageView->setUsingCustomScrollThreshold(true);
    m_pPageView->setCustomScrollThreshold(kScrollThreshold);
    m_pPageView->setCurrentPageIndex(0);
    // layoutPage uses m_pPageView without a test, so it must stay after the null check above.
    layoutPage();
    m_pPageView->setClippingEnabled(true);
    return true;
}

void GuidePopup::layoutPage()
{
    const engine::Size size = m_pPageView->getContentSize();
    // File names count from 1 and the array from 0: page 3 loads "eliminate_guide_3.csb" and
    // stores its timeline in slot 2.
    for (int number = 1; number <= kPageCount; ++number) {
        engine::ui::Layout* page = engine::ui::Layout::create();
        page->setContentSize(size);
        const std::string file = pageFile(number);
        engine::editor::LayoutReader::Layout content = engine::editor::LayoutReader::createLayout(file);
        if (content.node) {
            content.node->setContentSize(size);
            // The content was just given the size of the page view, so its children are laid out
            // again to fit.
            engine::ui::Helper::doLayout(content.node);
            content.node->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            m_pageTimelines[number - 1] = content.timeline;
            if (content.timeline) {
                // Only the first page starts here. The others have their timelines attached to
                // their nodes now and are started by onPageViewTurned when they come on screen.
                if (number == 1) playPage(content.timeline, m_pPageView);
                content.node->runAction(content.timeline);
            } else {
                engine::log("GuidePopup: %s has no timeline", file.c_str());
            }
            page->addChild(content.node);
        }
        // An empty page keeps the count, so the arrows and turns stay right.
        m_pPageView->addPage(page);
    }
}

engine::editor::Timeline* GuidePopup::getPageTimeline(int index) const
{
    // Null stands for an index outside 0 to 3, for a page without an animation, and for a guide
    // whose array was not made yet.
    if (!m_pageTimelines || index < 0 || index >= kPageCount) return nullptr;
    return m_pageTimelines[index];
}

void GuidePopup::onPageViewTurned(engine::Ref*, engine::ui::PageView::EventType)
{
    const ssize_t current = m_pPageView->getCurrentPageIndex();
    const ssize_t count = static_cast<ssize_t>(m_pPageView->getPageCount());
    // With four pages the right arrow hides at index 3 and the left one at index 0. Until the
    // first turn both keep the visibility the layout gave them.
    if (m_pBtnRight) m_pBtnRight->setVisible(current != count - 1);
    if (m_pBtnLeft) m_pBtnLeft->setVisible(current != 0);
    for (int index = 0; index < kPageCount; ++index) {
        engine::editor::Timeline* timeline = m_pageTimelines[index];
        if (!timeline) continue;
        if (index == current) {
            // A page that is turned to again plays from its "standby" anew and gets back the end
            // callback that was cleared when it left the screen.
            playPage(timeline, m_pPageView);
        } else {
            // Only the page on screen animates and may turn the view.
            timeline->pause();
            timeline->clearLastFrameCallFunc();
        }
    }
}

void GuidePopup::onButtonClick(engine::Ref* sender)
{
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button) return;
    const std::string& name = button->getName();
    // Handled before the page view is looked at, so closing works even in a layout without one.
    if (name == "btn_close") {
        dismiss();
        return;
    }
    if (!m_pPageView) return;
    const ssize_t current = m_pPageView->getCurrentPageIndex();
    const ssize_t last = static_cast<ssize_t>(m_pPageView->getPageCount()) - 1;
    // The target is clamped to the ends: left on index 0 asks for 0 again, right on the last index
    // asks for the last.
    if (name == "btn_left") m_pPageView->scrollToPage(current > 0 ? current - 1 : 0);
    if (name == "btn_right") m_pPageView->scrollToPage(current < last ? current + 1 : last);
}

void GuidePopup::dismiss()
{
    RVAudioUtil::getInstance()->playEffect("res-normal/sounds/ui/close.mp3", false);
    // Shared by the end of "out" and by the fallback, so the guide is removed whether or not that
    // animation can play.
    auto leave = [this] { removeFromParent(); };
    // Without "out" the guide still goes.
    if (!candy::playOnceThen(m_pTimeline, "out", leave)) leave();
}
