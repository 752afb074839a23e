/*
 * Builds bars of toggles on a simulated stage and checks their layout, their looks after appends
 * and taps, and their removal. The fixture paints three small pictures, and toggles made from them
 * are appended to a bar that joins the scene. Taps are sent at stage coordinates and a frame is
 * run before results are read. The vector of toggles must stay in step with the bar, because tap
 * positions and expected looks are both worked out from its indices.
 */
#include "LumoFramework/LumoExpanded/TapControlView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LumoFramework/LumoExpanded/TapToggle.h"
#include "engine/ui/Button.h"
#include "platform/engine/ui/UiStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using engine::Size;
using engine::Vec2;

// A row bar at (20, 200) of 50 x 30 toggles: toggle i (0-based) covers x 20 + 50 i to 70 + 50 i.
class TapControlViewTest : public ui_test::UiStageTest {
protected:
    void SetUp() override
    {
        // The base set-up can skip the test, but a skip inside it ends only that call, so it has
        // to be asked about before going on.
        ui_test::UiStageTest::SetUp();
        if (IsSkipped()) return;
        const auto fill = [](engine::Color4B c) { return [c](int, int) { return c; }; };
        ASSERT_TRUE(testing_support::writePicture(normal, 50, 30, fill(engine::Color4B(200, 0, 0, 255))));
        ASSERT_TRUE(testing_support::writePicture(clicked, 50, 30, fill(engine::Color4B(0, 200, 0, 255))));
        ASSERT_TRUE(testing_support::writePicture(disabled, 50, 30, fill(engine::Color4B(90, 90, 90, 255))));
    }
    TapControlView* makeBar(int count, TapControlView::Direction direction = TapControlView::HORIZONTAL)
    {
        TapControlView* bar = TapControlView::create(direction);
        bar->setPosition(Vec2(20, 200));
        for (int i = 0; i < count; ++i) {
            // These are plain pointers that own nothing. Index i here matches the place in the
            // row, which tapToggle relies on.
            toggles.push_back(TapToggle::create(normal, clicked, disabled));
            bar->appendTapToggle(toggles.back(), false);
        }
        scene()->addChild(bar);
        step();
        return bar;
    }
    // "c" for the clicked look, "n" for the normal one, per toggle.
    std::string looks() const
    {
        std::string out;
        // The look is read from the picture the button uses as its normal one, since a clicked
        // toggle shows the clicked picture there. Letters follow the vector, not the bar's own
        // list.
        for (TapToggle* t : toggles) out += t->getButton()->getNormalFile() == clicked ? "c" : "n";
        return out;
    }
    void tapToggle(int i)
    {
        // The middle of toggle i: half of 50 x 30 added to the bar's corner gives (45, 215) for
        // toggle 0 and (145, 215) for toggle 2.
        tap(Vec2(45 + 50 * i, 215));
        step();
    }

    // Declared before the three paths because members are initialised in declaration order and
    // each path is built from it.
    testing_support::TempDir dir;
    std::string normal = dir.file("tab_normal.png");
    std::string clicked = dir.file("tab_clicked.png");
    std::string disabled = dir.file("tab_disabled.png");
    std::vector<TapToggle*> toggles;
};

TEST_F(TapControlViewTest, ATogglesSizeIsItsPictures)
{
    TapToggle* toggle = TapToggle::create(normal, clicked, disabled);
    EXPECT_EQ(toggle->getContentSize(), Size(50, 30));
    EXPECT_EQ(toggle->getButton()->getNormalFile(), normal);
    EXPECT_EQ(toggle->getButton()->getDisabledFile(), disabled);
    EXPECT_TRUE(toggle->getButton()->isPressedActionEnabled());
    EXPECT_FALSE(toggle->getIsDisabled());
}

// Fractions are dropped from every step, not from the running sum: two widths of 50.6 put the
// third toggle at 100, not 101. Going down, two heights of 20.5 put it at -40.
TEST_F(TapControlViewTest, TogglesLineUpAtWholePointSteps)
{
    // Sizes and positions run in parallel, one entry for each toggle, so the two lists must have
    // the same length.
    struct Case {
        TapControlView::Direction direction;
        std::vector<Size> sizes;
        std::vector<Vec2> positions;
        Vec2 anchor;
    };
    const Case cases[] = {
        {TapControlView::HORIZONTAL,
         {Size(50.6f, 30), Size(50.6f, 30), Size(30, 30)},
         {Vec2(0, 0), Vec2(50, 0), Vec2(100, 0)},
         Vec2(0, 0)},
        // Downwards from 0, each toggle's top-right corner one width left of the bar's origin.
        {TapControlView::VERTICAL,
         {Size(40, 20.5f), Size(40, 20.5f), Size(30, 10)},
         {Vec2(-40, 0), Vec2(-40, -20), Vec2(-30, -40)},
         Vec2(1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        TapControlView* bar = TapControlView::create(c.direction);
        std::vector<TapToggle*> made;
        for (const Size& size : c.sizes) {
            made.push_back(TapToggle::create(normal, clicked, disabled));
            // Replaces the size taken from the picture before the bar sees the toggle, which is
            // how fractional sizes get into the layout.
            made.back()->setContentSize(size);
            bar->appendTapToggle(made.back(), false);
        }
        scene()->addChild(bar);
        step();
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->getPosition(), c.positions[i]) << i;
            EXPECT_EQ(made[i]->getAnchorPoint(), c.anchor);
        }
        // The bar's size does not follow its toggles: the horizontal row reaches x = 130, yet both
        // directions report 100 x 100.
        EXPECT_EQ(bar->getContentSize(), Size(100, 100));
        bar->removeFromParent();
    }
}

