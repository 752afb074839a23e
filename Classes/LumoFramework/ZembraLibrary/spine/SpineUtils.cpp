/*
 * Puts separate pictures on the slots of a skeleton and offers smaller helpers for skins, atlas
 * pages and edge crossings. A picture given by file is loaded and passed to the texture overload
 * of changeDisplay, which first takes a reference in the cache shared by the process, then
 * retextures the slot's current attachment by its type. Meshes also need the size of the atlas's
 * first page to place the picture. The cache has no lock, so its users must stay on one thread.
 */
#include "LumoFramework/ZembraLibrary/spine/SpineUtils.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "skeleton/Atlas.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Skin.h"
#include "skeleton/Slot.h"
#include "skeleton/WeightedMeshAttachment.h"

using engine::skeleton::AttachmentType;
using engine::skeleton::MeshAttachment;

namespace {

// Slot name -> the picture last put on a slot of that name (one reference each). Made on first use and
// kept for the whole process.
std::map<std::string, engine::Texture2D*>* s_pDisplayTexs = nullptr;

void cacheTexture(const std::string& slotName, engine::Texture2D* texture)
{
    if (!s_pDisplayTexs) s_pDisplayTexs = new std::map<std::string, engine::Texture2D*>();
    // Retained before the old one goes: the same picture on the same slot again must stay alive.
    texture->retain();
    // A name seen for the first time gets a null entry here, hence the check before the release.
    engine::Texture2D*& stored = (*s_pDisplayTexs)[slotName];
    if (stored) stored->release();
    stored = texture;
}

// The drawn UVs of a mesh for a texture laid over the page area its UVs point at.
void mapRenderUVs(MeshAttachment* mesh, engine::Texture2D* texture, int pageWidth, int pageHeight)
{
    const engine::Size size = texture->getContentSize();
    const std::vector<float>& uvs = mesh->getUVs();
    std::vector<float>& render = mesh->getRenderUVs();
    // The loop writes by index, so the drawn UVs must first be as long as the page UVs.
    render.resize(uvs.size());
    // Page UVs count in page widths, the drawn ones in picture widths. With a page 1024 wide and a
    // picture 256 wide the scale is 4: a point at u 0.375 in a region starting at 0.25 gives 0.125
    // * 4 = 0.5, which is 128 pixels into both the region and the picture.
    const float scaleU = static_cast<float>(pageWidth) / size.width;
    const float scaleV = static_cast<float>(pageHeight) / size.height;
    // Values come in u, v pairs; testing k + 1 keeps an odd last value from being read past the
    // end, and an empty list skips the loop.
    for (size_t k = 0; k + 1 < uvs.size(); k += 2) {
        render[k] = (uvs[k] - mesh->getRegionU()) * scaleU;
        render[k + 1] = (uvs[k + 1] - mesh->getRegionV()) * scaleV;
    }
}

// Turns UVs relative to the region (0 to 1 across it) into UVs on the page. For a region from u
// 0.25 to 0.75 the width is 0.5, so a relative 0.5 becomes 0.25 + 0.5 * 0.5 = 0.5. The result
// replaces the mesh's old list whole, so its length follows the region UVs.
void rebuildMeshUVs(MeshAttachment* mesh)
{
    const float u = mesh->getRegionU();
    const float v = mesh->getRegionV();
    const float width = mesh->getRegionU2() - u;
    const float height = mesh->getRegionV2() - v;
    const std::vector<float>& regionUVs = mesh->getRegionUVs();
    std::vector<float> uvs(regionUVs.size(), 0.0f);
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        if (mesh->isRegionRotated()) {
            // A replacement picture is upright: only the extents of the turned area trade places.
            uvs[i] = u + regionUVs[i] * height;
            uvs[i + 1] = v + regionUVs[i + 1] * width;
        } else {
            uvs[i] = u + regionUVs[i] * width;
            uvs[i + 1] = v + regionUVs[i + 1] * height;
        }
    }
    mesh->getUVs() = std::move(uvs);
}

} // namespace

void SpineUtils::changeDisplay(engine::skeleton::SkeletonAnimation* skeleton, const std::string& slotName,
                               const std::string& file)
{
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
    if (!texture) {
        engine::log("SpineUtils::changeDisplay : picture %s not loaded", file.c_str());
        return;
    }
    changeDisplay(skeleton, slotName, texture);
}

