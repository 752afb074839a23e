/*
 * Holds one value of several possible types and converts it on request. The constructors choose
 * the variant's alternative, and the as... methods switch on getType and convert, falling back to
 * zero, false or something empty when nothing fits. Text is turned into numbers by the parse
 * helpers, and the clamp helpers keep results within the target type. Containers sit behind unique
 * pointers, so copying a value copies its whole tree through copyData, while moving hands the tree
 * over and leaves the source null.
 */
#include "engine/base/Value.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

namespace engine {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The text without surrounding white space and without one leading '+', which from_chars refuses.
std::string_view numberText(const std::string& text)
{
    // The returned view points into text, so text must outlive it. For example, " +7 " gives "7".
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    std::string_view view(text.data() + begin, end - begin);
    if (!view.empty() && view.front() == '+') view.remove_prefix(1);
    return view;
}

// Only a is folded to lower case, and only A to Z, so b must be given in lower case.
bool equalsIgnoringCase(std::string_view a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    // Both must end together; otherwise "tru" would match "true".
    return i == a.size() && !b[i];
}

// Reads a decimal real from text; "true"/"false" read as 1/0. False when nothing numeric leads.
bool parseReal(const std::string& text, double& out)
{
    std::string_view view = numberText(text);
    if (equalsIgnoringCase(view, "true")) {
        out = 1.0;
        return true;
    }
    if (equalsIgnoringCase(view, "false")) {
        out = 0.0;
        return true;
    }
    // Reads the longest numeric start and ignores the rest, so "12abc" gives 12. The decimal
    // separator is a point whatever the locale.
    auto result = std::from_chars(view.data(), view.data() + view.size(), out);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves out alone on overflow; answer the nearest representable magnitude.
        out = (!view.empty() && view.front() == '-') ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    return result.ec == std::errc();
}

// Reads a whole number from text, falling back to a real for "3.5" or "1e3".
bool parseWhole(const std::string& text, long long& out, double& real, bool& isReal)
{
    std::string_view view = numberText(text);
    isReal = false;
    // Stops at the first character that is not a digit: "7px" is the whole number 7, while "3.5"
    // stops at the point and is read again as a real.
    auto result = std::from_chars(view.data(), view.data() + view.size(), out);
    bool moreDigits =
        result.ptr < view.data() + view.size() && (*result.ptr == '.' || *result.ptr == 'e' || *result.ptr == 'E');
    if (result.ec == std::errc() && !moreDigits) return true;
    // Also reached by "true" and "false", and by whole numbers too long for long long, which come
    // back as reals for the caller to clamp.
    if (parseReal(text, real)) {
        isReal = true;
        return true;
    }
    return false;
}

int clampToInt(double v)
{
    // NaN compares false with both limits, so without this test it would reach the cast, which is
    // undefined for it. In-range values lose their fraction: -3.7 becomes -3.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

int clampToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

unsigned int clampToUnsigned(double v)
{
    // Negative input becomes 0 instead of wrapping round to a large number.
    if (std::isnan(v) || v <= 0.0) return 0;
    if (v >= static_cast<double>(UINT_MAX)) return UINT_MAX;
    return static_cast<unsigned int>(v);
}

// Converting a double beyond float's range is undefined; go to infinity explicitly.
float toFloat(double v)
{
    if (v > FLT_MAX) return HUGE_VALF;
    if (v < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(v);
}

template <class T>
std::string shortestText(T v)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), v);
    return std::string(buffer, result.ptr);
}

// Backs the non-const accessors when the type does not match, so they can still return a
// reference. Writes to it never reach the value and are gone at the next such call on the same
// thread; the two map versions below work alike.
ValueVector& scratchVector()
{
    static thread_local ValueVector scratch;
    scratch.clear();
    return scratch;
}

ValueMap& scratchMap()
{
    static thread_local ValueMap scratch;
    scratch.clear();
    return scratch;
}

ValueMapIntKey& scratchIntKeyMap()
{
    static thread_local ValueMapIntKey scratch;
    scratch.clear();
    return scratch;
}

// The const accessors return references to these on a type mismatch, so they have to outlive the
// call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

// Nothing is escaped: a quote inside text is copied as it is.
void appendQuoted(std::string& out, const std::string& text)
{
    out += '"';
    out += text;
    out += '"';
}

} // namespace

const Value Value::Null;

