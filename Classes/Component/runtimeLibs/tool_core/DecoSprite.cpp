/*
 * Turns touches into drag, pinch and twist, using the number of fingers in m_touches as the state.
 * The first finger takes the class-wide flag isHasDecoSelect and becomes the pivot; the second
 * records the starting distance, angle, scale and rotation, and later moves are computed from that
 * record instead of being accumulated. The flag is shared by all decoration sprites, so each path
 * that empties m_touches also clears it. Touches arrive only after setTouchEnable(true).
 */
#include "Component/runtimeLibs/tool_core/DecoSprite.h"

#include <algorithm>

#include "Component/helper/LmHelper.h"
#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"

using engine::Rect;
using engine::Touch;
using engine::Vec2;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr uint8_t kGhostOpacity = 60;
constexpr float kGhostGlobalZ = 1.0f;

} // namespace

bool DecoSprite::isHasDecoSelect = false;

DecoSprite* DecoSprite::create(const std::string& file)
{
    return engine::create(new DecoSprite(), file);
}

DecoSprite::~DecoSprite()
{
    // The listener's lambdas capture this, so the listener has to go before the object does. letGo
    // then frees the class-wide flag in case the sprite dies while held.
    setTouchEnable(false);
    letGo();
}

bool DecoSprite::init(const std::string& file)
{
    if (!initWithFile(file)) return false;
    initData(file);
    return true;
}

void DecoSprite::initData(const std::string& file)
{
    m_fileName = file;
    m_ghost = engine::Sprite::create(file);
    // An empty sprite stands in when no ghost can be made from the file, so the touch handlers can
    // use m_ghost without a null check.
    if (!m_ghost) m_ghost = engine::Sprite::create();
    m_ghost->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
    addChild(m_ghost);
    m_ghost->setGlobalZOrder(kGhostGlobalZ);
    m_ghost->setOpacity(kGhostOpacity);
    m_ghost->setVisible(false);
}

