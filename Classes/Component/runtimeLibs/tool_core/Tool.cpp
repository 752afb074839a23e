/*
 * Shows a tool through three stacked sprites (normal, select, use) and turns finger positions into
 * calls on its logic. The toolTouch methods test and follow the finger, while the executeLogic
 * methods pass on the world position of the response point and update the coverage count. That
 * point is measured on the use sprite, so the sprite has to be moved before the point is read.
 * initTool creates the sprites that nearly everything else relies on, and setPrecentRect has to
 * prepare the cells before coverage can be counted.
 */
#include "Component/runtimeLibs/tool_core/Tool.h"

#include <algorithm>
#include <cmath>

#include "Component/helper/LmHelper.h"
#include "Component/runtimeLibs/tool_core/OperateLogic.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/smearnode/support/smearMath.h"
#include "engine/actions/MoveTo.h"
#include "engine/base/Log.h"
#include "engine/director/Scheduler.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"

using engine::Node;
using engine::Sprite;
using engine::Vec2;

namespace {

// The gaps between the three orders leave room for extra children between the sprites; isTouchTool
// walks the same bands.
constexpr int kNormalZ = 10;
constexpr int kSelectZ = 20;
constexpr int kUseZ = 30;
constexpr int kTopBandZ = 1000;
constexpr float kMoveUseTime = 0.3f;

bool isHit(Node* node, const Vec2& point)
{
    return node && node->isVisible() && Tool::isInNode(node, point);
}

} // namespace

Tool::Tool() = default;

Tool::~Tool()
{
    engine::safeRelease(m_pLogic);
    engine::safeRelease(m_pCurrentTouch);
}

void Tool::cleanup()
{
    Node::cleanup();
    // The logic is not a node, so the node's own cleanup does not reach callbacks scheduled on it.
    if (m_pLogic) getScheduler()->unscheduleAllForTarget(m_pLogic);
}

Tool* Tool::create(const std::string& normalImage, const std::string& selectImage, const std::string& useImage)
{
    return engine::createWith(
        new Tool(), [&](Tool& tool) { return tool.init() && tool.initTool(normalImage, selectImage, useImage); });
}

bool Tool::initTool(const std::string& normalImage, const std::string& selectImage, const std::string& useImage)
{
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_responsePoint = Vec2::ANCHOR_MIDDLE;
    // All three sprites are made even when a picture is missing, so later code can show, hide and
    // move them without null checks. Only the normal picture is required.
    m_pNormalSprite = Sprite::create();
    m_pSelectSprite = Sprite::create();
    m_pUseSprite = Sprite::create();
    if (normalImage.empty()) {
        engine::log("normal image shold not be nullptr!");
        return false;
    }
    m_pNormalSprite->setTexture(normalImage);
    // The normal picture alone sets the tool's size; the other two are centred on it even when
    // they are larger.
    setContentSize(m_pNormalSprite->getContentSize());
    if (!selectImage.empty()) m_pSelectSprite->setTexture(selectImage);
    if (!useImage.empty()) m_pUseSprite->setTexture(useImage);
    // The drag point is the spot of the use picture that lands on the finger, because moving the
    // sprite places its anchor.
    m_pUseSprite->setAnchorPoint(m_dragPoint);

    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    m_pNormalSprite->setPosition(centre);
    m_pSelectSprite->setPosition(centre);
    m_pUseSprite->setPosition(centre);
    addChild(m_pNormalSprite, kNormalZ);
    addChild(m_pSelectSprite, kSelectZ);
    addChild(m_pUseSprite, kUseZ);
    m_pSelectSprite->setVisible(false);
    m_pUseSprite->setVisible(false);
    return true;
}

bool Tool::getPrecentEnable()
{
    return m_bPrecentEnable;
}

void Tool::setPrecentEnable(bool enabled)
{
    m_bPrecentEnable = enabled;
}

int Tool::getPrecentCount()
{
    return m_iPrecentCount;
}

void Tool::setPrecentCount(int count)
{
    m_iPrecentCount = count;
}

engine::Size Tool::getPerCellSize()
{
    return m_perCellSize;
}

void Tool::setPerCellSize(const engine::Size& size)
{
    m_perCellSize = size;
}

Tool::PrecentDelegate Tool::getPrecentDelegate()
{
    return m_precentDelegate;
}

void Tool::setPrecentDelegate(const PrecentDelegate& delegate)
{
    m_precentDelegate = delegate;
}

Vec2 Tool::getPositionAfterAnimation()
{
    return m_positionAfterAnimation;
}

void Tool::setPositionAfterAnimation(const Vec2& position)
{
    m_positionAfterAnimation = position;
}

int Tool::getToolPageIndex()
{
    return m_iToolPageIndex;
}

void Tool::setToolPageIndex(int page)
{
    m_iToolPageIndex = page;
}

void Tool::setCurrentTouch(engine::Touch* touch)
{
    // Retained: effects read the finger after the touch that set it may have ended.
    engine::safeAssign(m_pCurrentTouch, touch);
}

