#pragma once
// A slot of a skeleton instance: what one bone shows at one place of the draw order, with a colour
// (0-1, alpha included: alpha 0 hides the slot but keeps its attachment).

#include "engine/base/Color.h"
#include "skeleton/SkeletonData.h"

namespace engine::skeleton {

class Attachment;
class Bone;
class Skeleton;

class Slot {
public:
    Slot(const SlotData& data, Skeleton& skeleton, Bone& bone);

    const SlotData& getData() const { return _data; }
    const std::string& getName() const { return _data.name; }
    int getIndex() const { return _data.index; }
    Skeleton& getSkeleton() const { return _skeleton; }
    Bone& getBone() const { return _bone; }

    // The colour multiplied into the slot's pictures; changes through the reference last until an
    // animation keys the colour or the slot goes back to its set-up pose.
    Color4F& getColor() { return _color; }
    const Color4F& getColor() const { return _color; }
    void setColor(const Color4F& color) { _color = color; }
    float getAlpha() const { return _color.a; }
    void setAlpha(float alpha) { _color.a = alpha; }

    // What the slot shows, or null. Always one of this skeleton's own attachments.
    Attachment* getAttachment() const { return _attachment; }
    // Shows the attachment: an attachment of the skeleton data, of another skeleton or made apart is
    // copied into this skeleton first (see Skeleton::adoptAttachment); null shows nothing.
    void setAttachment(Attachment* attachment);

    // The set-up colour and attachment (looked up in the skeleton's skins).
    void setToSetupPose();

private:
    const SlotData& _data;
    Skeleton& _skeleton;
    Bone& _bone;
    Color4F _color;
    Attachment* _attachment = nullptr;
};

} // namespace engine::skeleton
