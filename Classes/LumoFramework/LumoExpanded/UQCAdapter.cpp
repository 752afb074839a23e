/*
 * Extends the choosing adapter with a touch callback, an analytics event and lookups between cells
 * and positions. Each touch handler runs the base Adapter's handling first and then calls
 * m_fnTouchEventCall if one is set. getItem counts from 0, while getIndexByNode and
 * getItemWorldPos count from 1, so their numbers cannot be passed to getItem unchanged.
 */
#include "LumoFramework/LumoExpanded/UQCAdapter.h"

#include "LumoFramework/ZembraLibrary/analytics/RVAnalysis.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

// The attribution token of an item release.
const char* const kItemUpToken = "x5jgu7";

} // namespace

UQCAdapter::UQCAdapter(GridView* grid, const std::string& chooseImage) : IAPAdapter(grid, chooseImage) {}

UQCAdapter* UQCAdapter::createWithFiles(GridView* grid, const std::string& chooseImage)
{
    return engine::autoreleased(new UQCAdapter(grid, chooseImage));
}

void UQCAdapter::itemDown(engine::Node* node)
{
    Adapter::itemDown(node);
    if (m_fnTouchEventCall) m_fnTouchEventCall(node, TOUCH_PRESSED);
}

void UQCAdapter::itemUp(engine::Node* node)
{
    Adapter::itemUp(node);
    // Sent before the callback runs, and also when no callback is set.
    RVAnalysis::getInstance()->sendAdjustEvent(kItemUpToken);
    if (m_fnTouchEventCall) m_fnTouchEventCall(node, TOUCH_RELEASED);
}

void UQCAdapter::itemCancel(engine::Node* node)
{
    Adapter::itemCancel(node);
    if (m_fnTouchEventCall) m_fnTouchEventCall(node, TOUCH_CANCELLED);
}

void UQCAdapter::itemView(engine::Node* node, long index)
{
    if (!node || m_sChooseImage.empty() || node->getChildByTag(kChooseMarkTag)) return;
    engine::Sprite* mark = engine::Sprite::create(m_sChooseImage);
    if (!mark) {
        engine::log("UQCAdapter::itemView: choose mark %s not loaded", m_sChooseImage.c_str());
        return;
    }
    const engine::Size& size = node->getContentSize();
    mark->setLocalZOrder(m_iSelectedZorder);
    // The position is a fraction of the cell: a 200 x 100 cell with the default (0.5, 0.5) puts
    // the mark at (100, 50).
    mark->setPosition(engine::Vec2(size.width * m_vSelectedPosition.x, size.height * m_vSelectedPosition.y));
    mark->setTag(kChooseMarkTag);
    node->addChild(mark, m_iSelectedZorder);
    mark->setVisible(false);
}

void UQCAdapter::itemRefresh(engine::Node* node, long index) {}

engine::Node* UQCAdapter::getItem(long i)
{
    if (i < 0 || i >= static_cast<long>(m_vItems.size())) return nullptr;
    return m_vItems.at(static_cast<size_t>(i));
}

long UQCAdapter::getIndexByNode(engine::Node* node)
{
    if (!node || m_vItems.empty()) return -1;
    const long index = m_vItems.getIndex(node);
    // The first cell has index 0 and gives 1.
    return index < 0 ? -1 : index + 1;
}

engine::Vec2 UQCAdapter::getItemWorldPos(long n)
{
    // n = 1 asks for item 0; n = 0 asks for item -1, which getItem answers with null.
    engine::Node* item = getItem(n - 1);
    if (!item) {
        engine::log("UQCAdapter::getItemWorldPos: no item %ld", n);
        return engine::Vec2::ZERO;
    }
    const engine::Size& size = item->getContentSize();
    return item->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
}

// Hides IAPAdapter::getChooseIndex and does not override it, since that one is not virtual: a call
// through an IAPAdapter pointer gives 0, not -1, for a category without an entry.
long UQCAdapter::getChooseIndex()
{
    auto it = m_mChooseIndex.find(m_sDataType);
    return it == m_mChooseIndex.end() ? -1 : it->second;
}

engine::Vector<engine::Node*> UQCAdapter::getItems()
{
    return m_vItems;
}
