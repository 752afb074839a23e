/*
 * Checks how the shared notification centre registers, filters, removes and calls observers. Tests
 * add callbacks under a target address and a name, post that name, and compare the strings the
 * callbacks left in one list, so both the choice of observers and their order are tested. The
 * centre outlives the fixture, so TearDown removes what the three targets still have registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/NotificationCenter.h"

using namespace engine;

namespace {

using Strings = std::vector<std::string>;

// A minimal Ref whose address is what matters: it is posted as the object or given as a sender
// filter.
class Sender : public Ref {
public:
    Sender() = default;
};

// Observers of the shared centre, removed again whatever the test did.
class NotificationCenterTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The callbacks capture the fixture, so one left in the centre would write to a destroyed
        // list at a later post. c is covered too, as one test adds it from inside a callback.
        for (const void* target :
             {static_cast<const void*>(&a), static_cast<const void*>(&b), static_cast<const void*>(&c)})
            center->removeAllObservers(target);
    }

    // An observer that records "who:name:object".
    NotificationCenter::Callback recorder(const std::string& who, const std::string& name)
    {
        // Objects are told apart by address; null, like a pointer to neither sender, reads as
        // "none".
        return [this, who, name](Ref* object) {
            heard.push_back(who + ":" + name + ":" +
                            (object == &first    ? "first"
                             : object == &second ? "second"
                                                 : "none"));
        };
    }

    NotificationCenter* center = NotificationCenter::getInstance();
    // Used for their distinct addresses as observer targets; the values are not read.
    int a = 0, b = 0, c = 0;
    Sender first, second;
    Strings heard;
};

} // namespace

TEST_F(NotificationCenterTest, OneObserverPerTargetAndName)
{
    EXPECT_TRUE(center->addObserver(&a, recorder("a", "daliy_bounds_finish"), "daliy_bounds_finish"));
    // The same target and name a second time is refused and the first callback stays, so "a" is
    // heard below and "a2" is not.
    EXPECT_FALSE(center->addObserver(&a, recorder("a2", "daliy_bounds_finish"), "daliy_bounds_finish"));
    EXPECT_TRUE(center->addObserver(&a, recorder("a", "miniGameBackToMap"), "miniGameBackToMap"));
    EXPECT_TRUE(center->addObserver(&b, recorder("b", "daliy_bounds_finish"), "daliy_bounds_finish"));

    center->postNotification("daliy_bounds_finish");
    center->postNotification("nobody_listens");
    EXPECT_EQ(heard, (Strings{"a:daliy_bounds_finish:none", "b:daliy_bounds_finish:none"}));
}

TEST_F(NotificationCenterTest, RemoveOneNameOrEverythingOfATarget)
{
    center->addObserver(&a, recorder("a", "x"), "x");
    center->addObserver(&a, recorder("a", "y"), "y");
    center->addObserver(&b, recorder("b", "x"), "x");

    center->removeObserver(&a, "x");
    EXPECT_FALSE(center->hasObserver(&a, "x"));
    center->postNotification("x");
    center->postNotification("y");
    EXPECT_EQ(heard, (Strings{"b:x:none", "a:y:none"}));

    heard.clear();
    // Only y is left after x was removed above, hence 1; the repeated call finds nothing and
    // returns 0.
    EXPECT_EQ(center->removeAllObservers(&a), 1);
    EXPECT_EQ(center->removeAllObservers(&a), 0);
    center->postNotification("y");
    center->postNotification("x");
    EXPECT_EQ(heard, Strings{"b:x:none"});
}

TEST_F(NotificationCenterTest, PostCarriesTheObjectAndSendersFilter)
{
    center->addObserver(&a, recorder("any", "n"), "n");
    // The fourth argument limits b to posts whose object is first; a post of second or of no
    // object passes it by.
    center->addObserver(&b, recorder("fromFirst", "n"), "n", &first);

    center->postNotification("n", &first);
    center->postNotification("n", &second);
    center->postNotification("n");
    EXPECT_EQ(heard, (Strings{"any:n:first", "fromFirst:n:first", "any:n:second", "any:n:none"}));
}

TEST_F(NotificationCenterTest, ObserversChangedDuringAPostAreSafe)
{
    // a removes itself and b, and adds c: b is not called, c only from the next post.
    center->addObserver(
        &a,
        [this](Ref*) {
            heard.push_back("a");
            // The callback removes itself while running and still uses its captured this, so the
            // centre must keep the callable alive until it returns.
            center->removeObserver(&a, "n");
            center->removeObserver(&b, "n");
            center->addObserver(
                &c, [this](Ref*) { heard.push_back("c"); }, "n");
        },
        "n");
    center->addObserver(
        &b, [this](Ref*) { heard.push_back("b"); }, "n");

    center->postNotification("n");
    EXPECT_EQ(heard, Strings{"a"});
    // Both a and b are gone by now, so this post adds just "c".
    center->postNotification("n");
    EXPECT_EQ(heard, (Strings{"a", "c"}));
}
