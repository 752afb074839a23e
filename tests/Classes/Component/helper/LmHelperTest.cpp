/*
 * Checks a set of static helpers for dates, settings flags, random values, text splitting and
 * delayed or animated nodes. Most tests call one helper and compare its result with a worked
 * value, while the stage tests step a scene frame by frame and look at its children. Clock
 * override, random seed, settings store, file paths and director are shared by the whole process,
 * so tests set what they depend on, and the fixtures undo their overrides in TearDown. Random
 * tests seed the generator first wherever an exact value or a share of hits matters.
 */
#include "Component/helper/LmHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/DrawingStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

using testing_support::LogCapture;
using testing_support::TempDir;
using Date = LmHelper::kDate;

namespace {

// 24 * 60 * 60 * 1000; adding it moves a time to the same hour of the next UTC day.
const int64_t kDayMillis = 86400000;
// 2000-02-29 00:00:00 UTC.
const int64_t kLeapDayMillis = 951782400000;
// The helpers log this text and carry on, so tests look for it in the captured log instead of
// expecting the process to stop.
const char* const kMinAboveMax = "Assert failed: 最小值大于最大值错误";

// Sets the calendar fields alone, which is enough for absDay: the time of day has no influence on
// its count.
Date date(int year, int month, int day)
{
    Date d;
    d.year = year;
    d.month = month;
    d.day = day;
    return d;
}

// The settings store in a fresh writable folder.
class LmHelperSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder must be switched before the reload, so that the store reads from the empty
        // folder and no key saved by an earlier test answers.
        engine::FileUtils::getInstance()->setWritablePath(_writable.path());
        engine::SettingsStore::getInstance()->reload();
    }
    // A value of -1 ends the override; without it later tests would run on a frozen clock.
    void TearDown() override { engine::setTimeOverrideMillis(-1); }

    TempDir _writable;
};

// One instant, the hour offset to apply, and the calendar fields expected after the offset. The
// name becomes part of the test name, so it must be unique and hold just letters, digits and
// underscores.
struct DateCase {
    const char* name;
    int64_t millis;
    int hours;
    int year, month, day, hour, minute, second;
};

// GoogleTest finds this overload by the argument's type and prints the name on failure instead of
// the raw bytes of the struct.
void PrintTo(const DateCase& c, std::ostream* os)
{
    *os << c.name;
}

// Rows sit on boundaries. 1704067199000 is 2023-12-31 23:59:59 UTC, and eight hours more give
// 2024-01-01 07:59:59. For -1000 the division has to round down: second -1 belongs to day -1 at
// 23:59:59, whereas truncation would put it in day 0.
const DateCase kDates[] = {
    {"epoch_in_utc_plus_8", 0, 8, 1970, 1, 1, 8, 0, 0},
    {"leap_day", kLeapDayMillis, 0, 2000, 2, 29, 0, 0, 0},
    {"day_after_leap_day", kLeapDayMillis + kDayMillis, 0, 2000, 3, 1, 0, 0, 0},
    {"last_second_of_a_year", 1704067199999, 0, 2023, 12, 31, 23, 59, 59},
    {"offset_crosses_new_year", 1704067199000, 8, 2024, 1, 1, 7, 59, 59},
    {"century_without_leap_day", 4107456000000 + kDayMillis, 0, 2100, 3, 1, 0, 0, 0},
    // Past the end of a 32-bit count of seconds.
    {"after_2038", 2147483648000, 0, 2038, 1, 19, 3, 14, 8},
    {"before_1970", -1000, 0, 1969, 12, 31, 23, 59, 59},
};

class LmHelperDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(LmHelperDates, BreaksMillisecondsIntoADate)
{
    const DateCase& c = GetParam();
    Date d = LmHelper::convertToDate(c.millis, c.hours);
    EXPECT_EQ(d.year, c.year);
    EXPECT_EQ(d.month, c.month);
    EXPECT_EQ(d.day, c.day);
    EXPECT_EQ(d.hour, c.hour);
    EXPECT_EQ(d.minute, c.minute);
    EXPECT_EQ(d.second, c.second);
    // The date keeps the instant it was given, without the offset: the epoch row expects hour 8
    // but still millis 0.
    EXPECT_EQ(d.millis, c.millis);
}

