/*
 * Turns the JSON text of a skeleton into SkeletonData. Bones, slots, skins and animations are read
 * in that order, because the later sections name items of the earlier ones and these names become
 * indices at once. A fault in the bones or slots fails the whole read, while a faulty skin,
 * attachment, timeline or animation is logged in most cases and left out. Positions and lengths
 * are multiplied by the reader's scale on the way in; angles and scale factors are not.
 */
#include "skeleton/SkeletonReader.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/BoneTimeline.h"
#include "skeleton/BoundingBoxAttachment.h"
#include "skeleton/DrawOrderTimeline.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Skin.h"
#include "skeleton/SlotAttachmentTimeline.h"
#include "skeleton/SlotColorTimeline.h"
#include "skeleton/WeightedMeshAttachment.h"

namespace engine::skeleton {

namespace {

using Json = nlohmann::json;

// Keeps the highest vertex index at 65534, which fits the 16-bit triangle indices.
constexpr size_t kMaxMeshVertices = 65535;

// Field access that never throws: a missing field or one of the wrong type reads as absent.
const Json* field(const Json& object, const char* key)
{
    // The pointer returned aims into the parsed tree, so it is good only as long as the root in
    // Reading::read lives.
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Checks the range as a double first, so that 1e300 is refused instead of overflowing in the cast.
// Integers are accepted too, and out stays untouched on failure.
bool toFloat(const Json& value, float& out)
{
    if (!value.is_number()) return false;
    double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(number);
    return true;
}

// A field of the wrong type or out of range gives the fallback without a log line, just like a
// missing one.
float number(const Json& object, const char* key, float fallback)
{
    const Json* value = field(object, key);
    float out = fallback;
    if (value && toFloat(*value, out)) return out;
    return fallback;
}

// Only true and false count; the numbers 0 and 1 give the fallback.
bool flag(const Json& object, const char* key, bool fallback)
{
    const Json* value = field(object, key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

// The text of a field; false when it is missing or not text.
bool text(const Json& object, const char* key, std::string& out)
{
    const Json* value = field(object, key);
    if (!value || !value->is_string()) return false;
    out = value->get<std::string>();
    return true;
}

// An empty text that is present is returned as it is; the fallback stands in only for a missing
// field or one that is not text.
std::string textOr(const Json& object, const char* key, const std::string& fallback)
{
    std::string out;
    return text(object, key, out) ? out : fallback;
}

// [x, y]; false (out untouched) when missing or malformed.
bool pair(const Json& value, float& x, float& y)
{
    if (!value.is_array() || value.size() != 2) return false;
    // Both numbers are converted before either is stored, so a pair with one bad half leaves the
    // caller's defaults whole.
    float a = 0.0f;
    float b = 0.0f;
    if (!toFloat(value[0], a) || !toFloat(value[1], b)) return false;
    x = a;
    y = b;
    return true;
}

bool pairField(const Json& object, const char* key, float& x, float& y)
{
    const Json* value = field(object, key);
    return value && pair(*value, x, y);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "RRGGBBAA" (or "RRGGBB", opaque).
bool parseColor(const std::string& hex, Color4F& out)
{
    if (hex.size() != 8 && hex.size() != 6) return false;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Two digits make one channel: "80" is 8 * 16 + 0 = 128, then 128 / 255 = 0.502. With six
    // digits the loop stops after blue and alpha keeps its 1. The length check above guarantees
    // the second digit.
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = hexDigit(hex[i]);
        int low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = Color4F(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

bool colorField(const Json& object, const char* key, Color4F& out)
{
    std::string hex;
    return text(object, key, hex) && parseColor(hex, out);
}

// An array of numbers, each multiplied by scale; false when any item is not a number.
bool floats(const Json* value, float scale, std::vector<float>& out)
{
    // On failure the list holds the items read up to the bad one, so callers must go by the result
    // and not by the list. An empty array succeeds.
    out.clear();
    if (!value || !value->is_array()) return false;
    out.reserve(value->size());
    for (const Json& item : *value) {
        float number = 0.0f;
        if (!toFloat(item, number)) return false;
        out.push_back(number * scale);
    }
    return true;
}

const Json& emptyArray()
{
    // One lasting object, because arrayField returns a reference and a local array would be gone
    // by the time the caller loops over it.
    static const Json empty = Json::array();
    return empty;
}

// The array of a field, or an empty one.
const Json& arrayField(const Json& object, const char* key)
{
    const Json* value = field(object, key);
    return value && value->is_array() ? *value : emptyArray();
}

// Reads a key's curve into the curves of the key at index.
void readCurve(const Json& key, KeyCurves& curves, size_t index)
{
    // The key must already be in its timeline, as the index refers to it. A missing curve, an
    // unknown word or anything but four numbers leaves the key's curve as it was, without a log
    // line.
    const Json* curve = field(key, "curve");
    if (!curve) return;
    if (curve->is_string() && curve->get<std::string>() == "stepped") {
        curves.setStepped(index);
        return;
    }
    std::vector<float> points;
    if (floats(curve, 1.0f, points) && points.size() == 4)
        curves.setBezier(index, points[0], points[1], points[2], points[3]);
}

// The key's time; false when missing or earlier than the key before it.
bool keyTime(const Json& key, float previous, float& time)
{
    const Json* value = field(key, "time");
    float t = 0.0f;
    // Equal times pass, so 0, 0.5, 0.5 is in order while 0.5, 0.4 is not. The output is written
    // only on success.
    if (!value || !toFloat(*value, t) || t < previous) return false;
    time = t;
    return true;
}

// One pass over one text. It carries the atlas, the scale and the source name so that the helpers
// can share them; the source name serves only the log messages.
class Reading {
public:
    Reading(Atlas* atlas, float scale, const std::string& source) : _atlas(atlas), _scale(scale), _source(source) {}

    SkeletonData* read(const std::string& text);

private:
    bool readBones(const Json& root, SkeletonData& data);
    bool readSlots(const Json& root, SkeletonData& data);
    void readSkins(const Json& root, SkeletonData& data);
    std::unique_ptr<Attachment> readAttachment(const Json& item, const SkeletonData& data, const std::string& name);
    bool placeOnRegion(TexturedAttachment& attachment, const std::string& image, const std::string& name);
    bool readMeshArrays(const Json& item, MeshAttachment& mesh, size_t vertexCount, const std::string& name);
    bool readWeights(const Json& item, WeightedMeshAttachment& mesh, size_t vertexCount, const SkeletonData& data,
                     const std::string& name);
    void readAnimations(const Json& root, SkeletonData& data);
    std::unique_ptr<Animation> readAnimation(const Json& item, const SkeletonData& data);
    std::unique_ptr<Timeline> readBoneTimeline(const Json& keys, BoneTimeline::Property property, int bone,
                                               const std::string& where);
    std::unique_ptr<Timeline> readColorTimeline(const Json& keys, int slot, const std::string& where);
    std::unique_ptr<Timeline> readAttachmentTimeline(const Json& keys, int slot, const std::string& where);
    std::unique_ptr<Timeline> readDrawOrderTimeline(const Json& keys, const SkeletonData& data,
                                                    const std::string& where);

    // Borrowed, not retained: SkeletonReader holds the reference during the call. It may be null,
    // and then region and mesh attachments find no region and are left out.
    Atlas* _atlas;
    float _scale;
    std::string _source;
};

SkeletonData* Reading::read(const std::string& text)
{
    // With the last argument false, bad text gives a discarded value instead of an exception.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        log("SkeletonReader: %s is not a JSON object", _source.c_str());
        return nullptr;
    }
    const Json* version = field(root, "salonSkeleton");
    // The type is tested before the value, so 1.0 or "1" is refused as well.
    if (!version || !version->is_number_integer() || version->get<long long>() != 1) {
        log("SkeletonReader: %s has no \"salonSkeleton\": 1", _source.c_str());
        return nullptr;
    }
    // The object is autoreleased, so the early return below needs no cleanup. A caller that wants
    // to keep the result must retain it.
    SkeletonData* data = SkeletonData::create();
    data->setAtlas(_atlas);
    // Bones go first, since slots look up their bone by name. If the bones fail, the slots are not
    // tried.
    if (!readBones(root, *data) || !readSlots(root, *data)) return nullptr;
    readSkins(root, *data);
    readAnimations(root, *data);
    return data;
}

bool Reading::readBones(const Json& root, SkeletonData& data)
{
    // A missing list reads as an empty one, which makes a skeleton without bones and not an error.
    for (const Json& item : arrayField(root, "bones")) {
        BoneData bone;
        if (!text(item, "name", bone.name)) {
            log("SkeletonReader: %s: a bone has no name", _source.c_str());
            return false;
        }
        std::string parent;
        if (text(item, "parent", parent)) {
            // Only bones added so far can be found, which forces the file to list parents before
            // children and makes a bone that names itself fail too.
            bone.parent = data.findBoneIndex(parent);
            if (bone.parent < 0) {
                log("SkeletonReader: %s: bone %s: parent %s is not listed before it", _source.c_str(),
                    bone.name.c_str(), parent.c_str());
                return false;
            }
        }
        // A missing or malformed pair leaves the bone's default values. With a scale of 0.5, a
        // position of [10, 4] becomes 5 and 2.
        pairField(item, "position", bone.x, bone.y);
        bone.x *= _scale;
        bone.y *= _scale;
        bone.rotation = number(item, "rotation", 0.0f);
        pairField(item, "scale", bone.scaleX, bone.scaleY);
        bone.length = number(item, "length", 0.0f) * _scale;
        bone.inheritRotation = flag(item, "inheritRotation", true);
        bone.inheritScale = flag(item, "inheritScale", true);
        // Kept for the message below, since the bone's own name goes away with the move.
        std::string name = bone.name;
        if (!data.addBone(std::move(bone))) {
            log("SkeletonReader: %s: bone %s is given twice", _source.c_str(), name.c_str());
            return false;
        }
    }
    return true;
}

bool Reading::readSlots(const Json& root, SkeletonData& data)
{
    for (const Json& item : arrayField(root, "slots")) {
        SlotData slot;
        std::string bone;
        if (!text(item, "name", slot.name) || !text(item, "bone", bone)) {
            log("SkeletonReader: %s: a slot needs a name and a bone", _source.c_str());
            return false;
        }
        slot.bone = data.findBoneIndex(bone);
        if (slot.bone < 0) {
            log("SkeletonReader: %s: slot %s: no bone named %s", _source.c_str(), slot.name.c_str(), bone.c_str());
            return false;
        }
        // A missing colour is normal and passes in silence. A malformed one is logged, and the
        // slot keeps its default colour without failing the read.
        if (field(item, "color") && !colorField(item, "color", slot.color))
            log("SkeletonReader: %s: slot %s: colour is not RRGGBBAA", _source.c_str(), slot.name.c_str());
        // Stored as a bare name, because the skins that hold the attachments are read only after
        // the slots.
        text(item, "attachment", slot.attachmentName);
        // An unknown word is logged and leaves the slot's default blend, so a misspelt mode does
        // not cost the skeleton.
        std::string blend = textOr(item, "blend", "normal");
        if (blend == "additive")
            slot.blend = SlotBlend::Additive;
        else if (blend == "multiply")
            slot.blend = SlotBlend::Multiply;
        else if (blend == "screen")
            slot.blend = SlotBlend::Screen;
        else if (blend != "normal")
            log("SkeletonReader: %s: slot %s: unknown blend %s", _source.c_str(), slot.name.c_str(), blend.c_str());
        std::string name = slot.name;
        if (!data.addSlot(std::move(slot))) {
            log("SkeletonReader: %s: slot %s is given twice", _source.c_str(), name.c_str());
            return false;
        }
    }
    return true;
}

void Reading::readSkins(const Json& root, SkeletonData& data)
{
    for (const Json& skinItem : arrayField(root, "skins")) {
        std::string skinName;
        if (!text(skinItem, "name", skinName)) {
            log("SkeletonReader: %s: a skin has no name; left out", _source.c_str());
            continue;
        }
        // Tested before the attachments are read, which saves reading a skin that would be
        // refused. It also means that addSkin below has no reason left to refuse.
        if (data.findSkin(skinName)) {
            log("SkeletonReader: %s: skin %s is given twice; the first counts", _source.c_str(), skinName.c_str());
            continue;
        }
        auto skin = std::make_unique<Skin>(skinName);
        for (const Json& item : arrayField(skinItem, "attachments")) {
            std::string slotName;
            std::string name;
            if (!text(item, "slot", slotName) || !text(item, "name", name)) {
                log("SkeletonReader: %s: skin %s: an attachment needs a slot and a name; left out", _source.c_str(),
                    skinName.c_str());
                continue;
            }
            int slot = data.findSlotIndex(slotName);
            if (slot < 0) {
                log("SkeletonReader: %s: skin %s: attachment %s: no slot named %s; left out", _source.c_str(),
                    skinName.c_str(), name.c_str(), slotName.c_str());
                continue;
            }
            // Only accepted attachments are in the skin, so an entry left out for a fault does not
            // block a later one with the same slot and name.
            if (skin->getAttachment(slot, name)) {
                log("SkeletonReader: %s: skin %s: attachment %s of slot %s is given twice; the first counts",
                    _source.c_str(), skinName.c_str(), name.c_str(), slotName.c_str());
                continue;
            }
            std::unique_ptr<Attachment> attachment = readAttachment(item, data, name);
            // A null result has been logged already and costs only this attachment, not the skin.
            if (attachment) skin->addAttachment(slot, std::move(attachment));
        }
        data.addSkin(std::move(skin));
    }
}

bool Reading::placeOnRegion(TexturedAttachment& attachment, const std::string& image, const std::string& name)
{
    // Without an atlas the lookup counts as a region not found, so both cases end in the same
    // message.
    AtlasRegion* region = _atlas ? _atlas->findRegion(image) : nullptr;
    if (!region) {
        log("SkeletonReader: %s: attachment %s: no atlas region named %s; left out", _source.c_str(), name.c_str(),
            image.c_str());
        return false;
    }
    attachment.setPath(image);
    attachment.setRegion(*region);
    return true;
}

bool Reading::readMeshArrays(const Json& item, MeshAttachment& mesh, size_t vertexCount, const std::string& name)
{
    const Json* triangleField = field(item, "triangles");
    // Seven numbers would leave a triangle unfinished. An empty array passes and gives a mesh with
    // nothing to draw.
    if (!triangleField || !triangleField->is_array() || triangleField->size() % 3 != 0) {
        log("SkeletonReader: %s: mesh %s: triangles must be whole triples; left out", _source.c_str(), name.c_str());
        return false;
    }
    auto& indices = mesh.getTriangles();
    indices.reserve(triangleField->size());
    for (const Json& index : *triangleField) {
        // The full value is compared before it is narrowed: cast first, 65536 would turn into 0
        // and pass for a vertex. A float such as 2.0 is refused too.
        if (!index.is_number_integer() || index.get<long long>() < 0 ||
            index.get<long long>() >= static_cast<long long>(vertexCount)) {
            log("SkeletonReader: %s: mesh %s: a triangle index is not a vertex; left out", _source.c_str(),
                name.c_str());
            return false;
        }
        indices.push_back(static_cast<uint16_t>(index.get<long long>()));
    }
    float hull = number(item, "hull", 0.0f);
    // A hull outside 0 to the vertex count becomes 0 and does not cost the mesh: with 6 vertices,
    // 4 is kept and 9 turns into 0.
    mesh.setHullLength(hull >= 0.0f && hull <= static_cast<float>(vertexCount) ? static_cast<int>(hull) : 0);
    float width = 0.0f;
    float height = 0.0f;
    if (pairField(item, "size", width, height)) {
        mesh.setWidth(width * _scale);
        mesh.setHeight(height * _scale);
    }
    return true;
}

bool Reading::readWeights(const Json& item, WeightedMeshAttachment& mesh, size_t vertexCount, const SkeletonData& data,
                          const std::string& name)
{
    const Json* weights = field(item, "weights");
    // There must be exactly one list for each vertex, with the count taken from the UVs, so that
    // list and UV pair belong together by position.
    if (!weights || !weights->is_array() || weights->size() != vertexCount) {
        log("SkeletonReader: %s: weighted mesh %s needs one weight list per vertex; left out", _source.c_str(),
            name.c_str());
        return false;
    }
    for (const Json& vertex : *weights) {
        if (!vertex.is_array()) {
            log("SkeletonReader: %s: weighted mesh %s: a weight list is not a list; left out", _source.c_str(),
                name.c_str());
            return false;
        }
        // The weights of all vertices lie in one flat list, and the counts tell where each vertex
        // ends: lists of 2 and 1 shares give counts 2, 1 and three weights. An empty list is
        // accepted with count 0.
        mesh.getWeightCounts().push_back(static_cast<int>(vertex.size()));
        for (const Json& share : vertex) {
            VertexWeight weight;
            std::string bone;
            weight.bone = text(share, "bone", bone) ? data.findBoneIndex(bone) : -1;
            if (weight.bone < 0 || !pairField(share, "position", weight.x, weight.y)) {
                log("SkeletonReader: %s: weighted mesh %s: a weight needs a known bone and a position; left out",
                    _source.c_str(), name.c_str());
                return false;
            }
            // The position is a length and follows the scale; the weight below is a plain factor
            // and does not. A share without a weight counts as 1.
            weight.x *= _scale;
            weight.y *= _scale;
            weight.weight = number(share, "weight", 1.0f);
            mesh.getWeights().push_back(weight);
        }
    }
    return true;
}

// Returns null when the attachment is to be left out, after logging why. Each kind is checked in
// full before it is handed back, so the skin does not receive a half-read one.
std::unique_ptr<Attachment> Reading::readAttachment(const Json& item, const SkeletonData& data, const std::string& name)
{
    std::string type = textOr(item, "type", "region");
    // An attachment that names no image uses the atlas region with its own name.
    std::string image = textOr(item, "image", name);

    if (type == "boundingBox") {
        auto box = std::make_unique<BoundingBoxAttachment>(name);
        // The numbers are x and y in turn, so an odd count is refused. A missing list is refused
        // as well, but an empty one passes.
        if (!floats(field(item, "vertices"), _scale, box->getVertices()) || box->getVertices().size() % 2 != 0) {
            log("SkeletonReader: %s: bounding box %s needs pairs of vertices; left out", _source.c_str(), name.c_str());
            return nullptr;
        }
        return box;
    }

    if (type == "region") {
        auto region = std::make_unique<RegionAttachment>(name);
        if (!placeOnRegion(*region, image, name)) return nullptr;
        float x = 0.0f, y = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
        pairField(item, "position", x, y);
        pairField(item, "scale", scaleX, scaleY);
        // The region's original size is the default, so the region has to be placed before this.
        // The scale then applies to either source: 64 wide at a scale of 0.5 becomes 32.
        float width = static_cast<float>(region->getRegionOriginalWidth());
        float height = static_cast<float>(region->getRegionOriginalHeight());
        pairField(item, "size", width, height);
        region->setX(x * _scale);
        region->setY(y * _scale);
        region->setRotation(number(item, "rotation", 0.0f));
        region->setScaleX(scaleX);
        region->setScaleY(scaleY);
        region->setWidth(width * _scale);
        region->setHeight(height * _scale);
        Color4F color = Color4F::WHITE;
        // A malformed colour leaves white without a log line, unlike the colour of a slot.
        colorField(item, "color", color);
        region->setColor(color);
        // Comes after the region, place, size and rotation have all been set, so that the offsets
        // are worked out from the final values.
        region->updateOffsets();
        return region;
    }

    if (type == "mesh" || type == "weightedMesh") {
        // Both kinds are held as a MeshAttachment, so UVs, triangles, region and colour are read
        // by the same code. Only the vertex positions differ: a weighted mesh gets them from its
        // weights.
        bool weighted = type == "weightedMesh";
        std::unique_ptr<MeshAttachment> mesh;
        if (weighted)
            mesh = std::make_unique<WeightedMeshAttachment>(name);
        else
            mesh = std::make_unique<MeshAttachment>(name);
        // The UVs settle the vertex count that the other arrays are measured against: 8 numbers
        // mean 4 vertices. Emptiness needs its own test, because an empty array reads without
        // error.
        if (!floats(field(item, "uvs"), 1.0f, mesh->getRegionUVs()) || mesh->getRegionUVs().size() % 2 != 0 ||
            mesh->getRegionUVs().empty() || mesh->getRegionUVs().size() / 2 > kMaxMeshVertices) {
            log("SkeletonReader: %s: mesh %s needs 1 to %zu pairs of uvs; left out", _source.c_str(), name.c_str(),
                kMaxMeshVertices);
            return nullptr;
        }
        size_t vertexCount = mesh->getRegionUVs().size() / 2;
        if (weighted) {
            if (!readWeights(item, static_cast<WeightedMeshAttachment&>(*mesh), vertexCount, data, name))
                return nullptr;
        } else if (!floats(field(item, "vertices"), _scale, mesh->getVertices()) ||
                   mesh->getVertices().size() != vertexCount * 2) {
            log("SkeletonReader: %s: mesh %s needs as many vertices as uvs; left out", _source.c_str(), name.c_str());
            return nullptr;
        }
        if (!readMeshArrays(item, *mesh, vertexCount, name)) return nullptr;
        if (!placeOnRegion(*mesh, image, name)) return nullptr;
        Color4F color = Color4F::WHITE;
        colorField(item, "color", color);
        mesh->setColor(color);
        return mesh;
    }

    log("SkeletonReader: %s: attachment %s has unknown type %s; left out", _source.c_str(), name.c_str(), type.c_str());
    return nullptr;
}

void Reading::readAnimations(const Json& root, SkeletonData& data)
{
    for (const Json& item : arrayField(root, "animations")) {
        std::unique_ptr<Animation> animation = readAnimation(item, data);
        if (!animation) continue;
        std::string name = animation->getName();
        // The animation is not null here, so a refusal can only mean a repeated name. The name was
        // copied above because the move takes the animation away.
        if (!data.addAnimation(std::move(animation)))
            log("SkeletonReader: %s: animation %s is given twice; the first counts", _source.c_str(), name.c_str());
    }
}

std::unique_ptr<Animation> Reading::readAnimation(const Json& item, const SkeletonData& data)
{
    std::string name;
    if (!text(item, "name", name)) {
        log("SkeletonReader: %s: an animation has no name; left out", _source.c_str());
        return nullptr;
    }
    std::vector<std::unique_ptr<Timeline>> timelines;
    // Drops the null of a timeline that could not be read, so one bad timeline does not cost the
    // animation its others.
    auto keep = [&timelines](std::unique_ptr<Timeline> timeline) {
        if (timeline) timelines.push_back(std::move(timeline));
    };
    for (const Json& boneItem : arrayField(item, "bones")) {
        std::string boneName;
        // A missing bone name is treated like an unknown one; the message then shows an empty
        // name. Only this bone's keys are lost.
        int bone = text(boneItem, "bone", boneName) ? data.findBoneIndex(boneName) : -1;
        if (bone < 0) {
            log("SkeletonReader: %s: animation %s: no bone named %s; its keys are left out", _source.c_str(),
                name.c_str(), boneName.c_str());
            continue;
        }
        // Used only to tell the timelines apart in the log.
        std::string where = name + " / " + boneName;
        if (const Json* keys = field(boneItem, "rotation"))
            keep(readBoneTimeline(*keys, BoneTimeline::Property::Rotation, bone, where));
        if (const Json* keys = field(boneItem, "position"))
            keep(readBoneTimeline(*keys, BoneTimeline::Property::Position, bone, where));
        if (const Json* keys = field(boneItem, "scale"))
            keep(readBoneTimeline(*keys, BoneTimeline::Property::Scale, bone, where));
    }
    for (const Json& slotItem : arrayField(item, "slots")) {
        std::string slotName;
        int slot = text(slotItem, "slot", slotName) ? data.findSlotIndex(slotName) : -1;
        if (slot < 0) {
            log("SkeletonReader: %s: animation %s: no slot named %s; its keys are left out", _source.c_str(),
                name.c_str(), slotName.c_str());
            continue;
        }
        std::string where = name + " / " + slotName;
        if (const Json* keys = field(slotItem, "color")) keep(readColorTimeline(*keys, slot, where));
        if (const Json* keys = field(slotItem, "attachment")) keep(readAttachmentTimeline(*keys, slot, where));
    }
    // The draw order concerns all slots at once, so it belongs to the animation itself and not to
    // an entry of the slot list.
    if (const Json* keys = field(item, "drawOrder")) keep(readDrawOrderTimeline(*keys, data, name));
    return std::make_unique<Animation>(name, std::move(timelines));
}

std::unique_ptr<Timeline> Reading::readBoneTimeline(const Json& keys, BoneTimeline::Property property, int bone,
                                                    const std::string& where)
{
    // Keys that are not an array are left out without a log line; the other timeline readers do
    // the same.
    if (!keys.is_array()) return nullptr;
    auto timeline = std::make_unique<BoneTimeline>(property, bone);
    // Starts at the lowest float, so the first key may have any time, even a negative one.
    float previous = -std::numeric_limits<float>::max();
    for (const Json& key : keys) {
        float time = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        const Json* value = field(key, "value");
        // A rotation is a single number kept in x, with y staying 0. Position and scale need a
        // pair of exactly two numbers.
        bool valueOk =
            value && (property == BoneTimeline::Property::Rotation ? toFloat(*value, x) : pair(*value, x, y));
        if (!keyTime(key, previous, time) || !valueOk) {
            log("SkeletonReader: %s: %s: a key has no time in order or no value; the timeline is left out",
                _source.c_str(), where.c_str());
            // One bad key gives up the whole timeline, including the keys already added.
            return nullptr;
        }
        // Only positions are lengths: at a scale of 0.5, [20, 10] becomes 10 and 5, while angles
        // and scale factors stay as written.
        if (property == BoneTimeline::Property::Position) {
            x *= _scale;
            y *= _scale;
        }
        previous = time;
        // The curve can be read only after the key is added, because the index returned here says
        // which key it belongs to.
        size_t index = timeline->addKey(time, x, y);
        readCurve(key, timeline->getCurves(), index);
    }
    return timeline;
}

std::unique_ptr<Timeline> Reading::readColorTimeline(const Json& keys, int slot, const std::string& where)
{
    if (!keys.is_array()) return nullptr;
    auto timeline = std::make_unique<SlotColorTimeline>(slot);
    float previous = -std::numeric_limits<float>::max();
    for (const Json& key : keys) {
        float time = 0.0f;
        Color4F color;
        // Six digits are accepted here as well, so "FF0000" is an opaque red.
        if (!keyTime(key, previous, time) || !colorField(key, "value", color)) {
            log("SkeletonReader: %s: %s: a colour key has no time in order or no RRGGBBAA value; the timeline is "
                "left out",
                _source.c_str(), where.c_str());
            return nullptr;
        }
        previous = time;
        size_t index = timeline->addKey(time, color);
        readCurve(key, timeline->getCurves(), index);
    }
    return timeline;
}

std::unique_ptr<Timeline> Reading::readAttachmentTimeline(const Json& keys, int slot, const std::string& where)
{
    if (!keys.is_array()) return nullptr;
    auto timeline = std::make_unique<SlotAttachmentTimeline>(slot);
    float previous = -std::numeric_limits<float>::max();
    for (const Json& key : keys) {
        float time = 0.0f;
        const Json* value = field(key, "value");
        // A JSON null is a valid value and differs from a missing field: the first is stored as an
        // empty name, the second gives up the timeline.
        if (!keyTime(key, previous, time) || !value || !(value->is_string() || value->is_null())) {
            log("SkeletonReader: %s: %s: an attachment key has no time in order or no name; the timeline is left out",
                _source.c_str(), where.c_str());
            return nullptr;
        }
        previous = time;
        // No curve is read for these keys, as there is nothing in between two names.
        timeline->addKey(time, value->is_string() ? value->get<std::string>() : std::string());
    }
    return timeline;
}

std::unique_ptr<Timeline> Reading::readDrawOrderTimeline(const Json& keys, const SkeletonData& data,
                                                         const std::string& where)
{
    if (!keys.is_array()) return nullptr;
    auto timeline = std::make_unique<DrawOrderTimeline>();
    size_t slotCount = data.getSlots().size();
    float previous = -std::numeric_limits<float>::max();
    for (const Json& key : keys) {
        float time = 0.0f;
        if (!keyTime(key, previous, time)) {
            log("SkeletonReader: %s: %s: a draw-order key has no time in order; the timeline is left out",
                _source.c_str(), where.c_str());
            return nullptr;
        }
        previous = time;
        // Stays empty when the key has no "order" array; the key is then added with an empty list
        // and not refused.
        std::vector<int> order;
        const Json* names = field(key, "order");
        if (names && names->is_array()) {
            // Marks the slots already placed, first to catch a repeated name and then to find
            // those the key did not mention.
            std::vector<bool> listed(slotCount, false);
            for (const Json& slotName : *names) {
                int slot = slotName.is_string() ? data.findSlotIndex(slotName.get<std::string>()) : -1;
                if (slot < 0 || listed[slot]) {
                    log("SkeletonReader: %s: %s: a draw-order key names a missing slot or one slot twice; the "
                        "timeline is left out",
                        _source.c_str(), where.c_str());
                    return nullptr;
                }
                listed[slot] = true;
                order.push_back(slot);
            }
            // Slots the key does not name follow in their listed order, so the result holds each
            // slot exactly once: with slots a, b, c, d, the order [c, a] gives 2, 0, 1, 3. An
            // empty array thus gives 0, 1, 2, 3.
            for (size_t i = 0; i < slotCount; ++i) {
                if (!listed[i]) order.push_back(static_cast<int>(i));
            }
        }
        timeline->addKey(time, std::move(order));
    }
    return timeline;
}

} // namespace

SkeletonReader::SkeletonReader(Atlas* atlas)
{
    // Takes a reference that lasts as long as the reader, so the atlas outlives each read that
    // borrows it.
    safeAssign(_atlas, atlas);
}

SkeletonReader::~SkeletonReader()
{
    safeRelease(_atlas);
}

SkeletonData* SkeletonReader::readFile(const std::string& path)
{
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        log("SkeletonReader: cannot find %s", path.c_str());
        return nullptr;
    }
    // The path is passed on as the caller wrote it, so log messages show that and not the full
    // path. An empty text is refused by the parse.
    return readText(FileUtils::getInstance()->getStringFromFile(fullPath), path);
}

// Each call works with a fresh Reading, so one reader can read several texts with the same atlas
// and scale. The result is null on failure and otherwise autoreleased.
SkeletonData* SkeletonReader::readText(const std::string& text, const std::string& source)
{
    return Reading(_atlas, _scale, source).read(text);
}

} // namespace engine::skeleton
