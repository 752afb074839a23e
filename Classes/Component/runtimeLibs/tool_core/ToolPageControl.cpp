/*
 * Runs a shelf of side-by-side tool pages, turned by finger or by a timed scroll. Adding a tool or
 * setting a page marks the layout dirty, and the next draw places pages and dots around the
 * current page. Touch moves shift all pages together; the release picks a target page and leaves
 * the rest of the way to update, frame by frame. m_vPages and m_vPageTools run in parallel, so
 * entry i of both must describe the same page. Scroll calls and tool lookups take 1-based pages,
 * while m_iCurrentPage is 0-based.
 */
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"

#include <algorithm>
#include <cmath>

#include "Component/helper/LmHelper.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

using engine::Layer;
using engine::Sprite;
using engine::Touch;
using engine::Vec2;

namespace {

constexpr int kDragLeft = 0;
constexpr int kDragRight = 1;
// Released this share of the width away, the pages turn.
constexpr float kTurnShare = 0.1f;

} // namespace

ToolPageControl* ToolPageControl::create(float height)
{
    return engine::createWith(new ToolPageControl(), &ToolPageControl::initWithHeight, height);
}

bool ToolPageControl::initWithHeight(float height)
{
    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    if (!initWithColor(engine::Color4B(255, 255, 0, 0), visibleWidth, height)) return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    ToolShelfGesture::listen(
        this, [this](Touch* touch, engine::Event* event) { return maskTouchBegin(touch, event); },
        [this](Touch* touch, engine::Event* event) { maskTouchMove(touch, event); },
        [this](Touch* touch, engine::Event* event) { maskTouchEnd(touch, event); });
    return true;
}

void ToolPageControl::onEnter()
{
    LayerColor::onEnter();
    // Without the per-frame update an auto-scroll would be started but never move or end.
    scheduleUpdate();
}

void ToolPageControl::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags)
{
    // Laying out here lets a run of addTool calls cost one layout. Until the first one
    // m_pFirstPage and m_pLastPage are null and scrollPages moves nothing.
    if (m_bLayoutDirty) doLayout();
    LayerColor::draw(renderer, transform, flags);
}

void ToolPageControl::addTool(Tool* tool, int index)
{
    // With two pages, index 1 joins the second page, index 7 opens a third one, not an eighth, and
    // -1 goes to the first.
    if (m_vPages.empty() || index > getPageCount() - 1) {
        addTool(tool);
        return;
    }
    addToolToPage(tool, m_vPages.at(static_cast<size_t>(std::max(index, 0))));
}

void ToolPageControl::addTool(Tool* tool)
{
    Layer* page = createPage();
    // Both lists must grow before addToolToPage, which looks the page up in m_vPages and uses that
    // position as the index into m_vPageTools.
    m_vPages.pushBack(page);
    m_vPageTools.emplace_back();
    addToolToPage(tool, page);
}

void ToolPageControl::addToolToPage(Tool* tool, Layer* page)
{
    // A page not yet in m_vPages gives a negative index and is refused. Null tools are refused
    // too, so the tag searches can use each entry unchecked.
    const long pageIndex = m_vPages.getIndex(page);
    if (!tool || !page || pageIndex < 0) return;
    page->addChild(tool);
    m_vTools.push_back(tool);
    m_vPageTools[static_cast<size_t>(pageIndex)].push_back(tool);

    page->sortAllChildren();
    const auto& children = page->getChildren();
    // slot is half of one tool's share, and the centres sit on its odd multiples: at width 900
    // three tools get slot 150 and x 150, 450 and 750. Earlier tools move whenever one is added.
    const float slot = width() / (2.0f * static_cast<float>(children.size()));
    for (size_t i = 0; i < children.size(); ++i) {
        engine::Node* child = children.at(i);
        child->setIgnoreAnchorPointForPosition(false);
        // Anchored at the bottom middle, tools of different heights stand on one line. The margin
        // is read only here, so a later setMarginBottom shows once the page gets another tool.
        child->setAnchorPoint(Vec2(0.5f, 0.0f));
        child->setPosition(Vec2((2.0f * static_cast<float>(i) + 1.0f) * slot, m_fMarginBottom));
    }
    if (m_vPages.size() > 1) m_bMultiplePages = true;
    m_bLayoutDirty = true;
}

