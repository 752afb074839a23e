/*
 * Moves a mask between a tool and two eye bones of an armature, using opacity as the state: 0 on
 * an eye's skin means bare and 255 means masked. dataRefresh sets up the zones and the listener,
 * touchMove lays the carried mask, and a tap on a zone comes back as a custom event to
 * maskClicked, which hands the picture back to the tool. Zones, bone names and the tool that
 * masked each eye are static, so instances work on the same two eyes. Tool names travel with the
 * mask, which links this logic to the eye-mask effects.
 */
#include "Component/effect/LogicEyeMask_1.h"

#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolBean.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_effect/LogicSteps.h"
#include "Component/runtimeLibs/tool_effect/ZoneLogics.h"
#include "LumoFramework/ZembraLibrary/utils/StringHelper.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "editor/armature/BoneData.h"
#include "editor/armature/Skin.h"
#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"

using engine::Rect;
using engine::Vec2;

// The names and boxes are filled by the first dataRefresh that finds a name empty, and the two
// tool pointers by touchMove when a mask is laid. A tap zone reads the names and tools at the
// moment of the tap.
std::string LogicEyeMask_1::_leftBoneName;
std::string LogicEyeMask_1::_rightBoneName;
Rect LogicEyeMask_1::_leftBoundingBox;
Rect LogicEyeMask_1::_rightBoundingBox;
Tool* LogicEyeMask_1::_leftTool = nullptr;
Tool* LogicEyeMask_1::_rightTool = nullptr;

