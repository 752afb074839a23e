#pragma once
// One skeleton instance made from shared data: its bones and slots with their current pose, the draw
// order, the skin, and its own copies of the attachments it shows.
//
// Attachments are copied from the data the first time a slot of this instance shows them, so their
// textures and UVs can be changed on this instance alone; the copy is kept and shown again whenever the
// same attachment of the data is asked for.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine::skeleton {

class Attachment;
class Bone;
class SkeletonData;
class Skin;
class Slot;

class Skeleton {
public:
    // Retains the data (null data: an instance without bones or slots). Starts in the set-up pose
    // with world transforms computed.
    explicit Skeleton(SkeletonData* data);
    ~Skeleton();
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    SkeletonData* getData() const { return _data; }

    // Bones in data order (parents before children).
    const std::vector<std::unique_ptr<Bone>>& getBones() const { return _bones; }
    Bone* getRootBone() const { return _bones.empty() ? nullptr : _bones.front().get(); }
    // The bone or slot of that name, or null.
    Bone* findBone(const std::string& name) const;
    Slot* findSlot(const std::string& name) const;
    // Slots in data order; getDrawOrder() is the order they are drawn in, back to front.
    const std::vector<std::unique_ptr<Slot>>& getSlots() const { return _slots; }
    std::vector<Slot*>& getDrawOrder() { return _drawOrder; }
    const std::vector<Slot*>& getDrawOrder() const { return _drawOrder; }

    // Skins. Attachments are looked up by key in the current skin, then in the default skin.
    Skin* getSkin() const { return _skin; }
    // Switches to the skin of that name ("" for none); an unknown name is logged and changes nothing.
    // With a previous skin, every slot showing one of its attachments shows the new skin's attachment of
    // the same key when there is one; without a previous skin, every slot whose set-up attachment the new
    // skin has shows it.
    bool setSkin(const std::string& name);
    void setSkin(Skin* skin);

    // This instance's copy of the attachment stored under the key for the slot, or null.
    Attachment* getAttachment(int slotIndex, const std::string& key);
    Attachment* getAttachment(const std::string& slotName, const std::string& key);
    // Shows the attachment of that key on the slot ("" shows nothing). A missing slot or attachment is
    // logged and changes nothing.
    bool setAttachment(const std::string& slotName, const std::string& key);
    // This instance's own copy of an attachment: itself when it already is one; for an attachment of the
    // data, the copy made for it (made now the first time); anything else is copied anew. Null gives null.
    Attachment* adoptAttachment(Attachment* attachment);
    bool ownsAttachment(const Attachment* attachment) const;

    // Recomputes every bone's world transform (after the pose changed).
    void updateWorldTransform();
    // Bones, slots and draw order back to the set-up pose.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    // Multiplied into every slot's colour (0-1).
    Color4F& getColor() { return _color; }
    const Color4F& getColor() const { return _color; }
    void setColor(const Color4F& color) { _color = color; }

    // The bounds of every region and mesh shown, in the skeleton's space (world transforms as last
    // computed); the zero rectangle when nothing is shown.
    Rect getBounds() const;

private:
    SkeletonData* _data = nullptr;
    std::vector<std::unique_ptr<Bone>> _bones;
    std::vector<std::unique_ptr<Slot>> _slots;
    std::vector<Slot*> _drawOrder;
    Skin* _skin = nullptr;
    Color4F _color = Color4F::WHITE;
    // Copies of the data's attachments, by the original.
    std::unordered_map<const Attachment*, std::unique_ptr<Attachment>> _copies;
    // Copies of attachments from elsewhere, kept as long as the instance.
    std::vector<std::unique_ptr<Attachment>> _foreignCopies;
    std::unordered_set<const Attachment*> _owned;
};

} // namespace engine::skeleton