// The page becomes a child and gets its dot here, but the caller must enter it in m_vPages and
// m_vPageTools before tools can join it.
Layer* ToolPageControl::createPage()
{
    Layer* page = Layer::create();
    page->setContentSize(getContentSize());
    addChild(page);
    addDot();
    return page;
}

Tool* ToolPageControl::getTool(int page, int slot) const
{
    if (page < 1 || page > static_cast<int>(m_vPageTools.size())) return nullptr;
    const std::vector<Tool*>& tools = m_vPageTools[static_cast<size_t>(page - 1)];
    if (slot < 1 || slot > static_cast<int>(tools.size())) return nullptr;
    return tools[static_cast<size_t>(slot - 1)];
}

Tool* ToolPageControl::getTool(int page, const std::string& tag) const
{
    if (page < 1 || page > static_cast<int>(m_vPageTools.size())) return nullptr;
    for (Tool* tool : m_vPageTools[static_cast<size_t>(page - 1)]) {
        if (tool->getToolTag() == tag) return tool;
    }
    return nullptr;
}

Tool* ToolPageControl::getTool(const std::string& tag) const
{
    for (const std::vector<Tool*>& tools : m_vPageTools) {
        for (Tool* tool : tools) {
            if (tool->getToolTag() == tag) return tool;
        }
    }
    return nullptr;
}

Vec2 ToolPageControl::getPageIndexByTool(Tool* tool) const
{
    for (size_t page = 0; page < m_vPageTools.size(); ++page) {
        const std::vector<Tool*>& tools = m_vPageTools[page];
        auto found = std::find(tools.begin(), tools.end(), tool);
        if (found != tools.end()) {
            return Vec2(static_cast<float>(page + 1), static_cast<float>(found - tools.begin() + 1));
        }
    }
    return Vec2::ZERO;
}

// The current page sits at 0: at width 1000 with m_iCurrentPage 2, index 0 lies at -2000 and index
// 3 at 1000.
float ToolPageControl::getPositionXByIndex(int index) const
{
    return width() * static_cast<float>(index - m_iCurrentPage);
}

// The pages jump at the next draw, when doLayout also brings a number past the end back to the
// last page.
void ToolPageControl::setPage(int page)
{
    m_iCurrentPage = page - 1;
    m_bLayoutDirty = true;
}

void ToolPageControl::scrollToPage(int page, bool notify)
{
    if (page < 1 || page > getPageCount()) return;
    m_iCurrentPage = page - 1;
    // The way is measured from where the target page is now, so a partly dragged page covers just
    // the rest. From x 900, m_fRemaining is -900, the speed 4500 a second and the direction 0,
    // leftwards.
    m_fRemaining = -m_vPages.at(static_cast<size_t>(m_iCurrentPage))->getPositionX();
    m_fSpeed = std::fabs(m_fRemaining) / kAutoScrollTime;
    m_iAutoScrollDirection = m_fRemaining > 0.0f ? 1 : 0;
    m_bAutoScrolling = true;
    if (notify && m_pageChangeCallback) m_pageChangeCallback(page);
}

void ToolPageControl::scrollToPage(int page, float duration, const PageChangeCallback& callback)
{
    if (page < 1 || page > getPageCount() || duration < 0.0f) return;
    if (duration == 0.0f) {
        setPage(page);
        if (callback) callback(page);
        return;
    }
    m_iCurrentPage = page - 1;
    m_fRemaining = -m_vPages.at(static_cast<size_t>(m_iCurrentPage))->getPositionX();
    m_fSpeed = std::fabs(m_fRemaining) / duration;
    m_iAutoScrollDirection = m_fRemaining > 0.0f ? 1 : 0;
    m_bAutoScrolling = true;
    // The callback waits on its own timer, not on update finishing the scroll. The lambda copies
    // page and callback because it runs after this call has returned.
    runAction(
        engine::Sequence::create({engine::DelayTime::create(duration), engine::CallFunc::create([page, callback] {
                                      if (callback) callback(page);
                                  })}));
}

