/*
 * Switches a grid between categories of cells and keeps the chosen item of each category in
 * m_mChooseIndex, keyed by the name in m_sDataType. setData selects the category; after that
 * setChoose writes the entry for that key, and defaultChoose and getChooseIndex read it. itemView
 * gives a cell its mark hidden, and showChooseMark later switches the marks on or off.
 */
#include "LumoFramework/LumoExpanded/IAPAdapter.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

IAPAdapter::IAPAdapter(GridView* grid, const std::string& chooseImage) : Adapter(grid), m_sChooseImage(chooseImage) {}

IAPAdapter* IAPAdapter::create(GridView* grid, const std::string& chooseImage)
{
    return engine::autoreleased(new IAPAdapter(grid, chooseImage));
}

void IAPAdapter::setData(const engine::Vector<engine::Node*>& nodes, const std::string& type, long defaultIndex)
{
    m_sDataType = type;
    setDatas(nodes);
    // Only a category without an entry takes defaultIndex, so coming back to one keeps its choice:
    // after setChoose(3), a second setData with a default of 1 still leaves 3.
    if (!m_sChooseImage.empty() && m_mChooseIndex.find(type) == m_mChooseIndex.end()) {
        m_mChooseIndex[type] = defaultIndex;
    }
}

void IAPAdapter::setChoose(long n)
{
    if (m_sChooseImage.empty()) return;
    showChooseMark(n);
    m_mChooseIndex[m_sDataType] = n;
}

void IAPAdapter::defaultChoose(long unused)
{
    auto it = m_mChooseIndex.find(m_sDataType);
    if (it == m_mChooseIndex.end()) return;
    showChooseMark(it->second);
}

std::string IAPAdapter::getType()
{
    return m_sDataType;
}

long IAPAdapter::getChooseIndex() const
{
    auto found = m_mChooseIndex.find(m_sDataType);
    return found == m_mChooseIndex.end() ? 0 : found->second;
}

void IAPAdapter::showChooseMark(long n)
{
    for (size_t i = 0; i < m_vItems.size(); ++i) {
        engine::Node* mark = m_vItems.at(i)->getChildByTag(kChooseMarkTag);
        // i counts from 0 and n from 1: n = 2 shows the mark of the cell at i = 1, and n = 0 hides
        // every mark.
        if (mark) mark->setVisible(static_cast<long>(i) + 1 == n);
    }
}

void IAPAdapter::itemDown(engine::Node* node)
{
    Adapter::itemDown(node);
}

void IAPAdapter::itemUp(engine::Node* node)
{
    Adapter::itemUp(node);
}

void IAPAdapter::itemCancel(engine::Node* node)
{
    Adapter::itemCancel(node);
}

void IAPAdapter::itemView(engine::Node* node, long index)
{
    if (!node || m_sChooseImage.empty() || node->getChildByTag(kChooseMarkTag)) return;
    engine::Sprite* mark = engine::Sprite::create(m_sChooseImage);
    if (!mark) {
        engine::log("IAPAdapter::itemView: choose mark %s not loaded", m_sChooseImage.c_str());
        return;
    }
    const engine::Size& size = node->getContentSize();
    mark->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    mark->setTag(kChooseMarkTag);
    mark->setVisible(false);
    node->addChild(mark);
}

void IAPAdapter::itemRefresh(engine::Node* node, long index) {}

void IAPAdapter::itemLongClick(engine::Node* node)
{
    engine::log("==============itemLongClick=============");
}
