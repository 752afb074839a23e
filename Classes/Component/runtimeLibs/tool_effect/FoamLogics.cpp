/*
 * Makes bubbles while a stroke passes over the visible pixels of a bone's picture, and shrinks
 * them away under a wiping tool. For making, dataRefresh reads the picture into memory, touchMove
 * tests points with isInRect, and createBubbles adds a sprite to the target node and to
 * m_vResults. For wiping, addNode hands in the bubbles, touchDown starts a repeating timer,
 * touchMove updates m_lastPoint, and the timer wipes what that point hits until touchEnd stops it.
 * The wiping classes differ in their hit test and rule, while the foam functions do the shared
 * work on the result list.
 */
#include "Component/runtimeLibs/tool_effect/FoamLogics.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Component/runtimeLibs/tool_core/LogicData.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolBean.h"
#include "Component/runtimeLibs/tool_effect/LogicSteps.h"
#include "Component/smearnode/SmearBone.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "editor/armature/BoneData.h"
#include "editor/armature/Skin.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

engine::Scheduler* scheduler()
{
    return engine::Director::getInstance()->getScheduler();
}

// Used at both ends of a bubble's life: new ones grow from this scale and wiped ones shrink to it.
constexpr float kBubbleStartScale = 0.1f;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

} // namespace

Logic_3::~Logic_3()
{
    // A timer left behind would call back into the deleted object.
    scheduler()->unscheduleAllForTarget(this);
}

bool Logic_3::init()
{
    m_bCanCreate = true;
    return true;
}

void Logic_3::dataRefresh()
{
    OperateLogic::dataRefresh();
    if (!m_pBean) return;
    m_sBubblePath = m_pBean->targetPath;
    m_pArmature = logic_steps::armatureOf(m_pBean, false);
    if (!m_pArmature) return;
    engine::armature::Bone* bone = m_pArmature->getBone(m_pBean->boneName);
    if (!bone) {
        ENGINE_ASSERT(false, kMissingBoneMessage);
        return;
    }
    Node* displayNode = bone->getDisplayRenderNode();
    // Reading the whole texture accepts only a Skin, the other modes any Sprite; both arms end up
    // as a Sprite pointer. A display of another kind leaves the rectangle and pixels untouched.
    auto* display = m_eReadBack == ReadBack::WholeTexture ? dynamic_cast<engine::armature::Skin*>(displayNode)
                                                          : dynamic_cast<engine::Sprite*>(displayNode);
    if (!display) return;
    engine::Size size = display->getContentSize();
    if (m_eReadBack == ReadBack::ScaledFrame) {
        const engine::armature::BoneTransform& setup = bone->getBoneData()->getSetup();
        // The rectangle must match the picture that readSpritePixels makes at the same scale: a
        // 100 x 60 display with setup scale 0.5 gives 50 x 30 in both places.
        size = engine::Size(size.width * setup.scaleX, size.height * setup.scaleY);
    }
    // The lower left corner is taken in world space at this moment, so a bone that moves later
    // needs another dataRefresh before isInRect follows it.
    m_boneRect = Rect(display->convertToWorldSpace(Vec2::ZERO), size);
    readSpritePixels(display);
}

