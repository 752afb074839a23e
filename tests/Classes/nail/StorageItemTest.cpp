// One card of the saved-designs popup: the layout of each kind, the reports its touches make, the event
// switch, the resting look, the video counter and which buttons take touches after an animation.
#include "nail/StorageItem.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Classes/nail/StorageTestStage.h"
#include "Component/ui/StudioLayer.h"
#include "editor/layout/Timeline.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace {

using Event = StorageItem::NailEventType;
using Choice = StorageItem::NailEventChooseType;
using Report = std::pair<int, int>;
using TouchType = engine::ui::Widget::TouchEventType;

// Puts cards of the saved-designs popup on stage, hands touches straight to their click handler
// and compares the reports they send as pairs of event and choice. The card's kind follows from
// its locked flag, thumbnail and id, and decides its layout and so its buttons. A touch selects
// the card, may start an animation, and either reports at once or, for a deletion, waits for the
// confirmation. Which buttons take touches is settled when an animation ends, so tests run the
// clock for half a second before asking.
const char* const kThumbnail = "1700000000000_thumbnail.png";

class StorageItemTest : public nail_test::StorageTest {
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        if (IsSkipped()) return;
        // Four bytes for each of 180 x 180 pixels, all with the value 180. The side is the size
        // the thumbnail button is later expected to have.
        std::vector<unsigned char> pixels(180 * 180 * 4, 180);
        engine::Image image;
        ASSERT_TRUE(image.initWithRawData(pixels.data(), pixels.size(), 180, 180, 8));
        ASSERT_TRUE(image.saveToFile(_files.file(kThumbnail), false));
    }

    // A card on stage whose reports are collected.
    StorageItem* card(bool locked, const std::string& thumbnail, const std::string& id)
    {
        StorageItem* item = StorageItem::create(locked, thumbnail, id);
        // A fatal assertion cannot be used in a function that returns a value, so failure is noted
        // here and null is returned for the caller to assert on.
        EXPECT_NE(item, nullptr);
        if (!item) return nullptr;
        item->setPosition(engine::Vec2(320, 480));
        scene()->addChild(item);
        // Event and choice are kept as whole numbers, so that tables can list them as plain pairs.
        // The reports of all cards in a test go into the same list.
        item->setEventCallback([this](StorageItem* from, Event event, Choice choice) {
            EXPECT_NE(from, nullptr);
            reports.emplace_back(event, choice);
        });
        step();
        return item;
    }
    StorageItem* stored() { return card(false, kThumbnail, "1700000000000"); }

    template <class T = engine::ui::Button>
    static T* node(StorageItem* item, const std::string& name)
    {
        // Gives null when the card has no such node, which is how a missing thumbnail button is
        // recognised.
        return StudioLayer::findViewByName<T>(item->getRootNode(), name);
    }
    // A finished tap on the card's button of that name.
    void touch(StorageItem* item, const std::string& name, TouchType type = TouchType::ENDED)
    {
        engine::ui::Button* button = node(item, name);
        // This ends only the helper, not the test that called it.
        ASSERT_NE(button, nullptr) << name;
        // Called directly, with no hit test, so a button can be touched here even while its
        // touches are disabled.
        item->onButtonClick(button, type);
    }
    bool selected(StorageItem* item) { return node<engine::Node>(item, "icon_select")->isVisible(); }

    std::vector<Report> reports;
};

