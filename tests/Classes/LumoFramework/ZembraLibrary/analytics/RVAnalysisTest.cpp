/*
 * Checks what the analytics calls hand to Java, by comparing the recorded Java calls and, for some
 * events, the last JSON line of analytics.log. The recorded calls are emptied before each test,
 * and each drain empties them again, so a check sees just the calls made since the last one. Timed
 * events run on an overridden engine clock.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LumoFramework/ZembraLibrary/analytics/RVAnalysis.h"
#include "engine/base/Clock.h"
#include "platform/android/JavaTestSupport.h"

using namespace testing_support;

namespace {

// The last line the Java side appended to analytics.log.
nlohmann::json lastLoggedEvent()
{
    std::ifstream in(JavaSideEnvironment::writablePath() + "analytics.log");
    std::string line, last;
    while (std::getline(in, line)) last = line;
    // With false as the last argument the parser does not throw; an empty or broken last line
    // comes back as a discarded value.
    return nlohmann::json::parse(last, nullptr, false);
}

class Analytics : public ::testing::Test {
protected:
    void SetUp() override { drainJavaCalls(); }
    // The override is global, so it is dropped here, or later tests would run on a frozen clock.
    void TearDown() override { engine::setTimeOverrideMillis(-1); }
    RVAnalysis* analysis = RVAnalysis::getInstance();
};

} // namespace

TEST_F(Analytics, APlainEventReachesJavaWithAnEmptyThirdTextAndIsLogged)
{
    analysis->sendEvent("Click_GiftRoom", "Click_GiftRoom");
    analysis->sendEvent("", "");
    EXPECT_EQ(drainJavaCalls(),
              (std::vector<std::string>{"sendEvent(Click_GiftRoom, Click_GiftRoom, )", "sendEvent(, , )"}));
    // The last line belongs to the second call, hence the empty texts.
    nlohmann::json event = lastLoggedEvent();
    EXPECT_EQ(event["event"], "");
    EXPECT_EQ(event["label"], "");
}

TEST_F(Analytics, ParametersTravelAsAHashMapWithTheirTextsIntact)
{
    analysis->sendEvent("SharePhotoID", "姓名", {{"girl", "艾玛"}, {"颜色", "红"}, {"empty", ""}});
    EXPECT_EQ(drainJavaCalls(),
              std::vector<std::string>{"sendEvent(SharePhotoID, 姓名, {empty=, girl=艾玛, 颜色=红})"});
    nlohmann::json event = lastLoggedEvent();
    EXPECT_EQ(event["value"], "姓名");
    EXPECT_EQ(event["params"], (nlohmann::json{{"girl", "艾玛"}, {"颜色", "红"}, {"empty", ""}}));
}

TEST_F(Analytics, TimedEventsSendTheWholeSecondsSinceTheLastBegin)
{
    struct Step {
        const char* what;
        int64_t atMillis;
        const char* name;
        const char* expectedValue;
    };
    // One start for every name; both ends are whole seconds.
    const Step steps[] = {
        {"end", 1700000000500, "NoBegin", "1700000000"},
        {"begin", 1000000, "A", nullptr},
        {"begin", 1005000, "B", nullptr},
        {"end", 1010000, "A", "5"},
        {"begin", 2000900, "C", nullptr},
        {"end", 2002800, "C", "2"},
        {"begin", 3000000, "D", nullptr},
        {"end", 3001900, "D", "1"},
    };
    // NoBegin has to come first: no start is stored yet, so 1700000000500 ms gives 1700000000 - 0.
    // B's begin replaces A's, so ending A at 1010 s gives 1010 - 1005 = 5, not 10. Each end is cut
    // to seconds before subtracting: C gives 2002 - 2000 = 2 and D 3001 - 3000 = 1, though both
    // lasted 1900 ms.
    for (const Step& step : steps) {
        engine::setTimeOverrideMillis(step.atMillis);
        if (std::string(step.what) == "begin") {
            analysis->beginEvent(step.name);
            EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{});
        } else {
            analysis->endEvent(step.name);
            EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{std::string("sendEvent(") + step.name + ", " +
                                                                 step.expectedValue + ", )"});
        }
    }
}

TEST_F(Analytics, AttributionTokensAreDroppedSilently)
{
    LogCapture log;
    analysis->sendAdjustEvent("a1b2c3");
    EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{});
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

TEST_F(Analytics, DebugModeAndTheSessionEndReachJava)
{
    analysis->setDebugMode(true);
    EXPECT_TRUE(analysis->getDebugMode());
    analysis->setDebugMode(false);
    EXPECT_FALSE(analysis->getDebugMode());
    analysis->endSession();
    // Each getDebugMode() asks Java again, so the reads appear between the writes.
    EXPECT_EQ(drainJavaCalls(), (std::vector<std::string>{"setDebugMode(true)", "getDebugMode()", "setDebugMode(false)",
                                                          "getDebugMode()", "endSession()"}));
}
