/*
 * Turns a finger moving over nail nodes into two timed treatments, clipping and buffing. Nails
 * enter through addNailNodes; touchMove then takes the first one within reach, returns if it is
 * already done, and otherwise ends the tool's use and puts a delayed callback on the nail itself.
 * A Treatment captured in that callback keeps the logic and tool alive and undoes the temporary
 * state if the action goes early. Clipping marks the nail done when the delay ends, buffing when
 * it starts.
 */
#include "Component/runtimeLibs/tool_effect/NailCareLogics.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_effect/LogicSteps.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using engine::Node;
using engine::Vec2;

namespace {

constexpr float kToolMoveDuration = 0.2f;
constexpr float kUseTurn = -45.0f;
constexpr float kDropScale = 7.0f;
constexpr int kDropZ = 2;

engine::Scheduler* scheduler()
{
    return engine::Director::getInstance()->getScheduler();
}

long nailKey(Node* nail)
{
    // The node's address is its identity in the maps and, printed in decimal, the name sent with
    // the done event, so a key means something only while that node lives.
    return reinterpret_cast<long>(nail);
}

// Keeps a logic and its tool alive while a treatment runs on a nail's action; when the action is dropped
// before its end (the nail left), onAbandon ends the treatment instead.
class Treatment {
public:
    Treatment(OperateLogic* logic, std::function<void()> onAbandon) : _logic(logic), _onAbandon(std::move(onAbandon))
    {
        _logic->retain();
        if (_logic->getTool()) _logic->getTool()->retain();
    }
    ~Treatment()
    {
        // The undo step runs before the releases because it works on the logic or the tool, which
        // the releases may free. The tool goes before the logic since it is reached through it.
        if (!_finished && _onAbandon) _onAbandon();
        if (_logic->getTool()) _logic->getTool()->release();
        _logic->release();
    }
    void finish() { _finished = true; }

private:
    OperateLogic* _logic;
    std::function<void()> _onAbandon;
    bool _finished = false;
};

// The shared touch down of the care tools.
void tiltTool(Tool* tool)
{
    if (!tool) return;
    tool->getNormalSprite()->runAction(engine::FadeOut::create(kToolMoveDuration));
    // RotateTo ends at an absolute angle, so repeated touches leave the sprite at -45 degrees
    // instead of adding up.
    tool->getUseSprite()->runAction(engine::RotateTo::create(kToolMoveDuration, kUseTurn));
}

// The first nail of the list within reach of the point, or -1.
int firstWithinReach(const std::vector<Node*>& nails, const Vec2& point)
{
    // Distance is measured in world space from the middle of the content box: a 40 x 20 nail
    // counts from its local (20, 10). When two nails qualify the lower index wins, not the nearer
    // one, and a distance of exactly kReach misses.
    for (size_t i = 0; i < nails.size(); ++i) {
        engine::Size size = nails[i]->getContentSize();
        Vec2 centre = nails[i]->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        if (centre.distance(point) < Logic_ClipNail::kReach) return static_cast<int>(i);
    }
    return -1;
}

bool addNail(std::vector<Node*>& nails, std::map<long, bool>& done, Node* nail)
{
    // Null and already listed nails are refused, so a nail keeps one index and a second add cannot
    // reset its done flag.
    if (!nail || std::find(nails.begin(), nails.end(), nail) != nails.end()) return false;
    nails.push_back(nail);
    done[nailKey(nail)] = false;
    return true;
}

bool isDone(const std::map<long, bool>& done, Node* nail)
{
    auto found = done.find(nailKey(nail));
    return found != done.end() && found->second;
}

// Out of use without the after effect; what the missing touchEnd would stop (loop sound, particle) stops.
void leaveUse(OperateLogic* logic, const Vec2& point)
{
    ToolManager::getInstance()->toolExit(false);
    // The qualified name calls the base version directly, bypassing any override of touchEnd in
    // the logic.
    logic->OperateLogic::touchEnd(point);
}

void runAfterEffect(Tool* tool)
{
    if (!tool) return;
    ToolManager* manager = ToolManager::getInstance();
    manager->executeEffect(tool, tool->getAfterState(), manager->getAfterNames(), true);
}

void reportNail(OperateLogic* logic, Node* nail)
{
    logic_steps::sendLogicEvent(kLogicDoneEvent, logic, logic_steps::format("%ld", nailKey(nail)));
}

} // namespace

Logic_ClipNail::~Logic_ClipNail()
{
    // A pending Treatment holds a reference to the logic, so this runs only once no clip is
    // waiting to finish.
    scheduler()->unscheduleAllForTarget(this);
    if (m_uClipSoundId != 0) RVAudioUtil::getInstance()->stopEffectBySoundId(m_uClipSoundId);
}

bool Logic_ClipNail::init()
{
    return true;
}

void Logic_ClipNail::dataRefresh()
{
    OperateLogic::dataRefresh();
}

void Logic_ClipNail::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    tiltTool(m_pTool);
}

void Logic_ClipNail::addNailNodes(Node* nail)
{
    addNail(m_vNails, m_mDone, nail);
}

bool Logic_ClipNail::isNailDone(Node* nail) const
{
    return isDone(m_mDone, nail);
}

