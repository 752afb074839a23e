#pragma once
// A small variant for game data: nothing, a number, a flag, text, or a list or map of values.
// Reads of the wrong kind never fail: they answer an empty or zero value.

#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

class Value {
public:
    enum class Type {
        None,
        Integer,
        Float,
        Double,
        Boolean,
        String,
        Vector,
        Map,
        IntKeyMap
    };

    // The shared empty value, handed out by lookups that find nothing.
    static const Value Null;

    Value();
    Value(int v);
    Value(unsigned int v);
    Value(float v);
    Value(double v);
    Value(bool v);
    Value(const char* v);
    Value(const std::string& v);
    Value(std::string&& v);
    Value(const ValueVector& v);
    Value(ValueVector&& v);
    Value(const ValueMap& v);
    Value(ValueMap&& v);
    Value(const ValueMapIntKey& v);
    Value(ValueMapIntKey&& v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return static_cast<Type>(_data.index()); }
    bool isNull() const { return getType() == Type::None; }

    // Numbers print in their shortest exact form, flags as "true"/"false"; lists and maps give "".
    std::string asString() const;
    // Text is read as a decimal number ("12", "-3.7" gives -3) or "true"/"false"; reals are
    // truncated toward zero and clamped to the int range; NaN and unreadable text give 0.
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    // Text is true for "true"/"yes" (any case) or a non-zero number; anything else is false.
    bool asBool() const;

    // The held container; another kind gives an empty one (the const forms a shared empty one,
    // the others a scratch container whose changes are lost).
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();
    const ValueMapIntKey& asIntKeyMap() const;
    ValueMapIntKey& asIntKeyMap();

    // Same kind and same contents, containers compared deeply. Float and double count as one kind
    // of real and compare at float precision when either side is a float, so a float read back
    // from text as a double still equals itself.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // A readable dump for logs: nested containers in braces, texts quoted.
    std::string getDescription() const;

private:
    // Containers sit behind pointers because Value is incomplete where the variant is declared.
    using Data = std::variant<std::monostate, int, float, double, bool, std::string, std::unique_ptr<ValueVector>,
                              std::unique_ptr<ValueMap>, std::unique_ptr<ValueMapIntKey>>;

    static Data copyData(const Data& data);

    Data _data;
};

} // namespace engine
