#pragma once
// An armature: a node that draws a tree of bones, each showing one of its displays, posed by the movements
// of its data (ArmatureAnimation).
//
//     ArmatureDataManager::getInstance()->addArmatureFileInfo("animation/five_finger/hand.ExportJson");
//     Armature* hand = Armature::create("hand");
//     hand->getBone("ring_1")->changeDisplayWithIndex(0);
//     hand->getAnimation()->play("wave");
//
// The bones are drawn between the children of negative z and the others, in their draw order (Bone.h);
// each display is drawn with the armature's transform, so what is drawn lies in the armature's space.
// The armature keeps the anchor (0, 0), so its origin sits at its position; its content size is the size
// of the box round its displays when it was made. Its animation is updated with the node's update, while
// it is on stage.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {
namespace armature {

class ArmatureAnimation;
class ArmatureData;
class Bone;

class Armature : public Node {
public:
    // The armature of that name from the armature data manager; null (logged) when it has none.
    static Armature* create(const std::string& name);
    // An armature of the data; null (logged) without data.
    static Armature* create(ArmatureData* data);
    bool initWithArmatureData(ArmatureData* data);

    ArmatureData* getArmatureData() const { return _data; }
    ArmatureAnimation* getAnimation() const { return _animation; }

    // The bone of that name, or null.
    Bone* getBone(const std::string& name) const;
    // Every bone, in the file's order.
    const Vector<Bone*>& getBones() const { return _bones; }

    // Turns the bones' poses into transforms (parents first) and hands changed ones to the displays.
    void updateBoneTransforms();
    // The draw order is worked out again before the next draw (a display's skin z changed).
    void markDrawOrderDirty() { _drawOrderDirty = true; }
    // The bones in the order they are drawn.
    const std::vector<Bone*>& getBonesInDrawOrder();

    // The box round the displays shown, in the parent's space.
    Rect getBoundingBox() const override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void update(float dt) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setCascadeOpacityEnabled(bool enabled) override;
    void setCascadeColorEnabled(bool enabled) override;

protected:
    Armature() = default;
    ~Armature() override;

private:
    // The box round the displays shown, in the armature's space.
    Rect displayBox() const;
    template <class Visit>
    void forEachDisplay(Visit&& visit) const;

    ArmatureData* _data = nullptr;
    ArmatureAnimation* _animation = nullptr;
    Vector<Bone*> _bones;
    std::unordered_map<std::string, Bone*> _boneIndex;
    // Parents before their children.
    std::vector<Bone*> _updateOrder;
    std::vector<Bone*> _drawOrder;
    bool _drawOrderDirty = true;
};

} // namespace armature
} // namespace engine