INSTANTIATE_TEST_SUITE_P(Dates, LmHelperDates, ::testing::ValuesIn(kDates),
                         [](const ::testing::TestParamInfo<DateCase>& info) { return std::string(info.param.name); });

TEST(LmHelperTime, DatesAgreeWithTheCLibraryOverThreeCenturies)
{
    // A fixed seed makes a failing sample come back on the next run; the streamed seconds identify
    // it.
    engine::seedRandom48(7);
    for (int i = 0; i < 3000; ++i) {
        // 1970 to about 2270, whole seconds.
        int64_t seconds = static_cast<int64_t>(engine::random48()) * 4;
        std::time_t t = static_cast<std::time_t>(seconds);
        std::tm utc{};
        // The C library serves as the reference. It counts years from 1900 and months from 0,
        // hence the + 1900 and + 1 below.
        gmtime_r(&t, &utc);
        // The extra 999 ms must be dropped, not rounded up into the next second.
        Date d = LmHelper::convertToDate(seconds * 1000 + 999, 0);
        ASSERT_EQ(d.year, utc.tm_year + 1900) << seconds;
        ASSERT_EQ(d.month, utc.tm_mon + 1) << seconds;
        ASSERT_EQ(d.day, utc.tm_mday) << seconds;
        ASSERT_EQ(d.hour, utc.tm_hour) << seconds;
        ASSERT_EQ(d.minute, utc.tm_min) << seconds;
        ASSERT_EQ(d.second, utc.tm_sec) << seconds;
        // absDay counts the same days.
        ASSERT_EQ(LmHelper::absDay(d) - LmHelper::absDay(date(1970, 1, 1)), seconds / 86400) << seconds;
    }
}

TEST(LmHelperTime, AbsDayCountsFromTheFirstDayOfYearOne)
{
    // The count starts at 0, so the last day of the 365-day year 1 is 364.
    EXPECT_EQ(LmHelper::absDay(date(1, 1, 1)), 0);
    EXPECT_EQ(LmHelper::absDay(date(1, 12, 31)), 364);
    // 2000 is divisible by 400 and has a leap day: 31 + 29 = 60. 1900 is divisible by 100 but not
    // by 400, so the next line expects 31 + 28 = 59.
    EXPECT_EQ(LmHelper::absDay(date(2000, 3, 1)) - LmHelper::absDay(date(2000, 1, 1)), 60);
    EXPECT_EQ(LmHelper::absDay(date(1900, 3, 1)) - LmHelper::absDay(date(1900, 1, 1)), 59);
}

TEST(LmHelperTime, ClockReadsTheEngineClock)
{
    engine::setTimeOverrideMillis(1772366400123);
    EXPECT_EQ(LmHelper::currentTimeMillis(), 1772366400123);
    EXPECT_EQ(LmHelper::currentTimeMillisString(), "1772366400123");
    // 2026-03-01 12:00 UTC is 20:00 in UTC+8.
    Date now = LmHelper::currentTimeDate();
    EXPECT_EQ(now.year, 2026);
    EXPECT_EQ(now.month, 3);
    EXPECT_EQ(now.day, 1);
    EXPECT_EQ(now.hour, 20);
    // The six fields are passed in the order year, month, day, hour, minute, second, and the 123
    // ms do not show.
    EXPECT_EQ(LmHelper::getCurrentTimeFormat("%d/%02d/%02d %02d:%02d:%02d"), "2026/03/01 20:00:00");
    engine::setTimeOverrideMillis(-1);
    EXPECT_EQ(LmHelper::atos(static_cast<int64_t>(-42)), "-42");
}

