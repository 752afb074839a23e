#pragma once
// A smear canvas hung on an armature bone as the bone's shown display, so that strokes over the model
// reveal the bone's target picture in place and the painting moves with the bone.
//
// The canvas has no parent: the armature draws it with its own transform, so the canvas's node transform
// (the bone's transform in the armature times the skin transform) is in the armature's space. Screen
// points of a stroke are taken into the armature's space with the armature's transform as it was when
// the bone was set (translation and scale undone; rotation and skew are not).

#include <string>
#include <vector>

#include "Component/smearnode/SmearNode.h"
#include "editor/armature/SkinData.h"
#include "engine/base/Geometry.h"

namespace engine {
namespace armature {
class Bone;
}
} // namespace engine

class SmearBone : public SmearNode {
public:
    // A canvas of the target's size on the bone (see init and setBone); null when the canvas cannot be made.
    static SmearBone* createWithBone(engine::armature::Bone* bone, engine::Sprite* target, engine::Sprite* brush);
    static SmearBone* createWithBone(engine::armature::Bone* bone, const std::string& targetPath,
                                     const std::string& brushPath);

    // SmearNode's init, then setBone; the result is init's.
    virtual bool initWithBone(engine::armature::Bone* bone, engine::Sprite* target, engine::Sprite* brush);
    // Keeps the bone and its armature's world transform of now, and becomes the bone's display 0, shown.
    // A null bone is logged and changes nothing.
    virtual void setBone(engine::armature::Bone* bone);
    virtual engine::armature::Bone* getBone();
    // Places the canvas relative to its bone (position, rotation skews, scale) and refreshes its transform.
    virtual void setSkinData(const engine::armature::SkinData& data);
    virtual engine::armature::SkinData getSkinData();

    // Screen points go into the armature's space first.
    void draw(const engine::Vec2& point) override;
    // Always every quarter of the brush's scaled width: the interpolate value does not apply here.
    void draw(const engine::Vec2& from, const engine::Vec2& to) override;
    void draw(std::vector<engine::Vec2> points) override;
    using SmearNode::draw;

    // Draws the canvas picture (the node draws nothing of its own), refreshing position and rotation from
    // the transform in force between the children below z 0 and the others.
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;
    using SmearNode::visit;
    // The bone's display update: the argument is ignored and the transform made again from the bone.
    // The armature passes null when the canvas stops being the bone's display: the bone is forgotten.
    void setAdditionalTransform(const engine::Mat4* additional) override;

    // Node to parent = the bone's node-to-armature transform x the skin transform.
    void updateArmatureTransform();
    // A screen point in the armature's space, with the armature transform kept at setBone.
    engine::Vec2 positionInArmature(const engine::Vec2& point);
    // A new sprite of the picture the bone shows: a sprite's frame, or a smear canvas's target's; null for
    // anything else.
    engine::Sprite* getTargetByBone(engine::armature::Bone* bone);

protected:
    SmearBone() = default;
    ~SmearBone() override = default;

    engine::armature::Bone* m_pBone = nullptr;
    engine::armature::SkinData m_skinData;
    engine::Mat4 m_skinTransform;
    engine::AffineTransform m_armatureTransform;

private:
    void refreshTransform();
};