TEST_F(StorageItemTest, EachKindLoadsItsLayoutAndOnlyAStoredCardHasItsThumbnail)
{
    // A stored card needs both the thumbnail and the id; with one of them missing it becomes a
    // free card. When both are there, the locked flag makes no difference.
    const struct {
        bool locked;
        const char* thumbnail;
        const char* id;
        const char* layout;
        bool thumbnailButton;
    } cases[] = {
        {true, "", "", StorageItem::kLockedLayout, false},
        {false, "", "", StorageItem::kFreeLayout, false},
        {false, kThumbnail, "1700000000000", StorageItem::kStoredLayout, true},
        {true, kThumbnail, "1700000000000", StorageItem::kStoredLayout, true},
        {false, kThumbnail, "", StorageItem::kFreeLayout, false},
        {false, "", "1700000000000", StorageItem::kFreeLayout, false},
    };
    for (const auto& c : cases) {
        StorageItem* item = card(c.locked, c.thumbnail, c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getLayoutFile(), c.layout) << c.thumbnail << "/" << c.id;
        ASSERT_NE(item->getRootNode(), nullptr) << c.layout;
        EXPECT_EQ(item->getRootNode()->getName(), "Panel_1");
        // The card takes the size of its layout's root.
        EXPECT_EQ(item->getContentSize(), item->getRootNode()->getContentSize());
        EXPECT_FALSE(selected(item)) << "the selection frame starts hidden";
        EXPECT_EQ(item->getAction()->getAnimationInfo("default").name, "default");
        EXPECT_TRUE(item->getAction()->isLoop()) << "default loops from creation";
        engine::ui::Button* thumbnail = node(item, "btn_nail");
        EXPECT_EQ(thumbnail != nullptr, c.thumbnailButton) << c.layout;
        if (thumbnail) {
            EXPECT_EQ(thumbnail->getPosition(), item->getNailThumbnailPosition());
            // The thumbnail button is placed on the background icon, whose position the card
            // reports as its thumbnail position.
            EXPECT_EQ(thumbnail->getPosition(), node<engine::Node>(item, "icon_bg")->getPosition());
            EXPECT_EQ(thumbnail->getContentSize(), engine::Size(180, 180));
        }
        // Taken away before the next case, so the cards do not pile up in one place.
        item->removeFromParent();
    }
}

// Every node and animation the card looks up is in its layout.
TEST_F(StorageItemTest, TheLayoutsHoldEveryNodeAndAnimationTheCardUses)
{
    const std::vector<std::string> common = {"Panel_1", "icon_select"};
    const struct {
        StorageItem* item;
        std::vector<std::string> nodes;
    } cases[] = {
        {card(true, "", ""),
         {"btn_lock", "btn_affirm_lock", "btn_cancle_lock", "currency", "Text_1", "Text_2", "LoadingBar", "Button",
          "Panel_2", "Text"}},
        {card(false, "", ""), {"btn_plus"}},
        {stored(), {"icon_bg", "btn_use", "btn_delete", "btn_affirm", "btn_cancle", "Panel_2", "Text"}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.item, nullptr);
        for (const std::vector<std::string>* names : {&common, &c.nodes}) {
            for (const std::string& name : *names)
                EXPECT_NE(node<engine::Node>(c.item, name), nullptr) << c.item->getLayoutFile() << " " << name;
        }
        // Each layout must hold all eight animations, including those that its own kind of card
        // has no button for.
        for (const char* animation : {"default", "lock", "lock_out", "click", "delete", "cancle", "out", "out_1"})
            EXPECT_TRUE(c.item->getAction()->isAnimationInfoExists(animation)) << c.item->getLayoutFile() << animation;
    }
}

TEST_F(StorageItemTest, TouchesReportTheirEventAndChoice)
{
    // In each report the first number is the event and the second the choice: 0 for a plain touch,
    // 1 for affirming, 2 for cancelling. The delete button alone reports nothing. In the last row
    // the thumbnail touch carries the waiting deletion, {4, 0}, and uses it up, so the affirmation
    // after it reports event 0, {0, 1}.
    const struct {
        bool locked;
        bool stored;
        std::vector<const char*> touches;
        std::vector<Report> reports;
    } cases[] = {
        {true, false, {"btn_lock"}, {{1, 0}}},
        {true, false, {"btn_lock", "btn_affirm_lock"}, {{1, 0}, {1, 1}}},
        {true, false, {"btn_lock", "btn_cancle_lock"}, {{1, 0}, {1, 2}}},
        {true, false, {"Button"}, {{0, 0}}},
        {false, false, {"btn_plus"}, {{2, 0}}},
        {false, true, {"btn_nail"}, {{0, 0}}},
        {false, true, {"btn_use"}, {{3, 0}}},
        {false, true, {"btn_delete"}, {}},
        {false, true, {"btn_delete", "btn_affirm"}, {{4, 1}}},
        {false, true, {"btn_delete", "btn_cancle"}, {{4, 2}}},
        {false, true, {"btn_delete", "btn_nail", "btn_affirm"}, {{4, 0}, {0, 1}}},
    };
    for (const auto& c : cases) {
        // The list is shared by all cases, so it is emptied before each.
        reports.clear();
        StorageItem* item = c.stored ? stored() : card(c.locked, "", "");
        ASSERT_NE(item, nullptr);
        for (const char* name : c.touches) touch(item, name);
        EXPECT_EQ(reports, c.reports) << c.touches.back();
        // The one case without a report is the unanswered deletion, which stays pending. Any
        // report sets the pending event back to NONE.
        EXPECT_EQ(item->getPendingEventType(), c.reports.empty() ? Event::DELETE : Event::NONE) << c.touches.back();
        EXPECT_TRUE(selected(item));
        item->removeFromParent();
    }
}

