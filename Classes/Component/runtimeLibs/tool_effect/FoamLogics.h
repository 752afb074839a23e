#pragma once
// Foam: makers cover a bone with bubble sprites while the finger moves over the opaque part of the
// bone's picture (read back from the GPU once, at set-up); wipers remove the bubbles handed to them
// (addNode) that their hit shape covers, on a timer while the tool is used.
//
//   Logic_3                 one bubble per 0.02 s at most, z 0, grown to 1.0 in 0.3 s.
//   Logic_1_ext             bubbles of random scale (0.5-1.4, 0.1 s) up to 151; the rectangle and the
//                           read-back follow the bone's set-up scale.
//   Logic_5_ext             bubbles of random scale, one per move, without limit.
//   Logic_4                 every 0.3 s wipes up to 10 bubbles on the 45-degree line ending at the finger.
//   Logic_VerticallyErase   every 0.3 s wipes up to 40 bubbles in a band 300 points tall below the finger.
//   Logic_2_ext             Logic_2's timed wipe of the canvas, and every 0.1 s up to 10 bubbles on two
//                           rays down and to the left of the finger.

#include <functional>
#include <string>
#include <vector>

#include "Component/runtimeLibs/tool_core/OperateLogic.h"
#include "Component/runtimeLibs/tool_effect/StrokeLogics.h"
#include "engine/base/Geometry.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine

class Logic_3 : public OperateLogic {
    DECLARE_RUNTIME_CLASS(Logic_3)

public:
    ~Logic_3() override;

    // Ready to make bubbles.
    bool init() override;
    // The bubble picture, the bone's world rectangle and the read-back of its picture.
    void dataRefresh() override;
    // A bubble at the previous point when it lies over an opaque pixel.
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    // "logic_done".
    void touchEnd(const engine::Vec2& position) override;
    // Every bubble fades out in 0.3 s and goes; the list is emptied at once.
    void clearResults() override;

    void createBubbles(const engine::Vec2& point);
    // Whether the world point lies in the bone rectangle over a pixel whose alpha is not 0; points whose
    // pixel falls outside the picture (its lower and right edges) count as transparent.
    bool isInRect(const engine::Vec2& point) const;
    // The sprite's picture drawn into an off-screen picture of the read-back size and read back.
    void readSpritePixels(engine::Sprite* sprite);
    // The one-shot timer that lets the next bubble be made.
    void canCreateBubbles(float dt);

    bool isBubbleReady() const { return m_bCanCreate; }
    const engine::Rect& getBoneRect() const { return m_boneRect; }
    int getPictureWidth() const { return m_iPicWidth; }
    int getPictureHeight() const { return m_iPicHeight; }

    static constexpr float kReadyDelay = 0.02f;
    static constexpr float kClearFade = 0.3f;
    static constexpr const char* kMissingBoneMessage = "操作逻辑的中的骨骼名称有误";

protected:
    // What is read back: the display's whole texture (Logic_3), its frame, or its frame at the bone's
    // set-up scale (the rectangle then scaled too).
    enum class ReadBack {
        WholeTexture,
        Frame,
        ScaledFrame
    };

    Logic_3() = default;
    explicit Logic_3(ReadBack readBack) : m_eReadBack(readBack) {}

    // A bubble grown from 0.1 to the scale, at z in the target node, kept in the results; false when the
    // picture does not load (the maker stays ready) or there is no target node.
    bool makeBubble(const engine::Vec2& point, int z, float scale, float duration);
    // Not ready until the one-shot timer fires.
    void pauseBubbles();
    // 0.5 to 1.4 in tenths.
    static float randomBubbleScale();

    engine::armature::Armature* m_pArmature = nullptr;
    bool m_bCanCreate = false;
    engine::Rect m_boneRect;
    std::string m_sBubblePath;
    std::vector<unsigned char> m_vPixels;
    int m_iPicWidth = 0;
    int m_iPicHeight = 0;
    ReadBack m_eReadBack = ReadBack::WholeTexture;
};

class Logic_1_ext : public Logic_3 {
    DECLARE_RUNTIME_CLASS(Logic_1_ext)

public:
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    virtual void createBubbles(const engine::Vec2& point);

