#include "editor/armature/Skin.h"

#include <cmath>

#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {
namespace armature {

Skin* Skin::create()
{
    return engine::create(new Skin());
}

Skin* Skin::create(const std::string& filename)
{
    return engine::createWith(new Skin(), [&](Skin& s) { return s.initWithFile(filename); });
}

Skin* Skin::createWithSpriteFrame(SpriteFrame* frame)
{
    return engine::createWith(new Skin(), &Skin::initWithSpriteFrame, frame);
}

Skin* Skin::createWithSpriteFrameName(const std::string& name)
{
    return engine::createWith(new Skin(), &Skin::initWithSpriteFrameName, name);
}

void Skin::setSkinData(const SkinData& data)
{
    _skinData = data;
    if (data.useColor) {
        setColor(Color3B(data.color.r, data.color.g, data.color.b));
        setOpacity(data.color.a);
    }
    updateArmatureTransform();
}

void Skin::setBone(Bone* bone)
{
    _bone = bone;
    setParent(bone ? bone->getArmature() : nullptr);
    if (bone) setBlendFunc(bone->getBlendFunc());
}

void Skin::updateArmatureTransform()
{
    AffineTransform skin = _skinData.toAffine();
    AffineTransform t = _bone ? _bone->getNodeToArmatureTransform().toAffine() : AffineTransform::IDENTITY;
    // Skin first, then the bone: x' = bone(skin(x)).
    t = skin.concat(t);
    // Any 2x2 matrix is a scale of each axis followed by a clockwise turn of each (the node's rotation
    // skews), so the node reproduces the combined transform exactly.
    setPosition(Vec2(t.tx, t.ty));
    setScaleX(std::hypot(t.a, t.b));
    setScaleY(std::hypot(t.c, t.d));
    setRotationSkewY(radiansToDegrees(std::atan2(-t.b, t.a)));
    setRotationSkewX(radiansToDegrees(std::atan2(t.c, t.d)));
}

} // namespace armature
} // namespace engine
