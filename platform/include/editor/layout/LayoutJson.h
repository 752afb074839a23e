#pragma once
// Reading the values of layout documents (JSON) without trusting them: every reader checks the type and
// range and answers false, leaving the output alone, when the value is missing or malformed.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "editor/layout/Picture.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
namespace editor {
namespace layout_json {

using Json = nlohmann::json;

// The document of a file found through the file utilities; false (logged) when the file is missing, is
// not JSON or is not an object. source names the file in log lines.
bool readDocument(const std::string& path, Json* document);
bool parseDocument(const std::string& text, const std::string& source, Json* document);

// The member of an object, or null when the value is not an object or has no such member.
const Json* member(const Json& object, const char* key);

bool readBool(const Json& object, const char* key, bool* out);
// Integers: whole numbers within int range (a fractional number is refused).
bool readInt(const Json& object, const char* key, int* out);
// Finite numbers.
bool readFloat(const Json& object, const char* key, float* out);
bool readString(const Json& object, const char* key, std::string* out);
// [x, y].
bool readVec2(const Json& object, const char* key, Vec2* out);
// [width, height], neither negative.
bool readSize(const Json& object, const char* key, Size* out);
// A number for both axes, or [x, y].
bool readScale(const Json& object, const char* key, Vec2* out);
// [r, g, b], each 0-255.
bool readColor(const Json& object, const char* key, Color3B* out);
// 0-255.
bool readOpacity(const Json& object, const char* key, uint8_t* out);
// A file name, or {"file": name}, or {"frame": name, "sheet": plist}.
bool readPicture(const Json& object, const char* key, Picture* out);

// The same readers on a value itself (timeline frames keep theirs under "value").
bool toFloat(const Json& value, float* out);
bool toVec2(const Json& value, Vec2* out);
bool toScale(const Json& value, Vec2* out);
bool toColor(const Json& value, Color3B* out);
bool toPicture(const Json& value, Picture* out);

} // namespace layout_json
} // namespace editor
} // namespace engine
