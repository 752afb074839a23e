/*
 * Hangs a smear canvas on an armature bone as its display and keeps the canvas's transform in step
 * with the bone. setBone stores the bone and a snapshot of the armature's world transform;
 * setSkinData and setAdditionalTransform then rebuild the node transform from the bone and the
 * skin. Strokes arrive as screen points, are taken into the armature's space with that snapshot,
 * and go on to SmearNode for stamping. A bone must be set before the transform can be rebuilt.
 */
#include "Component/smearnode/SmearBone.h"

#include <cmath>
#include <utility>

#include "Component/smearnode/support/smearMath.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using engine::Mat4;
using engine::Sprite;
using engine::Vec2;
using engine::armature::Bone;

namespace {

// 180 divided by pi: skin skews and atan results are in radians, while the node's setters take
// degrees.
constexpr float kDegreesPerRadian = 57.29578f;

} // namespace

SmearBone* SmearBone::createWithBone(Bone* bone, Sprite* target, Sprite* brush)
{
    return engine::createWith(new SmearBone(), &SmearBone::initWithBone, bone, target, brush);
}

SmearBone* SmearBone::createWithBone(Bone* bone, const std::string& targetPath, const std::string& brushPath)
{
    Sprite* target = Sprite::create(targetPath);
    Sprite* brush = Sprite::create(brushPath);
    if (!target || !brush) return nullptr;
    return createWithBone(bone, target, brush);
}

bool SmearBone::initWithBone(Bone* bone, Sprite* target, Sprite* brush)
{
    // The canvas is built before it is given to the bone, so a failed init leaves the bone's
    // displays untouched.
    if (!init(target, brush)) return false;
    setBone(bone);
    return true;
}

void SmearBone::setBone(Bone* bone)
{
    if (!bone) {
        ENGINE_ASSERT(false, "Bone can't be null.");
        return;
    }
    m_pBone = bone;
    // This is a snapshot: if the armature moves or is scaled later, setBone has to run again for
    // strokes to land in the right place.
    if (engine::armature::Armature* armature = bone->getArmature())
        m_armatureTransform = armature->getNodeToWorldAffineTransform();
    bone->addDisplay(this, 0);
    bone->changeDisplayWithIndex(0, true);
}

Bone* SmearBone::getBone()
{
    return m_pBone;
}

void SmearBone::setSkinData(const engine::armature::SkinData& data)
{
    m_skinData = data;
    setScaleX(data.scaleX);
    setScaleY(data.scaleY);
    setRotationSkewX(data.skewX * kDegreesPerRadian);
    setRotationSkewY(-data.skewY * kDegreesPerRadian);
    setPosition(data.x, data.y);
    // The setters come first because the skin matrix is composed from them.
    // updateArmatureTransform then replaces the node's transform with the bone's times this
    // matrix, so the skin matrix has to be saved before that call.
    m_skinTransform = getNodeToParentTransform();
    updateArmatureTransform();
}

engine::armature::SkinData SmearBone::getSkinData()
{
    return m_skinData;
}

void SmearBone::draw(const Vec2& point)
{
    draw(std::vector<Vec2>{point});
}

void SmearBone::draw(const Vec2& from, const Vec2& to)
{
    // A brush 40 wide at scale 0.5 gives a stamp every 5 units.
    int step = static_cast<int>(m_pPaintSprite->getContentSize().width * 0.25f * m_pPaintSprite->getScaleX());
    draw(smearMath::interpolate(from, to, static_cast<float>(step)));
}

void SmearBone::draw(std::vector<Vec2> points)
{
    for (Vec2& point : points) point = positionInArmature(point);
    // The base version is named explicitly, as an unqualified call would come back here. The
    // canvas has no parent, so what SmearNode takes for world space is the armature's space, which
    // the points are now in.
    SmearNode::draw(std::move(points));
}

void SmearBone::visit(engine::Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    engine::Director* director = engine::Director::getInstance();
    director->pushMatrix();
    director->loadMatrix(_modelViewTransform);
    if (!_children.empty()) {
        sortAllChildren();
        size_t i = 0;
        for (; i < _children.size(); ++i) {
            Node* child = _children.data()[i];
            // The children are sorted by z, so the first one at 0 or above ends the group drawn
            // before refreshTransform.
            if (child->getLocalZOrder() >= 0) break;
            child->visit(renderer, _modelViewTransform, flags);
        }
        refreshTransform();
        for (; i < _children.size(); ++i) _children.data()[i]->visit(renderer, _modelViewTransform, flags);
    }
    director->popMatrix();
}

void SmearBone::refreshTransform()
{
    // Position and rotation only report the bone's placement: the transform they would make (without
    // the bone's scale and skew) must not replace the one the armature handed over.
    const Mat4 inForce = getNodeToParentTransform();
    if (isVisible()) {
        setPosition(inForce.m[12], inForce.m[13]);
        // The first matrix column holds the x axis, so its two values give the angle: 0.7 and 0.7
        // make 45 degrees. An x axis scaled to nothing gives 0 / 0, which is not finite, and the
        // old rotation stays.
        float rotation = std::atan(inForce.m[1] / inForce.m[0]) * kDegreesPerRadian;
        if (std::isfinite(rotation)) setRotation(rotation);
    } else {
        setScale(0);
    }
    setNodeToParentTransform(inForce);
}

void SmearBone::setAdditionalTransform(const Mat4* additional)
{
    if (!additional && m_pBone) {
        // No longer the bone's display: the bone may go before this canvas does.
        m_pBone = nullptr;
        // The last transform stays in force; getBone returns null from here on.
        return;
    }
    updateArmatureTransform();
}

void SmearBone::updateArmatureTransform()
{
    if (!m_pBone) {
        ENGINE_ASSERT(false, "Bone can't be null.");
        return;
    }
    // The right-hand matrix applies first: a canvas point goes through the skin placement, then
    // through the bone.
    setNodeToParentTransform(m_pBone->getNodeToArmatureTransform() * m_skinTransform);
}

Vec2 SmearBone::positionInArmature(const Vec2& point)
{
    const engine::AffineTransform& t = m_armatureTransform;
    // With tx 100 and a 2, a screen x of 300 becomes 100. Both a and d are divisors and must not
    // be 0.
    return Vec2((point.x - t.tx) / t.a, (point.y - t.ty) / t.d);
}

Sprite* SmearBone::getTargetByBone(Bone* bone)
{
    engine::Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
    engine::SpriteFrame* frame = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(display)) {
        frame = sprite->getSpriteFrame();
    } else if (auto* canvas = dynamic_cast<SmearNode*>(display)) {
        // A bone that already carries a canvas yields the picture being revealed, not the painting
        // made so far.
        frame = canvas->getTarget()->getSpriteFrame();
    }
    return frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
}
