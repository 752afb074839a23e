/*
 * Holds the colour and attachment a slot shows now and can put both back to its setup data.
 */
#include "skeleton/Slot.h"

#include "skeleton/Skeleton.h"

namespace engine::skeleton {

Slot::Slot(const SlotData& data, Skeleton& skeleton, Bone& bone)
    : _data(data), _skeleton(skeleton), _bone(bone), _color(data.color)
{}

void Slot::setAttachment(Attachment* attachment)
{
    // What the skeleton returns is kept, which need not be the argument.
    _attachment = _skeleton.adoptAttachment(attachment);
}

void Slot::setToSetupPose()
{
    _color = _data.color;
    _attachment = _data.attachmentName.empty() ? nullptr : _skeleton.getAttachment(_data.index, _data.attachmentName);
}

} // namespace engine::skeleton