void Tool::saveOriginPos()
{
    m_originDefault = m_pNormalSprite->getPosition();
    m_originSelect = m_pSelectSprite->getPosition();
    m_originUse = m_pUseSprite->getPosition();
}

void Tool::setToolTag(const std::string& tag)
{
    m_sToolTag = tag.empty() ? "tag" : tag;
}

void Tool::setDragPoint(const Vec2& point)
{
    m_dragPoint = point;
    // Before initTool there is no use sprite; the stored value is then applied there.
    if (m_pUseSprite) m_pUseSprite->setAnchorPoint(point);
}

// Distance from the use sprite's anchor to the given fraction of its picture, in unscaled picture
// units. With anchor (0.5, 0.5), size 200 by 100 and point (0.75, 0.5) the result is (50, 0).
Vec2 Tool::getUseOffset(const Vec2& point) const
{
    const Vec2 fraction = point - m_pUseSprite->getAnchorPoint();
    const engine::Size& size = m_pUseSprite->getContentSize();
    return Vec2(fraction.x * size.width, fraction.y * size.height);
}

Vec2 Tool::usePointToWorld(const Vec2& fraction) const
{
    const engine::Size& size = m_pUseSprite->getContentSize();
    // The fraction becomes a local point first: (0.5, 1) on a picture of 80 by 120 is (40, 120).
    // The conversion to world space then applies the position, scale and rotation of the sprite
    // and its ancestors.
    return m_pUseSprite->convertToWorldSpace(Vec2(fraction.x * size.width, fraction.y * size.height));
}

Vec2 Tool::getReponsePos() const
{
    return usePointToWorld(m_responsePoint);
}

Vec2 Tool::getActionPos() const
{
    return usePointToWorld(m_actionPoint);
}

void Tool::stopToolAction()
{
    stopAllActions();
    m_pNormalSprite->stopAllActions();
    m_pSelectSprite->stopAllActions();
    m_pUseSprite->stopAllActions();
}

void Tool::updateUseImg(const std::string& path)
{
    m_pUseSprite->setTexture(path);
}

void Tool::moveUseTo(const Vec2& worldPoint)
{
    m_pUseSprite->setPosition(convertToNodeSpace(worldPoint));
}

void Tool::moveUseToTouchPos(bool animated)
{
    if (!m_pCurrentTouch) return;
    // Computed once, so the animated move heads for where the finger was at the call, not for
    // where it goes meanwhile.
    const Vec2 target = convertToNodeSpace(m_pCurrentTouch->getLocation());
    if (animated) {
        m_pUseSprite->runAction(engine::MoveTo::create(kMoveUseTime, target));
    } else {
        m_pUseSprite->setPosition(target);
    }
}

void Tool::addSlefChild(Node* node, bool hitTest)
{
    if (!node) return;
    // The child keeps its own z, which also decides the band in which isTouchTool looks for it.
    // Children added without hitTest are drawn but do not take touches.
    addChild(node, node->getLocalZOrder());
    if (hitTest && !m_vSelfChildren.contains(node)) m_vSelfChildren.pushBack(node);
}

void Tool::onPressStateChangedToPressed()
{
    m_pNormalSprite->setVisible(false);
    m_pSelectSprite->setVisible(true);
    m_pUseSprite->setVisible(true);
}

void Tool::onPressStateChangedToNormal()
{
    m_pNormalSprite->setVisible(true);
    m_pSelectSprite->setVisible(false);
    m_pUseSprite->setVisible(false);
}

void Tool::insertConfigData(const std::string& key, const std::string& value)
{
    m_mConfig[key] = value;
}

std::string Tool::getConfigData(const std::string& key) const
{
    auto found = m_mConfig.find(key);
    return found == m_mConfig.end() ? std::string() : found->second;
}

bool Tool::isContainConfigData(const std::string& key) const
{
    return m_mConfig.count(key) != 0;
}

void Tool::setLogicData(const ToolBean& bean)
{
    // The logic keeps a pointer to the bean, so it is given the tool's copy and not the caller's
    // object. Calling setData again also makes the logic refresh from the new values.
    m_toolBean = bean;
    if (m_pLogic) m_pLogic->setData(&m_toolBean);
}

void Tool::refreshLogic(int code)
{
    ToolManager* manager = ToolManager::getInstance();
    OperateLogic* logic = manager->getLogic(code);
    // An unknown code leaves the current logic in place.
    if (!logic) return;
    engine::safeAssign(m_pLogic, logic);
    m_pLogic->setToolAndNode(this, manager->getParent());
    m_pLogic->setData(&m_toolBean);
}

void Tool::executeLogicDown()
{
    if (m_pLogic) m_pLogic->touchDown(getReponsePos());
    if (m_bPrecentEnable) precentDown();
}

