/*
 * Converts between XML property lists and Value trees. Reading lets pugixml build the document,
 * then convert walks it, calling convertDict and convertArray, which call convert again for each
 * nested value. Writing mirrors this: appendValue picks the element by type and recurses through
 * appendDict and appendArray, all adding to one string. Reading reports failure by result and
 * error text, and a failed parse leaves the root null.
 */
#include "engine/files/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <pugixml.hpp>
#include <vector>

namespace engine {

namespace {

// Leaves the plist element open; each serialize overload closes it after the value.
const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

// All character data of an element, CDATA included; comments and nested elements are ignored.
std::string textOf(const pugi::xml_node& node)
{
    // Text can be split over several nodes, for instance around a CDATA section, so the pieces are
    // joined. White space is kept as it stands.
    std::string text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

// The result points into text, which must outlive it. Text of white space alone gives an empty
// view.
std::string_view trimmed(const std::string& text)
{
    const char* spaces = " \t\r\n";
    size_t begin = text.find_first_not_of(spaces);
    if (begin == std::string::npos) return std::string_view();
    size_t end = text.find_last_not_of(spaces);
    return std::string_view(text.data() + begin, end - begin + 1);
}

// Gives an int where the number fits and a double otherwise: 42 stays an int, while 3000000000 is
// above INT_MAX and becomes a double. Text that does not start with a number gives 0.
Value integerValue(const std::string& text)
{
    std::string_view view = trimmed(text);
    // from_chars accepts a minus sign but no plus.
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    long long whole = 0;
    auto result = std::from_chars(view.data(), view.data() + view.size(), whole);
    // Too large even for long long, so the text is converted as a floating-point number.
    if (result.ec == std::errc::result_out_of_range) return Value(std::string(view)).asDouble();
    if (result.ec != std::errc()) return Value(0);
    if (whole >= INT_MIN && whole <= INT_MAX) return Value(static_cast<int>(whole));
    return Value(static_cast<double>(whole));
}

bool isNamed(const pugi::xml_node& node, const char* name)
{
    return std::strcmp(node.name(), name) == 0;
}

// Declared ahead because convert and the two container functions call each other.
bool convert(const pugi::xml_node& node, int depth, Value& out, std::string& error);

// Reads keys and values as alternating siblings. For key a, key b, integer 1, the key a has no
// value and is dropped, and b becomes 1.
bool convertDict(const pugi::xml_node& node, int depth, Value& out, std::string& error)
{
    ValueMap map;
    pugi::xml_node child = node.first_child();
    while (child) {
        if (child.type() != pugi::node_element || !isNamed(child, "key")) {
            child = child.next_sibling();
            continue;
        }
        std::string key = textOf(child);
        // Steps over text or other nodes that lie between a key and its value.
        pugi::xml_node valueNode = child.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
        // A key with no value after it names nothing.
        if (!valueNode || isNamed(valueNode, "key")) {
            // Goes on at the node just found, so that a key following a key gets its own turn; a
            // null node ends the loop.
            child = valueNode;
            continue;
        }
        Value value;
        // Just the depth limit makes convert fail, and that gives up the whole document.
        if (!convert(valueNode, depth + 1, value, error)) return false;
        child = valueNode.next_sibling();
        // An unknown element drops its entry instead of storing a null.
        if (value.isNull()) continue;
        // A repeated key: the later entry wins, as an assignment would.
        map[key] = std::move(value);
    }
    out = Value(std::move(map));
    return true;
}

bool convertArray(const pugi::xml_node& node, int depth, Value& out, std::string& error)
{
    ValueVector vector;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // A key has no meaning in an array and is skipped.
        if (child.type() != pugi::node_element || isNamed(child, "key")) continue;
        Value value;
        if (!convert(child, depth + 1, value, error)) return false;
        // Unknown elements leave no gap: with one between two strings, the second string gets
        // index 1.
        if (value.isNull()) continue;
        vector.push_back(std::move(value));
    }
    out = Value(std::move(vector));
    return true;
}

// Fills out from one value element; an unknown element leaves it null.
bool convert(const pugi::xml_node& node, int depth, Value& out, std::string& error)
{
    // The root has depth 0 and each dict or array adds 1, so a value at kMaxDepth is still
    // accepted. The limit bounds the recursion, and with it the stack that a deeply nested file
    // can use.
    if (depth > PropertyList::kMaxDepth) {
        error = "nested deeper than " + std::to_string(PropertyList::kMaxDepth) + " levels";
        return false;
    }
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) return convertDict(node, depth, out, error);
    if (std::strcmp(name, "array") == 0) return convertArray(node, depth, out, error);
    // Dates and data stay as their text; data is not decoded.
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
        out = Value(textOf(node));
    } else if (std::strcmp(name, "integer") == 0) {
        out = integerValue(textOf(node));
    } else if (std::strcmp(name, "real") == 0) {
        out = Value(Value(textOf(node)).asDouble());
    } else if (std::strcmp(name, "true") == 0) {
        out = Value(true);
    } else if (std::strcmp(name, "false") == 0) {
        out = Value(false);
    } else {
        // Null marks an unknown element. The containers skip it, and parse refuses it as the root.
        out = Value();
    }
    return true;
}

