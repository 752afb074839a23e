#pragma once
// An adapter with categories ("data types") and one chosen item per category, shown by a choose mark
// (the cell's child tagged 10) and remembered per category while the adapter lives.

#include <map>
#include <string>

#include "LumoFramework/LumoExpanded/Adapter.h"

class IAPAdapter : public Adapter {
public:
    // The tag of a cell's choose mark.
    static const int kChooseMarkTag = 10;

    // Without a choose-mark image no mark is made and no choice recorded.
    static IAPAdapter* create(GridView* grid, const std::string& chooseImage);

    // Shows the items of a category; a category seen for the first time remembers defaultIndex (1-based).
    void setData(const engine::Vector<engine::Node*>& nodes, const std::string& type, long defaultIndex);
    // Shows the mark on item n (1-based) only and remembers n for the current category.
    void setChoose(long n);
    // Shows the mark remembered for the current category, if any (the argument is not used).
    void defaultChoose(long unused);
    std::string getType();
    // The item (1-based) chosen in the current category; 0 when none was.
    long getChooseIndex() const;

    void itemDown(engine::Node* node) override;
    void itemUp(engine::Node* node) override;
    void itemCancel(engine::Node* node) override;
    // Gives the cell its hidden choose mark once.
    void itemView(engine::Node* node, long index) override;
    void itemRefresh(engine::Node* node, long index) override;
    void itemLongClick(engine::Node* node) override;

protected:
    IAPAdapter(GridView* grid, const std::string& chooseImage);

    // Mark visible on item n alone (items without a mark are skipped).
    void showChooseMark(long n);

    std::string m_sChooseImage;
    std::string m_sDataType;
    std::map<std::string, long> m_mChooseIndex;
};