void Logic_3::readSpritePixels(engine::Sprite* sprite)
{
    // Emptied first, so that each early return below leaves no pixels and isInRect answers false.
    m_vPixels.clear();
    m_iPicWidth = 0;
    m_iPicHeight = 0;
    engine::Texture2D* texture = sprite ? sprite->getTexture() : nullptr;
    if (!texture) return;
    engine::Sprite* copy = nullptr;
    int width = 0;
    int height = 0;
    if (m_eReadBack == ReadBack::WholeTexture) {
        copy = engine::Sprite::createWithTexture(texture);
        width = static_cast<int>(texture->getContentSizeInPixels().width);
        height = static_cast<int>(texture->getContentSizeInPixels().height);
    } else {
        engine::SpriteFrame* frame = sprite->getSpriteFrame();
        copy = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::createWithTexture(texture);
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        if (m_eReadBack == ReadBack::ScaledFrame && m_pArmature) {
            if (engine::armature::Bone* bone = m_pArmature->getBone(m_pBean->boneName)) {
                scaleX = bone->getBoneData()->getSetup().scaleX;
                scaleY = bone->getBoneData()->getSetup().scaleY;
            }
        }
        if (copy) copy->setScale(scaleX, scaleY);
        width = static_cast<int>(sprite->getContentSize().width * scaleX);
        height = static_cast<int>(sprite->getContentSize().height * scaleY);
    }
    // No picture to make for an empty (or negatively scaled) size.
    if (!copy || width <= 0 || height <= 0) return;
    engine::RenderTexture* picture = engine::RenderTexture::create(width, height);
    if (!picture) return;
    // With anchor and position at zero the copy's lower left corner falls on the picture's corner
    // and fills it exactly.
    copy->setAnchorPoint(Vec2::ZERO);
    copy->setPosition(Vec2::ZERO);
    picture->begin();
    copy->visit();
    picture->end();
    // Visiting only queues the draw commands; they must be executed before the image is read, or
    // the picture would still be empty.
    engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
    engine::Image* image = picture->newImage(true);
    if (!image) return;
    // isInRect indexes the bytes by width and height, so an image of another size or with too
    // little data is not kept. The cast to size_t makes the product be computed in the wider type.
    if (image->getWidth() == width && image->getHeight() == height &&
        image->getDataLen() >= static_cast<size_t>(width) * height * 4) {
        m_vPixels.assign(image->getData(), image->getData() + static_cast<size_t>(width) * height * 4);
        m_iPicWidth = width;
        m_iPicHeight = height;
    }
    // The caller owns the new image, so it is released whether or not its bytes were copied.
    image->release();
}

bool Logic_3::isInRect(const Vec2& point) const
{
    if (m_vPixels.empty()) return false;
    if (!m_boneRect.containsPoint(point)) return false;
    int column = static_cast<int>(point.x - m_boneRect.getMinX());
    // Rows count from the top while y grows upwards. With a 50 x 30 picture at (200, 100), the
    // point (210, 120) gives column 10 and row 30 - 20 = 10, and its alpha byte is (10 * 50 + 10)
    // * 4 + 3 = 2043. A point on the bottom edge gives row 30, which the range check turns away.
    int row = static_cast<int>(m_iPicHeight - (point.y - m_boneRect.getMinY()));
    if (column < 0 || column >= m_iPicWidth || row < 0 || row >= m_iPicHeight) return false;
    return m_vPixels[(static_cast<size_t>(row) * m_iPicWidth + column) * 4 + 3] != 0;
}

void Logic_3::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    if (isInRect(previous)) createBubbles(previous);
}

void Logic_3::createBubbles(const Vec2& point)
{
    if (!m_bCanCreate) return;
    // The pause starts only after a bubble was really added, so a failed attempt does not cost any
    // waiting time.
    if (makeBubble(point, 0, 1.0f, 0.3f)) pauseBubbles();
}

// Needs a target node and a picture that loads; otherwise nothing is added and the maker stays
// ready. On success the bubble is a child of the target node and is also listed in the results,
// where clearResults finds it.
bool Logic_3::makeBubble(const Vec2& point, int z, float scale, float duration)
{
    engine::Sprite* bubble = m_pTargetNode ? engine::Sprite::create(m_sBubblePath) : nullptr;
    if (!bubble) {
        m_bCanCreate = true;
        return false;
    }
    bubble->setPosition(point);
    m_pTargetNode->addChild(bubble, z);
    bubble->setScale(kBubbleStartScale);
    bubble->runAction(engine::ScaleTo::create(duration, scale));
    addResult(bubble);
    return true;
}

void Logic_3::pauseBubbles()
{
    m_bCanCreate = false;
    // Interval 0 with 0 repeats means a single call, made once kReadyDelay has passed.
    scheduler()->schedule(schedule_selector(Logic_3::canCreateBubbles), this, 0.0f, 0, kReadyDelay, false);
}

void Logic_3::canCreateBubbles(float /*dt*/)
{
    m_bCanCreate = true;
}

float Logic_3::randomBubbleScale()
{
    // The remainder runs from 0 to 9, so the scale lies between 0.5 and 1.4 in steps of 0.1; a
    // remainder of 7 gives 1.2.
    return 0.5f + static_cast<float>(std::rand() % 10) / 10.0f;
}

void Logic_3::touchEnd(const Vec2& position)
{
    OperateLogic::touchEnd(position);
    // Sent at the end of each touch, whether or not the stroke made a bubble.
    logic_steps::sendLogicEvent(kLogicDoneEvent, this);
}

void Logic_3::clearResults()
{
    foam::fadeAway(m_vResults, kClearFade);
}

void Logic_1_ext::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    if (isInRect(previous)) createBubbles(previous);
}