void DecoSprite::setTouchEnable(bool enabled)
{
    // Removing first means that enabling twice still leaves one listener, not two handling the
    // same finger.
    getEventDispatcher()->removeEventListenersForTarget(this);
    m_touchListener = nullptr;
    if (!enabled) return;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, engine::Event* event) { return touchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, engine::Event* event) { touchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, engine::Event* event) { touchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, engine::Event* event) { touchcancel(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_touchListener = listener;
}

Rect DecoSprite::screenBox() const
{
    Rect box = getBoundingBox();
    if (getParent()) box.origin = getParent()->convertToWorldSpace(box.origin);
    return box;
}

bool DecoSprite::touchBegan(Touch* touch, engine::Event* event)
{
    if (!LmHelper::isAncestorsVisible(getParent())) return false;
    // Taken before the branches below change m_touches, so the choice of branch and the logged
    // count both refer to the state before this touch.
    const size_t heldBefore = m_touches.size();
    bool claimed = false;
    if (heldBefore == 0) {
        if (screenBox().containsPoint(touch->getLocation()) && !isHasDecoSelect) {
            isHasDecoSelect = true;
            m_touches.pushBack(touch);
            grabbed();
            m_ghost->setVisible(true);
            if (event) event->stopPropagation();
            claimed = true;
        }
    } else if (heldBefore == 1) {
        if (!m_touches.contains(touch)) m_touches.pushBack(touch);
        claimed = true;
    }

    // Tests the count after the claim. A third finger is not claimed, but the pinch record is
    // retaken from the current scale, rotation and finger positions, so the next move carries on
    // from there without a jump.
    if (m_touches.size() == 1) {
        achorMagic(touch->getLocation());
    } else if (m_touches.size() == 2) {
        const Vec2 first = m_touches.at(0)->getLocation();
        const Vec2 second = m_touches.at(1)->getLocation();
        m_startDistance = first.distance(second);
        m_startScale = getScale();
        m_startRotation = getRotation();
        m_startAngle = (second - first).angle();
    }
    size_t eventTouches = 0;
    if (auto* touchEvent = dynamic_cast<engine::EventTouch*>(event)) eventTouches = touchEvent->getTouches().size();
    engine::logAt(engine::LogLevel::Debug, "%s : pEventTouch->getTouches().size()%lu", "touchBegan", static_cast<unsigned long>(eventTouches));
    engine::logAt(engine::LogLevel::Debug, "%s : touch point count %ld", "touchBegan", static_cast<long>(heldBefore));
    engine::logAt(engine::LogLevel::Debug, "%s : return valeue %d", "touchBegan", claimed ? 1 : 0);
    return claimed;
}

void DecoSprite::touchMoved(Touch* touch, engine::Event* /*event*/)
{
    if (m_touches.size() == 1) {
        // Adding the delta, rather than moving to the finger, lets the finger left over from a
        // pinch go on dragging without a jump.
        setPosition(getPosition() + touch->getDelta());
    } else if (m_touches.size() == 2) {
        const Vec2 first = m_touches.at(0)->getLocation();
        const Vec2 second = m_touches.at(1)->getLocation();
        // Two fingers starting on the same point would mean a division by zero; the scale then
        // stays and only the rotation follows.
        if (m_startDistance > 0.0f) {
            // From scale 0.8 with the fingers 100 apart, spreading to 150 gives 1.2; spreading to
            // 200 gives 1.6, which the default maximum cuts back to 1.2.
            const float scale = m_startScale * first.distance(second) / m_startDistance;
            setScale(std::min(std::max(scale, m_minScale), m_maxScale));
        }
        const float angle = (second - first).angle();
        // The finger angle grows counterclockwise while node rotation grows clockwise, hence the
        // minus. Starting at rotation 10 and angle 0, a finger angle of 30 degrees gives -20.
        setRotation(m_startRotation - angle * kDegreesPerRadian + m_startAngle * kDegreesPerRadian);
        engine::logAt(engine::LogLevel::Debug, "%s : %f,%f,%f", "touchMoved", m_startRotation, angle * kDegreesPerRadian, m_startAngle);
    }
}

void DecoSprite::touchEnded(Touch* touch, engine::Event* /*event*/)
{
    m_touches.eraseObject(touch);
    if (!m_touches.empty()) return;
    isHasDecoSelect = false;
    m_ghost->setVisible(false);
    // Comes last, so the delete callback finds the sprite already released and the class-wide flag
    // free.
    dropped();
}

void DecoSprite::grabbed()
{
    if (getParent()) getParent()->reorderChild(this, getLocalZOrder());
}

void DecoSprite::dropped()
{
    // Any overlap with the active rectangle counts as inside, so a sprite lying half over the edge
    // is kept.
    if (!screenBox().intersectsRect(m_activeRect) && m_deleteCallback) m_deleteCallback(this);
}

void DecoSprite::touchcancel(Touch* touch, engine::Event* /*event*/)
{
    m_touches.eraseObject(touch);
    if (m_touches.empty()) isHasDecoSelect = false;
}

Rect DecoSprite::getViewRect()
{
    Vec2 origin = convertToWorldSpace(Vec2::ZERO);
    float sx = getScaleX();
    float sy = getScaleY();
    for (engine::Node* node = getParent(); node; node = node->getParent()) {
        sx *= node->getScaleX();
        sy *= node->getScaleY();
    }
    const Rect box = getBoundingBox();
    engine::logAt(engine::LogLevel::Debug, "%s : %f,%f,%f,%f", "getViewRect", box.origin.x, box.origin.y, box.size.width, box.size.height);
    const engine::Size& size = getContentSize();
    // With a mirrored axis the converted origin is the right edge. At width 100, scale -1 and
    // origin 300, the origin moves to 200 and the scale becomes 1, so the returned size stays
    // positive.
    if (sx < 0.0f) {
        origin.x += size.width * sx;
        sx = -sx;
    }
    if (sy < 0.0f) {
        origin.y += size.height * sy;
        sy = -sy;
    }
    return Rect(origin, engine::Size(size.width * sx, size.height * sy));
}

void DecoSprite::achorMagic(const Vec2& point)
{
    const Vec2 local = convertToNodeSpace(point);
    engine::logAt(engine::LogLevel::Debug, "%s : %f,%f", "achorMagic", local.x, local.y);
    const engine::Size& size = getContentSize();
    // Content of 100 by 100 touched at local (25, 75) gets the anchor (0.25, 0.75). An empty
    // content size would divide by zero, so the anchor is then left alone.
    if (size.width > 0.0f && size.height > 0.0f) setAnchorPoint(Vec2(local.x / size.width, local.y / size.height));
    // A new anchor alone would shift the picture; placing that anchor at the touched point cancels
    // the shift.
    setPosition(getParent() ? getParent()->convertToNodeSpace(point) : point);
}

void DecoSprite::onExit()
{
    letGo();
    // m_ghost is null until initData has run, for example when the picture did not load.
    if (m_ghost) m_ghost->setVisible(false);
    Sprite::onExit();
}

void DecoSprite::letGo()
{
    // Without this check a sprite that is not held would clear the flag while another one is held.
    if (m_touches.empty()) return;
    m_touches.clear();
    isHasDecoSelect = false;
}
