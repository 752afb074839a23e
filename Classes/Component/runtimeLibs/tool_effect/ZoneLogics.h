#pragma once
// Zones: bones of the model as named world rectangles, taken once at set-up, and what a used tool does
// when it moves over one.
//
//   OperateLogic_rect    collects the zones (bones whose name contains the bean's boneName) and finds the
//                        zone under a point ("no_rect" for none; the first name in byte order wins).
//   Logic_5              shows the zone's picture (opacity 255) once per zone; "logic_done".
//   Logic_6              hides the picture (opacity 0) while the use sprite overlaps the zone; "logic_done".
//   Logic_8              every 42nd move in zones, fades the picture by 51 with a particle; "logic_done".
//   Logic_CalcDistance   fades the pictures by the distance rubbed in zones; "logic_move".

#include <functional>
#include <map>
#include <string>

#include "Component/runtimeLibs/tool_core/OperateLogic.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
namespace armature {
class Armature;
class Bone;
} // namespace armature
} // namespace engine

class OperateLogic_rect : public OperateLogic {
    DECLARE_RUNTIME_CLASS(OperateLogic_rect)

public:
    bool init() override;
    // Base set-up, then the zones of the bones that have a display.
    void dataRefresh() override;

    // The name of the first zone (in name order) holding the point, edges included; "no_rect" for none.
    std::string isInRect(const engine::Vec2& point) const;

    const std::map<std::string, engine::Rect>& getZones() const { return m_mZones; }

    static constexpr const char* kNoRect = "no_rect";

protected:
    OperateLogic_rect() = default;

    // The zone map emptied and filled from the bones whose name contains the bean's boneName (every bone
    // for an empty one), each through the function; nothing for a model that is not an armature.
    void collectZones(const std::function<void(engine::armature::Bone*)>& addZone);
    // The bone's display as a zone: its local origin in world space, its content size; none without one.
    void addDisplayZone(engine::armature::Bone* bone);
    // The bone by zone name, or null.
    engine::armature::Bone* boneOfZone(const std::string& zone) const;

    engine::armature::Armature* m_pArmature = nullptr;
    std::map<std::string, engine::Rect> m_mZones;
};

class Logic_5 : public OperateLogic_rect {
    DECLARE_RUNTIME_CLASS(Logic_5)

public:
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;

protected:
    Logic_5() = default;
};

class Logic_6 : public OperateLogic_rect {
    DECLARE_RUNTIME_CLASS(Logic_6)

public:
    // Zones centred on the bones (with or without a display), the bone nodes' own size.
    void dataRefresh() override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;

    // The first zone (in name order) that the use sprite's box meets; the point is not used.
    std::string isInRect(const engine::Vec2& point) const;

protected:
    Logic_6() = default;

    void addBoneZone(engine::armature::Bone* bone);
};

class Logic_8 : public OperateLogic_rect {
    DECLARE_RUNTIME_CLASS(Logic_8)

public:
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;

    int getMoveCount() const { return m_iMoveCount; }

    static constexpr int kFadeStep = 51;

protected:
    Logic_8() = default;
    explicit Logic_8(int threshold) : m_iThreshold(threshold) {}

    // A step after more than the threshold moves in zones: a report, a particle at the point, 51 less
    // opacity while above 50.
    void fadeStep(const std::string& zone, const engine::Vec2& point);

    int m_iMoveCount = 0;
    int m_iThreshold = 40;
};

class Logic_CalcDistance : public OperateLogic_rect {
    DECLARE_RUNTIME_CLASS(Logic_CalcDistance)

public:
    // The zones, travel 0, and a monitor distance of 5000 unless one was set.
    void dataRefresh() override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;

    virtual int getMonitorDistance();
    virtual void setMonitorDistance(int distance);
    // The travel has reached the monitor distance.
    bool isLogicDone() const;
    int getTravel() const { return m_iTravel; }

    static constexpr int kDefaultMonitorDistance = 5000;

protected:
    Logic_CalcDistance() = default;

    int m_iMonitorDistance = 0;
    int m_iTravel = 0;
};
