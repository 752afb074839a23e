/*
 * Builds a skeleton of bones from armature data and draws what the bones display. The bones are
 * held in three orders: as the data lists them, parents first for transforms, and by z for
 * drawing. update() drives the ArmatureAnimation, which sets the poses and then calls
 * updateBoneTransforms(). Scene events, colour and opacity are passed on to the displays through
 * forEachDisplay().
 */
#include "editor/armature/Armature.h"

#include <algorithm>

#include "editor/armature/ArmatureAnimation.h"
#include "editor/armature/ArmatureData.h"
#include "editor/armature/ArmatureDataManager.h"
#include "editor/armature/Bone.h"
#include "engine/base/Log.h"

namespace engine {
namespace armature {

Armature* Armature::create(const std::string& name)
{
    ArmatureData* data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data) {
        log("Armature: no armature named %s (is its file added to the armature data manager?)", name.c_str());
        return nullptr;
    }
    return create(data);
}

Armature* Armature::create(ArmatureData* data)
{
    return engine::createWith(new Armature(), &Armature::initWithArmatureData, data);
}

// The steps depend on each other: the bones must exist before parents are looked up, parents must
// be known before the update order, and the displays must be in place before the content size is
// measured.
bool Armature::initWithArmatureData(ArmatureData* data)
{
    if (!data) {
        log("Armature: no armature data");
        return false;
    }
    if (!Node::init()) return false;
    safeAssign(_data, data);
    setName(data->getName());
    safeAssign(_animation, ArmatureAnimation::create(this));

    for (BoneData* boneData : data->getBoneDatas()) {
        // A repeated name is skipped, so that each name in _boneIndex stands for one bone in
        // _bones.
        if (_boneIndex.count(boneData->getName())) continue;
        Bone* bone = Bone::create(boneData);
        _bones.pushBack(bone);
        _boneIndex[bone->getName()] = bone;
    }
    // A separate pass, as a parent may be listed after its child. An unknown parent name gives
    // null, which leaves the bone at the root.
    for (Bone* bone : _bones) bone->setArmature(this, getBone(bone->getBoneData()->getParentName()));

    // Parents before children; data made in code may hold a circle, which is broken at the root.
    std::vector<Bone*> pending(_bones.begin(), _bones.end());
    // Each pass places the bones whose parent is already placed. With hand (under arm), arm (under
    // body) and body listed in that order, the first pass places body, the second arm and the
    // third hand.
    while (!pending.empty()) {
        size_t placed = _updateOrder.size();
        std::vector<Bone*> later;
        for (Bone* bone : pending) {
            Bone* parent = bone->getParentBone();
            bool parentPlaced =
                !parent || std::find(_updateOrder.begin(), _updateOrder.end(), parent) != _updateOrder.end();
            (parentPlaced ? _updateOrder : later).push_back(bone);
        }
        // A pass that places nothing would repeat for ever. Cutting the first waiting bone from
        // its parent lets the next pass place it.
        if (_updateOrder.size() == placed) {
            log("Armature %s: bone %s is its own ancestor; it hangs at the root", getName().c_str(),
                later.front()->getName().c_str());
            later.front()->setArmature(this, nullptr);
        }
        pending.swap(later);
    }
    updateBoneTransforms();

    for (Bone* bone : _bones) {
        const std::vector<DisplayData>& displays = bone->getBoneData()->getDisplays();
        for (size_t i = 0; i < displays.size(); ++i) bone->addDisplay(displays[i], static_cast<int>(i));
        int shown = bone->getBoneData()->getDisplayIndex();
        // An index outside the list, such as -1, leaves the bone with no display chosen here.
        if (shown >= 0 && shown < static_cast<int>(displays.size())) bone->changeDisplayWithIndex(shown);
    }
    setContentSize(displayBox().size);
    scheduleUpdate();
    return true;
}

Armature::~Armature()
{
    // The displays and bones may be held elsewhere: none may point back here.
    for (Bone* bone : _bones) {
        bone->getDisplayManager()->removeAllDisplays();
        bone->setArmature(nullptr, nullptr);
    }
    safeRelease(_animation);
    safeRelease(_data);
}

Bone* Armature::getBone(const std::string& name) const
{
    auto found = _boneIndex.find(name);
    return found == _boneIndex.end() ? nullptr : found->second;
}

// Relies on _updateOrder: a bone's parent has its new transform before the bone works out its own.
void Armature::updateBoneTransforms()
{
    for (Bone* bone : _updateOrder) bone->updateTransform();
}

// Sorts again only when _drawOrderDirty is set. The sort is stable, so bones of equal z keep the
// order of the data: a (1), b (0), c (1) are drawn as b, a, c.
const std::vector<Bone*>& Armature::getBonesInDrawOrder()
{
    if (_drawOrderDirty) {
        _drawOrder.assign(_bones.begin(), _bones.end());
        std::stable_sort(_drawOrder.begin(), _drawOrder.end(),
                         [](Bone* a, Bone* b) { return a->getDrawZOrder() < b->getDrawZOrder(); });
        _drawOrderDirty = false;
    }
    return _drawOrder;
}

// The first display's box is taken as it is. Joining it to the empty starting box could stretch
// the result to the origin. Without displays the box stays empty.
Rect Armature::displayBox() const
{
    bool any = false;
    Rect box;
    for (Bone* bone : _bones) {
        Node* display = bone->getDisplayRenderNode();
        if (!display) continue;
        Rect r = display->getBoundingBox();
        box = any ? box.unionWithRect(r) : r;
        any = true;
    }
    return box;
}

// displayBox() is in the armature's own space; this moves it into the parent's.
Rect Armature::getBoundingBox() const
{
    return getNodeToParentAffineTransform().apply(displayBox());
}

void Armature::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    // A copy: a display's draw may change what the bones show.
    std::vector<Bone*> order = getBonesInDrawOrder();
    for (Bone* bone : order) bone->visitDisplay(renderer, transform, flags);
}

