/*
 * Checks the calls the more-games manager passes to Java and the offer wall rewards that come back
 * on a Java thread. The desktop Java side answers no to the questions asked here, so the tests
 * compare recorded calls and error log lines. The manager and the call record are shared, so each
 * test drains the record before the calls it checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "LumoFramework/ZembraLibrary/moregame/RVMGManager.h"
#include "platform/android/JavaTestSupport.h"

using namespace testing_support;

namespace {

const char* const kMoreGame = "com/lumo/salon/moregame/ZBMoreGame";

class RewardListener : public ZBMoreGameDelegate {
public:
    // Runs on the thread that delivers the reward; its id is kept so that the test can compare it
    // with its own.
    void onIntegralWallReward(const std::string& amount) override
    {
        rewards.push_back(amount);
        thread = std::this_thread::get_id();
    }
    std::vector<std::string> rewards;
    std::thread::id thread;
};

} // namespace

TEST(MoreGames, TheIconIsAlways60By60AndJavaGetsWidthHeightXY)
{
    drainJavaCalls();
    // The 7 and 9 asked for are ignored, and the size goes to Java ahead of the position.
    RVMGManager::getInstance()->showMoreGameIcon(100, 200, 7, 9);
    EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{"showMoreGameIcon(60, 60, 100, 200)"});
}

TEST(MoreGames, QuestionsReachJavaAndTheDesktopHasNoMoreGames)
{
    drainJavaCalls();
    RVMGManager* manager = RVMGManager::getInstance();
    EXPECT_FALSE(manager->hasMoreGame());
    EXPECT_FALSE(manager->hasIntegralWall());
    EXPECT_FALSE(manager->hasMoreGameIcon());
    LogCapture log;
    manager->showMoreGame();
    manager->hideMoreGameIcon();
    // This call and the next leave no trace among the Java calls: five of the seven manager calls
    // are recorded.
    manager->clickMoreGameIcon();
    manager->activeIntegralWallReward();
    EXPECT_EQ(drainJavaCalls(), (std::vector<std::string>{"hasMoreGame()", "hasIntegralWall()", "hasMoreGameIcon()",
                                                          "showMoreGame()", "hideMoreGameIcon()"}));
    EXPECT_EQ(log.jniErrors(), std::vector<std::string>{"JNI call showMoreGame() ---->!"});
}

TEST(MoreGames, OfferWallRewardsReachTheListenersAsTextOnTheJavaThread)
{
    RewardListener listener;
    RVMGManager::getInstance()->addDelegate(&listener);
    {
        LogCapture log;
        callStatic(kMoreGame, "fireIntegralWallReward", "(I)V", 3);
        EXPECT_EQ(log.jniErrors(), std::vector<std::string>{"JNI onIntegralWallReward"}) << "before any offer wall";
    }
    drainJavaCalls();
    RVMGManager::getInstance()->showIntegralWall();
    EXPECT_EQ(drainJavaCalls(), std::vector<std::string>{"showIntegralWall()"});
    {
        LogCapture log;
        callStatic(kMoreGame, "fireIntegralWallReward", "(I)V", 25);
        EXPECT_EQ(log.jniErrors(),
                  (std::vector<std::string>{"JNI onIntegralWallReward", "JNI onIntegralWallReward in"}));
    }
    RVMGManager::getInstance()->removeDelegate(&listener);
    callStatic(kMoreGame, "fireIntegralWallReward", "(I)V", 4);
    // Only 25 arrived: 3 came before the wall was shown, and 4 after the listener was removed.
    EXPECT_EQ(listener.rewards, std::vector<std::string>{"25"});
    EXPECT_NE(listener.thread, std::this_thread::get_id());
}