void appendEscaped(std::string& out, const std::string& text)
{
    for (char c : text) {
        // Bytes of multi-byte UTF-8 characters are negative where char is signed; without the cast
        // they would count as control characters below.
        unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        // A literal carriage return would come back as a line feed (XML joins line ends).
        case '\r':
            out += "&#13;";
            break;
        case '\t':
        case '\n':
            out += c;
            break;
        // XML has no way to write a zero byte, so it is left out.
        case '\0':
            break;
        default:
            if (u < 0x20) {
                // The other control characters become numeric references: byte 27 is written as an
                // ampersand, #27 and a semicolon.
                out += "&#" + std::to_string(u) + ";";
            } else {
                out += c;
            }
        }
    }
}

void appendIndent(std::string& out, int depth)
{
    out.append(static_cast<size_t>(depth), '\t');
}

// Puts one element on one line. Only the text is escaped; the tag is written as given, so it must
// be a plain element name.
void appendElement(std::string& out, int depth, const char* tag, const std::string& text)
{
    appendIndent(out, depth);
    out += '<';
    out += tag;
    out += '>';
    appendEscaped(out, text);
    out += "</";
    out += tag;
    out += ">\n";
}

// Declared ahead because the writers call each other for nested values.
void appendValue(std::string& out, const Value& value, int depth);
void appendMap(std::string& out, const ValueMap& map, int depth);

// Takes any list of pairs of key text and pointer to Value, and writes it in the given order;
// sorting is the caller's part. This lets string and integer keys share the code.
template <class Entries>
void appendDict(std::string& out, const Entries& entries, int depth)
{
    appendIndent(out, depth);
    if (entries.empty()) {
        out += "<dict/>\n";
        return;
    }
    out += "<dict>\n";
    for (const auto& entry : entries) {
        appendElement(out, depth + 1, "key", entry.first);
        appendValue(out, *entry.second, depth + 1);
    }
    appendIndent(out, depth);
    out += "</dict>\n";
}

void appendArray(std::string& out, const ValueVector& vector, int depth)
{
    appendIndent(out, depth);
    if (vector.empty()) {
        out += "<array/>\n";
        return;
    }
    out += "<array>\n";
    for (const Value& v : vector) appendValue(out, v, depth + 1);
    appendIndent(out, depth);
    out += "</array>\n";
}

// The list holds pointers to the map's own values, which spares copying whole subtrees; the map
// must stay unchanged until appendDict returns.
void appendMap(std::string& out, const ValueMap& map, int depth)
{
    // Sorted keys keep the file the same from run to run, whatever the hash order.
    std::vector<std::pair<std::string, const Value*>> entries;
    entries.reserve(map.size());
    for (const auto& entry : map) entries.emplace_back(entry.first, &entry.second);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    appendDict(out, entries, depth);
}

