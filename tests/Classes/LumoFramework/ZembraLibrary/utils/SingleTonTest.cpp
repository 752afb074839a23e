/*
 * Lets eight threads ask for a singleton's first instance at once, then checks that they all got
 * the same pointer and that the constructor ran once.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/SingleTon.h"

namespace {

int g_constructions = 0;

class Counted : public SingleTon<Counted> {
public:
    Counted() { ++g_constructions; }
    int value = 7;
};

} // namespace

TEST(SingleTon, EveryCallFromAnyThreadGetsTheOneInstanceBuiltOnce)
{
    std::vector<Counted*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        // Each thread writes only its own slot of a vector sized beforehand, so the slots need no
        // lock.
        threads.emplace_back([&seen, i] { seen[i] = Counted::getInstance(); });
    }
    for (auto& t : threads) t.join();
    for (Counted* p : seen) EXPECT_EQ(p, Counted::getInstance());
    EXPECT_EQ(g_constructions, 1);
    EXPECT_EQ(Counted::getInstance()->value, 7);
}