void Logic_1_ext::createBubbles(const Vec2& point)
{
    // The list may pass the limit by one: with a limit of 30, the 31st bubble is still made and
    // the 32nd is not.
    if (!m_bCanCreate || m_vResults.size() > static_cast<size_t>(kBubbleLimit)) return;
    if (!makeBubble(point, -1, randomBubbleScale(), 0.1f)) return;
    // The timer runs as for Logic_3, but the maker never waits for it.
    pauseBubbles();
    m_bCanCreate = true;
}

void Logic_5_ext::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    if (isInRect(previous)) createBubbles(previous);
}

void Logic_5_ext::createBubbles(const Vec2& point)
{
    if (!m_bCanCreate) return;
    // No pause and no limit apply here, so each move that starts on the picture adds a bubble. The
    // z order of -1 draws it behind the target node's own content.
    makeBubble(point, -1, randomBubbleScale(), 0.1f);
}

namespace foam {

Rect bubbleBox(Node* bubble)
{
    // The box begins at the bubble's anchor and reaches right and up by the unscaled content size.
    // A 40 x 40 bubble anchored at (100, 100) is tested as 100 to 140 on both axes, whatever its
    // scale.
    return Rect(bubble->convertToWorldSpaceAR(Vec2::ZERO), bubble->getContentSize());
}

bool diagonalHits(Node* bubble, const Vec2& point, int samples)
{
    Rect box = bubbleBox(bubble);
    for (int i = 0; i < samples; ++i) {
        float t = static_cast<float>(i + 1) / static_cast<float>(samples);
        // The samples lie on a 45 degree line that climbs from near x = 0 to the point itself. For
        // (200, 300) and 20 samples they run from (10, 110) in steps of (10, 10) up to (200, 300),
        // so their spacing grows with x.
        if (box.containsPoint(Vec2(t * point.x, point.y - (1.0f - t) * point.x))) return true;
    }
    return false;
}

bool raysHit(Node* bubble, const Vec2& point)
{
    Rect box = bubbleBox(bubble);
    // One ray points down and left, the other almost straight down. Each is sampled at 40
    // distances, 0 to 312 in steps of 8, so the touch point itself is tested too.
    for (float degrees : {-135.0f, -80.0f}) {
        Vec2 direction(std::cos(degrees * kDegreesToRadians), std::sin(degrees * kDegreesToRadians));
        for (int d = 0; d <= 312; d += 8)
            if (box.containsPoint(point + direction * static_cast<float>(d))) return true;
    }
    return false;
}

void addNodes(engine::Vector<Node*>& results, const engine::Vector<Node*>& list)
{
    for (Node* node : list)
        if (node && !results.contains(node)) results.pushBack(node);
}

void wipeHits(engine::Vector<Node*>& results, const std::function<bool(Node*)>& hit, const WipeRule& rule)
{
    int removed = 0;
    // The index moves on only after a miss, since erasing slides the next bubble into the same
    // place. With two removals per pass and hits on A, C and D out of A, B, C, D, this pass takes
    // A and C, and D waits for the next one.
    for (size_t i = 0; i < results.size() && removed < rule.removalsPerPass;) {
        Node* bubble = results.at(i);
        if (!hit(bubble)) {
            ++i;
            continue;
        }
        bubble->runAction(engine::Sequence::create(engine::ScaleTo::create(rule.removalTime, kBubbleStartScale),
                                                   engine::RemoveSelf::create()));
        // Dropped from the list at once, so the next pass does not hit a bubble that is still
        // shrinking.
        results.erase(i);
        ++removed;
    }
}

void fadeAway(engine::Vector<Node*>& results, float duration)
{
    for (Node* bubble : results)
        bubble->runAction(engine::Sequence::create(engine::FadeOut::create(duration), engine::RemoveSelf::create()));
    // The list is empty right away while the nodes fade on and then leave their parents by
    // themselves.
    results.clear();
}

} // namespace foam

Logic_4::~Logic_4()
{
    scheduler()->unscheduleAllForTarget(this);
}

void Logic_4::dataRefresh()
{
    OperateLogic::dataRefresh();
}

void Logic_4::startChecking(const Vec2& position, float interval)
{
    // Stored before the timer starts, so the first check already has this touch's position.
    m_lastPoint = position;
    scheduler()->schedule(schedule_selector(Logic_4::checkBubbles), this, interval, false);
}

void Logic_4::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    startChecking(position, kRule.interval);
}

void Logic_4::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    m_lastPoint = current;
}