namespace {

engine::EventDispatcher* dispatcher()
{
    return engine::Director::getInstance()->getEventDispatcher();
}

// An eye whose bone was not found keeps an empty rectangle, and the size test makes sure such an
// eye is not hit, whatever containsPoint says about its edges.
bool zoneHolds(const Rect& zone, const Vec2& point)
{
    return zone.size.width > 0 && zone.size.height > 0 && zone.containsPoint(point);
}

// The eye's skin, when the bone exists and shows its skin.
engine::armature::Skin* eyeSkin(engine::armature::Armature* armature, const std::string& eye)
{
    engine::armature::Bone* bone = armature ? armature->getBone(eye) : nullptr;
    return bone ? dynamic_cast<engine::armature::Skin*>(bone->getDisplayRenderNode()) : nullptr;
}

// The centre is taken in the node's own space, (50, 20) for a 100 x 40 node, and then converted,
// so the node's anchor, scale and rotation are all accounted for.
Vec2 centreInWorld(engine::Node* node)
{
    engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

} // namespace

LogicEyeMask_1::~LogicEyeMask_1()
{
    if (m_pTapListener) dispatcher()->removeEventListener(m_pTapListener);
    // The reference taken in getBoundingBox keeps the zone alive through removeFromParent, so the
    // release has to come last. The touch listeners go first, while the node they are tied to
    // still exists.
    for (engine::Node* zone : m_vTapZones) {
        dispatcher()->removeEventListenersForTarget(zone);
        zone->removeFromParent();
        zone->release();
    }
    if (_leftTool == m_pTool) _leftTool = nullptr;
    if (_rightTool == m_pTool) _rightTool = nullptr;
    _leftBoneName.clear();
    _rightBoneName.clear();
}

bool LogicEyeMask_1::init()
{
    return true;
}

void LogicEyeMask_1::dataRefresh()
{
    OperateLogic::dataRefresh();
    if (!m_pBean) return;
    m_pArmature = logic_steps::armatureOf(m_pBean, false);
    if (m_pArmature) {
        std::vector<std::string> names;
        StringHelper::splitWithForm(m_pBean->boneName, names);
        // A filled name also marks the zone as made, so later instances and repeated refreshes
        // skip this step. The name is kept even when the armature lacks the bone; the eye then has
        // an empty box and no tap zone.
        if (_leftBoneName.empty() && !names.empty()) {
            _leftBoneName = names[0];
            engine::armature::Bone* bone = m_pArmature->getBone(_leftBoneName);
            _leftBoundingBox = bone ? getBoundingBox(bone, true) : Rect();
        }
        if (_rightBoneName.empty() && names.size() > 1) {
            _rightBoneName = names[1];
            engine::armature::Bone* bone = m_pArmature->getBone(_rightBoneName);
            _rightBoundingBox = bone ? getBoundingBox(bone, false) : Rect();
        }
    }
    // dataRefresh can run again on the same instance. Without removing the earlier listener, one
    // tap would reach maskClicked twice.
    if (m_pTapListener) dispatcher()->removeEventListener(m_pTapListener);
    m_pTapListener = dispatcher()->addCustomEventListener(kMaskClickEvent,
                                                          [this](engine::EventCustom* event) { maskClicked(event); });
}

Rect LogicEyeMask_1::getBoundingBox(engine::armature::Bone* bone, bool isLeft)
{
    engine::Node* display = bone->getDisplayRenderNode();
    if (!display) return Rect();
    auto* zone = engine::Node::create();
    zone->setAnchorPoint(Vec2(0.5f, 0.5f));
    zone->setPosition(centreInWorld(display));
    zone->setContentSize(display->getContentSize());
    // The zone takes its scale from the bone's setup pose: a 100 x 40 display with a setup scale
    // of 0.5 gives a 50 x 20 box around the zone's position.
    const engine::armature::BoneTransform& setup = bone->getBoneData()->getSetup();
    zone->setScale(setup.scaleX, setup.scaleY);
    ToolManager::getInstance()->addChild(zone, kTapZoneZ);
    zone->retain();
    m_vTapZones.push_back(zone);
    registerEvent(zone, zone->getBoundingBox(), isLeft);
    return zone->getBoundingBox();
}

void LogicEyeMask_1::registerEvent(engine::Node* node, const Rect& rect, bool isLeft)
{
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // The rectangle is captured by copy, so the hit area stays as it was at registration even if
    // the node moves later. Touches are converted to the parent's space because that is the space
    // of the node's bounding box.
    auto holds = [node, rect](engine::Touch* touch) {
        engine::Node* parent = node->getParent();
        Vec2 point = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
        return rect.containsPoint(point);
    };
    listener->onTouchBegan = [holds](engine::Touch* touch, engine::Event*) { return holds(touch); };
    listener->onTouchEnded = [holds, isLeft](engine::Touch* touch, engine::Event*) {
        if (!holds(touch)) return;
        // A bare eye that was never masked gives a null tool here, which maskClicked ignores. The
        // data can live on the stack because the dispatcher calls its listeners before it returns.
        LogicData data(isLeft ? _leftTool : _rightTool, isLeft ? _leftBoneName : _rightBoneName);
        dispatcher()->dispatchCustomEvent(kMaskClickEvent, &data);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

std::string LogicEyeMask_1::isInRect(const Vec2& point) const
{
    if (!_leftBoneName.empty() && zoneHolds(_leftBoundingBox, point)) return _leftBoneName;
    if (!_rightBoneName.empty() && zoneHolds(_rightBoundingBox, point)) return _rightBoneName;
    return OperateLogic_rect::kNoRect;
}

void LogicEyeMask_1::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    std::string eye = isInRect(previous);
    engine::Sprite* use = m_pTool ? m_pTool->getUseSprite() : nullptr;
    // A use sprite with opacity 0 means no mask is being carried. Laying a mask sets that value
    // below, so the following moves of the same touch stop here.
    if (eye == OperateLogic_rect::kNoRect || !use || use->getOpacity() == 0) return;
    engine::armature::Skin* skin = eyeSkin(m_pArmature, eye);
    if (!skin || skin->getOpacity() != 0) return;
    // The tool's name says which of its masks is carried, so it is stored on the skin. maskClicked
    // gives it back to the tool, where AfterEyeMask_1 uses it to find the child to show again.
    skin->setName(m_pTool->getName());
    skin->setSpriteFrame(use->getSpriteFrame());
    skin->setOpacity(255);
    use->setOpacity(0);
    if (eye == _leftBoneName) _leftTool = m_pTool;
    if (eye == _rightBoneName) _rightTool = m_pTool;
    logic_steps::sendLogicEvent(kLogicDoneEvent, this, eye);
}

void LogicEyeMask_1::maskClicked(engine::EventCustom* event)
{
    auto* data = static_cast<LogicData*>(event->getUserData());
    // Instances listen to the same event, so comparing tools leaves the work to the one whose tool
    // laid the mask.
    if (!data || !data->tool || data->boneName == OperateLogic_rect::kNoRect || data->tool != m_pTool) return;
    std::string eye = data->boneName;
    engine::armature::Skin* skin = eyeSkin(m_pArmature, eye);
    // The static tool pointer stays set after a mask is taken off, so this opacity test is what
    // stops a second tap on an eye that is bare again.
    if (!skin || skin->getOpacity() != 255) return;
    // The use sprite is a child of the tool, so the skin's centre is converted to the tool's space
    // and the mask appears to lift off exactly where it lay.
    Vec2 centre = m_pTool->convertToNodeSpace(centreInWorld(skin));
    skin->setOpacity(0);
    m_pTool->setName(skin->getName());
    m_pTool->getUseSprite()->setPosition(centre);
    m_pTool->getUseSprite()->setOpacity(255);
    ToolManager* manager = ToolManager::getInstance();
    // The after effect must start once the use sprite is placed and opaque: AfterEyeMask_1 returns
    // at once when its opacity is 0.
    manager->executeEffect(m_pTool, m_pTool->getAfterState(), manager->getAfterNames(), manager->isActive(m_pTool));
    logic_steps::sendLogicEvent(kLogicDoneEvent, this, eye);
}
