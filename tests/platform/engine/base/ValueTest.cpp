/*
 * Pins down how Value converts between kinds, compares, copies and moves. Conversions never fail:
 * text without a number reads as 0, numbers too large for an int are clamped, and a container read
 * from the wrong kind is empty. Equality is stricter than conversion, so values that read alike
 * may still differ. The container, equality and copy tests share one nested sample, whose depth
 * shows whether an operation reaches the inner maps and lists.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/base/Value.h"

namespace engine {
// Failures print a value's description rather than its bytes.
static void PrintTo(const Value& value, std::ostream* os)
{
    *os << value.getDescription();
}
} // namespace engine

using namespace engine;

namespace {

// One value with the answer expected from each reader. asFloat has no column because its answer is
// the asDouble one narrowed to float.
struct ConversionCase {
    const char* label;
    Value value;
    std::string asString;
    int asInt;
    double asDouble;
    bool asBool;
};

ValueMap nestedSample()
{
    // Later tests depend on this shape: the inner map has two entries, and its list has three
    // items with the text last.
    ValueMap inner;
    inner["颜色"] = Value("红");
    inner["list"] = Value(ValueVector{Value(1), Value(2.5), Value("三")});
    ValueMap outer;
    outer["inner"] = Value(inner);
    outer["flag"] = Value(true);
    return outer;
}

} // namespace

TEST(Value, ConvertsBetweenKinds)
{
    const ConversionCase cases[] = {
        {"null", Value(), "", 0, 0.0, false},
        {"int", Value(42), "42", 42, 42.0, true},
        {"negative double truncates toward zero", Value(-3.7), "-3.7", -3, -3.7, true},
        {"float prints shortest", Value(0.1f), "0.1", 0, static_cast<double>(0.1f), true},
        {"true", Value(true), "true", 1, 1.0, true},
        {"false", Value(false), "false", 0, 0.0, false},
        {"decimal text", Value("12"), "12", 12, 12.0, true},
        {"padded real text", Value("  -3.5 "), "  -3.5 ", -3, -3.5, true},
        {"plus sign", Value("+7"), "+7", 7, 7.0, true},
        {"exponent text", Value("1e3"), "1e3", 1000, 1000.0, true},
        {"leading digits", Value("12abc"), "12abc", 12, 12.0, true},
        {"true text", Value("true"), "true", 1, 1.0, true},
        {"capital false text", Value("FALSE"), "FALSE", 0, 0.0, false},
        {"yes text is true but no number", Value("yes"), "yes", 0, 0.0, true},
        {"zero text", Value("0"), "0", 0, 0.0, false},
        {"words", Value("abc"), "abc", 0, 0.0, false},
        {"empty text", Value(""), "", 0, 0.0, false},
        {"list", Value(ValueVector{Value(1)}), "", 0, 0.0, false},
        {"map", Value(nestedSample()), "", 0, 0.0, false},
    };
    for (const ConversionCase& c : cases) {
        // Adds the row's label to a failure, which would otherwise not tell which value was being
        // converted.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.asString(), c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
        EXPECT_EQ(c.value.asBool(), c.asBool);
    }
}

TEST(Value, OutOfRangeNumbersClampInsteadOfOverflowing)
{
    // 1e20 is far outside the int range, where a plain cast would be undefined.
    EXPECT_EQ(Value(1e20).asInt(), INT_MAX);
    EXPECT_EQ(Value(-1e20f).asInt(), INT_MIN);
    EXPECT_EQ(Value("99999999999").asInt(), INT_MAX);
    EXPECT_EQ(Value("-99999999999").asInt(), INT_MIN);
    // NaN has no nearest integer to clamp to, so it reads as 0, and as false.
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    EXPECT_FALSE(Value(std::nan("")).asBool());
    EXPECT_EQ(Value("nan").asInt(), 0);
    // Real numbers do not clamp: 1e300 is beyond the largest float, about 3.4e38, and becomes
    // infinity.
    EXPECT_TRUE(std::isinf(Value(1e300).asFloat()));
    EXPECT_TRUE(std::isinf(Value("1e999").asDouble()));
    // Negative numbers stop at 0 instead of wrapping round to a huge unsigned value.
    EXPECT_EQ(Value(-5).asUnsignedInt(), 0u);
    // Unsigned values past the int range keep their exact value.
    Value big(4294967295u);
    EXPECT_EQ(big.asUnsignedInt(), 4294967295u);
    EXPECT_EQ(big.asString(), "4294967295");
}

TEST(Value, ShortestTextOfRealsReadsBackExactly)
{
    // Includes values that simple formatting loses: thirds with no finite decimal form, a number
    // written with an exponent, and the subnormal -2.5e-310. The comparison is exact, not
    // approximate.
    for (double d : {0.1, 1.0 / 3.0, 1e21, -2.5e-310, 123456789.125}) {
        Value text(Value(d).asString());
        EXPECT_EQ(text.asDouble(), d) << text.asString();
    }
    // Floats need only enough digits to be told apart as floats, so 0.1f can be written as "0.1"
    // although its double value differs slightly from 0.1.
    for (float f : {0.1f, 1.0f / 3.0f, 3.4e38f, 1e-45f}) {
        Value text(Value(f).asString());
        EXPECT_EQ(text.asFloat(), f) << text.asString();
    }
    EXPECT_EQ(Value(1e21).asString(), "1e+21");
}

TEST(Value, WrongKindContainerReadsAreEmptyAndLeaveTheValueAlone)
{
    Value number(5);
    // The cast selects the const reader; the calls further down go through the one that allows
    // changes.
    EXPECT_TRUE(static_cast<const Value&>(number).asValueMap().empty());
    EXPECT_TRUE(static_cast<const Value&>(number).asValueVector().empty());
    // On the wrong kind, the returned container accepts the write but is not part of the value:
    // the next read is empty again and the number stays 5.
    number.asValueMap()["lost"] = Value(1);
    number.asValueVector().push_back(Value(2));
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asIntKeyMap().empty());
    EXPECT_EQ(number.getType(), Value::Type::Integer);
    EXPECT_EQ(number.asInt(), 5);

    Value map(nestedSample());
    // With the right kind, the same call returns the value's own map, so the entry stays.
    map.asValueMap()["added"] = Value("kept");
    EXPECT_EQ(map.asValueMap().at("added").asString(), "kept");
}

TEST(Value, EqualityIsDeepAndKeepsKindsApart)
{
    EXPECT_EQ(Value(nestedSample()), Value(nestedSample()));
    ValueMap changed = nestedSample();
    // Changes one item of a list inside a map inside a map, which a shallow comparison would miss.
    changed["inner"].asValueMap()["list"].asValueVector()[2] = Value("四");
    EXPECT_NE(Value(changed), Value(nestedSample()));
    ValueMap extra = nestedSample();
    // A key that holds null still counts as an entry, so the maps differ.
    extra["more"] = Value();
    EXPECT_NE(Value(extra), Value(nestedSample()));

    // Both read as 1 through asInt, yet values of different kinds are not equal.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_NE(Value(ValueVector{}), Value(ValueMap{}));
    EXPECT_EQ(Value(), Value::Null);
    // A float read back as a double is still the same number.
    EXPECT_EQ(Value(0.1f), Value(0.1));
    // The tolerance is narrow: 0.1f is about 1.5e-9 away from 0.1 and counts as equal, while these
    // two doubles, 1e-7 apart, do not.
    EXPECT_NE(Value(0.1), Value(0.1000001));
    EXPECT_NE(Value(0.1f), Value(0.2));
}

TEST(Value, CopiesAreDeepAndMovesEmptyTheSource)
{
    Value original(nestedSample());
    Value copy = original;
    // Edits the copy two maps down; if the inner map were shared, the original would change too.
    copy.asValueMap()["inner"].asValueMap()["颜色"] = Value("蓝");
    EXPECT_EQ(original.asValueMap().at("inner").asValueMap().at("颜色").asString(), "红");

    Value moved = std::move(copy);
    // Value promises more than an unspecified moved-from state: the source becomes null and may
    // still be read.
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(moved.asValueMap().at("inner").asValueMap().at("颜色").asString(), "蓝");

    // Assigning a value its own child must copy the child before the old contents go.
    Value self(nestedSample());
    self = self.asValueMap().at("inner");
    EXPECT_EQ(self.asValueMap().at("颜色").asString(), "红");
    // Assigning a value to itself must keep its contents, here the two entries of the inner map.
    self = static_cast<const Value&>(self);
    EXPECT_EQ(self.asValueMap().size(), 2u);
}