void Logic_ClipNail::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    int index = firstWithinReach(m_vNails, current);
    if (index < 0) return;
    Node* nail = m_vNails[static_cast<size_t>(index)];
    // The clipping flag covers the delay, while the done flag is still false; without it, a
    // further move within reach would start a second clip on the same nail.
    if (isNailDone(nail) || m_mClipping[nailKey(nail)]) return;
    leaveUse(this, current);
    startClip(static_cast<size_t>(index));
}

void Logic_ClipNail::startClip(size_t index)
{
    Node* nail = m_vNails[index];
    m_mClipping[nailKey(nail)] = true;
    scheduler()->schedule(schedule_selector(Logic_ClipNail::runClipAction), this, kSwapInterval, false);
    // Only one sound id is kept, so a loop still playing must be stopped before its id is
    // overwritten.
    if (m_uClipSoundId != 0) RVAudioUtil::getInstance()->stopEffectBySoundId(m_uClipSoundId);
    m_uClipSoundId = RVAudioUtil::getInstance()->playEffect(kClipSound, true);
    auto treatment = std::make_shared<Treatment>(this, [this, nail]() {
        m_mClipping[nailKey(nail)] = false;
        scheduler()->unschedule(schedule_selector(Logic_ClipNail::runClipAction), this);
        if (m_uClipSoundId != 0) RVAudioUtil::getInstance()->stopEffectBySoundId(m_uClipSoundId);
        m_uClipSoundId = 0;
    });
    nail->runAction(engine::Sequence::create(engine::DelayTime::create(kClipDuration),
                                             engine::CallFunc::create([this, index, treatment]() {
                                                 // The callback shares ownership of the treatment, so
                                                 // dropping the action destroys the last reference
                                                 // and triggers the undo step. On a normal end,
                                                 // finish() comes first to keep that step from
                                                 // running after finishClip.
                                                 treatment->finish();
                                                 finishClip(index);
                                             })));
}

void Logic_ClipNail::runClipAction(float /*dt*/)
{
    // The frame counter alternates two pictures: 0 gives number 1, 1 gives 2, 2 gives 1 again.
    if (m_pTool) m_pTool->updateUseImg(logic_steps::format(kClipperPicture, m_iClipFrame % 2 + 1));
    ++m_iClipFrame;
}

float Logic_ClipNail::dropRotation(size_t index)
{
    // The angle depends on the order in which nails were added; the third nail and those past the
    // fifth get 0.
    switch (index) {
    case 0:
        return 20.0f;
    case 1:
        return 5.0f;
    case 3:
        return -13.0f;
    case 4:
        return -35.0f;
    default:
        return 0.0f;
    }
}

void Logic_ClipNail::finishClip(size_t index)
{
    Node* nail = m_vNails[index];
    runAfterEffect(m_pTool);
    if (engine::ParticleSystem* drop = engine::ParticleSystem::create(kDropParticle)) {
        drop->setScale(kDropScale);
        nail->addChild(drop, kDropZ);
        engine::Size size = nail->getContentSize();
        // The particle is a child of the nail, so this is in the nail's own space: a width of 120
        // puts it at x = 50, a little left of the middle.
        drop->setPosition(size.width * 5 / 12, size.height / 2);
        drop->setRotation(dropRotation(index));
    }
    scheduler()->unschedule(schedule_selector(Logic_ClipNail::runClipAction), this);
    RVAudioUtil::getInstance()->stopAllEffect();
    // Zero means no clip sound is held, which makes the destructor and the next startClip skip
    // their stop call.
    m_uClipSoundId = 0;
    m_mClipping[nailKey(nail)] = false;
    // Listeners run inside this call, before the flag below is set, so isNailDone still answers
    // false to them.
    reportNail(this, nail);
    m_mDone[nailKey(nail)] = true;
}

bool Logic_BuffingNail::init()
{
    return true;
}

void Logic_BuffingNail::dataRefresh()
{
    OperateLogic::dataRefresh();
}

void Logic_BuffingNail::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    tiltTool(m_pTool);
}

void Logic_BuffingNail::addNailNodes(Node* nail)
{
    addNail(m_vNails, m_mDone, nail);
}

bool Logic_BuffingNail::isNailDone(Node* nail) const
{
    return isDone(m_mDone, nail);
}

void Logic_BuffingNail::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    int index = firstWithinReach(m_vNails, current);
    if (index < 0) return;
    Node* nail = m_vNails[static_cast<size_t>(index)];
    if (isNailDone(nail)) return;
    leaveUse(this, current);
    Tool* tool = m_pTool;
    if (tool) tool->setVisible(false);
    reportNail(this, nail);
    // Set before the delay starts, so moves during the buffing find the nail done and no separate
    // in-progress flag is needed.
    m_mDone[nailKey(nail)] = true;
    // The tool was hidden above, so an abandoned treatment has to show it again; the after effect
    // is left to the normal end.
    auto treatment = std::make_shared<Treatment>(this, [tool]() {
        if (tool) tool->setVisible(true);
    });
    nail->runAction(engine::Sequence::create(engine::DelayTime::create(kBuffDuration),
                                             engine::CallFunc::create([tool, treatment]() {
                                                 treatment->finish();
                                                 if (!tool) return;
                                                 tool->setVisible(true);
                                                 runAfterEffect(tool);
                                             })));
}
