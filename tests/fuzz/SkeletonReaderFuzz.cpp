// Skeleton and atlas files from anywhere (a damaged install, a half-copied asset) must read as
// something or nothing, never crash; and whatever reads must survive being posed, animated and
// reskinned. Input: atlas text, a NUL byte, skeleton JSON; without a NUL the whole input is the JSON,
// placed on a small built-in atlas.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "skeleton/Animation.h"
#include "skeleton/AnimationState.h"
#include "skeleton/AnimationStateData.h"
#include "skeleton/Atlas.h"
#include "skeleton/BoundingBoxAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonReader.h"
#include "skeleton/Skin.h"
#include "skeleton/Slot.h"

namespace {

using namespace engine::skeleton;

const char* const kBuiltInAtlas =
    "salon-atlas 1\npage p.png size=64x64\n"
    "region body at=0,0 size=24x32\nregion head at=24,0 size=20x16 turned\n"
    "region r at=0,32 size=16x10 trim=2,0,20x12\n";

engine::Texture2D* noPicture(const std::string&)
{
    return nullptr;
}

void exercise(SkeletonData* data)
{
    Skeleton skeleton(data);
    (void)skeleton.getBounds();
    AnimationState state(AnimationStateData::create(data));
    for (size_t i = 0; i < data->getAnimationCount(); ++i) {
        const Animation* animation = data->getAnimation(i);
        state.setAnimation(static_cast<int>(i % 3), animation, i % 2 == 0);
        state.addAnimation(0, animation, false, -0.5f);
        for (int frame = 0; frame < 4; ++frame) {
            state.update(0.3f);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
        animation->apply(skeleton, animation->getDuration() * 0.5f, true, 0.5f);
    }
    for (size_t i = 0; i < data->getSkinCount(); ++i) {
        skeleton.setSkin(data->getSkin(i));
        for (const Skin::Entry& entry : data->getSkin(i)->getEntries()) {
            Slot* slot = skeleton.getSlots()[entry.slotIndex].get();
            slot->setAttachment(entry.attachment);
            if (auto* box = dynamic_cast<BoundingBoxAttachment*>(slot->getAttachment()))
                (void)box->containsPoint(*slot, engine::Vec2(1, 1));
        }
    }
    skeleton.updateWorldTransform();
    (void)skeleton.getBounds();
    state.clearTracks();
    state.update(0.1f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    std::string input(reinterpret_cast<const char*>(bytes), size);
    size_t split = input.find('\0');
    std::string atlasText = split == std::string::npos ? kBuiltInAtlas : input.substr(0, split);
    std::string json = split == std::string::npos ? input : input.substr(split + 1);

    Atlas* atlas = Atlas::createWithText(atlasText, "", noPicture);
    if (atlas) {
        for (size_t i = 0; i < atlas->getRegionCount(); ++i) {
            const AtlasRegion* region = atlas->getRegion(i);
            // Every region read lies inside its page.
            if (region->u < 0 || region->v < 0 || region->u2 > 1 || region->v2 > 1) std::abort();
        }
    }
    SkeletonReader reader(atlas);
    if (SkeletonData* data = reader.readText(json, "fuzz")) exercise(data);
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
