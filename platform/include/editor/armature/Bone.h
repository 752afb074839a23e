#pragma once
// A bone of an armature: a pose relative to its parent bone, the transform that pose gives in the
// armature's space, and the displays hung on it (see DisplayManager.h).
//
// A bone is a node so that it can be named, kept and converted like one, but it is not among the
// armature's children: the armature is its parent for transforms only, so its node-to-parent transform is
// its transform in the armature and its node-to-world transform the true one.

#include <cstdint>
#include <string>

#include "editor/armature/BoneData.h"
#include "editor/armature/BoneTransform.h"
#include "editor/armature/DisplayManager.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class Renderer;

namespace armature {

class Armature;
struct DisplayData;

class Bone : public Node {
public:
    // A bone of the data's name at the data's set-up pose, with no displays yet; null (logged) without data.
    static Bone* create(BoneData* data);
    bool initWithBoneData(BoneData* data);

    // The set-up data the bone was made from.
    BoneData* getBoneData() const { return _data; }
    Armature* getArmature() const { return _armature; }
    Bone* getParentBone() const { return _parentBone; }

    // The pose relative to the parent bone (the set-up pose until an animation moves it). The armature
    // turns a new pose into a transform at its next updateBoneTransforms.
    const BoneTransform& getPose() const { return _pose; }
    void setPose(const BoneTransform& pose) { _pose = pose; }

    // Bone to armature: the parent bone's transform times the pose's.
    const Mat4& getNodeToArmatureTransform() const { return _toArmature; }
    // The bone's origin in the armature's space.
    Vec2 getPositionInArmature() const { return Vec2(_toArmature.m[12], _toArmature.m[13]); }
    // The armature is the bone's parent for transforms.
    const Mat4& getNodeToParentTransform() const override { return _toArmature; }
    // Where the display shown really is: the armature's node-to-world transform times the display's
    // transform in the armature (whatever its kind); the bone's own when it shows none.
    Mat4 getDisplayNodeToWorldTransform() const;

    // Displays (see DisplayManager.h for each).
    DisplayManager* getDisplayManager() const { return _displayManager; }
    bool addDisplay(Node* display, int index) { return _displayManager->addDisplay(display, index); }
    bool addDisplay(const DisplayData& data, int index) { return _displayManager->addDisplay(data, index); }
    bool changeDisplayWithIndex(int index, bool force = false)
    {
        return _displayManager->changeDisplayWithIndex(index, force);
    }
    Node* getDisplayRenderNode() const { return _displayManager->getDisplayRenderNode(); }
    DisplayKind getDisplayRenderNodeType() const { return _displayManager->getDisplayRenderNodeType(); }

    // The blend function of the bone's skins, those it has and those it gets later (other nodes keep
    // their own). Premultiplied alpha until set.
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // Draw order among the armature's bones: the set-up z plus the skin z of the display shown.
    int getDrawZOrder() const;

    // Used by the armature: joins it (or leaves it, with null) under the parent bone.
    void setArmature(Armature* armature, Bone* parentBone);
    // Recomputes the transform to the armature from the pose and the parent bone's transform, and hands it
    // to the display shown when it changed; true when it changed.
    bool updateTransform();
    // Draws the display shown with the armature's model-view transform.
    void visitDisplay(Renderer* renderer, const Mat4& armatureTransform, uint32_t flags);

protected:
    Bone() = default;
    ~Bone() override;

private:
    BoneData* _data = nullptr;
    Armature* _armature = nullptr;
    Bone* _parentBone = nullptr;
    BoneTransform _pose;
    Mat4 _toArmature;
    DisplayManager* _displayManager = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

} // namespace armature
} // namespace engine