TEST_F(StorageItemTest, OnlyAFinishedTouchWhileEventsAreOnDoesAnything)
{
    StorageItem* item = stored();
    ASSERT_NE(item, nullptr);
    // The other three touch phases must not even select the card.
    for (TouchType type : {TouchType::BEGAN, TouchType::MOVED, TouchType::CANCELLED}) touch(item, "btn_use", type);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(selected(item));

    item->setEventEnable(false);
    // Delete is tried as well as use because it reports nothing by itself; a leak through the
    // switch would show in the pending event, the frame or the sound.
    touch(item, "btn_delete");
    touch(item, "btn_use");
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(selected(item));
    EXPECT_EQ(item->getPendingEventType(), Event::NONE);
    EXPECT_TRUE(playedEffects().empty());
    // The running animation starts where the default one starts, so no click animation has
    // replaced it.
    EXPECT_EQ(item->getAction()->getAnimationInfo("default").startIndex, item->getAction()->getStartFrame())
        << "still the default loop";

    item->setEventEnable(true);
    touch(item, "btn_use");
    EXPECT_EQ(reports, (std::vector<Report>{{3, 0}}));
    // Exactly one sound: the two touches made while events were off are not played later.
    EXPECT_EQ(playedEffects(), (std::vector<std::string>{"sounds/ui/done.mp3"}));
}

TEST_F(StorageItemTest, DeletingAsksFirstAndOnlyTheConfirmationTakesTouchesThen)
{
    StorageItem* item = stored();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(node(item, "btn_use")->isTouchEnabled());
    EXPECT_FALSE(node(item, "btn_affirm")->isTouchEnabled()) << "the hidden confirmation takes no touches";
    touch(item, "btn_delete");
    // Half a second, 30 frames, lets the confirmation finish appearing; only then are the buttons'
    // touches settled.
    run(0.5f);
    // Looked up from Panel_2 and not from the card's root, because Text is too common a name to
    // search for in the whole layout.
    EXPECT_EQ(StudioLayer::findViewByName<engine::ui::Text>(node<engine::Node>(item, "Panel_2"), "Text")->getString(),
              "Delete this design?");
    EXPECT_FALSE(node(item, "btn_use")->isTouchEnabled());
    EXPECT_FALSE(node(item, "btn_delete")->isTouchEnabled());
    EXPECT_TRUE(node(item, "btn_affirm")->isTouchEnabled());
    EXPECT_TRUE(node(item, "btn_cancle")->isTouchEnabled());

    // The reset chooses its way back by what is on show: out_1 while the confirmation has faded
    // btn_use, out once that button is visible again.
    item->resetItemStatus();
    EXPECT_FALSE(selected(item));
    EXPECT_EQ(item->getAction()->getStartFrame(), item->getAction()->getAnimationInfo("out_1").startIndex)
        << "btn_use is faded: the way back from the confirmation";
    // The way back has to finish before the next reset, or btn_use would still count as faded.
    run(0.5f);
    EXPECT_TRUE(node(item, "btn_use")->isTouchEnabled());
    EXPECT_FALSE(node(item, "btn_affirm")->isTouchEnabled());
    item->resetItemStatus();
    EXPECT_EQ(item->getAction()->getStartFrame(), item->getAction()->getAnimationInfo("out").startIndex);
}