TEST(LmHelperTime, DateFormatTakesOnlyIntegerConversions)
{
    // 3723000 ms is 3600 + 120 + 3 seconds, so the time of day becomes 01:02:03.
    Date d = LmHelper::convertToDate(kLeapDayMillis + 3723000, 0);
    EXPECT_EQ(LmHelper::convertToDateFormat(d, "%04d-%02d-%02d %02d:%02d:%02d"), "2000-02-29 01:02:03");
    EXPECT_EQ(LmHelper::convertToDateFormat(d, "%d%%"), "2000%");
    // Other int conversions pass too: 2000 is 7d0 in hexadecimal, month 2 is 2 in octal, and day
    // 29 comes out as the character 0x1d.
    EXPECT_EQ(LmHelper::convertToDateFormat(d, "%x %o %c"), "7d0 2 \x1d");
    EXPECT_EQ(LmHelper::convertToDateFormat(d, std::string(80, 'y')), std::string(63, 'y')) << "63 characters at most";
    LogCapture log;
    // Each of these would make printf read an argument of another type, read more than the six
    // ints supplied, or write through a pointer. The seven %d fail by count alone, and the lone %
    // is an unfinished conversion. The result is empty instead of partly formatted.
    for (const char* unsafe : {"%s", "%ld", "%n", "%*d", "%f", "%d%d%d%d%d%d%d", "%"}) {
        EXPECT_EQ(LmHelper::convertToDateFormat(d, unsafe), "") << unsafe;
    }
    EXPECT_TRUE(log.contains("not a date format"));
}

TEST_F(LmHelperSettings, NewDayIsTrueOnceWhenTheDateChanges)
{
    // Pins local time to UTC, so that the day does not depend on the machine's zone; tzset makes
    // the C library read the variable again. The checks below are EXPECT, not ASSERT, so a failure
    // still reaches the cleanup at the end.
    setenv("TZ", "UTC", 1);
    tzset();
    engine::setTimeOverrideMillis(1772366400000);
    LogCapture log;
    // With nothing stored yet, the call records today and answers false, so a first launch does
    // not count as a new day.
    EXPECT_FALSE(LmHelper::isNewDay()) << "the very first call";
    EXPECT_FALSE(LmHelper::isNewDay());
    EXPECT_TRUE(log.contains("==== Same day, Same year ===="));
    engine::setTimeOverrideMillis(1772366400000 + kDayMillis);
    EXPECT_TRUE(LmHelper::isNewDay());
    EXPECT_TRUE(log.contains("==== New Day !!! ===="));
    EXPECT_FALSE(LmHelper::isNewDay());

    // The same day of the year, a year later.
    engine::SettingsStore::getInstance()->setIntegerForKey("Year", 2025);
    // Turning the stored year back leaves the day of the year equal and the year different, which
    // a comparison of days alone would miss. The call also writes the current year back, as
    // checked below.
    EXPECT_TRUE(LmHelper::isNewDay());
    EXPECT_TRUE(log.contains("==== Same day, New Year, Also a New Day !!! ===="));
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("Year"), 2026);
    unsetenv("TZ");
    tzset();
}

TEST_F(LmHelperSettings, FirstTimeToDoIsTrueOnceEvenAcrossRestarts)
{
    EXPECT_TRUE(LmHelper::isFirstTimeToDo("isFirstGuideword"));
    EXPECT_FALSE(LmHelper::isFirstTimeToDo("isFirstGuideword"));
    EXPECT_TRUE(LmHelper::isFirstTimeToDo("another key"));
    // Stands in for a restart: values are read from storage again, so the false that follows shows
    // that the flag was saved by the call itself.
    engine::SettingsStore::getInstance()->reload();
    EXPECT_FALSE(LmHelper::isFirstTimeToDo("isFirstGuideword"));
}

TEST(LmHelperRandom, IntegersCoverTheirRangeBothEndsIncluded)
{
    engine::seedRandom48(11);
    std::set<int> seen;
    // With 300 draws over three values, leaving one out is practically impossible, and the seed
    // fixes the outcome anyway.
    for (int i = 0; i < 300; ++i) seen.insert(LmHelper::randomI(1, 3));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    for (int i = 0; i < 50; ++i) ASSERT_EQ(LmHelper::randomI(3, 3), 3);
    // The widest range does not overflow its span.
    engine::seedRandom48(11);
    // Takes the value that the helper will draw, then seeds again so that the helper gets the same
    // one.
    long draw = engine::random48();
    engine::seedRandom48(11);
    // The range holds 2^32 values, more than the draw can reach, so the modulus leaves the draw
    // whole and the result is minimum plus draw. A draw of 5 would give -2147483643.
    EXPECT_EQ(LmHelper::randomI(-2147483647 - 1, 2147483647), static_cast<int>(-2147483648LL + draw));
}

