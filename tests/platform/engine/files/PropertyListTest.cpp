/*
 * Checks the property list code from both ends: what PropertyList writes, and what it accepts when
 * reading good, odd and broken text. Some tests call the parser and serializer directly on
 * strings, while others go through FileUtils and real files in a temporary folder. The fixture
 * points the shared FileUtils at that folder and collects each log line, because the file readers
 * report a failure through the log and the direct parser through an error string. A failed read is
 * expected to give an empty map plus a reason, while a bad entry inside a sound list costs only
 * that entry.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "support/TempDir.h"

namespace engine {
// Failures print a value's description rather than its bytes.
static void PrintTo(const Value& value, std::ostream* os)
{
    *os << value.getDescription();
}
} // namespace engine

using namespace engine;
using testing_support::TempDir;

namespace {

// The exact bytes that serialize() must put before the plist element; the reading tests also use
// it as a realistic file head.
const char* const kPrologue =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// A saved record shaped like the game's: nested dicts and arrays, Chinese text, every scalar kind.
ValueMap sampleRecord()
{
    // 1.25 and -45.5 have exact binary forms, but 0.1 and 1e-7 do not, so they come back equal
    // only if enough digits are written.
    ValueMap placement;
    placement["scale"] = Value(1.25f);
    placement["zorder"] = Value(3);
    placement["rotation"] = Value(-45.5f);
    placement["positionX"] = Value(0.1);
    placement["positionY"] = Value(1e-7);
    ValueMap stickers;
    stickers["贴纸/星星.png"] = Value(placement);

    ValueMap record;
    record["名字"] = Value("艾玛");
    record["KEY_STICKERS_INFO"] = Value(stickers);
    record["KEY_DECORATES_INFO"] = Value(ValueMap());
    record["nail_pic"] = Value(ValueVector{Value("1_nailPic_1700000000000.png"), Value("美甲 二.png")});
    record["cake_pic"] = Value(ValueVector());
    // The smallest int, written as a subtraction because 2147483648 does not fit an int and its
    // negation would have a wider type.
    record["KEY_FINGER_INDEX"] = Value(-2147483647 - 1);
    record["big"] = Value(1e300);
    record["yes"] = Value(true);
    record["no"] = Value(false);
    // The text already holds an escaped ampersand, so it must be escaped again on writing: "&amp;"
    // has to come back as those five characters, not as "&". The "]]>" may not stand unescaped in
    // XML text either.
    record["markup"] = Value("<a href=\"x\">&amp;</a> ]]> 'q'");
    // XML parsers turn a literal "\r\n" or lone "\r" into "\n", so the carriage returns survive
    // only if the writer does not emit them as plain characters.
    record["lines"] = Value("一\r\n二\r三\n\t四");
    record["spaces"] = Value("   ");
    // The literal is split because a \x escape takes in every hex digit that follows: the "e" of
    // "esc" would otherwise become part of \x07.
    record["control"] =
        Value(std::string("bell\x07"
                          "esc\x1b"));
    record["mixed"] =
        Value(ValueVector{Value(1), Value(ValueVector{Value(ValueMap{{"深", Value("层")}})}), Value(0.5f)});
    return record;
}

// Gives each test its own writable folder and an empty list of logged lines, so counts of log
// lines start from zero.
class PropertyListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileUtils::getInstance()->setWritablePath(_dir.path());
        setLogObserver([this](const std::string& line) { _logged.push_back(line); });
    }
    // The observer holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { setLogObserver(nullptr); }

    // Passes the length along instead of relying on a terminator. A caller that leaves out error
    // only looks at the returned map.
    ValueMap parse(const std::string& text, std::string* error = nullptr)
    {
        return PropertyList::parseValueMap(text.data(), text.size(), error);
    }

    TempDir _dir;
    std::vector<std::string> _logged;
};

} // namespace

TEST_F(PropertyListTest, NestedRecordsRoundTripExactlyThroughAFile)
{
    FileUtils* files = FileUtils::getInstance();
    ValueMap record = sampleRecord();
    ASSERT_TRUE(files->writeToFile(record, "record.plist"));
    // Written under a bare name but read by full path, which also shows that the bare name
    // resolved to the writable folder.
    ValueMap back = files->getValueMapFromFile(_dir.file("record.plist"));
    EXPECT_EQ(Value(back), Value(record)) << Value(back).getDescription();

    // The kind is checked besides the value: the smallest int must stay an Integer, and 1e300,
    // which no int can hold, a Double.
    EXPECT_EQ(back["KEY_FINGER_INDEX"].getType(), Value::Type::Integer);
    EXPECT_EQ(back["big"].getType(), Value::Type::Double);
    EXPECT_EQ(back["yes"].getType(), Value::Type::Boolean);
    EXPECT_EQ(back["lines"].asString(), "一\r\n二\r三\n\t四");
    EXPECT_EQ(back["spaces"].asString(), "   ");
    EXPECT_EQ(back["KEY_STICKERS_INFO"].asValueMap().at("贴纸/星星.png").asValueMap().at("rotation").asFloat(), -45.5f);

    // Writing what was read gives the same bytes: the format is stable.
    ASSERT_TRUE(files->writeToFile(back, "again.plist"));
    EXPECT_EQ(files->getStringFromFile(_dir.file("again.plist")), files->getStringFromFile(_dir.file("record.plist")));
}

TEST_F(PropertyListTest, ArraysRoundTripAsTheRoot)
{
    FileUtils* files = FileUtils::getInstance();
    // The elements cover a string, a dict, an empty array and a real directly under the root.
    ValueVector list{Value("第一"), Value(ValueMap{{"k", Value(2)}}), Value(ValueVector()), Value(3.25)};
    ASSERT_TRUE(files->writeValueVectorToFile(list, "list.plist"));
    EXPECT_EQ(Value(files->getValueVectorFromFile(_dir.file("list.plist"))), Value(list));
    // A dict reader given an array file answers empty, and says why.
    EXPECT_TRUE(files->getValueMapFromFile(_dir.file("list.plist")).empty());
    // The count covers the whole test, so the write and the correct array read above must have
    // logged nothing.
    EXPECT_EQ(_logged.size(), 1u);
}

TEST_F(PropertyListTest, WritesTheAppleHeaderSortedKeysAndTypedElements)
{
    // The keys are given out of order to show the sorting. 0.1f must appear as 0.1, not as its
    // widened value 0.10000000149..., and a null value, having no element of its own, is written
    // as an empty string.
    ValueMap map{{"b", Value(0.1f)}, {"a", Value(7)}, {"c", Value(true)}, {"d", Value()}, {"e", Value(ValueMap())}};
    std::string text = PropertyList::serialize(map);
    EXPECT_EQ(text, std::string(kPrologue) +
                        "<plist version=\"1.0\">\n"
                        "<dict>\n"
                        "\t<key>a</key>\n"
                        "\t<integer>7</integer>\n"
                        "\t<key>b</key>\n"
                        "\t<real>0.1</real>\n"
                        "\t<key>c</key>\n"
                        "\t<true/>\n"
                        "\t<key>d</key>\n"
                        "\t<string></string>\n"
                        "\t<key>e</key>\n"
                        "\t<dict/>\n"
                        "</dict>\n"
                        "</plist>\n");
}

TEST_F(PropertyListTest, ReadsHandWrittenListsWithEveryElementKind)
{
    // Most entries probe one leniency: padding around a number, an exponent, a character
    // reference, CDATA, a comment, a repeated key, a key without a value, and unknown elements
    // both in a dict and in an array.
    std::string text = std::string(kPrologue) +
                       "<plist version=\"1.0\">\n<dict>\n"
                       "  <key>maxParticles</key><integer> 120 </integer>\n"
                       "  <key>angle</key><real>90.5</real>\n"
                       "  <key>exponent</key><real>-1.5E2</real>\n"
                       "  <key>name</key><string>a &amp; b &#x4E2D;</string>\n"
                       "  <key>raw</key><string><![CDATA[<raw> & more]]></string>\n"
                       "  <key>when</key><date>2024-01-01T00:00:00Z</date>\n"
                       "  <key>blob</key><data>AAEC</data>\n"
                       "  <!-- a comment between entries -->\n"
                       "  <key>millis</key><integer>1700000000000</integer>\n"
                       "  <key>dup</key><string>first</string><key>dup</key><string>second</string>\n"
                       "  <key>orphan</key>\n"
                       "  <key>odd</key><unknown>skipped</unknown>\n"
                       "  <key>badInt</key><integer>twelve</integer>\n"
                       "  <key>empty</key><string/>\n"
                       "  <key>list</key><array><true/><false/><mystery/><integer>-3</integer></array>\n"
                       "</dict>\n</plist>\n";
    // The error must stay empty although several entries are unusable: those are dropped or
    // defaulted without failing the list.
    std::string error;
    ValueMap map = parse(text, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(map["maxParticles"], Value(120));
    EXPECT_EQ(map["angle"], Value(90.5));
    EXPECT_EQ(map["exponent"], Value(-150.0));
    EXPECT_EQ(map["name"], Value("a & b 中"));
    EXPECT_EQ(map["raw"], Value("<raw> & more"));
    EXPECT_EQ(map["when"], Value("2024-01-01T00:00:00Z"));
    // Data stays as its base64 text and is not decoded; dates are likewise kept as strings.
    EXPECT_EQ(map["blob"], Value("AAEC"));
    // 1700000000000 is beyond the int limit of 2147483647, so an integer element of that size is
    // read as a double.
    EXPECT_EQ(map["millis"], Value(1700000000000.0));
    EXPECT_EQ(map["dup"], Value("second"));
    // An integer that cannot be parsed keeps its key with the value 0, unlike an unknown element,
    // which takes its key with it.
    EXPECT_EQ(map["badInt"], Value(0));
    EXPECT_EQ(map["empty"], Value(""));
    // The unknown element leaves no gap: four children give three values.
    EXPECT_EQ(map["list"], Value(ValueVector{Value(true), Value(false), Value(-3)}));
    // count() is used because operator[] would insert the very key that should be absent.
    EXPECT_EQ(map.count("orphan"), 0u);
    EXPECT_EQ(map.count("odd"), 0u);
}

TEST_F(PropertyListTest, ReadsUtf16FilesWithAByteOrderMark)
{
    std::u16string text =
        u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist version=\"1.0\"><dict>"
        u"<key>名</key><string>艾玛</string></dict></plist>";
    // The size is in bytes, so the number of char16_t units is multiplied by their size. The
    // result is compared with narrow literals, so the text must have been converted on the way in.
    ValueMap map = PropertyList::parseValueMap(text.data(), text.size() * sizeof(char16_t));
    EXPECT_EQ(map["名"], Value("艾玛"));
}

TEST_F(PropertyListTest, MalformedInputReadsAsEmptyWithAReason)
{
    // Ten levels past the limit, with every tag closed, so the XML itself is well formed.
    std::string deep = "<plist>";
    for (int i = 0; i < PropertyList::kMaxDepth + 10; ++i) deep += "<array>";
    for (int i = 0; i < PropertyList::kMaxDepth + 10; ++i) deep += "</array>";
    deep += "</plist>";
    struct Case {
        const char* label;
        std::string text;
    };
    const Case cases[] = {
        {"no bytes", ""},
        {"not XML", "this is not a property list"},
        {"binary list", std::string("bplist00\xd1\x01\x02", 11)},
        {"unclosed element", "<plist><dict><key>a</key><string>x</dict></plist>"},
        {"truncated", std::string(kPrologue) + "<plist version=\"1.0\">\n<dict>\n\t<key>a</key>\n\t<str"},
        {"empty plist", "<plist version=\"1.0\"></plist>"},
        {"unknown root", "<plist><colour>red</colour></plist>"},
        {"array root", "<plist><array><string>x</string></array></plist>"},
        {"too deep", deep},
    };
    // Each text is tried twice: directly, where the reason arrives in error, and through a file,
    // where it must arrive as exactly one log line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_TRUE(parse(c.text, &error).empty());
        EXPECT_FALSE(error.empty());

        std::string path = _dir.file("bad.plist");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before it is read back.
        std::ofstream(path, std::ios::binary) << c.text;
        _logged.clear();
        EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile(path).empty());
        EXPECT_EQ(_logged.size(), 1u);
    }
}

TEST_F(PropertyListTest, NestingUpToTheLimitIsRead)
{
    // Exactly kMaxDepth arrays must still be accepted; neither the plist element nor the innermost
    // string counts as a level.
    std::string text = "<plist>";
    for (int i = 0; i < PropertyList::kMaxDepth; ++i) text += "<array>";
    text += "<string>bottom</string>";
    for (int i = 0; i < PropertyList::kMaxDepth; ++i) text += "</array>";
    text += "</plist>";
    Value root;
    // Uses the general parse() because the root is an array, which parseValueMap() would refuse.
    ASSERT_TRUE(PropertyList::parse(text.data(), text.size(), root));
    const Value* level = &root;
    // Each step goes down one array, so after kMaxDepth steps level points at the string. The size
    // is asserted first, since indexing an empty vector would be undefined.
    for (int i = 0; i < PropertyList::kMaxDepth; ++i) {
        ASSERT_EQ(level->asValueVector().size(), 1u);
        level = &level->asValueVector()[0];
    }
    EXPECT_EQ(*level, Value("bottom"));
}
