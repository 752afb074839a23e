#pragma once
// The studios' zone logics.
//
//   MyLogic_3     zones of the bones of a brace list only, reported on every move in them.
//   Logic_5_Ext   Logic_5 that can be paused.
//   Logic_6_Ext   Logic_6 that can be paused.
//   MyLogic_e6    Logic_6.
//   MyLogic_e8    Logic_8 with widened zones (not "h_eyebrow"), stepping every 17th move.

#include "Component/runtimeLibs/tool_effect/ZoneLogics.h"

class MyLogic_3 : public OperateLogic_rect {
    DECLARE_RUNTIME_CLASS(MyLogic_3)

public:
    // No particle; the zones of the brace list's bones that have a display (the map is not emptied).
    void dataRefresh() override;
    // "logic_done" with the zone of the previous point, on every move in one.
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;

    static constexpr const char* kBoneNameMessage = "bone name = %s";

protected:
    MyLogic_3() = default;
};

class Logic_5_Ext : public Logic_5 {
    DECLARE_RUNTIME_CLASS(Logic_5_Ext)

public:
    // Nothing at all while paused.
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;

    virtual bool getLogicPause();
    virtual void setLogicPause(bool paused);

protected:
    Logic_5_Ext() = default;

    bool m_bLogicPause = false;
};

class Logic_6_Ext : public Logic_6 {
    DECLARE_RUNTIME_CLASS(Logic_6_Ext)

public:
    // Nothing at all while paused.
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;

    virtual bool getLogicPause();
    virtual void setLogicPause(bool paused);

protected:
    Logic_6_Ext() = default;

    bool m_bLogicPause = false;
};

class MyLogic_e6 : public Logic_6 {
    DECLARE_RUNTIME_CLASS(MyLogic_e6)

protected:
    MyLogic_e6() = default;
};

class MyLogic_e8 : public Logic_8 {
    DECLARE_RUNTIME_CLASS(MyLogic_e8)

public:
    // The zones moved by (-60, -20) and grown by (80, 100); "h_eyebrow" gives none.
    void dataRefresh() override;

    static constexpr const char* kSkippedBone = "h_eyebrow";

protected:
    MyLogic_e8() : Logic_8(15) {}
};