TEST(LmHelperRandom, EachDrawTakesOneValueOfTheGenerator)
{
    engine::seedRandom48(5);
    long first = engine::random48();
    long second = engine::random48();
    engine::seedRandom48(5);
    // The modulus is the number of values, 1000001, because both ends count.
    EXPECT_EQ(LmHelper::randomI(0, 1000000), static_cast<int>(first % 1000001));
    // Two decimals give (360 - 0 + 1) * 100 = 36100 steps of 0.01. A draw of 36099 becomes 360.99,
    // and one of 36100 wraps to 0.
    EXPECT_FLOAT_EQ(LmHelper::randomF(0, 360, 2), static_cast<float>(second % 36100) / 100.0f);
}

TEST(LmHelperRandom, FloatsRunPastTheMaximumByOneStep)
{
    engine::seedRandom48(3);
    float low = 1e9f, high = -1e9f;
    std::set<int> wholes;
    for (int i = 0; i < 20000; ++i) {
        float value = LmHelper::randomF(0, 360, 2);
        ASSERT_GE(value, 0.0f);
        // The small allowance covers float rounding near 361.
        ASSERT_LE(value, 360.99f + 1e-3f);
        low = std::min(low, value);
        high = std::max(high, value);
        // The cast cuts off the fraction. Draws for 5 to 10 run from 5.00 to 10.99, which is why
        // 10 turns up in the set like the other whole numbers.
        wholes.insert(static_cast<int>(LmHelper::randomF(5, 10, 2)));
    }
    EXPECT_LT(low, 1.0f);
    EXPECT_GT(high, 360.0f) << "values above the maximum belong to the range";
    EXPECT_EQ(wholes, (std::set<int>{5, 6, 7, 8, 9, 10}));
}

// Bad bounds must not reach the modulus, where 4 - 5 + 1 would be a division by zero.
TEST(LmHelperRandom, MinimumAboveMaximumIsReportedAndGivesTheMinimum)
{
    LogCapture log;
    EXPECT_EQ(LmHelper::randomI(5, 4), 5);
    EXPECT_FLOAT_EQ(LmHelper::randomF(2.0f, 1.0f, 0), 2.0f);
    EXPECT_TRUE(log.contains(kMinAboveMax));
}

TEST(LmHelperRandom, PercentToDoHitsItsShare)
{
    engine::seedRandom48(9);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) {
        ASSERT_TRUE(LmHelper::percentToDo(1.0f));
        ASSERT_FALSE(LmHelper::percentToDo(0.0f));
        if (LmHelper::percentToDo(0.3f)) ++hits;
    }
    // About 3000 hits are expected with a standard deviation near 46, so the limits lie more than
    // four deviations away.
    EXPECT_GT(hits, 2800);
    EXPECT_LT(hits, 3200);
}

TEST(LmHelperRandom, UUIDsAreLettersInGroups)
{
    engine::seedRandom48(13);
    for (bool lower : {true, false}) {
        std::string uuid = LmHelper::randomUUID(lower);
        // Groups of 8, 4, 4, 4 and 12 letters plus four hyphens make 36; the hyphens fall at 8,
        // 13, 18 and 23.
        ASSERT_EQ(uuid.size(), 36u);
        for (size_t i = 0; i < uuid.size(); ++i) {
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                EXPECT_EQ(uuid[i], '-') << uuid;
            } else if (lower) {
                EXPECT_TRUE(uuid[i] >= 'a' && uuid[i] <= 'z') << uuid;
            } else {
                EXPECT_TRUE(uuid[i] >= 'A' && uuid[i] <= 'Z') << uuid;
            }
        }
    }
    EXPECT_NE(LmHelper::randomUUID(false), LmHelper::randomUUID(false));
}