TEST_F(StorageItemTest, TheLockAsksToWatchAndItsCancelLetsItBeTouchedAgain)
{
    StorageItem* item = card(true, "", "");
    ASSERT_NE(item, nullptr);
    touch(item, "btn_lock");
    // Checked with no time run: the lock stops taking touches at once, so a second tap cannot ask
    // again during the animation.
    EXPECT_FALSE(node(item, "btn_lock")->isTouchEnabled());
    EXPECT_EQ(playedEffects(), (std::vector<std::string>{"sounds/ui/pay_to_unlock.mp3"}));
    run(0.5f);
    EXPECT_TRUE(node(item, "btn_affirm_lock")->isTouchEnabled());
    EXPECT_EQ(StudioLayer::findViewByName<engine::ui::Text>(node<engine::Node>(item, "Panel_2"), "Text")->getString(),
              "Unlock one more storage slot?");
    touch(item, "btn_cancle_lock");
    // Cancelling gives the lock its touches back at once too, and after the animation they are
    // still on.
    EXPECT_TRUE(node(item, "btn_lock")->isTouchEnabled());
    run(0.5f);
    EXPECT_FALSE(node(item, "btn_affirm_lock")->isTouchEnabled());
    EXPECT_TRUE(node(item, "btn_lock")->isTouchEnabled());
    item->resetItemStatus();
    // For a locked card the resting animation is lock_out, not one of the two a stored card uses.
    EXPECT_EQ(item->getAction()->getStartFrame(), item->getAction()->getAnimationInfo("lock_out").startIndex);
}

TEST_F(StorageItemTest, AFreeCardRestsWithoutAnAnimation)
{
    StorageItem* item = card(false, "", "");
    ASSERT_NE(item, nullptr);
    touch(item, "btn_plus");
    EXPECT_TRUE(selected(item));
    item->resetItemStatus();
    EXPECT_FALSE(selected(item));
    // The reset hides the frame and starts no animation; one started here would have ended the
    // loop.
    EXPECT_TRUE(item->getAction()->isLoop()) << "the default loop goes on";
}

TEST_F(StorageItemTest, AButtonTakesTouchesAfterAnAnimationOnlyAboveOpacityTen)
{
    StorageItem* item = stored();
    ASSERT_NE(item, nullptr);
    // The two values on either side of the limit: 10 still counts as hidden, 11 is the first that
    // takes touches.
    for (int opacity : {10, 11}) {
        node(item, "btn_nail")->setOpacity(static_cast<uint8_t>(opacity));
        // The reset is used here to play an animation to its end, since that is when the opacity
        // is looked at.
        item->resetItemStatus();
        run(0.5f);
        EXPECT_EQ(node(item, "btn_nail")->isTouchEnabled(), opacity > 10) << opacity;
    }
}

TEST_F(StorageItemTest, TheVideoCounterShowsWatchedOfNeededAndFillsTheBar)
{
    StorageItem* item = card(true, "", "");
    ASSERT_NE(item, nullptr);
    engine::Node* currency = node<engine::Node>(item, "currency");
    // The bar shows watched * 100 / target. 3 of 8 must give 37.5, which a division in whole
    // numbers would cut to 37.
    const struct {
        int watched, target;
        float percent;
    } cases[] = {{1, 2, 50.0f}, {0, 2, 0.0f}, {3, 8, 37.5f}};
    for (const auto& c : cases) {
        // The same card is updated three times, so each call has to replace the texts and the bar
        // of the one before, also back down to 0.
        item->updateVideoCount(c.watched, c.target);
        EXPECT_EQ(StudioLayer::findViewByName<engine::ui::Text>(currency, "Text_1")->getString(),
                  std::to_string(c.watched));
        EXPECT_EQ(StudioLayer::findViewByName<engine::ui::Text>(currency, "Text_2")->getString(),
                  std::to_string(c.target));
        EXPECT_FLOAT_EQ(StudioLayer::findViewByName<engine::ui::LoadingBar>(currency, "LoadingBar")->getPercent(),
                        c.percent);
    }
}

} // namespace
