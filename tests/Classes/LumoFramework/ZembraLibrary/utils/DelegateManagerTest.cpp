/*
 * Exercises a registry of listener pointers through adding, removing, saving and restoring, and
 * sending an event to the listeners it holds. A called listener appends its own address to the
 * shared list g_heard, so a test can read both who was reached and in what order. The fixture
 * empties that list before each test and supplies a new registry. Storage order follows the
 * address, so some tests use real array elements and others use invented addresses that are stored
 * and compared but never called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/DelegateManager.h"

namespace {

class Listener;
std::vector<const Listener*> g_heard;

class Listener {
public:
    virtual void onEvent(int value, const std::string& text)
    {
        g_heard.push_back(this);
        lastValue = value;
        lastText = text;
    }
    int lastValue = 0;
    std::string lastText;
};

Listener* fakeAddress(uintptr_t address)
{
    // The result points at no object, so a test using it may store and compare it but must not
    // dispatch to it.
    return reinterpret_cast<Listener*>(address);
}

class DelegateManagerTest : public ::testing::Test {
protected:
    void SetUp() override { g_heard.clear(); }
    DelegateManager<Listener> registry;
};

} // namespace

TEST_F(DelegateManagerTest, ListenersAreHeardOnceEachInAscendingAddressOrder)
{
    // Array elements have ascending addresses, which separate local variables would not promise,
    // so the expected order is known.
    Listener pair[2];
    registry.addDelegate(&pair[1]);
    registry.addDelegate(&pair[0]);
    registry.addDelegate(&pair[1]);
    registry.dispatchDelegateEvent(&Listener::onEvent, 5, std::string("five"));
    ASSERT_EQ(g_heard, (std::vector<const Listener*>{&pair[0], &pair[1]}));
    EXPECT_EQ(pair[0].lastValue, 5);
    EXPECT_EQ(pair[1].lastText, "five");
}

TEST_F(DelegateManagerTest, RemovingAListenerAddedTwiceSilencesIt)
{
    Listener a, b;
    registry.addDelegate(&a);
    registry.addDelegate(&a);
    registry.addDelegate(&b);
    registry.removeDelegate(&a);
    // Removing null must leave the other entries alone: b is still heard below.
    registry.removeDelegate(nullptr);
    registry.dispatchDelegateEvent(&Listener::onEvent, 1, std::string());
    EXPECT_EQ(g_heard, (std::vector<const Listener*>{&b}));
}

TEST_F(DelegateManagerTest, AddressesWithTheTopBitSetComeFirst)
{
    Listener* low = fakeAddress(0x1000);
    // With 64-bit addresses the shift is 63, giving 0x8000000000002000. Read as a signed number
    // that is negative, so it sorts before 0x1000 and 0x7000.
    Listener* high = fakeAddress(uintptr_t(1) << (sizeof(uintptr_t) * 8 - 1) | 0x2000);
    Listener* middle = fakeAddress(0x7000);
    registry.addDelegates({low, middle, high});
    EXPECT_EQ(registry.getStoredDelegates(), (std::vector<Listener*>{high, low, middle}));
}

TEST_F(DelegateManagerTest, AddressesThatShareTheirLow32BitsAreBothKept)
{
    if (sizeof(void*) < 8) GTEST_SKIP() << "32-bit addresses cannot collide";
    // Both addresses end in 00001000 and differ only above bit 31, so a key cut to 32 bits would
    // merge them.
    Listener* first = fakeAddress(0x100001000);
    Listener* second = fakeAddress(0x200001000);
    registry.addDelegate(first);
    registry.addDelegate(second);
    EXPECT_EQ(registry.getStoredDelegates(), (std::vector<Listener*>{first, second}));
}

TEST_F(DelegateManagerTest, SavedListenersRestoreTheSameSetAndOrder)
{
    Listener three[3];
    registry.addDelegates({&three[2], &three[0], &three[1]});
    // A separate vector, so it outlives the clearing of the registry and can be fed back in.
    std::vector<Listener*> saved = registry.getStoredDelegates();
    registry.clearDelegates();
    EXPECT_TRUE(registry.getStoredDelegates().empty());
    registry.addDelegates(saved);
    EXPECT_EQ(registry.getStoredDelegates(), saved);
    EXPECT_EQ(saved, (std::vector<Listener*>{&three[0], &three[1], &three[2]}));
}

namespace {

// Changes the registry from inside its own call.
class Meddler : public Listener {
public:
    DelegateManager<Listener>* registry = nullptr;
    Listener* toRemove = nullptr;
    Listener* toAdd = nullptr;
    void onEvent(int value, const std::string& text) override
    {
        // Recorded before the registry changes, so a listener that removes itself still counts as
        // heard.
        Listener::onEvent(value, text);
        if (toRemove) registry->removeDelegate(toRemove);
        if (toAdd) registry->addDelegate(toAdd);
    }
};

int heardCount(const Listener* listener)
{
    return static_cast<int>(std::count(g_heard.begin(), g_heard.end(), listener));
}

} // namespace

TEST_F(DelegateManagerTest, ChangesDuringTheWalkSkipTheRemovedAndKeepTheAddedForLater)
{
    // An array, so the walk order is m[0], m[1], m[2].
    Meddler m[3];
    Meddler extra;
    for (Meddler* each : {&m[0], &m[1], &m[2], &extra}) each->registry = &registry;
    // The walk calls m[0], which drops m[2] and adds extra, then m[1], which drops itself. m[2] is
    // gone by its turn.
    m[0].toRemove = &m[2];
    m[0].toAdd = &extra;
    m[1].toRemove = &m[1];
    registry.addDelegates({&m[0], &m[1], &m[2]});

    registry.dispatchDelegateEvent(&Listener::onEvent, 2, std::string("two"));
    EXPECT_EQ(heardCount(&m[0]), 1);
    EXPECT_EQ(heardCount(&m[1]), 1) << "removing itself ends nothing";
    EXPECT_EQ(heardCount(&m[2]), 0) << "left before its turn";
    EXPECT_EQ(heardCount(&extra), 0) << "joined during the walk";

    g_heard.clear();
    // The registry now holds m[0] and extra. m[0] still asks to remove m[2], which is already
    // absent.
    m[0].toAdd = nullptr;
    registry.dispatchDelegateEvent(&Listener::onEvent, 3, std::string());
    EXPECT_EQ(heardCount(&m[0]), 1);
    EXPECT_EQ(heardCount(&extra), 1);
    EXPECT_EQ(g_heard.size(), 2u);
}
