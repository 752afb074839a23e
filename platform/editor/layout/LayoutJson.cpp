/*
 * Turns JSON text into checked engine values for the layout and timeline readers. A document is
 * loaded and parsed once, then values are looked up by key: the "read" functions find a member and
 * hand it to the matching "to" function, which checks type and range. A false result covers both a
 * missing key and a refused value, and the caller's output is then left as it was, so a default
 * put there beforehand survives.
 */
#include "editor/layout/LayoutJson.h"

#include <climits>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {
namespace editor {
namespace layout_json {

bool readDocument(const std::string& path, Json* document)
{
    // The existence check comes first, so a missing file is logged as not found and not as bad
    // JSON.
    FileUtils* files = FileUtils::getInstance();
    if (path.empty() || !files->isFileExist(path)) {
        log("Layout: file \"%s\" not found", path.c_str());
        return false;
    }
    return parseDocument(files->getStringFromFile(path), path, document);
}

bool parseDocument(const std::string& text, const std::string& source, Json* document)
{
    // No exceptions: a parse error gives a discarded value.
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        log("Layout: \"%s\" is not valid JSON", source.c_str());
        return false;
    }
    // A bare array or number is valid JSON too, but the readers look everything up by key, so the
    // top level has to be an object.
    if (!parsed.is_object()) {
        log("Layout: \"%s\" does not hold a JSON object", source.c_str());
        return false;
    }
    *document = std::move(parsed);
    return true;
}

const Json* member(const Json& object, const char* key)
{
    // The pointer returned points into the object, so it is good only while that object lives
    // unchanged. Asking a non-object for a key gives null, which lets callers pass on nested
    // values unchecked.
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool readBool(const Json& object, const char* key, bool* out)
{
    const Json* value = member(object, key);
    if (!value || !value->is_boolean()) return false;
    *out = value->get<bool>();
    return true;
}

bool readInt(const Json& object, const char* key, int* out)
{
    const Json* value = member(object, key);
    if (!value || !value->is_number()) return false;
    double number = value->get<double>();
    // Whole numbers written as 3.0 pass and 3.5 does not. The range is tested on the double, since
    // casting one outside int's range is undefined.
    if (!std::isfinite(number) || number != std::floor(number) || number < INT_MIN || number > INT_MAX) return false;
    *out = static_cast<int>(number);
    return true;
}

bool toFloat(const Json& value, float* out)
{
    if (!value.is_number()) return false;
    double number = value.get<double>();
    // The bound lies well inside float's range, so the cast below cannot overflow to infinity.
    if (!std::isfinite(number) || std::fabs(number) > 1e30) return false;
    *out = static_cast<float>(number);
    return true;
}

bool readFloat(const Json& object, const char* key, float* out)
{
    const Json* value = member(object, key);
    return value && toFloat(*value, out);
}

bool readString(const Json& object, const char* key, std::string* out)
{
    const Json* value = member(object, key);
    if (!value || !value->is_string()) return false;
    *out = value->get<std::string>();
    return true;
}

bool toVec2(const Json& value, Vec2* out)
{
    if (!value.is_array() || value.size() != 2) return false;
    // Filled locally first, so a bad second number does not leave a half-written result in the
    // output.
    Vec2 v;
    if (!toFloat(value[0], &v.x) || !toFloat(value[1], &v.y)) return false;
    *out = v;
    return true;
}

bool readVec2(const Json& object, const char* key, Vec2* out)
{
    const Json* value = member(object, key);
    return value && toVec2(*value, out);
}

bool readSize(const Json& object, const char* key, Size* out)
{
    Vec2 v;
    // Zero is allowed; one negative side refuses the whole size.
    if (!readVec2(object, key, &v) || v.x < 0.0f || v.y < 0.0f) return false;
    *out = Size(v.x, v.y);
    return true;
}

bool toScale(const Json& value, Vec2* out)
{
    float both;
    // A single number scales both axes: 2 gives (2, 2), while [1, 2] goes through toVec2.
    if (toFloat(value, &both)) {
        *out = Vec2(both, both);
        return true;
    }
    return toVec2(value, out);
}

bool readScale(const Json& object, const char* key, Vec2* out)
{
    const Json* value = member(object, key);
    return value && toScale(*value, out);
}

namespace {

bool toByte(const Json& value, uint8_t* out)
{
    float number;
    // The range is checked before rounding: 127.5 becomes 128, but 255.4 is refused, although it
    // would round to 255.
    if (!toFloat(value, &number) || number < 0.0f || number > 255.0f) return false;
    *out = static_cast<uint8_t>(std::lround(number));
    return true;
}

} // namespace

bool toColor(const Json& value, Color3B* out)
{
    if (!value.is_array() || value.size() != 3) return false;
    Color3B c;
    if (!toByte(value[0], &c.r) || !toByte(value[1], &c.g) || !toByte(value[2], &c.b)) return false;
    *out = c;
    return true;
}

bool readColor(const Json& object, const char* key, Color3B* out)
{
    const Json* value = member(object, key);
    return value && toColor(*value, out);
}

bool readOpacity(const Json& object, const char* key, uint8_t* out)
{
    const Json* value = member(object, key);
    return value && toByte(*value, out);
}

bool toPicture(const Json& value, Picture* out)
{
    Picture picture;
    // A plain string is short for an object with only "file". In the object form a member of the
    // wrong type counts as missing.
    if (value.is_string()) {
        picture.file = value.get<std::string>();
    } else if (value.is_object()) {
        readString(value, "file", &picture.file);
        readString(value, "frame", &picture.frame);
        readString(value, "sheet", &picture.sheet);
        // A frame wins over a file given beside it.
        if (!picture.frame.empty()) picture.file.clear();
    } else {
        return false;
    }
    if (picture.empty()) return false;
    *out = picture;
    return true;
}

bool readPicture(const Json& object, const char* key, Picture* out)
{
    const Json* value = member(object, key);
    return value && toPicture(*value, out);
}

} // namespace layout_json
} // namespace editor
} // namespace engine