struct SplitCase {
    const char* text;
    const char* delimiter;
    std::vector<std::string> pieces;
};

// A text with n delimiters gives n + 1 pieces, so "a,b," gives three with an empty last one, and
// an empty text gives one empty piece, not an empty list.
TEST(LmHelperText, SplitKeepsEmptyPiecesAndWhiteSpace)
{
    const SplitCase cases[] = {
        {"a b", " ", {"a", "b"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,b,", ",", {"a", "b", ""}},
        {",a", ",", {"", "a"}},
        {"", ",", {""}},
        {" x , y ", ",", {" x ", " y "}},
        {"1::2::3", "::", {"1", "2", "3"}},
        {"no delimiter", ";", {"no delimiter"}},
    };
    for (const SplitCase& c : cases) EXPECT_EQ(LmHelper::split(c.text, c.delimiter), c.pieces) << c.text;
}

// An empty string is found at every position, so a search loop would never move forward; the
// helper logs this and returns the text as one piece.
TEST(LmHelperText, SplitWithAnEmptyDelimiterKeepsTheTextWhole)
{
    LogCapture log;
    EXPECT_EQ(LmHelper::split("abc", ""), std::vector<std::string>{"abc"});
    EXPECT_TRUE(log.contains("empty delimiter"));
}

// The openers are a set of single characters: "([" matches the lone [ in "f(x[y]". The closer is
// matched as a whole, as ">>" shows. A missing closer, or one that stands before the opener, gives
// an empty result.
TEST(LmHelperText, SplitEdgesTakesWhatIsBetweenTheLastOpenerAndTheCloser)
{
    struct {
        const char* text;
        const char* openers;
        const char* closer;
        const char* between;
    } cases[] = {
        {"x[abc]y", "[", "]", "abc"}, {"plain text", "[", "]", ""}, {"a[b[c]d", "[", "]", "c"},
        {"]a[", "[", "]", ""},        {"f(x[y]", "([", "]", "y"},   {"open[ but never closed", "[", "]", ""},
        {"[]", "[", "]", ""},         {"<<a>>b", "<", ">>", "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(LmHelper::splitEdges(c.text, c.openers, c.closer), c.between) << c.text;
}

// A running scene on the headless stage, with the hand picture (60 x 80) in the assets.
class LmHelperOnStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(_assets.file("content/public"));
        ASSERT_TRUE(testing_support::writePicture(_assets.file("content/public/guidance.png"), 60, 80,
                                                  [](int, int) { return engine::Color4B(0, 200, 0, 255); }));
        // The file utilities are shared by the process, so the old root and search paths are kept
        // here and put back in TearDown.
        engine::FileUtils* files = engine::FileUtils::getInstance();
        _savedRoot = files->getAssetRoot();
        _savedPaths = files->getSearchPaths();
        files->setAssetRoot(_assets.path());
        files->setSearchPaths({});
    }
    void TearDown() override
    {
        engine::FileUtils::getInstance()->setAssetRoot(_savedRoot);
        engine::FileUtils::getInstance()->setSearchPaths(_savedPaths);
    }

    // Turns seconds into frames of 1/60 s. The 0.5 rounds to the nearest frame, as 0.45 * 60 may
    // land just below 27 in float and would lose a frame.
    void run(float seconds) { _stage.stage().step(static_cast<int>(seconds * 60.0f + 0.5f), 1.0f / 60.0f); }

    TempDir _assets;
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
    testing_support::DrawingStage _stage{64, 64};
};

TEST_F(LmHelperOnStage, GuidanceHandSitsInTheTopRightCornerAndPulses)
{
    if (!_stage.isReady()) GTEST_SKIP() << _stage.failureReason();
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(200, 100));
    _stage.scene()->addChild(node);
    _stage.stage().step();

    LmHelper::addGuidanceToNode(node, engine::Vec2(0, 0));
    engine::Node* hand = node->getChildByTag(33333);
    ASSERT_NE(hand, nullptr);
    // The hand's centre lies half a picture in from the corner: 200 - 60 / 2 = 170 and 100 - 80 /
    // 2 = 60.
    EXPECT_EQ(hand->getPosition(), engine::Vec2(170, 60));
    EXPECT_EQ(hand->getLocalZOrder(), 100);
    EXPECT_EQ(hand->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // One pulse lasts two seconds, growing to 1.2 in the first and shrinking to 1.0 in the second,
    // so odd seconds find it large.
    run(1.0f);
    EXPECT_NEAR(hand->getScaleX(), 1.2f, 0.01f);
    run(1.0f);
    EXPECT_NEAR(hand->getScaleX(), 1.0f, 0.01f);
    run(1.0f);
    EXPECT_NEAR(hand->getScaleX(), 1.2f, 0.01f) << "forever";

    // A second call adds another hand instead of moving the first. Each removal takes one away,
    // and a removal with none left changes nothing.
    LmHelper::addGuidanceToNode(node, engine::Vec2(-10, 5));
    EXPECT_EQ(node->getChildrenCount(), 2u);
    LmHelper::removeGuidance(node);
    EXPECT_EQ(node->getChildrenCount(), 1u);
    LmHelper::removeGuidance(node);
    LmHelper::removeGuidance(node);
    EXPECT_EQ(node->getChildrenCount(), 0u);
}

TEST_F(LmHelperOnStage, MissingHandPictureGivesNoHand)
{
    std::filesystem::remove(_assets.file("content/public/guidance.png"));
    // The file utilities remember paths they have found, so the deleted picture could still be
    // reported as present without this.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    engine::Node* node = engine::Node::create();
    LmHelper::addGuidanceToNode(node, engine::Vec2(0, 0));
    EXPECT_EQ(node->getChildrenCount(), 0u);
}

TEST_F(LmHelperOnStage, DelayedCallRunsOnceAndLeavesNothingBehind)
{
    if (!_stage.isReady()) GTEST_SKIP() << _stage.failureReason();
    _stage.stage().step();
    size_t children = _stage.scene()->getChildrenCount();
    int calls = 0;
    std::string id = LmHelper::delayInvoked(
        0.5f, [&] { ++calls; }, nullptr);
    EXPECT_EQ(id.size(), 36u);
    // While the call is pending, the running scene carries one extra child; it is gone once the
    // call has been made.
    EXPECT_EQ(_stage.scene()->getChildrenCount(), children + 1);
    // 27 frames stay short of the 30 that make 0.5 s; the next 6 pass it.
    run(0.45f);
    EXPECT_EQ(calls, 0);
    run(0.1f);
    EXPECT_EQ(calls, 1);
    run(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(_stage.scene()->getChildrenCount(), children);
}

TEST_F(LmHelperOnStage, DelayedCallWaitsWhileItsNodeIsOffStage)
{
    if (!_stage.isReady()) GTEST_SKIP() << _stage.failureReason();
    engine::Node* holder = engine::Node::create();
    // The node has no parent yet, so this reference keeps it alive through the frames before it
    // joins the scene. The release at the end balances it.
    holder->retain();
    int calls = 0;
    LmHelper::delayInvoked(
        0.2f, [&] { ++calls; }, holder);
    run(1.0f);
    EXPECT_EQ(calls, 0) << "the holder is not on stage";
    _stage.scene()->addChild(holder);
    // Time off stage does not count towards the delay: the 0.2 s start here, and 18 frames cover
    // them.
    run(0.3f);
    EXPECT_EQ(calls, 1);
    holder->release();
}

TEST(LmHelperDelay, WithoutARunningSceneNothingIsCalled)
{
    // Leaves the director without a running scene to carry the call. An id is still returned, and
    // the zero delay would otherwise be due in the very next frame.
    engine::Director::getInstance()->reset();
    int calls = 0;
    std::string id = LmHelper::delayInvoked(
        0.0f, [&] { ++calls; }, nullptr);
    EXPECT_EQ(id.size(), 36u);
    engine::Director::getInstance()->mainLoop(1.0f);
    EXPECT_EQ(calls, 0);
}

} // namespace
