#pragma once
// Static helpers over the skeleton runtime. Mainly they dress a skeleton model with separate picture
// files: an item picture is put on a named slot by replacing the texture of the slot's current
// attachment and remapping its UVs, so the picture needs no place in the skeleton's atlas. Besides that:
// switching a slot to another skin's attachment, atlas page and region helpers and a ray-crossing step.
//
// The pictures put on slots are kept in one process-wide cache keyed by slot name: a new picture on a
// slot releases the previous picture of any slot of that name, in any skeleton. GL thread only.

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Sprite;
class Texture2D;
} // namespace engine

namespace engine::skeleton {
class Atlas;
struct AtlasPage;
struct AtlasRegion;
class MeshAttachment;
class SkeletonAnimation;
class Slot;
class WeightedMeshAttachment;
} // namespace engine::skeleton

class SpineUtils {
public:
    // Loads the picture through the texture cache and puts it on the slot; a picture that does not load
    // changes nothing.
    static void changeDisplay(engine::skeleton::SkeletonAnimation* skeleton, const std::string& slotName,
                              const std::string& file);
    // Region: the picture fills the quad. Mesh: the picture is laid over the region's rectangle of the
    // atlas page, pixel for pixel from its top-left corner. Bounding boxes, missing slots and empty slots
    // are left as they are.
    static void changeDisplay(engine::skeleton::SkeletonAnimation* skeleton, const std::string& slotName,
                              engine::Texture2D* texture);
    // The same, for the texture of a render texture.
    static void changeDisplayByRendertextrure(engine::skeleton::SkeletonAnimation* skeleton,
                                              const std::string& slotName, engine::Texture2D* texture);
    // Shows on the slot the attachment of that skin stored under the slot's own name; what is missing
    // (skin, slot, attachment) is logged and changes nothing.
    static void changeSkin(engine::skeleton::SkeletonAnimation* skeleton, const std::string& skinName,
                           const std::string& slotName);
    // Releases every picture put on a slot.
    static void clearDisplayTexs();

    // A new page "SelfAtlasPage" of the atlas showing the texture, with the first page's filters and
    // wraps; the page argument is not read. Null (logged) without atlas or texture.
    static engine::skeleton::AtlasPage* copyAtlasPage(engine::skeleton::Atlas* atlas, engine::skeleton::AtlasPage* page,
                                                      engine::Texture2D* texture);
    // Makes the region cover the whole page (untrimmed, upright) and points it at the page.
    static void setAtlasRegion(engine::skeleton::AtlasRegion* region, engine::skeleton::AtlasPage* page);
    // Rebuild the page UVs from the region UVs and the region's page area.
    static void meshAttachment_updateUVs(engine::skeleton::MeshAttachment* mesh);
    static void weightedMeshAttachment_updateUVs(engine::skeleton::WeightedMeshAttachment* mesh);

    // One edge of a point-in-polygon test: counter goes up by one when the edge a-b crosses the
    // horizontal ray from point towards +x (the lower end excluded, the upper included). The count's
    // parity over all edges tells whether the point is inside.
    static void isCross(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& point, int& counter);

    // Extension points the game calls but does not use yet.
    static bool isPointInSlot(engine::skeleton::Slot* slot, const engine::Vec2& point);
    static void addDisplayToBone(engine::skeleton::SkeletonAnimation* skeleton, const std::string& name,
                                 engine::Sprite* sprite);
    static void addDisplayToSlot(engine::skeleton::SkeletonAnimation* skeleton, const std::string& name,
                                 engine::Sprite* sprite);
    static void addRTDisplayToSlot(engine::skeleton::SkeletonAnimation* skeleton, const std::string& name,
                                   engine::Sprite* sprite);
};