// Toggle 0 goes back to normal, the disabled toggle 1 keeps its clicked look, toggle 2 was normal
// already and the new toggle 3 is clicked, hence "ncnc".
TEST_F(TapControlViewTest, AppendingAClickedToggleReturnsTheOthersExceptDisabledOnes)
{
    TapControlView* bar = makeBar(3);
    toggles[0]->setStatusClicked();
    toggles[1]->setStatusClicked();
    toggles[1]->setDisabledBtn();
    toggles.push_back(TapToggle::create(normal, clicked, disabled));
    bar->appendTapToggle(toggles.back(), true);
    EXPECT_EQ(looks(), "ncnc");
}

// Unlike appending with true, a tap does not return the other toggles: after toggles 1 and 2 are
// tapped both are clicked, giving "ncc".
TEST_F(TapControlViewTest, ATapClicksOnlyAToggleInItsNormalLook)
{
    makeBar(3);
    tapToggle(1);
    EXPECT_EQ(looks(), "ncn");
    // Tapping the clicked one again does nothing; another tap clicks that toggle alone.
    tapToggle(1);
    EXPECT_EQ(looks(), "ncn");
    tapToggle(2);
    EXPECT_EQ(looks(), "ncc");
}

// Being disabled is kept apart from the look. Neither appending the toggle again as clicked nor
// setting its normal look enables the button; that takes setEnabledBtn, after which the same tap
// works.
TEST_F(TapControlViewTest, ADisabledToggleIgnoresTapsEvenAfterItsLookChanges)
{
    TapControlView* bar = makeBar(2);
    toggles[0]->setDisabledBtn();
    EXPECT_TRUE(toggles[0]->getIsDisabled());
    tapToggle(0);
    EXPECT_EQ(looks(), "nn");
    // A new look keeps the toggle disabled.
    bar->appendTapToggle(toggles[0], true);
    toggles[0]->setStatusNormal();
    EXPECT_FALSE(toggles[0]->getButton()->isEnabled());
    tapToggle(0);
    EXPECT_EQ(looks(), "nn");
    toggles[0]->setEnabledBtn();
    tapToggle(0);
    EXPECT_EQ(looks(), "cn");
}

// Appending a toggle the bar already holds leaves the count at 3. Removal by pointer also detaches
// the toggle from its parent, while removal by name takes it off the list but leaves it as a
// child.
TEST_F(TapControlViewTest, TogglesAreAppendedOnceAndRemovedByPointerOrName)
{
    TapControlView* bar = makeBar(3);
    bar->appendTapToggle(toggles[0], false);
    EXPECT_EQ(bar->getToggles().size(), 3u);

    TapToggle* removed = toggles[0];
    // Holds a reference across the removal, so that asking for the parent afterwards does not
    // touch a freed object.
    removed->retain();
    bar->removeTapToggle(removed);
    EXPECT_EQ(removed->getParent(), nullptr);
    removed->release();
    // Shifts the indices: the old toggle 1 is now toggles[0] and the old toggle 2, named below, is
    // toggles[1].
    toggles.erase(toggles.begin());
    toggles[1]->setName("tab_nails");
    bar->removeTapToggle("tab_nails");
    bar->removeTapToggle("no such tab");
    ASSERT_EQ(bar->getToggles().size(), 1u);
    EXPECT_EQ(bar->getToggles().at(0), toggles[0]);
    // Taken out by name, it stays where it was last placed.
    EXPECT_EQ(toggles[1]->getParent(), bar);
    // The next frame closes the gap for the toggle still listed, from x = 50 to 0, while the one
    // removed by name keeps x = 100.
    step();
    EXPECT_EQ(toggles[0]->getPosition(), Vec2(0, 0));
    EXPECT_EQ(toggles[1]->getPosition(), Vec2(100, 0));

    testing_support::LogCapture log;
    bar->appendTapToggle(nullptr, true);
    TapControlView* other = TapControlView::create(TapControlView::HORIZONTAL);
    // This toggle still belongs to the first bar, so the second refuses it. That refusal and the
    // null toggle log one line each, which makes the two lines counted below.
    other->appendTapToggle(toggles[0], false);
    EXPECT_EQ(other->getToggles().size(), 0u);
    EXPECT_EQ(log.lines().size(), 2u);
}

// Setting the anchor to the middle has no effect; it reads back as (0, 0), the corner from which
// the toggle positions are measured.
TEST_F(TapControlViewTest, TheBarIgnoresAnchorPoints)
{
    TapControlView* bar = makeBar(1);
    bar->setAnchorPoint(Vec2(0.5f, 0.5f));
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0, 0));
}

} // namespace