void SpineUtils::changeDisplay(engine::skeleton::SkeletonAnimation* skeleton, const std::string& slotName,
                               engine::Texture2D* texture)
{
    // Turned away before the cache is touched, so a picture without pixels cannot push out the one
    // stored for the slot.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) {
        engine::log("SpineUtils::changeDisplay : no picture for slot %s", slotName.c_str());
        return;
    }
    // Done before the skeleton and slot are looked up: the picture is held, and the earlier one of
    // that slot name released, even when nothing below can show it.
    cacheTexture(slotName, texture);
    if (!skeleton) {
        engine::log("SpineUtils::changeDisplay : no skeleton for slot %s", slotName.c_str());
        return;
    }

    engine::skeleton::Slot* slot = skeleton->findSlot(slotName);
    // The picture goes onto an existing attachment; a slot that shows nothing has none to carry
    // it.
    if (!slot || !slot->getAttachment()) return;
    engine::skeleton::Atlas* atlas = skeleton->getAtlas();
    // Needed for meshes alone, so a missing atlas does not stop a region attachment from changing.
    engine::skeleton::AtlasPage* page = atlas ? atlas->getPage(0) : nullptr;

    engine::skeleton::Attachment* attachment = slot->getAttachment();
    switch (attachment->getType()) {
    case AttachmentType::Region: {
        auto* region = static_cast<engine::skeleton::RegionAttachment*>(attachment);
        region->setTexture(texture);
        region->setRegionUVs(0.0f, 0.0f, 1.0f, 1.0f, false);
        // Four u, v pairs, one for each corner of the quad: (0,1), (0,0), (1,0), (1,1). They span
        // the whole picture, whatever its size.
        region->getRenderUVs() = {0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f};
        break;
    }
    case AttachmentType::Mesh:
    case AttachmentType::WeightedMesh: {
        if (!page || page->width <= 0 || page->height <= 0) {
            // The picture is laid out in page pixels: without a page there is no layout to follow.
            engine::log("SpineUtils::changeDisplay : slot %s has no atlas page to lay the picture on",
                        slotName.c_str());
            return;
        }
        // A weighted mesh is a kind of MeshAttachment, so this cast serves both cases; the type is
        // asked again where they differ.
        auto* mesh = static_cast<MeshAttachment*>(attachment);
        mesh->setTexture(texture);
        if (attachment->getType() == AttachmentType::Mesh) {
            mapRenderUVs(mesh, texture, page->width, page->height);
            meshAttachment_updateUVs(mesh);
        } else {
            weightedMeshAttachment_updateUVs(static_cast<engine::skeleton::WeightedMeshAttachment*>(mesh));
            mapRenderUVs(mesh, texture, page->width, page->height);
        }
        break;
    }
    // Has no picture to replace, though the texture stays in the cache.
    case AttachmentType::BoundingBox:
        break;
    }
}

void SpineUtils::changeDisplayByRendertextrure(engine::skeleton::SkeletonAnimation* skeleton,
                                               const std::string& slotName, engine::Texture2D* texture)
{
    changeDisplay(skeleton, slotName, texture);
}

void SpineUtils::changeSkin(engine::skeleton::SkeletonAnimation* skeleton, const std::string& skinName,
                            const std::string& slotName)
{
    // A null skeleton or one without data ends in the same "not found skin" message as an unknown
    // skin name.
    engine::skeleton::SkeletonData* data = skeleton ? skeleton->getSkeletonData() : nullptr;
    engine::skeleton::Skin* skin = data ? data->findSkin(skinName) : nullptr;
    if (!skin) {
        engine::log("not found skin named : %s!", skinName.c_str());
        return;
    }
    engine::skeleton::Slot* slot = skeleton->findSlot(slotName);
    if (!slot) {
        engine::log("not found slot named : %s!", slotName.c_str());
        return;
    }
    // The lookup takes the slot's index and a name, and the slot name serves as that name: an
    // attachment stored in the skin under another name is not found. Just this slot is switched;
    // no skin is set on the skeleton.
    engine::skeleton::Attachment* attachment = skin->getAttachment(slot->getIndex(), slotName);
    if (!attachment) {
        engine::log("not found attachment in skin named : %s!", skinName.c_str());
        return;
    }
    slot->setAttachment(attachment);
}

