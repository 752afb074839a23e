// Armature files come with the game's assets, but a damaged install or a half-written file must never
// crash it: any bytes read as an armature file give data or false, and every armature that comes out can
// be built, posed by each of its movements, have its displays switched and be measured.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureAnimation.h"
#include "editor/armature/ArmatureReader.h"
#include "editor/armature/Bone.h"
#include "engine/base/AutoreleasePool.h"

namespace {

void exercise(engine::armature::ArmatureData* data)
{
    using namespace engine::armature;
    Armature* armature = Armature::create(data);
    check(armature != nullptr);
    armature->retain();
    check(armature->getBones().size() == data->getBoneDatas().size());
    for (Bone* bone : armature->getBones()) {
        check(armature->getBone(bone->getName()) == bone);
        // Parents come from the same armature and never lead round in a circle.
        int depth = 0;
        for (Bone* up = bone->getParentBone(); up; up = up->getParentBone())
            check(++depth <= ArmatureReader::kMaxBones);
        int count = static_cast<int>(bone->getDisplayManager()->getDisplayCount());
        for (int i = -1; i < count; ++i) check(bone->changeDisplayWithIndex(i));
        check(!bone->changeDisplayWithIndex(count));
        check(bone->changeDisplayWithIndex(bone->getBoneData()->getDisplayIndex()));
    }
    ArmatureAnimation* animation = armature->getAnimation();
    int events = 0;
    animation->setMovementEventCallFunc([&](Armature*, MovementEventType, const std::string&) { ++events; });
    for (size_t i = 0; i < animation->getMovementCount(); ++i) {
        check(animation->playWithIndex(static_cast<int>(i)));
        for (int frame = 0; frame < 30; ++frame) armature->update(1.0f / 60.0f);
        // A long jump lands somewhere inside the movement too.
        armature->update(1000.0f);
        float at = animation->getCurrentFrame();
        check(std::isfinite(at) && at >= 0.0f);
    }
    check(events >= static_cast<int>(animation->getMovementCount()));
    armature->getBoundingBox();
    armature->cleanup();
    armature->release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::armature::ArmatureFile file;
    if (engine::armature::ArmatureReader::readString(text, "fuzz.ExportJson", &file)) {
        check(!file.armatures.empty());
        for (engine::armature::ArmatureData* armature : file.armatures) exercise(armature);
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