// Each frame asks for speed times dt and takes it off m_fRemaining. The last step is cut to what
// is left: with 30 to go and a step of 75, scrollPages gets 30. A target already at 0 ends in the
// first frame.
void ToolPageControl::update(float dt)
{
    if (!m_bAutoScrolling) return;
    float step = m_fSpeed * dt;
    if (m_iAutoScrollDirection == 1) {
        if (m_fRemaining - step > 0.0f) {
            m_fRemaining -= step;
        } else {
            step = m_fRemaining;
            m_fRemaining = 0.0f;
            m_bAutoScrolling = false;
        }
        scrollPages(step);
    } else {
        if (m_fRemaining + step < 0.0f) {
            m_fRemaining += step;
        } else {
            step = -m_fRemaining;
            m_fRemaining = 0.0f;
            m_bAutoScrolling = false;
        }
        scrollPages(-step);
    }
    if (!m_bAutoScrolling) setSelected(getCurPageIndex() - 1);
}

// The edge checked follows the last finger direction, not the sign of dx: leftwards the last
// page's right edge, rightwards the first page's left edge. A move past the limit is shortened to
// end on it: with the right edge at 30, a limit of 0 and dx -50, the pages move by -30.
bool ToolPageControl::scrollPages(float dx)
{
    if (m_vPages.empty() || !m_pFirstPage || !m_pLastPage) return false;
    if (m_iDragDirection == kDragLeft) {
        const float right = getRightBoundary(m_pLastPage);
        if (right + dx <= m_fRightLimit) {
            movePages(m_fRightLimit - right);
            return false;
        }
    } else {
        const float left = getLeftBoundary(m_pFirstPage);
        if (left + dx >= m_fLeftLimit) {
            movePages(m_fLeftLimit - left);
            return false;
        }
    }
    movePages(dx);
    return true;
}

void ToolPageControl::movePages(float dx)
{
    for (Layer* page : m_vPages) page->setPositionX(page->getPositionX() + dx);
}

void ToolPageControl::handleMoveLogic(Touch* touch)
{
    const float dx = touch->getLocation().x - touch->getPreviousLocation().x;
    if (dx < 0.0f) m_iDragDirection = kDragLeft;
    if (dx > 0.0f) m_iDragDirection = kDragRight;
    scrollPages(dx);
}

// Judges how far the current page was pulled from 0. At width 1000 the threshold is 100: the
// second of three pages turns to the third at x -120, to the first at 120, and springs back at
// -60. Without release it springs back from any distance.
bool ToolPageControl::handleReleaseLogic(Touch* /*touch*/, bool release)
{
    if (m_vPages.empty()) return false;
    // After setPage the current page may lie past the end until doLayout runs, hence the min.
    const float x = m_vPages.at(static_cast<size_t>(std::min(m_iCurrentPage, getPageCount() - 1)))->getPositionX();
    const float turn = width() * kTurnShare;
    if (release && x <= -turn) {
        if (m_iCurrentPage + 1 < getPageCount()) {
            // scrollToPage is 1-based, so + 2 is the next page, + 1 the current one and plain
            // m_iCurrentPage the previous one.
            scrollToPage(m_iCurrentPage + 2, true);
        } else {
            scrollToPage(m_iCurrentPage + 1, false);
        }
    } else if (release && x >= turn) {
        if (m_iCurrentPage > 0) {
            scrollToPage(m_iCurrentPage, true);
        } else {
            scrollToPage(m_iCurrentPage + 1, false);
        }
    } else {
        scrollToPage(m_iCurrentPage + 1, false);
    }
    return true;
}

void ToolPageControl::doLayout()
{
    if (m_vPages.empty()) {
        m_iCurrentPage = 0;
    } else {
        // Clamped first, because the page positions and the selected dot are both computed from
        // it.
        m_iCurrentPage = std::min(m_iCurrentPage, getPageCount() - 1);
        for (size_t i = 0; i < m_vPages.size(); ++i) {
            m_vPages.at(i)->setPosition(Vec2(getPositionXByIndex(static_cast<int>(i)), 0.0f));
        }
    }
    for (Layer* page : m_vPages) page->setContentSize(getContentSize());
    m_pFirstPage = m_vPages.empty() ? nullptr : m_vPages.front();
    m_pLastPage = m_vPages.empty() ? nullptr : m_vPages.back();
    updateIndicate();
    m_bLayoutDirty = false;
}

