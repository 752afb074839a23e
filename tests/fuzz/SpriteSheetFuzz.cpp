// A sprite sheet's property list from a damaged pack: whatever parses, every frame the cache keeps
// has a finite rectangle of positive size and a finite offset and original size; the rest is skipped.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "engine/base/Value.h"
#include "engine/files/PropertyList.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

bool finite(float value)
{
    return std::isfinite(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::Value root;
    if (!engine::PropertyList::parse(data, size, root, nullptr) || root.getType() != engine::Value::Type::Map) {
        return 0;
    }
    // The frames only point at the sheet's texture: one that holds no GL texture will do.
    static engine::Texture2D* texture = new engine::Texture2D();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    const engine::ValueMap& sheet = root.asValueMap();
    if (cache->addSpriteFramesWithDictionary(sheet, texture)) {
        auto frames = sheet.find("frames");
        check(frames != sheet.end());
        for (const auto& entry : frames->second.asValueMap()) {
            engine::SpriteFrame* frame = cache->getSpriteFrameByName(entry.first);
            if (!frame) continue;
            const engine::Rect& rect = frame->getRect();
            check(finite(rect.origin.x) && finite(rect.origin.y) && finite(rect.size.width) &&
                  finite(rect.size.height) && rect.size.width > 0 && rect.size.height > 0);
            check(finite(frame->getOffset().x) && finite(frame->getOffset().y));
            check(finite(frame->getOriginalSize().width) && finite(frame->getOriginalSize().height) &&
                  frame->getOriginalSize().width > 0 && frame->getOriginalSize().height > 0);
        }
    }
    cache->removeSpriteFrames();
    return 0;
}
