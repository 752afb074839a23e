#pragma once
// Small armatures made in code for tests: named bones at set points, each showing the same skin.

#include <string>
#include <vector>

#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureData.h"
#include "editor/armature/BoneData.h"
#include "engine/scene/SpriteFrame.h"

namespace testing_support {

struct SkinnedBone {
    const char* name;
    float x, y;
};

// An armature whose bones stand at their points, each showing the part `frame` of the texture; the
// bare bones after them show nothing.
inline engine::armature::Armature* skinnedArmature(const std::string& name, engine::Texture2D* texture,
                                                   const engine::Rect& frame, const std::vector<SkinnedBone>& bones,
                                                   const std::vector<std::string>& bareBones = {})
{
    auto* data = engine::armature::ArmatureData::create(name);
    data->addSpriteFrame("skin", engine::SpriteFrame::createWithTexture(texture, frame));
    for (const SkinnedBone& skinned : bones) {
        auto* bone = engine::armature::BoneData::create(skinned.name);
        engine::armature::BoneTransform setup;
        setup.x = skinned.x;
        setup.y = skinned.y;
        bone->setSetup(setup);
        engine::armature::DisplayData display;
        display.image = "skin";
        bone->addDisplay(display);
        bone->setDisplayIndex(0);
        data->addBoneData(bone);
    }
    for (const std::string& bare : bareBones) data->addBoneData(engine::armature::BoneData::create(bare));
    return engine::armature::Armature::create(data);
}

} // namespace testing_support
