/*
 * Runs a single row of tools inside a scroll view whose touch handling it takes over. Adding a
 * tool updates m_vTools and lays the whole row out again, which also sets the tool area's height
 * and the inner container's size. Touches go through m_gesture, whose hooks call the view's own
 * move and release logic, so the view still does the scrolling.
 */
#include "Component/runtimeLibs/tool_core/ToolScrollControl.h"

#include <algorithm>

#include "Component/helper/LmHelper.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"

using engine::Touch;
using engine::Vec2;

ToolScrollControl* ToolScrollControl::create(const engine::Size& toolArea)
{
    return engine::createWith(new ToolScrollControl(), &ToolScrollControl::initWithToolArea, toolArea);
}

bool ToolScrollControl::initWithToolArea(const engine::Size& toolArea)
{
    if (!ScrollView::init()) return false;
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    m_toolArea = toolArea;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setScrollBarEnabled(false);
    setDirection(Direction::HORIZONTAL);
    setTouchEnabled(false);
    // The shelf's own listener replaces the view's: the decision comes before any scrolling.
    getEventDispatcher()->removeEventListenersForTarget(this);
    // Registered after the removal above, which would otherwise take these handlers away as well.
    ToolShelfGesture::listen(
        this, [this](Touch* touch, engine::Event* event) { return maskTouchBegin(touch, event); },
        [this](Touch* touch, engine::Event* event) { maskTouchMove(touch, event); },
        [this](Touch* touch, engine::Event* event) { maskTouchEnd(touch, event); });
    return true;
}

void ToolScrollControl::addTool(Tool* tool)
{
    if (!tool) return;
    m_vTools.push_back(tool);
    layoutTools();
}

void ToolScrollControl::addTool(Tool* tool, int index)
{
    if (!tool) return;
    // With three tools, index 1 makes the new tool the second, index 3 or more appends it, and a
    // negative index puts it first.
    if (m_vTools.empty() || index > static_cast<int>(m_vTools.size()) - 1) {
        m_vTools.push_back(tool);
    } else {
        m_vTools.insert(m_vTools.begin() + std::max(index, 0), tool);
    }
    layoutTools();
}

Tool* ToolScrollControl::getTool(int place) const
{
    if (place < 1 || place > static_cast<int>(m_vTools.size())) return nullptr;
    return m_vTools[static_cast<size_t>(place - 1)];
}

Tool* ToolScrollControl::getTool(const std::string& tag) const
{
    for (Tool* tool : m_vTools) {
        if (tool->getToolTag() == tag) return tool;
    }
    return nullptr;
}

void ToolScrollControl::layoutTools()
{
    // The first tool whose picture has a size sets the row's measure; with no such tool it stays
    // zero. Every tool needs a normal sprite, as it is used unchecked.
    engine::Size reference;
    for (Tool* tool : m_vTools) {
        const engine::Size size = tool->getNormalSprite()->getContentSize();
        if (size.width != 0.0f || size.height != 0.0f) {
            reference = size;
            break;
        }
    }
    for (size_t i = 0; i < m_vTools.size(); ++i) {
        Tool* tool = m_vTools[i];
        const engine::Size size = tool->getNormalSprite()->getContentSize();
        const float place = 2.0f * static_cast<float>(i) + 1.0f;
        // Centres sit on odd multiples of half a tool plus half a gap: tools 100 wide get x 60,
        // 180 and 300, leaving 20 between edges.
        tool->setPosition(Vec2((size.width / 2.0f + kToolGap / 2.0f) * place, size.height / 2.0f));
        // Tools that already have a parent are only repositioned, so the layout can be repeated
        // over the whole row. The tag is the place held on joining; later inserts do not renumber
        // it.
        if (!tool->getParent()) addChild(tool, 0, static_cast<int>(i) + 1);
    }
    m_toolArea.height = reference.height;
    setInnerContainerSize(engine::Size(static_cast<float>(m_vTools.size()) * reference.width, reference.height));
}

void ToolScrollControl::clearTools()
{
    // The list holds plain pointers, so it is emptied before the children are removed.
    m_vTools.clear();
    removeAllChildren();
}

bool ToolScrollControl::canDragTool(const Vec2& delta) const
{
    return ToolShelfGesture::isSteep(delta);
}

void ToolScrollControl::handleMoveLogic(Touch* touch)
{
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!engine::Rect(0, 0, m_toolArea.width, m_toolArea.height).containsPoint(local)) return;
    // The vertical part is dropped: a finger going from (300, 50) to (280, 90) scrolls the row by
    // -20.
    const Vec2 delta(touch->getLocation().x - touch->getPreviousLocation().x, 0.0f);
    moveInnerContainer(delta, true);
    recordTouchMove(delta);
}

bool ToolScrollControl::maskTouchBegin(Touch* touch, engine::Event* event)
{
    if (!LmHelper::isAncestorsVisible(this)) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!engine::Rect(0, 0, getContentSize().width, getContentSize().height).containsPoint(local)) return false;
    m_gesture.begin(touch, event);
    // The view's own listener is gone, so its press logic has to be called from here, as its move
    // and release logic are from the handlers below.
    handlePressLogic(touch);
    return true;
}

void ToolScrollControl::maskTouchMove(Touch* touch, engine::Event* event)
{
    m_gesture.move(
        touch, event,
        {[] { return true; }, [this](Touch* t) { handleMoveLogic(t); }, [this](Touch* t) { handleReleaseLogic(t); },
         [this](const Vec2& delta) { return canDragTool(delta); }});
}

void ToolScrollControl::maskTouchEnd(Touch* touch, engine::Event* event)
{
    if (m_gesture.end(touch, event)) handleReleaseLogic(touch);
}