    static constexpr int kBubbleLimit = 150;

protected:
    Logic_1_ext() : Logic_3(ReadBack::ScaledFrame) {}
};

class Logic_5_ext : public Logic_3 {
    DECLARE_RUNTIME_CLASS(Logic_5_ext)

public:
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    virtual void createBubbles(const engine::Vec2& point);

protected:
    Logic_5_ext() : Logic_3(ReadBack::Frame) {}
};

// What the wipers share: how often they check, how they remove what they hit.
namespace foam {

struct WipeRule {
    float interval;
    float removalTime;
    int removalsPerPass;
};

// The bubble's box: from its anchor in world space, its unscaled content size; edges inside.
engine::Rect bubbleBox(engine::Node* bubble);
// Any of `samples` points (t x, y - (1 - t) x), t = (i + 1) / samples, in the box.
bool diagonalHits(engine::Node* bubble, const engine::Vec2& point, int samples);
// Any point p + d (cos a, sin a), a = -135 and -80 degrees, d = 0, 8 ... 312, in the box.
bool raysHit(engine::Node* bubble, const engine::Vec2& point);
// Appends every node of the list not yet in the results.
void addNodes(engine::Vector<engine::Node*>& results, const engine::Vector<engine::Node*>& list);
// In list order, up to the rule's limit: a hit bubble shrinks to 0.1 and goes, and leaves the list.
void wipeHits(engine::Vector<engine::Node*>& results, const std::function<bool(engine::Node*)>& hit,
              const WipeRule& rule);
// Every bubble fades out over the duration and goes; the list is emptied.
void fadeAway(engine::Vector<engine::Node*>& results, float duration);

} // namespace foam

class Logic_4 : public OperateLogic {
    DECLARE_RUNTIME_CLASS(Logic_4)

public:
    ~Logic_4() override;

    void dataRefresh() override;
    // Base, the point, and the check timer.
    void touchDown(const engine::Vec2& position) override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    // Base, and the check timer stopped.
    void touchEnd(const engine::Vec2& position) override;
    void clearResults() override;

    void addNode(engine::Vector<engine::Node*>& list);
    void checkBubbles(float dt);
    bool isCrossRect(engine::Node* bubble, const engine::Vec2& point) const;

    static constexpr foam::WipeRule kRule{0.3f, 0.3f, 10};

protected:
    Logic_4() = default;

    // Records the point and schedules the checks.
    void startChecking(const engine::Vec2& position, float interval);

    engine::Vec2 m_lastPoint;
};

class Logic_VerticallyErase : public OperateLogic {
    DECLARE_RUNTIME_CLASS(Logic_VerticallyErase)

public:
    ~Logic_VerticallyErase() override;

    void dataRefresh() override;
    void touchDown(const engine::Vec2& position) override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    void touchEnd(const engine::Vec2& position) override;
    void clearResults() override;

    void addNode(engine::Vector<engine::Node*>& list);
    void checkBubbles(float dt);
    // The bubble's anchor in the band (x - w / 2, y - 300, w, 300), w the use sprite's width.
    bool isCrossRect(engine::Node* bubble, const engine::Vec2& point) const;

    static constexpr foam::WipeRule kRule{0.3f, 0.2f, 40};
    static constexpr float kBandHeight = 300.0f;

protected:
    Logic_VerticallyErase() = default;

    engine::Vec2 m_lastPoint;
};

class Logic_2_ext : public Logic_2 {
    DECLARE_RUNTIME_CLASS(Logic_2_ext)

public:
    ~Logic_2_ext() override;

    void dataRefresh() override;
    void touchDown(const engine::Vec2& position) override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    void touchEnd(const engine::Vec2& position) override;
    // The bubbles fade in 0.5 s, then the canvas fades out.
    void clearResults() override;

    void addNode(engine::Vector<engine::Node*>& list);
    void checkBubbles(float dt);
    bool isCrossRect(engine::Node* bubble, const engine::Vec2& point) const;

    static constexpr foam::WipeRule kRule{0.1f, 0.2f, 10};

protected:
    Logic_2_ext() = default;

    engine::Vec2 m_lastPoint;
};
