#pragma once
// The nail salon's hand-care logics: the clipper and the buffer treat each nail of the hand once, when
// the used tool's response point comes closer than 30 points to the nail's centre. The tool then leaves
// use at once (ToolManager::toolExit(false)), the treatment is animated on the nail and "logic_done"
// carries the nail as its address in "%ld" text.
//
//   Logic_ClipNail     swaps the clipper picture every 0.2 s with its sound for 1.5 s, then the after
//                      effect, a drop particle on the nail and the report.
//   Logic_BuffingNail  hides the tool and reports at once; 1.8 s later shows the tool and runs the after
//                      effect.
//
// The logic stays alive (with its tool) while a treatment is under way on a nail; when the nail goes
// before the treatment ends, the treatment stops its timer and sound and shows the tool again.

#include <map>
#include <string>
#include <vector>

#include "Component/runtimeLibs/tool_core/OperateLogic.h"
#include "engine/scene/Node.h"

namespace engine {
class Node;
}

class Logic_ClipNail : public OperateLogic {
    DECLARE_RUNTIME_CLASS(Logic_ClipNail)

public:
    ~Logic_ClipNail() override;

    bool init() override;
    void dataRefresh() override;
    // Base, the normal sprite fades out and the use sprite turns to -45 degrees, in 0.2 s.
    void touchDown(const engine::Vec2& position) override;
    // The first nail closer than 30 points decides: untreated, it is clipped.
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;

    // Appends a nail once (not retained: the hand owns it).
    void addNailNodes(engine::Node* nail);
    // The timer's swap of the clipper picture.
    void runClipAction(float dt);

    const std::vector<engine::Node*>& getNailNodes() const { return m_vNails; }
    bool isNailDone(engine::Node* nail) const;
    int getClipFrameCount() const { return m_iClipFrame; }

    static constexpr float kReach = 30.0f;
    static constexpr float kSwapInterval = 0.2f;
    static constexpr float kClipDuration = 1.5f;
    static constexpr const char* kClipSound = "sounds/tool/use_nail.mp3";
    static constexpr const char* kClipperPicture = "content/Nail/tools/nail_clippers_u%d.png";
    static constexpr const char* kDropParticle = "particle/nail_drop.plist";

protected:
    Logic_ClipNail() = default;

    void startClip(size_t index);
    void finishClip(size_t index);
    // The drop particle's turn for the nail's place in the hand.
    static float dropRotation(size_t index);

    std::vector<engine::Node*> m_vNails;
    int m_iClipFrame = 0;
    std::map<long, bool> m_mDone;
    // Nails being clipped now: a new gesture does not start a second clip on them.
    std::map<long, bool> m_mClipping;
    unsigned int m_uClipSoundId = 0;
};

class Logic_BuffingNail : public OperateLogic {
    DECLARE_RUNTIME_CLASS(Logic_BuffingNail)

public:
    bool init() override;
    void dataRefresh() override;
    // As the clipper's.
    void touchDown(const engine::Vec2& position) override;
    // The first nail closer than 30 points decides: untreated, it is buffed.
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;

    void addNailNodes(engine::Node* nail);

    const std::vector<engine::Node*>& getNailNodes() const { return m_vNails; }
    bool isNailDone(engine::Node* nail) const;

    static constexpr float kBuffDuration = 1.8f;

protected:
    Logic_BuffingNail() = default;

    std::vector<engine::Node*> m_vNails;
    std::map<long, bool> m_mDone;
};