void Tool::executeLogicMove(engine::Touch* touch)
{
    if (!touch) return;
    // The use sprite is put at the finger's previous place and then at its current one, so both
    // response points are measured the same way. With the response point 20 above the finger, a
    // move from (100, 100) to (110, 100) reports (100, 120) and (110, 120). The current place has
    // to come second, as the sprite stays there and precentMove reads it.
    moveUseTo(touch->getPreviousLocation());
    const Vec2 previous = getReponsePos();
    moveUseTo(touch->getLocation());
    const Vec2 current = getReponsePos();
    if (m_pLogic) m_pLogic->touchMove(previous, current);
    if (m_bPrecentEnable) precentMove();
}

void Tool::executeLogicUp()
{
    // The logic ends first, while the coverage count still stands; precentEnd then resets it.
    if (m_pLogic) m_pLogic->touchEnd(getReponsePos());
    if (m_bPrecentEnable) precentEnd();
}

void Tool::executeLogicClick()
{
    if (m_pLogic) m_pLogic->touchClick(getReponsePos());
}

bool Tool::toolTouchBegin(engine::Touch* touch, engine::Event* /*event*/)
{
    // A locked or hidden tool refuses without touching the stored finger, whereas a plain miss
    // below clears it. A hit does not store the finger either; toolTouchMove and toolTouchEnd do
    // that.
    if (m_bActionLock || !touch || !LmHelper::isAncestorsVisible(this)) return false;
    if (isTouchTool(touch)) return true;
    setCurrentTouch(nullptr);
    return false;
}

void Tool::toolTouchMove(engine::Touch* touch, engine::Event* /*event*/)
{
    setCurrentTouch(touch);
    if (touch) moveUseTo(touch->getLocation());
}

void Tool::toolTouchEnd(engine::Touch* touch, engine::Event* /*event*/)
{
    setCurrentTouch(touch);
}

bool Tool::isTouchTool(engine::Touch* touch)
{
    const Vec2 p = touch->getLocation();
    // Goes through the z bands from back to front, with each sprite tested between the children
    // around it. Hidden sprites do not count, so the press state decides which pictures take the
    // touch. The use sprite is left out while this tool is the active one.
    return isTouchSelfChildren(p, -1, kNormalZ) || isHit(m_pNormalSprite, p) ||
           isTouchSelfChildren(p, kNormalZ, kSelectZ) || isHit(m_pSelectSprite, p) ||
           isTouchSelfChildren(p, kSelectZ, kUseZ) ||
           (!ToolManager::getInstance()->isActive(this) && isHit(m_pUseSprite, p)) ||
           isTouchSelfChildren(p, kUseZ, kTopBandZ);
}

Node* Tool::isTouchSelfChildren(const Vec2& point, int lowZ, int highZ)
{
    for (Node* child : m_vSelfChildren) {
        const int z = child->getLocalZOrder();
        // Both bounds are exclusive: with 10 and 20 a child at z 15 is tested, but one at exactly
        // 10 or 20 is not. The lower bound of -1 used for the first band therefore lets z 0 in.
        if (z > lowZ && z < highZ && isHit(child, point)) return child;
    }
    return nullptr;
}

bool Tool::isInNode(Node* node, const Vec2& point)
{
    return LmHelper::isPointInNode(point, node);
}

void Tool::setPrecentRect(const engine::Rect& rect)
{
    m_precentRect = rect;
    setPerCellSize(engine::Size(rect.size.width / kCoverageCellsPerSide, rect.size.height / kCoverageCellsPerSide));
    m_vPrecentCells.assign(kCoverageCellCount, false);
}

void Tool::precentDown() {}

void Tool::precentMove()
{
    // Counts the cell under the response point at the end of the move; cells crossed on the way
    // are not marked.
    const Vec2 q = getReponsePos();
    if (!m_precentRect.containsPoint(q)) return;
    // Whole points from the rectangle's corner; the far edge is the last column (or row), not the next one.
    const int column =
        smearMath::cellAlong(std::trunc(q.x - m_precentRect.getMinX()), m_perCellSize.width, kCoverageCellsPerSide);
    const int row =
        smearMath::cellAlong(std::trunc(q.y - m_precentRect.getMinY()), m_perCellSize.height, kCoverageCellsPerSide);
    // Cells are stored row by row, so row 2, column 3 lies three places after two full rows.
    const size_t cell = static_cast<size_t>(row * kCoverageCellsPerSide + column);
    // The size test covers a cell list that has not been set up yet. A cell already marked is not
    // counted again, so rubbing one spot does not raise the coverage.
    if (cell >= m_vPrecentCells.size() || m_vPrecentCells[cell]) return;
    m_vPrecentCells[cell] = true;
    ++m_iPrecentCount;
    // The delegate hears of newly covered cells only, with the covered share as a fraction, not a
    // percentage: half of the cells gives 0.5.
    if (m_precentDelegate) m_precentDelegate(this, static_cast<float>(m_iPrecentCount) / kCoverageCellCount);
}

void Tool::precentEnd()
{
    m_iPrecentCount = 0;
    // The list keeps its length, so the next use counts from zero over the same rectangle.
    std::fill(m_vPrecentCells.begin(), m_vPrecentCells.end(), false);
}