Value::Value() = default;
Value::Value(int v) : _data(v) {}
// Beyond the int range a double still holds every unsigned value exactly.
Value::Value(unsigned int v)
    : _data(v <= static_cast<unsigned int>(INT_MAX) ? Data(static_cast<int>(v)) : Data(static_cast<double>(v)))
{}
Value::Value(float v) : _data(v) {}
Value::Value(double v) : _data(v) {}
Value::Value(bool v) : _data(v) {}
// A null pointer becomes the empty string, not a null value.
Value::Value(const char* v) : _data(std::string(v ? v : "")) {}
Value::Value(const std::string& v) : _data(v) {}
Value::Value(std::string&& v) : _data(std::move(v)) {}
Value::Value(const ValueVector& v) : _data(std::make_unique<ValueVector>(v)) {}
Value::Value(ValueVector&& v) : _data(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(const ValueMap& v) : _data(std::make_unique<ValueMap>(v)) {}
Value::Value(ValueMap&& v) : _data(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(const ValueMapIntKey& v) : _data(std::make_unique<ValueMapIntKey>(v)) {}
Value::Value(ValueMapIntKey&& v) : _data(std::make_unique<ValueMapIntKey>(std::move(v))) {}

Value::Value(const Value& other) : _data(copyData(other._data)) {}
Value::Value(Value&& other) noexcept : _data(std::move(other._data))
{
    // A moved-from variant keeps its alternative, which for a container would be a null pointer
    // that asValueVector and its siblings would dereference. Resetting makes the source a null
    // value.
    other._data = std::monostate();
}

Value& Value::operator=(const Value& other)
{
    // Copy first: other may live inside this value's own container.
    if (this != &other) {
        Data copy = copyData(other._data);
        _data = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this != &other) {
        // other may sit inside this value's own container, which the assignment to _data destroys,
        // so its content is taken out and other reset beforehand.
        Data taken = std::move(other._data);
        other._data = std::monostate();
        _data = std::move(taken);
    }
    return *this;
}

Value::~Value() = default;

Value::Data Value::copyData(const Data& data)
{
    // The numbers are positions in the Data variant: 6 is the vector, 7 the map and 8 the
    // integer-key map. Changing the order of the alternatives means changing this switch and each
    // numbered std::get as well.
    switch (data.index()) {
    case 6:
        // Copying the container copies its elements with Value's copy constructor, which comes
        // back here for nested ones, so no level is shared.
        return std::make_unique<ValueVector>(*std::get<6>(data));
    case 7:
        return std::make_unique<ValueMap>(*std::get<7>(data));
    case 8:
        return std::make_unique<ValueMapIntKey>(*std::get<8>(data));
    case 1:
        return std::get<1>(data);
    case 2:
        return std::get<2>(data);
    case 3:
        return std::get<3>(data);
    case 4:
        return std::get<4>(data);
    case 5:
        return std::get<5>(data);
    default:
        return std::monostate();
    }
}

std::string Value::asString() const
{
    switch (getType()) {
    case Type::Integer:
        return std::to_string(std::get<int>(_data));
    case Type::Float:
        return shortestText(std::get<float>(_data));
    case Type::Double:
        return shortestText(std::get<double>(_data));
    case Type::Boolean:
        return std::get<bool>(_data) ? "true" : "false";
    case Type::String:
        return std::get<std::string>(_data);
    // Null and containers have no plain text; getDescription is the one that spells them out.
    default:
        return std::string();
    }
}

int Value::asInt() const
{
    switch (getType()) {
    case Type::Integer:
        return std::get<int>(_data);
    case Type::Float:
        // Widening float to double is exact, so one clamp serves both real types.
        return clampToInt(static_cast<double>(std::get<float>(_data)));
    case Type::Double:
        return clampToInt(std::get<double>(_data));
    case Type::Boolean:
        return std::get<bool>(_data) ? 1 : 0;
    case Type::String: {
        long long whole = 0;
        double real = 0.0;
        bool isReal = false;
        if (!parseWhole(std::get<std::string>(_data), whole, real, isReal)) return 0;
        // "2.9" gives 2, "1e3" gives 1000 and "3000000000" is held at INT_MAX, 2147483647.
        return isReal ? clampToInt(real) : clampToInt(whole);
    }
    default:
        return 0;
    }
}

unsigned int Value::asUnsignedInt() const
{
    switch (getType()) {
    case Type::Integer:
        // Passing through double turns negative integers into 0: -5 gives 0, not 4294967291.
        return clampToUnsigned(static_cast<double>(std::get<int>(_data)));
    case Type::Float:
        return clampToUnsigned(static_cast<double>(std::get<float>(_data)));
    case Type::Double:
        return clampToUnsigned(std::get<double>(_data));
    case Type::Boolean:
        return std::get<bool>(_data) ? 1u : 0u;
    case Type::String: {
        long long whole = 0;
        double real = 0.0;
        bool isReal = false;
        if (!parseWhole(std::get<std::string>(_data), whole, real, isReal)) return 0;
        // Going through double loses nothing that matters: whole numbers up to 2^53 are exact
        // there, and larger ones are clamped to UINT_MAX anyway.
        return clampToUnsigned(isReal ? real : static_cast<double>(whole));
    }
    default:
        return 0;
    }
}

double Value::asDouble() const
{
    switch (getType()) {
    case Type::Integer:
        return std::get<int>(_data);
    case Type::Float:
        return std::get<float>(_data);
    case Type::Double:
        return std::get<double>(_data);
    case Type::Boolean:
        return std::get<bool>(_data) ? 1.0 : 0.0;
    case Type::String: {
        double real = 0.0;
        // parseReal can succeed with an infinity, for instance for "1e999"; only text with no
        // leading number gives 0.
        return parseReal(std::get<std::string>(_data), real) ? real : 0.0;
    }
    default:
        return 0.0;
    }
}

float Value::asFloat() const
{
    if (getType() == Type::Float) return std::get<float>(_data);
    // Other types go by way of double, and magnitudes beyond float's range end as infinity.
    return toFloat(asDouble());
}

bool Value::asBool() const
{
    switch (getType()) {
    case Type::Integer:
        return std::get<int>(_data) != 0;
    case Type::Float:
        // NaN differs from 0 and would otherwise count as true.
        return std::get<float>(_data) != 0.0f && !std::isnan(std::get<float>(_data));
    case Type::Double:
        return std::get<double>(_data) != 0.0 && !std::isnan(std::get<double>(_data));
    case Type::Boolean:
        return std::get<bool>(_data);
    case Type::String: {
        const std::string& text = std::get<std::string>(_data);
        std::string_view view = numberText(text);
        // "yes" is understood only here; asInt and asDouble read it as 0.
        if (equalsIgnoringCase(view, "true") || equalsIgnoringCase(view, "yes")) return true;
        double real = 0.0;
        // Other text is true when it starts with a number other than zero: "2" is true, while
        // "0.0", "no" and "" are false.
        return parseReal(text, real) && real != 0.0 && !std::isnan(real);
    }
    default:
        return false;
    }
}

const ValueVector& Value::asValueVector() const
{
    return getType() == Type::Vector ? *std::get<6>(_data) : kEmptyVector;
}

ValueVector& Value::asValueVector()
{
    // Writes last only when the value already is a vector; a null value is not turned into one.
    return getType() == Type::Vector ? *std::get<6>(_data) : scratchVector();
}

const ValueMap& Value::asValueMap() const
{
    return getType() == Type::Map ? *std::get<7>(_data) : kEmptyMap;
}

ValueMap& Value::asValueMap()
{
    return getType() == Type::Map ? *std::get<7>(_data) : scratchMap();
}

const ValueMapIntKey& Value::asIntKeyMap() const
{
    return getType() == Type::IntKeyMap ? *std::get<8>(_data) : kEmptyIntKeyMap;
}

ValueMapIntKey& Value::asIntKeyMap()
{
    return getType() == Type::IntKeyMap ? *std::get<8>(_data) : scratchIntKeyMap();
}

// Reals compare across Float and Double, but an Integer never equals a real: 1 and 1.0 differ.
bool Value::operator==(const Value& other) const
{
    Type a = getType();
    Type b = other.getType();
    bool aReal = a == Type::Float || a == Type::Double;
    bool bReal = b == Type::Float || b == Type::Double;
    if (aReal && bReal) {
        if (a == Type::Double && b == Type::Double) return std::get<double>(_data) == std::get<double>(other._data);
        // With a Float on either side both are compared as floats, so 0.1f equals 0.1. Two doubles
        // can therefore both equal the same Float and still differ from each other.
        return asFloat() == other.asFloat();
    }
    if (a != b) return false;
    switch (a) {
    case Type::None:
        return true;
    case Type::Integer:
        return std::get<int>(_data) == std::get<int>(other._data);
    case Type::Boolean:
        return std::get<bool>(_data) == std::get<bool>(other._data);
    case Type::String:
        return std::get<std::string>(_data) == std::get<std::string>(other._data);
    case Type::Vector:
        // Compares the contents, not the pointers, and comes back to this operator for each
        // element.
        return *std::get<6>(_data) == *std::get<6>(other._data);
    case Type::Map:
        return *std::get<7>(_data) == *std::get<7>(other._data);
    case Type::IntKeyMap:
        return *std::get<8>(_data) == *std::get<8>(other._data);
    default:
        return false;
    }
}

// Builds readable text by calling itself on nested values, for example [1, "a", null]. Strings are
// quoted here, unlike in asString, so the text "1" can be told from the number 1.
std::string Value::getDescription() const
{
    std::string out;
    switch (getType()) {
    case Type::None:
        return "null";
    case Type::String:
        appendQuoted(out, std::get<std::string>(_data));
        return out;
    case Type::Vector: {
        out = "[";
        // Empty before the first element and a comma afterwards, so there is no leading or
        // trailing comma and an empty vector gives [].
        const char* separator = "";
        for (const Value& v : *std::get<6>(_data)) {
            out += separator;
            out += v.getDescription();
            separator = ", ";
        }
        return out + "]";
    }
    case Type::Map: {
        out = "{";
        const char* separator = "";
        for (const auto& entry : *std::get<7>(_data)) {
            out += separator;
            appendQuoted(out, entry.first);
            out += ": " + entry.second.getDescription();
            separator = ", ";
        }
        return out + "}";
    }
    case Type::IntKeyMap: {
        out = "{";
        const char* separator = "";
        for (const auto& entry : *std::get<8>(_data)) {
            out += separator;
            // Integer keys are written without quotes, which sets them apart from the string keys
            // of a Map.
            out += std::to_string(entry.first) + ": " + entry.second.getDescription();
            separator = ", ";
        }
        return out + "}";
    }
    // Numbers and booleans read the same as in asString.
    default:
        return asString();
    }
}

} // namespace engine