void Armature::update(float dt)
{
    _animation->update(dt);
}

// Visits all the displays a bone holds, not only the one it shows. It loops over a copy of the
// list, so a visit may change the bone's displays.
template <class Visit>
void Armature::forEachDisplay(Visit&& visit) const
{
    for (Bone* bone : _bones) {
        for (Node* display : Vector<Node*>(bone->getDisplayManager()->getDisplays())) visit(display);
    }
}

void Armature::onEnter()
{
    Node::onEnter();
    forEachDisplay([](Node* display) {
        // A display that is already running must not be entered a second time; onExit() has the
        // matching test.
        if (!display->isRunning()) display->onEnter();
    });
}

void Armature::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    forEachDisplay([](Node* display) { display->onEnterTransitionDidFinish(); });
}

void Armature::onExitTransitionDidStart()
{
    Node::onExitTransitionDidStart();
    forEachDisplay([](Node* display) { display->onExitTransitionDidStart(); });
}

void Armature::onExit()
{
    Node::onExit();
    forEachDisplay([](Node* display) {
        if (display->isRunning()) display->onExit();
    });
}

void Armature::cleanup()
{
    Node::cleanup();
    forEachDisplay([](Node* display) { display->cleanup(); });
}

void Armature::updateDisplayedOpacity(uint8_t parentOpacity)
{
    Node::updateDisplayedOpacity(parentOpacity);
    // With cascading off the displays keep their own opacity, and the armature's is not passed on.
    if (!_cascadeOpacityEnabled) return;
    forEachDisplay([this](Node* display) { display->updateDisplayedOpacity(_displayedOpacity); });
}

void Armature::updateDisplayedColor(const Color3B& parentColor)
{
    Node::updateDisplayedColor(parentColor);
    if (!_cascadeColorEnabled) return;
    forEachDisplay([this](Node* display) { display->updateDisplayedColor(_displayedColor); });
}

void Armature::setCascadeOpacityEnabled(bool enabled)
{
    bool was = _cascadeOpacityEnabled;
    Node::setCascadeOpacityEnabled(enabled);
    // The displays still carry the armature's opacity from before. A parent opacity of 255 takes
    // that share out again; the colour setter does the same with white.
    if (was && !enabled) forEachDisplay([](Node* display) { display->updateDisplayedOpacity(255); });
}

void Armature::setCascadeColorEnabled(bool enabled)
{
    bool was = _cascadeColorEnabled;
    Node::setCascadeColorEnabled(enabled);
    if (was && !enabled) forEachDisplay([](Node* display) { display->updateDisplayedColor(Color3B::WHITE); });
}

} // namespace armature
} // namespace engine
