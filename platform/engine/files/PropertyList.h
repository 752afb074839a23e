#pragma once
// XML property lists (<plist version="1.0">) to and from values: dict, array, string, integer,
// real, true and false; date and data elements read as their text.
//
// Kinds as they come back: integer gives an int (a whole number beyond the int range a double),
// real a double, date/data a string. Writing gives dict keys in sorted order, a float in its
// shortest text that reads back to the same float, a null value as an empty string, and drops
// NUL bytes from texts (XML cannot hold them).

#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace engine {

class PropertyList {
public:
    // Nesting deeper than this is refused: the reader recurses once per level.
    static constexpr int kMaxDepth = 256;

    // Parses the bytes; false, with a reason in error when given, when they are no property list.
    // Unknown elements inside a dict or array are skipped; unreadable numbers read as 0.
    static bool parse(const void* data, size_t size, Value& root, std::string* error = nullptr);
    // The root dict (array), or an empty one when the bytes hold none; the reason goes to error.
    static ValueMap parseValueMap(const void* data, size_t size, std::string* error = nullptr);
    static ValueVector parseValueVector(const void* data, size_t size, std::string* error = nullptr);

    // The whole document with its XML declaration and DOCTYPE, tab-indented.
    static std::string serialize(const Value& root);
    static std::string serialize(const ValueMap& root);
    static std::string serialize(const ValueVector& root);
};

} // namespace engine