void ToolPageControl::setIndicate(const std::string& normalImage, const std::string& selectedImage)
{
    Sprite* probe = Sprite::create(normalImage);
    if (!probe) {
        engine::log("not found img:%s", normalImage.c_str());
        return;
    }
    m_sNormalDot = normalImage;
    m_sSelectedDot = selectedImage;
    m_dotSize = probe->getContentSize();
    if (m_bDotsOn) {
        // m_vDots holds plain pointers, so it is emptied before the sprites are removed.
        m_vDots.clear();
        while (engine::Node* old = getChildByTag(kDotTag)) removeChild(old);
    }
    // addDot does nothing while this is false, so it is set before the existing pages get their
    // dots.
    m_bDotsOn = true;
    for (size_t i = 0; i < m_vPages.size(); ++i) addDot();
}

void ToolPageControl::addDot()
{
    if (!m_bDotsOn) return;
    Sprite* dot = Sprite::create(m_sNormalDot);
    if (!dot) {
        engine::log("not found img:%s", m_sNormalDot.c_str());
        return;
    }
    addChild(dot, kDotZ, kDotTag);
    Sprite* selected = Sprite::create(m_sSelectedDot);
    if (!selected) {
        engine::log("not found img:%s", m_sSelectedDot.c_str());
        // An empty sprite takes its place, so the dot still has a tagged child for setSelected to
        // switch.
        selected = Sprite::create();
    }
    selected->setPosition(Vec2(m_dotSize.width / 2, m_dotSize.height / 2));
    dot->addChild(selected, 0, kSelectedDotTag);
    m_vDots.push_back(dot);
}

void ToolPageControl::updateIndicate()
{
    if (!m_bDotsOn) return;
    const float n = static_cast<float>(m_vDots.size());
    // Centres the row: three dots 20 wide with gaps of 20 take 100, so at width 900 their centres
    // are at 410, 450 and 490.
    float x = (width() - (n * m_dotSize.width + (n - 1.0f) * kDotSpacing)) / 2.0f + m_dotSize.width / 2.0f;
    for (Sprite* dot : m_vDots) {
        dot->setPosition(Vec2(x, m_dotSize.height / 2.0f + m_fDotOffsetY));
        x += m_dotSize.width + kDotSpacing;
    }
    setSelected(getCurPageIndex() - 1);
}

void ToolPageControl::setSelected(int index)
{
    if (!m_bDotsOn) return;
    for (size_t i = 0; i < m_vDots.size(); ++i) {
        if (engine::Node* selected = m_vDots[i]->getChildByTag(kSelectedDotTag)) {
            selected->setVisible(static_cast<int>(i) == index);
        }
    }
}

bool ToolPageControl::canDragTool(const Vec2& delta) const
{
    return getPageCount() <= 1 || ToolShelfGesture::isSteep(delta);
}

float ToolPageControl::getLeftBoundary(Layer* page) const
{
    return page->getPositionX() - page->getAnchorPoint().x * page->getContentSize().width;
}

float ToolPageControl::getRightBoundary(Layer* page) const
{
    return getLeftBoundary(page) + page->getContentSize().width;
}

bool ToolPageControl::maskTouchBegin(Touch* touch, engine::Event* event)
{
    if (!LmHelper::isAncestorsVisible(this)) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!engine::Rect(0, 0, width(), getContentSize().height).containsPoint(local)) return false;
    m_gesture.begin(touch, event);
    return true;
}

void ToolPageControl::maskTouchMove(Touch* touch, engine::Event* event)
{
    // The release hook passes false, so pages moved by this touch return to the current page
    // instead of turning.
    m_gesture.move(
        touch, event,
        {[this] { return m_bMultiplePages; }, [this](Touch* t) { handleMoveLogic(t); },
         [this](Touch* t) { handleReleaseLogic(t, false); }, [this](const Vec2& delta) { return canDragTool(delta); }});
}

void ToolPageControl::maskTouchEnd(Touch* touch, engine::Event* event)
{
    if (m_gesture.end(touch, event)) handleReleaseLogic(touch, true);
}