void SpineUtils::clearDisplayTexs()
{
    if (!s_pDisplayTexs) return;
    // Entries are never null here, as cacheTexture stores a texture it has already retained. The
    // map itself stays for later pictures.
    for (auto& entry : *s_pDisplayTexs) entry.second->release();
    s_pDisplayTexs->clear();
}

engine::skeleton::AtlasPage* SpineUtils::copyAtlasPage(engine::skeleton::Atlas* atlas,
                                                       engine::skeleton::AtlasPage* page, engine::Texture2D* texture)
{
    if (!atlas || !texture) {
        engine::log("SpineUtils::copyAtlasPage : %s", atlas ? "no texture" : "no atlas");
        return nullptr;
    }
    const engine::Size size = texture->getContentSize();
    engine::skeleton::AtlasPage* copy =
        atlas->addPage("SelfAtlasPage", texture, static_cast<int>(size.width), static_cast<int>(size.height));
    if (!copy) return nullptr;
    // Gives the new page the sampling settings of the first one; when there is no first page, it
    // keeps what addPage gave it.
    if (engine::skeleton::AtlasPage* first = atlas->getPage(0)) {
        copy->minFilter = first->minFilter;
        copy->magFilter = first->magFilter;
        copy->wrapU = first->wrapU;
        copy->wrapV = first->wrapV;
    }
    return copy;
}

void SpineUtils::setAtlasRegion(engine::skeleton::AtlasRegion* region, engine::skeleton::AtlasPage* page)
{
    if (!region || !page) {
        engine::log("SpineUtils::setAtlasRegion : %s", region ? "no page" : "no region");
        return;
    }
    // Trimmed and original size become equal and the offsets zero, so a 256 x 128 page gives a 256
    // x 128 region with no border cut away.
    region->width = region->originalWidth = page->width;
    region->height = region->originalHeight = page->height;
    region->offsetX = 0;
    region->offsetY = 0;
    region->rotated = false;
    region->u = 0.0f;
    region->v = 0.0f;
    region->u2 = 1.0f;
    region->v2 = 1.0f;
    // Logs the page the region is leaving, so it has to run before the assignment below.
    engine::log("ssssssssssss %s", region->page ? region->page->name.c_str() : "");
    region->page = page;
}

void SpineUtils::meshAttachment_updateUVs(engine::skeleton::MeshAttachment* mesh)
{
    if (mesh) rebuildMeshUVs(mesh);
}

// The weighted type converts to its base, so one rebuild serves both kinds of mesh; null is
// ignored.
void SpineUtils::weightedMeshAttachment_updateUVs(engine::skeleton::WeightedMeshAttachment* mesh)
{
    if (mesh) rebuildMeshUVs(mesh);
}

// The counter belongs to the caller, who starts it at zero and passes it along for each edge of
// the polygon; it is not reset here.
void SpineUtils::isCross(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& point, int& counter)
{
    // A level edge is skipped, which also keeps the division below from having a zero divisor.
    if (a.y == b.y) return;
    // Leaving out the lower end counts a shared corner once. With edges (0,0)-(2,2) and
    // (2,2)-(0,4) and a point at y 2, the first edge passes this test and the second returns.
    if (point.y <= std::min(a.y, b.y) || point.y > std::max(a.y, b.y)) return;
    // Where the edge meets the horizontal line through the point (a vertical edge needs no slope).
    const float crossX = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
    // For the edge (0,0)-(4,4) and y 2, crossX is 2: a point at x 1 counts, one at x 3 does not. A
    // point exactly on the edge counts too.
    if (point.x <= crossX) ++counter;
}

bool SpineUtils::isPointInSlot(engine::skeleton::Slot* slot, const engine::Vec2& point)
{
    return false;
}

void SpineUtils::addDisplayToBone(engine::skeleton::SkeletonAnimation* skeleton, const std::string& name,
                                  engine::Sprite* sprite)
{}

void SpineUtils::addDisplayToSlot(engine::skeleton::SkeletonAnimation* skeleton, const std::string& name,
                                  engine::Sprite* sprite)
{}

void SpineUtils::addRTDisplayToSlot(engine::skeleton::SkeletonAnimation* skeleton, const std::string& name,
                                    engine::Sprite* sprite)
{}
