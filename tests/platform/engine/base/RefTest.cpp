/*
 * Follows objects through manual reference counting: a new Ref starts with one reference, retain
 * and release change the count, and autorelease leaves one release to the pool's next drain. The
 * creation helpers and containers build on this, so their tests check counts and pool contents as
 * well as results. Probe and Made add to a counter owned by the test, which shows the moment of
 * deletion. The pool is shared, so tests that fill it drain it before their counter goes out of
 * scope. The last tests watch the log through an observer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Map.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

using namespace engine;

namespace {

// Counts destructions so tests can see exactly when an object dies.
class Probe : public Ref {
public:
    // The counter is borrowed and must outlive the object, whose destructor writes to it.
    explicit Probe(int* deaths) : _deaths(deaths) {}
    ~Probe() override { ++*_deaths; }

private:
    int* _deaths;
};

// A two-phase class as the engine writes them: private constructor, static creates, init answering success.
class Made : public Ref {
public:
    // The helper passes the remaining argument to init, so succeed decides whether the caller gets
    // the object or null.
    static Made* create(int* deaths, bool succeed) { return engine::create(new Made(deaths), succeed); }
    static Made* createWithParts(int* deaths, std::string name, std::unique_ptr<int> part, int& calls)
    {
        // The name and part are passed on as rvalues, while calls stays an lvalue so that
        // initWithParts increments the caller's own counter.
        return engine::createWith(new Made(deaths), &Made::initWithParts, std::move(name), std::move(part), calls);
    }
    static Made* createFailing(int* deaths)
    {
        // The initialiser may also be a callable that takes the object, not just a member
        // function.
        return engine::createWith(new Made(deaths), [](Made&) { return false; });
    }
    // Has no init step, so creation cannot answer failure.
    static Made* createPlain(int* deaths) { return engine::autoreleased(new Made(deaths)); }

    bool init(bool succeed) { return succeed; }
    bool initWithParts(std::string&& name, std::unique_ptr<int> part, int& calls)
    {
        ++calls;
        _name = std::move(name);
        _part = std::move(part);
        return true;
    }
    ~Made() override { ++*_deaths; }

    std::string _name;
    std::unique_ptr<int> _part;

private:
    explicit Made(int* deaths) : _deaths(deaths) {}
    int* _deaths;
};

} // namespace

TEST(Ref, ReleaseOfLastOwnerDeletes)
{
    int deaths = 0;
    auto* p = new Probe(&deaths);
    p->retain();
    EXPECT_EQ(p->getReferenceCount(), 2u);
    p->release();
    EXPECT_EQ(deaths, 0);
    p->release();
    EXPECT_EQ(deaths, 1);
}

TEST(AutoreleasePool, DrainReleasesOnceAndKeepsRetainedObjects)
{
    int deaths = 0;
    auto* kept = new Probe(&deaths);
    kept->autorelease();
    // The pool now owes the release of the creation reference, so this retain is what keeps the
    // object alive: its count goes from 2 to 1 in the drain, while dropped goes from 1 to 0.
    kept->retain();
    auto* dropped = new Probe(&deaths);
    dropped->autorelease();
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(dropped));

    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(AutoreleasePool, ObjectsAutoreleasedWhileDrainingWaitForTheNextDrain)
{
    int deaths = 0;
    struct Spawner : Ref {
        int* deaths;
        explicit Spawner(int* d) : deaths(d) {}
        // Runs in the middle of a drain, and so adds to the pool while the pool is being emptied.
        ~Spawner() override { (new Probe(deaths))->autorelease(); }
    };
    (new Spawner(&deaths))->autorelease();
    AutoreleasePool::getInstance().drain();
    // Spawner does not count its own death, so 0 means that the new Probe survived the first
    // drain.
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 1u);
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
}

TEST(Creation, SuccessIsAutoreleasedAndTheDrainFreesIt)
{
    int deaths = 0;
    // Both objects are created before the loop starts, so both sit in the pool until the one drain
    // below.
    for (Made* made : {Made::create(&deaths, true), Made::createPlain(&deaths)}) {
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getReferenceCount(), 1u);
        EXPECT_TRUE(AutoreleasePool::getInstance().contains(made));
    }
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 2);
}

TEST(Creation, FailedInitAnswersNullAndFreesTheObjectAtOnce)
{
    int deaths = 0;
    // Comparing with the earlier size, not with zero, keeps the check independent of anything
    // already pooled.
    size_t pooled = AutoreleasePool::getInstance().size();
    EXPECT_EQ(Made::create(&deaths, false), nullptr);
    EXPECT_EQ(Made::createFailing(&deaths), nullptr);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), pooled);
}

TEST(Creation, ArgumentsReachInitAsGivenMovedOrByReference)
{
    int deaths = 0;
    int calls = 0;
    // A move-only part and an rvalue-only init parameter compile only if forwarding keeps them rvalues;
    // the counter shows the reference reached init rather than a copy.
    Made* made = Made::createWithParts(&deaths, std::string(40, 'n'), std::make_unique<int>(7), calls);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(made->_name, std::string(40, 'n'));
    ASSERT_NE(made->_part, nullptr);
    EXPECT_EQ(*made->_part, 7);
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
}

TEST(Containers, VectorAndMapRetainWhatTheyHold)
{
    int deaths = 0;
    auto* a = new Probe(&deaths);
    auto* b = new Probe(&deaths);
    {
        Vector<Probe*> v;
        v.pushBack(a);
        v.pushBack(nullptr); // refused, never stored
        v.insert(0, b);
        EXPECT_EQ(v.size(), 2u);
        EXPECT_EQ(v.at(0), b);
        // One reference from creation and one from the vector.
        EXPECT_EQ(a->getReferenceCount(), 2u);

        Vector<Probe*> copy = v;
        // Copying a vector retains its elements again.
        EXPECT_EQ(a->getReferenceCount(), 3u);

        Map<std::string, Probe*> m;
        m.insert("a", a);
        m.insert("a", b); // replacing releases the old value
        // The map's insert raised the count of a to 4, and replacing the value under the same key
        // brought it back to 3.
        EXPECT_EQ(a->getReferenceCount(), 3u);
        EXPECT_EQ(m.at("a"), b);
        EXPECT_EQ(m.at("missing"), nullptr);
    }
    // The vector, its copy and the map are gone, each having released what it held; only the
    // creation references remain.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    a->release();
    b->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Log, AssertLogsMessageThenLocationAndContinues)
{
    std::vector<std::string> lines;
    // The observer refers to a local variable, so it must be removed before the test returns.
    setLogObserver([&](const std::string& line) { lines.push_back(line); });
    bool reached = false;
    ENGINE_ASSERT(1 + 1 == 3, "arithmetic broke");
    // Reached only because a failed assertion logs and carries on rather than aborting.
    reached = true;
    setLogObserver(nullptr);

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Assert failed: arithmetic broke");
    EXPECT_NE(lines[1].find("RefTest.cpp function:"), std::string::npos);
    EXPECT_NE(lines[1].find(" line:"), std::string::npos);
    EXPECT_TRUE(reached);
}

TEST(Log, FormatsLikePrintf)
{
    std::string seen;
    setLogObserver([&](const std::string& line) { seen = line; });
    log("btnName =======>%s %d", "btn_close", 7);
    setLogObserver(nullptr);
    EXPECT_EQ(seen, "btnName =======>btn_close 7");
}
