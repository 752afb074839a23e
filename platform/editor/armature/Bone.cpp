/*
 * Holds a bone's local pose, works out its transform in armature space and hands that to the
 * display the bone shows. updateTransform builds on the parent bone's stored result, so a parent
 * has to be updated before its children. The bone creates its display manager in init, and
 * drawing, blending and display transforms go through it.
 */
#include "editor/armature/Bone.h"

#include "editor/armature/Armature.h"
#include "editor/armature/Skin.h"
#include "engine/base/Log.h"

namespace engine {
namespace armature {

Bone* Bone::create(BoneData* data)
{
    return engine::createWith(new Bone(), &Bone::initWithBoneData, data);
}

bool Bone::initWithBoneData(BoneData* data)
{
    if (!data) {
        log("Bone: no bone data");
        return false;
    }
    if (!Node::init()) return false;
    safeAssign(_data, data);
    setName(data->getName());
    _pose = data->getSetup();
    _toArmature = _pose.toMat4();
    safeAssign(_displayManager, DisplayManager::create(this));
    return true;
}

Bone::~Bone()
{
    // The manager points back to this bone and empties itself again in its own destructor.
    // Emptying it here leaves nothing to detach through a dead bone if the manager lives longer.
    if (_displayManager) _displayManager->removeAllDisplays();
    safeRelease(_displayManager);
    safeRelease(_data);
}

Mat4 Bone::getDisplayNodeToWorldTransform() const
{
    Mat4 armatureToWorld = _armature ? _armature->getNodeToWorldTransform() : Mat4::IDENTITY;
    Node* display = getDisplayRenderNode();
    return armatureToWorld * (display ? display->getNodeToParentTransform() : _toArmature);
}

void Bone::setBlendFunc(const BlendFunc& blend)
{
    _blendFunc = blend;
    for (Node* display : _displayManager->getDisplays()) {
        if (auto* skin = dynamic_cast<Skin*>(display)) skin->setBlendFunc(blend);
    }
}

int Bone::getDrawZOrder() const
{
    int z = _data ? _data->getZOrder() : 0;
    // The shown skin's z is added to the bone's: bone 3 and skin 2 draw at 5.
    if (auto* skin = dynamic_cast<Skin*>(getDisplayRenderNode())) z += skin->getSkinData().z;
    return z;
}

void Bone::setArmature(Armature* armature, Bone* parentBone)
{
    _armature = armature;
    _parentBone = parentBone;
    setParent(armature);
}

bool Bone::updateTransform()
{
    Mat4 local = _pose.toMat4();
    Mat4 toArmature = _parentBone ? _parentBone->_toArmature * local : local;
    // The comparison is exact; an unchanged transform skips the display update and returns false.
    if (toArmature == _toArmature) return false;
    _toArmature = toArmature;
    _displayManager->updateDisplayTransform();
    return true;
}

void Bone::visitDisplay(Renderer* renderer, const Mat4& armatureTransform, uint32_t flags)
{
    if (Node* display = getDisplayRenderNode()) display->visit(renderer, armatureTransform, flags);
}

} // namespace armature
} // namespace engine
