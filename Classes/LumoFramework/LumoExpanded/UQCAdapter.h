#pragma once
// The item adapter the studios create: places its own choose mark (z 15, at the cell's centre), reports
// every item release to the attribution service, looks cells up by index and passes item touches on to
// a callback.

#include <functional>
#include <string>

#include "LumoFramework/LumoExpanded/IAPAdapter.h"
#include "engine/base/Geometry.h"

class UQCAdapter : public IAPAdapter {
public:
    enum TouchEventType {
        TOUCH_PRESSED = 0,
        TOUCH_RELEASED = 1,
        TOUCH_CANCELLED = 2,
    };
    using TouchEventCall = std::function<void(engine::Node*, TouchEventType)>;

    // The studios pass "res-normal/assets_ld/public/icon_select.png".
    static UQCAdapter* createWithFiles(GridView* grid, const std::string& chooseImage);

    void itemDown(engine::Node* node) override;
    // Also sends the attribution event of an item release.
    void itemUp(engine::Node* node) override;
    void itemCancel(engine::Node* node) override;
    void itemView(engine::Node* node, long index) override;
    void itemRefresh(engine::Node* node, long index) override;

    virtual long getLastSelected() { return m_lLastSelected; }
    virtual void setLastSelected(long selected) { m_lLastSelected = selected; }
    virtual TouchEventCall getTouchEventCall() { return m_fnTouchEventCall; }
    virtual void setTouchEventCall(const TouchEventCall& call) { m_fnTouchEventCall = call; }
    // Apply to marks made afterwards.
    virtual int getSelectedZorder() { return m_iSelectedZorder; }
    virtual void setSelectedZorder(int z) { m_iSelectedZorder = z; }
    virtual engine::Vec2 getSelectedPosition() { return m_vSelectedPosition; }
    virtual void setSelectedPosition(const engine::Vec2& position) { m_vSelectedPosition = position; }

    // The item at 0-based position i, or null.
    engine::Node* getItem(long i);
    // The node's 1-based position, or -1.
    long getIndexByNode(engine::Node* node);
    // The world position of the centre of item n (1-based); outside 1..count logged, (0, 0).
    engine::Vec2 getItemWorldPos(long n);
    // The index remembered for the current category, or -1.
    long getChooseIndex();
    engine::Vector<engine::Node*> getItems();

protected:
    UQCAdapter(GridView* grid, const std::string& chooseImage);

    TouchEventCall m_fnTouchEventCall;
    long m_lLastSelected = 0;
    int m_iSelectedZorder = 15;
    // A fraction of the cell's content size.
    engine::Vec2 m_vSelectedPosition = engine::Vec2(0.5f, 0.5f);
};