void Logic_4::touchEnd(const Vec2& position)
{
    OperateLogic::touchEnd(position);
    scheduler()->unschedule(schedule_selector(Logic_4::checkBubbles), this);
}

void Logic_4::clearResults()
{
    foam::fadeAway(m_vResults, 0.3f);
}

void Logic_4::addNode(engine::Vector<Node*>& list)
{
    foam::addNodes(m_vResults, list);
}

void Logic_4::checkBubbles(float /*dt*/)
{
    // The test uses the last known point, not a touch event, so a finger held still keeps wiping
    // with each tick.
    foam::wipeHits(
        m_vResults, [this](Node* bubble) { return isCrossRect(bubble, m_lastPoint); }, kRule);
}

bool Logic_4::isCrossRect(Node* bubble, const Vec2& point) const
{
    return foam::diagonalHits(bubble, point, 20);
}

Logic_VerticallyErase::~Logic_VerticallyErase()
{
    scheduler()->unscheduleAllForTarget(this);
}

void Logic_VerticallyErase::dataRefresh()
{
    OperateLogic::dataRefresh();
}

void Logic_VerticallyErase::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    m_lastPoint = position;
    scheduler()->schedule(schedule_selector(Logic_VerticallyErase::checkBubbles), this, kRule.interval, false);
}

void Logic_VerticallyErase::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    m_lastPoint = current;
}

void Logic_VerticallyErase::touchEnd(const Vec2& position)
{
    OperateLogic::touchEnd(position);
    scheduler()->unschedule(schedule_selector(Logic_VerticallyErase::checkBubbles), this);
}

void Logic_VerticallyErase::clearResults()
{
    foam::fadeAway(m_vResults, 0.2f);
}

void Logic_VerticallyErase::addNode(engine::Vector<Node*>& list)
{
    foam::addNodes(m_vResults, list);
}

void Logic_VerticallyErase::checkBubbles(float /*dt*/)
{
    foam::wipeHits(
        m_vResults, [this](Node* bubble) { return isCrossRect(bubble, m_lastPoint); }, kRule);
}

bool Logic_VerticallyErase::isCrossRect(Node* bubble, const Vec2& point) const
{
    float width = m_pTool && m_pTool->getUseSprite() ? m_pTool->getUseSprite()->getContentSize().width : 0.0f;
    // The band hangs below the touch point and is as wide as the use sprite: for width 60 and x =
    // 200 it spans 170 to 230. Without a tool or use sprite its width is 0. Only the bubble's
    // anchor has to lie inside, not its box.
    Rect band(point.x - width / 2, point.y - kBandHeight, width, kBandHeight);
    Vec2 anchor = bubble->convertToWorldSpaceAR(Vec2::ZERO);
    return band.containsPoint(anchor);
}

Logic_2_ext::~Logic_2_ext()
{
    scheduler()->unscheduleAllForTarget(this);
}

void Logic_2_ext::dataRefresh()
{
    Logic_2::dataRefresh();
}

void Logic_2_ext::touchDown(const Vec2& position)
{
    // The canvas wiping of Logic_2 runs first in each touch method; the bubble timer is added on
    // top of it.
    Logic_2::touchDown(position);
    m_lastPoint = position;
    scheduler()->schedule(schedule_selector(Logic_2_ext::checkBubbles), this, kRule.interval, false);
}

void Logic_2_ext::touchMove(const Vec2& previous, const Vec2& current)
{
    Logic_2::touchMove(previous, current);
    m_lastPoint = current;
}

void Logic_2_ext::touchEnd(const Vec2& position)
{
    Logic_2::touchEnd(position);
    scheduler()->unschedule(schedule_selector(Logic_2_ext::checkBubbles), this);
}

void Logic_2_ext::clearResults()
{
    // Bubbles and canvas are cleared separately, because the bubbles are nodes of their own in the
    // result list.
    foam::fadeAway(m_vResults, 0.5f);
    logic_steps::fadeOutClear(m_pSmearBone);
}

void Logic_2_ext::addNode(engine::Vector<Node*>& list)
{
    foam::addNodes(m_vResults, list);
}

void Logic_2_ext::checkBubbles(float /*dt*/)
{
    foam::wipeHits(
        m_vResults, [this](Node* bubble) { return isCrossRect(bubble, m_lastPoint); }, kRule);
}

bool Logic_2_ext::isCrossRect(Node* bubble, const Vec2& point) const
{
    return foam::raysHit(bubble, point);
}
