#pragma once
// The shared, read-only description of a skeleton: bones with their set-up pose, slots with their set-up
// colour and attachment (in draw order), skins and animations. Made by SkeletonReader; any number of
// skeleton instances are made from one data.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"

namespace engine::skeleton {

class Animation;
class Atlas;
class Attachment;
class Skin;

// A bone's set-up pose, relative to its parent: position (points), rotation (degrees, clockwise), scale.
struct BoneData {
    std::string name;
    int index = 0;
    // Index of the parent bone (always lower than index), or -1 for a root.
    int parent = -1;
    float length = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Whether the bone turns and scales with its parent.
    bool inheritRotation = true;
    bool inheritScale = true;
};

// How a slot's pictures are blended onto what is below them.
enum class SlotBlend {
    Normal,
    Additive,
    Multiply,
    Screen
};

// A slot's set-up state: the bone it hangs on, its colour (0-1) and the skin key it shows.
struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color4F color = Color4F::WHITE;
    // "" shows nothing.
    std::string attachmentName;
    SlotBlend blend = SlotBlend::Normal;
};

class SkeletonData : public Ref {
public:
    // An empty description (the reader fills it), autoreleased.
    static SkeletonData* create();

    const std::vector<BoneData>& getBones() const { return _bones; }
    const std::vector<SlotData>& getSlots() const { return _slots; }
    // The bone or slot of that name, or null / -1.
    const BoneData* findBone(const std::string& name) const;
    int findBoneIndex(const std::string& name) const;
    const SlotData* findSlot(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;

    size_t getSkinCount() const { return _skins.size(); }
    Skin* getSkin(size_t index) const { return index < _skins.size() ? _skins[index].get() : nullptr; }
    Skin* findSkin(const std::string& name) const;
    // The skin named "default", or null.
    Skin* getDefaultSkin() const { return _defaultSkin; }
    // Whether the attachment is stored in one of the skins (as they were when added).
    bool holdsAttachment(const Attachment* attachment) const { return _attachments.count(attachment) != 0; }

    size_t getAnimationCount() const { return _animations.size(); }
    Animation* getAnimation(size_t index) const
    {
        return index < _animations.size() ? _animations[index].get() : nullptr;
    }
    Animation* findAnimation(const std::string& name) const;

    // The atlas the attachments were placed on (retained), or null.
    Atlas* getAtlas() const { return _atlas; }
    void setAtlas(Atlas* atlas);

    // Building (the reader): names must be new, a bone's parent must come before it, a slot's bone must
    // exist. The index fields are set here. False (nothing added) otherwise.
    bool addBone(BoneData bone);
    bool addSlot(SlotData slot);
    // The data owns what it is given; a skin named "default" becomes the default skin.
    bool addSkin(std::unique_ptr<Skin> skin);
    bool addAnimation(std::unique_ptr<Animation> animation);

    ~SkeletonData() override;

private:
    SkeletonData() = default;

    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::unordered_map<std::string, int> _boneIndex;
    std::unordered_map<std::string, int> _slotIndex;
    std::vector<std::unique_ptr<Skin>> _skins;
    Skin* _defaultSkin = nullptr;
    std::unordered_set<const Attachment*> _attachments;
    std::vector<std::unique_ptr<Animation>> _animations;
    Atlas* _atlas = nullptr;
};

} // namespace engine::skeleton
