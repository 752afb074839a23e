/*
 * Keeps the ordered list of item nodes and passes each one to the grid, calling itemView first so
 * that the cell is filled before it is shown. The hooks get 1-based indexes: the node at list
 * position 0 is item 1. Old nodes leave the grid before new ones are added, because the grid
 * refuses a node that already has a parent. Without a grid the list and the hooks still work, but
 * nothing is displayed.
 */
#include "LumoFramework/LumoExpanded/Adapter.h"

#include "LumoFramework/LumoExpanded/GridView.h"
#include "engine/base/Log.h"

namespace {

const uint8_t kPressedOpacity = 150;
const uint8_t kNormalOpacity = 255;

} // namespace

Adapter::Adapter(GridView* grid) : m_pGridView(grid)
{
    if (m_pGridView) m_pGridView->setAdapter(this);
}

Adapter::~Adapter() = default;

void Adapter::setDatas(const engine::Vector<engine::Node*>& nodes)
{
    // The nodes may be today's items: hold them while the old cells are taken out.
    const engine::Vector<engine::Node*> incoming = nodes;
    if (m_pGridView) {
        for (engine::Node* item : m_vItems) m_pGridView->removeItem(item);
    }
    // Cleared only after the loop above, which walks this list to tell the grid what to remove.
    m_vItems.clear();
    for (engine::Node* node : incoming) m_vItems.pushBack(node);
    for (size_t i = 0; i < m_vItems.size(); ++i) {
        engine::Node* node = m_vItems.at(i);
        itemView(node, static_cast<long>(i) + 1);
        if (m_pGridView) m_pGridView->addGridChild(node);
    }
}

void Adapter::addDatas(const engine::Vector<engine::Node*>& nodes)
{
    // New nodes start at the old count: with 3 items present, two distinct new ones land at
    // positions 3 and 4 and are filled as items 4 and 5.
    const size_t first = m_vItems.size();
    for (engine::Node* node : nodes) m_vItems.pushBack(node);
    for (size_t i = first; i < m_vItems.size(); ++i) {
        engine::Node* node = m_vItems.at(i);
        // A node given twice is shown once, at its first place.
        itemView(node, m_vItems.getIndex(node) + 1);
        if (m_pGridView) m_pGridView->addGridChild(node);
    }
}

void Adapter::addData(engine::Node* node)
{
    if (!node) {
        engine::log("Adapter::addData: the node is null");
        return;
    }
    engine::Vector<engine::Node*> one;
    one.pushBack(node);
    addDatas(one);
}

void Adapter::refresh()
{
    for (size_t i = 0; i < m_vItems.size(); ++i) itemRefresh(m_vItems.at(i), static_cast<long>(i) + 1);
}

int Adapter::getCount()
{
    return static_cast<int>(m_vItems.size());
}

bool Adapter::isEmpty()
{
    return getCount() == 0;
}

void Adapter::itemDown(engine::Node* node)
{
    if (node) node->setOpacity(kPressedOpacity);
}

void Adapter::itemUp(engine::Node* node)
{
    if (node) node->setOpacity(kNormalOpacity);
}

void Adapter::itemCancel(engine::Node* node)
{
    if (node) node->setOpacity(kNormalOpacity);
}

void Adapter::itemView(engine::Node* node, long index) {}

void Adapter::itemRefresh(engine::Node* node, long index) {}

void Adapter::itemLongClick(engine::Node* node) {}
