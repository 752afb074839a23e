#pragma once
// The base of the item-grid adapters: owns the grid's item nodes in order, fills each cell when it is
// added (itemView) and when the grid is refreshed (itemRefresh), and reacts to presses. The base dims a
// pressed cell.

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

class GridView;

class Adapter : public engine::Ref {
public:
    // Attaches itself to the grid (the grid retains it); a null grid is allowed.
    explicit Adapter(GridView* grid);
    ~Adapter() override;

    // Replaces every item of the grid with the nodes.
    virtual void setDatas(const engine::Vector<engine::Node*>& nodes);
    // Appends the nodes after the current items.
    virtual void addDatas(const engine::Vector<engine::Node*>& nodes);
    virtual void addData(engine::Node* node);
    // itemRefresh for every item, in order.
    virtual void refresh();
    virtual int getCount();
    virtual bool isEmpty();
    // Opacity 150 while pressed, 255 again on release or cancel.
    virtual void itemDown(engine::Node* node);
    virtual void itemUp(engine::Node* node);
    virtual void itemCancel(engine::Node* node);
    // Fills a cell added at index (1-based).
    virtual void itemView(engine::Node* node, long index);
    // Fills a cell again after the grid's refresh.
    virtual void itemRefresh(engine::Node* node, long index);
    // The cell was held 0.5 s.
    virtual void itemLongClick(engine::Node* node);

    GridView* getGridView() const { return m_pGridView; }
    // Only the grid calls this (when it goes away first).
    void setGridView(GridView* grid) { m_pGridView = grid; }

protected:
    // Not retained: the grid retains the adapter.
    GridView* m_pGridView = nullptr;
    engine::Vector<engine::Node*> m_vItems;
};