void appendValue(std::string& out, const Value& value, int depth)
{
    switch (value.getType()) {
    case Value::Type::Integer:
        appendElement(out, depth, "integer", value.asString());
        break;
    case Value::Type::Float:
    case Value::Type::Double:
        // Float and Double share one element, so a Float is read back as a double.
        appendElement(out, depth, "real", value.asString());
        break;
    case Value::Type::Boolean:
        appendIndent(out, depth);
        out += value.asBool() ? "<true/>\n" : "<false/>\n";
        break;
    case Value::Type::Vector:
        appendArray(out, value.asValueVector(), depth);
        break;
    case Value::Type::Map:
        appendMap(out, value.asValueMap(), depth);
        break;
    case Value::Type::IntKeyMap: {
        // Sorted as numbers before the keys become text, so 2 comes before 10; as text, 10 would
        // come first. The file does not mark such a map, so it is read back as a dict with string
        // keys.
        std::vector<std::pair<int, const Value*>> numbered;
        for (const auto& entry : value.asIntKeyMap()) numbered.emplace_back(entry.first, &entry.second);
        std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::pair<std::string, const Value*>> entries;
        for (const auto& entry : numbered) entries.emplace_back(std::to_string(entry.first), entry.second);
        appendDict(out, entries, depth);
        break;
    }
    default:
        // Strings come here, as does any type without a case of its own, written as its asString
        // text.
        appendElement(out, depth, "string", value.asString());
        break;
    }
}

} // namespace

// On success error is left untouched, so a caller that passes an empty string can test it
// afterwards. On failure it gets the reason and root is null.
bool PropertyList::parse(const void* data, size_t size, Value& root, std::string* error)
{
    root = Value();
    std::string reason;
    if (!data || size == 0) {
        reason = "no bytes";
    } else {
        pugi::xml_document document;
        // Keep a string that is only white space; the declaration, DOCTYPE and comments are skipped.
        unsigned int flags = pugi::parse_default | pugi::parse_ws_pcdata_single;
        pugi::xml_parse_result result = document.load_buffer(data, size, flags, pugi::encoding_auto);
        if (!result) {
            reason = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        } else {
            pugi::xml_node top = document.document_element();
            // The plist element is optional: a document whose top element is the value itself is
            // read as well.
            pugi::xml_node valueNode = top;
            if (top && isNamed(top, "plist")) {
                valueNode = top.first_child();
                while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            }
            Value value;
            if (!valueNode) {
                reason = "no value in the document";
            } else if (convert(valueNode, 0, value, reason)) {
                // Inside containers an unknown element is just dropped, but here nothing would
                // remain to return.
                if (value.isNull()) {
                    reason = std::string("unknown element <") + valueNode.name() + ">";
                } else {
                    root = std::move(value);
                    return true;
                }
            }
        }
    }
    if (error) *error = reason;
    return false;
}

// Returns an empty map both for a failure and for an empty dict; error tells them apart. A
// document with another root type counts as a failure.
ValueMap PropertyList::parseValueMap(const void* data, size_t size, std::string* error)
{
    Value root;
    if (!parse(data, size, root, error)) return ValueMap();
    if (root.getType() != Value::Type::Map) {
        if (error) *error = "the root is not a dict";
        return ValueMap();
    }
    // root is local, so its map can be moved out instead of copied.
    return std::move(root.asValueMap());
}

ValueVector PropertyList::parseValueVector(const void* data, size_t size, std::string* error)
{
    Value root;
    if (!parse(data, size, root, error)) return ValueVector();
    if (root.getType() != Value::Type::Vector) {
        if (error) *error = "the root is not an array";
        return ValueVector();
    }
    return std::move(root.asValueVector());
}

// Accepts any type as the root. The value starts at depth 0, so it stands unindented like the
// plist element around it.
std::string PropertyList::serialize(const Value& root)
{
    std::string out = kHeader;
    appendValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

// Writes the map directly, which avoids copying it into a Value first; the output has the same
// form.
std::string PropertyList::serialize(const ValueMap& root)
{
    std::string out = kHeader;
    appendMap(out, root, 0);
    out += "</plist>\n";
    return out;
}

std::string PropertyList::serialize(const ValueVector& root)
{
    std::string out = kHeader;
    appendArray(out, root, 0);
    out += "</plist>\n";
    return out;
}

} // namespace engine
