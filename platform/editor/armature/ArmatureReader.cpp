/*
 * Reads armature files written as JSON into ArmatureData objects. readString() parses the text and
 * hands each part down: armature, then bones with their displays, then movements with their tracks
 * and keys. Faults are logged with the place they were found, and the faulty entry is left out or
 * keeps its default, so one mistake does not cost the whole file. Bones are read before movements,
 * because the tracks are checked against them.
 */
#include "editor/armature/ArmatureReader.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {
namespace armature {

namespace {

using Json = nlohmann::json;

// Names where a problem was found, for log lines: "file: armature a: bone b".
struct Where {
    std::string text;
    Where in(const char* kind, const std::string& name) const { return {text + ": " + kind + " " + name}; }
};

void complain(const Where& where, const char* key, const char* problem)
{
    log("ArmatureReader: %s: \"%s\" %s", where.text.c_str(), key, problem);
}

// Gives null for a missing key and also for a value that is not an object, so callers need no test
// of their own. The pointer leads into the document and lasts only as long as it does.
const Json* member(const Json& object, const char* key)
{
    if (!object.is_object()) return nullptr;
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

bool isFinite(const Json& value)
{
    return value.is_number() && std::isfinite(value.get<double>());
}

// Each reader leaves *out alone when the key is missing (silently) or malformed (logged).
bool readFloat(const Json& object, const char* key, float* out, const Where& where)
{
    const Json* value = member(object, key);
    if (!value) return false;
    // The type is tested first because get<double>() throws on a value that is not a number.
    double number = value->is_number() ? value->get<double>() : 0.0;
    // A number may fit a double and still be too large for a float: 1e39 is refused here.
    if (!isFinite(*value) || std::fabs(number) > std::numeric_limits<float>::max()) {
        complain(where, key, "is not a finite number");
        return false;
    }
    *out = static_cast<float>(number);
    return true;
}

// Reads through a double, so 3.0 is accepted as 3 while 3.5 is refused. The range is tested before
// the cast, which is undefined for values an int cannot hold.
bool readInt(const Json& object, const char* key, int minimum, int* out, const Where& where)
{
    const Json* value = member(object, key);
    if (!value) return false;
    double number = isFinite(*value) ? value->get<double>() : 0.0;
    if (!isFinite(*value) || number != std::floor(number) || number < minimum ||
        number > std::numeric_limits<int>::max()) {
        // The wording covers a negative minimum or 0, the two kinds the callers pass; a positive
        // minimum would need a text of its own.
        complain(where, key, minimum < 0 ? "is not a whole number in range" : "is not a whole number >= 0");
        return false;
    }
    *out = static_cast<int>(number);
    return true;
}

// Takes only JSON true and false; 0, 1 and "true" are logged as malformed.
bool readBool(const Json& object, const char* key, bool* out, const Where& where)
{
    const Json* value = member(object, key);
    if (!value) return false;
    if (!value->is_boolean()) {
        complain(where, key, "is not true or false");
        return false;
    }
    *out = value->get<bool>();
    return true;
}

// Empty text counts as read; callers that need a real name test for that themselves.
bool readString(const Json& object, const char* key, std::string* out, const Where& where)
{
    const Json* value = member(object, key);
    if (!value) return false;
    if (!value->is_string()) {
        complain(where, key, "is not text");
        return false;
    }
    *out = value->get<std::string>();
    return true;
}

// [a, b] of finite numbers; a single number for both when allowed.
bool readPair(const Json& object, const char* key, bool numberForBoth, float* a, float* b, const Where& where)
{
    const Json* value = member(object, key);
    if (!value) return false;
    // "scale": 2 thus sets both a and b to 2.
    if (numberForBoth && isFinite(*value)) {
        *a = *b = static_cast<float>(value->get<double>());
        return true;
    }
    // Both entries are tested before either is written, so a bad pair never changes just one of
    // the two.
    if (!value->is_array() || value->size() != 2 || !isFinite((*value)[0]) || !isFinite((*value)[1])) {
        complain(where, key, numberForBoth ? "is not a number or [x, y]" : "is not [x, y]");
        return false;
    }
    *a = static_cast<float>((*value)[0].get<double>());
    *b = static_cast<float>((*value)[1].get<double>());
    return true;
}

// Gives null for a missing list as well as for a malformed one, so the caller simply skips its
// loop.
const Json* readList(const Json& object, const char* key, const Where& where)
{
    const Json* value = member(object, key);
    if (!value) return nullptr;
    if (!value->is_array()) {
        complain(where, key, "is not a list");
        return nullptr;
    }
    return value;
}

// position, scale, rotation and skew over the values already in the pose.
void readPose(const Json& object, BoneTransform* pose, const Where& where)
{
    // The results are ignored on purpose: a part that is missing or malformed keeps what the
    // caller put in the pose.
    readPair(object, "position", false, &pose->x, &pose->y, where);
    readPair(object, "scale", true, &pose->scaleX, &pose->scaleY, where);
    readFloat(object, "rotation", &pose->rotation, where);
    readPair(object, "skew", false, &pose->skewX, &pose->skewY, where);
}

// True only when a usable colour was read; readDisplay() stores that as useColor.
bool readColor(const Json& object, Color4B* out, const Where& where)
{
    const Json* value = member(object, "color");
    if (!value) return false;
    bool ok = value->is_array() && (value->size() == 3 || value->size() == 4);
    // The last channel stays 255 when only three are given: [255, 0, 0] is opaque red.
    uint8_t channels[4] = {255, 255, 255, 255};
    // Stops at the first bad channel. The channels gather in a local array, so *out changes only
    // when all of them are good.
    for (size_t i = 0; ok && i < value->size(); ++i) {
        const Json& c = (*value)[i];
        ok = isFinite(c) && c.get<double>() >= 0 && c.get<double>() <= 255 &&
             c.get<double>() == std::floor(c.get<double>());
        if (ok) channels[i] = static_cast<uint8_t>(c.get<double>());
    }
    if (!ok) {
        complain(where, "color", "is not [r, g, b] or [r, g, b, a] of whole numbers 0-255");
        return false;
    }
    *out = Color4B(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// Only the image is required. A display with a faulty position or colour is kept, with the default
// in that place.
bool readDisplay(const Json& object, DisplayData* out, const Where& where)
{
    if (!object.is_object()) {
        log("ArmatureReader: %s: a display is not an object; left out", where.text.c_str());
        return false;
    }
    if (!readString(object, "image", &out->image, where) || out->image.empty()) {
        log("ArmatureReader: %s: a display has no \"image\"; left out", where.text.c_str());
        return false;
    }
    Where here = where.in("display", out->image);
    // A fresh pose supplies the values for whatever the display does not mention.
    BoneTransform pose;
    readPose(object, &pose, here);
    SkinData& skin = out->skin;
    skin.x = pose.x;
    skin.y = pose.y;
    skin.scaleX = pose.scaleX;
    skin.scaleY = pose.scaleY;
    // Skin data keeps the y-axis turn clockwise and the x-axis turn counter-clockwise (SkinData.h).
    skin.skewX = degreesToRadians(pose.rotation + pose.skewX);
    // With rotation 30 and skew [10, 0], skewX is 40 degrees, about 0.698 radians, and skewY is
    // minus 30 degrees, about -0.524.
    skin.skewY = -degreesToRadians(pose.rotation + pose.skewY);
    readInt(object, "z", std::numeric_limits<int>::min() + 1, &skin.z, here);
    skin.useColor = readColor(object, &skin.color, here);
    return true;
}

// Returns null only when the name is missing. Any other fault leaves a bone with defaults in the
// faulty places.
BoneData* readBone(const Json& object, const Where& where)
{
    std::string name;
    if (!object.is_object() || !readString(object, "name", &name, where) || name.empty()) {
        log("ArmatureReader: %s: a bone without a name; left out", where.text.c_str());
        return nullptr;
    }
    Where here = where.in("bone", name);
    BoneData* bone = BoneData::create(name);
    std::string parent;
    // Kept as a name without a check, as the parent may come later in the list; checkParents()
    // looks at it once all the bones are read.
    if (readString(object, "parent", &parent, here)) bone->setParentName(parent);
    BoneTransform setup;
    readPose(object, &setup, here);
    bone->setSetup(setup);
    int z = 0;
    if (readInt(object, "z", std::numeric_limits<int>::min() + 1, &z, here)) bone->setZOrder(z);
    if (const Json* displays = readList(object, "displays", here)) {
        for (const Json& entry : *displays) {
            DisplayData display;
            if (readDisplay(entry, &display, here)) bone->addDisplay(display);
        }
    }
    // Counts the displays that were kept, and the indexes run over these: if the second of three
    // is left out, the third has index 1.
    int count = static_cast<int>(bone->getDisplays().size());
    // The first display is shown unless the file says otherwise; a bone without displays has -1,
    // which means none.
    int shown = count > 0 ? 0 : -1;
    // A malformed "display" makes readInt() return false and leaves the default. With two
    // displays, 0 and 1 are valid and 2 becomes -1.
    if (readInt(object, "display", -1, &shown, here) && shown >= count) {
        log("ArmatureReader: %s: \"display\" %d is past its %d displays; none shown", here.text.c_str(), shown, count);
        shown = -1;
    }
    bone->setDisplayIndex(shown);
    return bone;
}

// Parents that are missing, or that lead round in a circle, are dropped: such bones hang at the root.
void checkParents(ArmatureData* armature, const Where& where)
{
    // Works in two passes: the first clears parents that do not exist, so that the second meets
    // only real bones until a chain ends at an empty parent name.
    const Vector<BoneData*>& bones = armature->getBoneDatas();
    for (BoneData* bone : bones) {
        if (bone->getParentName().empty()) continue;
        if (!armature->getBoneData(bone->getParentName())) {
            log("ArmatureReader: %s: bone %s: parent %s is not a bone; it hangs at the root", where.text.c_str(),
                bone->getName().c_str(), bone->getParentName().c_str());
            bone->setParentName("");
        }
    }
    for (BoneData* bone : bones) {
        // A chain longer than the number of bones must come round again.
        size_t steps = 0;
        // Follows the parents upwards. The limit on steps ends the walk for a bone that hangs
        // below a circle without being part of it, since that walk never meets its own start.
        for (BoneData* up = armature->getBoneData(bone->getParentName()); up && steps <= bones.size();
             up = armature->getBoneData(up->getParentName())) {
            ++steps;
            if (up == bone) {
                log("ArmatureReader: %s: bone %s is its own ancestor; it hangs at the root", where.text.c_str(),
                    bone->getName().c_str());
                // One cut opens the circle. If a hangs from b and b from a, the walk from a comes
                // back to a and makes it a root; the later walk from b passes a and ends there.
                bone->setParentName("");
                break;
            }
        }
    }
}

bool readEasing(const Json& object, TweenEasing* out, const Where& where)
{
    // Built once, at the first call. The match is exact, so "quadin" is not found.
    static const std::unordered_map<std::string, TweenEasing> kNames = {
        {"linear", TweenEasing::Linear},       {"quadIn", TweenEasing::QuadIn}, {"quadOut", TweenEasing::QuadOut},
        {"quadInOut", TweenEasing::QuadInOut}, {"sineIn", TweenEasing::SineIn}, {"sineOut", TweenEasing::SineOut},
        {"sineInOut", TweenEasing::SineInOut},
    };
    std::string name;
    if (!readString(object, "easing", &name, where)) return false;
    auto found = kNames.find(name);
    if (found == kNames.end()) {
        complain(where, "easing", "is not an easing this reader knows; linear");
        // An unknown name leaves *out as the caller had it; the key itself is still kept.
        return false;
    }
    *out = found->second;
    return true;
}

// Needs the armature's bones to be complete, since the bone supplies the setup pose and the number
// of displays. The caller must drop *out on false, as it may be partly filled.
bool readTrack(const Json& object, const ArmatureData* armature, BoneTrack* out, const Where& where)
{
    if (!object.is_object() || !readString(object, "bone", &out->boneName, where)) {
        log("ArmatureReader: %s: a track names no bone; left out", where.text.c_str());
        return false;
    }
    const BoneData* bone = armature->getBoneData(out->boneName);
    if (!bone) {
        log("ArmatureReader: %s: track of %s, which is not a bone; left out", where.text.c_str(),
            out->boneName.c_str());
        return false;
    }
    Where here = where.in("track", out->boneName);
    int count = static_cast<int>(bone->getDisplays().size());
    if (const Json* keys = readList(object, "keys", here)) {
        for (const Json& entry : *keys) {
            KeyFrame key;
            // Each key starts from the bone's setup pose, not from the key before it. A key that
            // gives only a rotation therefore has the setup position and scale.
            key.pose = bone->getSetup();
            if (!entry.is_object() || !readInt(entry, "frame", 0, &key.frame, here)) {
                log("ArmatureReader: %s: a key without a frame; left out", here.text.c_str());
                continue;
            }
            // Keeps the frames strictly rising, compared with the last key that was kept: from 0,
            // 10, 10, 5, 20 the keys 0, 10 and 20 remain. readMovement() relies on this when it
            // takes the last key as the latest.
            if (!out->keys.empty() && key.frame <= out->keys.back().frame) {
                log("ArmatureReader: %s: key at frame %d is not after frame %d; left out", here.text.c_str(), key.frame,
                    out->keys.back().frame);
                continue;
            }
            readPose(entry, &key.pose, here);
            // -1 is the lowest index accepted. One past the bone's displays must not reach the
            // animation, so the key leaves the display alone.
            if (readInt(entry, "display", -1, &key.display, here) && key.display >= count) {
                log("ArmatureReader: %s: key at frame %d shows display %d of %d; it keeps the display",
                    here.text.c_str(), key.frame, key.display, count);
                key.display = KeyFrame::kKeepDisplay;
            }
            readBool(entry, "tween", &key.tween, here);
            readEasing(entry, &key.easing, here);
            out->keys.push_back(key);
        }
    }
    // A track without keys is refused, so that readMovement() may call keys.back() on the ones it
    // gets.
    if (out->keys.empty()) {
        log("ArmatureReader: %s: no keys; left out", here.text.c_str());
        return false;
    }
    return true;
}

// Settings are passed on only when they were read, so the defaults of MovementData hold for the
// rest.
MovementData* readMovement(const Json& object, const ArmatureData* armature, const Where& where)
{
    std::string name;
    if (!object.is_object() || !readString(object, "name", &name, where) || name.empty()) {
        log("ArmatureReader: %s: a movement without a name; left out", where.text.c_str());
        return nullptr;
    }
    Where here = where.in("movement", name);
    MovementData* movement = MovementData::create(name);
    bool loop = false;
    if (readBool(object, "loop", &loop, here)) movement->setLoop(loop);
    int durationTo = 0;
    if (readInt(object, "durationTo", 0, &durationTo, here)) movement->setDurationTo(durationTo);
    int lastKey = 0;
    if (const Json* tracks = readList(object, "tracks", here)) {
        for (const Json& entry : *tracks) {
            // A new track for each entry, so nothing from a rejected one carries over to the next.
            BoneTrack track;
            if (!readTrack(entry, armature, &track, here)) continue;
            if (movement->getTrack(track.boneName)) {
                log("ArmatureReader: %s: a second track of %s replaces the first", here.text.c_str(),
                    track.boneName.c_str());
            }
            movement->addTrack(track);
        }
    }
    // Taken from the tracks the movement holds in the end, not while reading, so that a track that
    // was replaced does not count.
    for (const BoneTrack& track : movement->getTracks()) lastKey = std::max(lastKey, track.keys.back().frame);
    // Without a "duration" the movement ends at its last key. With the last key at 20 and a
    // duration of 30 it runs on for 10 more frames; a shorter duration is logged but used as
    // given.
    int duration = lastKey;
    if (readInt(object, "duration", 0, &duration, here) && duration < lastKey) {
        log("ArmatureReader: %s: \"duration\" %d is before its last key at %d; keys past it are never reached",
            here.text.c_str(), duration, lastKey);
    }
    movement->setDuration(duration);
    return movement;
}

// Returns null only without a name; an armature with no bones or no movements is still returned.
ArmatureData* readArmature(const Json& object, const std::string& source, const Where& where)
{
    std::string name;
    if (!object.is_object() || !readString(object, "name", &name, where) || name.empty()) {
        log("ArmatureReader: %s: an armature without a name; left out", where.text.c_str());
        return nullptr;
    }
    Where here = where.in("armature", name);
    ArmatureData* armature = ArmatureData::create(name);
    armature->setSourceFile(source);
    if (const Json* bones = readList(object, "bones", here)) {
        for (const Json& entry : *bones) {
            // Tested before an entry is read and counted over the bones kept, so entries left out
            // do not use up the limit. A list with exactly kMaxBones good bones brings no message.
            if (static_cast<int>(armature->getBoneDatas().size()) == ArmatureReader::kMaxBones) {
                log("ArmatureReader: %s: more than %d bones; the rest are left out", here.text.c_str(),
                    ArmatureReader::kMaxBones);
                break;
            }
            BoneData* bone = readBone(entry, here);
            // addBoneData() refuses a name it already has, so the first bone of that name stays.
            // Movements below follow the same rule.
            if (bone && !armature->addBoneData(bone)) {
                log("ArmatureReader: %s: a second bone named %s; left out", here.text.c_str(), bone->getName().c_str());
            }
        }
    }
    // Must wait until all the bones are in, or a parent listed after its child would be taken for
    // missing.
    checkParents(armature, here);
    if (const Json* movements = readList(object, "movements", here)) {
        for (const Json& entry : *movements) {
            MovementData* movement = readMovement(entry, armature, here);
            if (movement && !armature->addMovementData(movement)) {
                log("ArmatureReader: %s: a second movement named %s; left out", here.text.c_str(),
                    movement->getName().c_str());
            }
        }
    }
    return armature;
}

// Drops entries that are not text or are empty and keeps the others in their order.
void readNames(const Json& document, const char* key, std::vector<std::string>* out, const Where& where)
{
    const Json* list = readList(document, key, where);
    if (!list) return;
    for (const Json& entry : *list) {
        if (entry.is_string() && !entry.get<std::string>().empty()) {
            out->push_back(entry.get<std::string>());
        } else {
            log("ArmatureReader: %s: an entry of \"%s\" is not a file name; left out", where.text.c_str(), key);
        }
    }
}

} // namespace

bool ArmatureReader::readFile(const std::string& path, ArmatureFile* out)
{
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) {
        log("ArmatureReader: %s: no such file", path.c_str());
        return false;
    }
    // The full path goes along as the source, so log lines and the armatures' source file name the
    // file that was really read.
    return readString(files->getStringFromFile(fullPath), fullPath, out);
}

// source is used in log lines and stored in each armature. ArmatureDataManager compares it with
// its own full-path key on removal, so it must pass the same path here.
bool ArmatureReader::readString(const std::string& text, const std::string& source, ArmatureFile* out)
{
    Where where{source};
    // With exceptions turned off, bad text gives a discarded value instead of a throw, which the
    // next test catches.
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        log("ArmatureReader: %s: not a JSON object", source.c_str());
        return false;
    }
    // A missing or malformed version counts as 1, and another number is only logged; the reading
    // is the same in each case.
    int version = 1;
    if (readInt(document, "version", 0, &version, where) && version != 1) {
        log("ArmatureReader: %s: version %d; reading it as version 1", source.c_str(), version);
    }
    // Filled locally and moved out at the end, so a failed read leaves *out untouched.
    ArmatureFile file;
    readNames(document, "images", &file.images, where);
    readNames(document, "sheets", &file.sheets, where);
    if (const Json* armatures = readList(document, "armatures", where)) {
        for (const Json& entry : *armatures) {
            ArmatureData* armature = readArmature(entry, source, where);
            if (!armature) continue;
            bool taken = false;
            // The first armature of a name wins within a file; the later one is logged and
            // dropped.
            for (ArmatureData* other : file.armatures) taken = taken || other->getName() == armature->getName();
            if (taken) {
                log("ArmatureReader: %s: a second armature named %s; left out", source.c_str(),
                    armature->getName().c_str());
                continue;
            }
            file.armatures.pushBack(armature);
        }
    }
    // Images and sheets alone do not make a usable file, so the read fails and the manager loads
    // none of them.
    if (file.armatures.empty()) {
        log("ArmatureReader: %s: no armature", source.c_str());
        return false;
    }
    *out = std::move(file);
    return true;
}

} // namespace armature
} // namespace engine
