/*
 * Drives a CheckBox through simulated touches and checks its selection state and the order of what
 * its listeners hear. The fixture writes two plain pictures into a temporary directory, and
 * makeBox() builds a box from them whose touch and selection listeners both append to one shared
 * list of words. That single list lets a test check that a selection event comes after the touch
 * phase that caused it, and that setSelected() or a disabled box adds nothing.
 */
#include "engine/ui/CheckBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "platform/engine/ui/UiStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using engine::Color4B;
using engine::Size;
using engine::Vec2;
using engine::ui::CheckBox;
using engine::ui::TouchEventType;

class CheckBoxTest : public ui_test::UiStageTest {
protected:
    void SetUp() override
    {
        UiStageTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so without this return the
        // pictures would still be written for a test that won't run.
        if (IsSkipped()) return;
        ASSERT_TRUE(testing_support::writePicture(_background, 40, 40, [](int, int) { return Color4B::WHITE; }));
        ASSERT_TRUE(testing_support::writePicture(_cross, 20, 20, [](int, int) { return Color4B::BLACK; }));
    }

    // A 40 x 40 box centred at (100, 100); every phase and selection event in the order heard.
    CheckBox* makeBox()
    {
        CheckBox* box = CheckBox::create(_background, _cross);
        box->setPosition(Vec2(100, 100));
        scene()->addChild(box);
        // Any phase but BEGAN and ENDED, a move or a cancel for example, is recorded as "other".
        box->addTouchEventListener([this](engine::Ref*, TouchEventType type) {
            _heard.push_back(type == TouchEventType::BEGAN   ? "began"
                             : type == TouchEventType::ENDED ? "ended"
                                                             : "other");
        });
        box->addEventListener([this](engine::Ref*, CheckBox::EventType type) {
            _heard.push_back(type == CheckBox::EventType::SELECTED ? "selected" : "unselected");
        });
        return box;
    }

    // Declared before the two paths because their initialisers call _dir.file(), and members are
    // initialised in declaration order.
    testing_support::TempDir _dir;
    std::string _background = _dir.file("background.png");
    std::string _cross = _dir.file("cross.png");
    std::vector<std::string> _heard;
};

TEST_F(CheckBoxTest, EachTapFlipsTheSelectionAfterTheEndedPhase)
{
    CheckBox* box = makeBox();
    EXPECT_EQ(box->getContentSize(), Size(40, 40));
    EXPECT_FALSE(box->isSelected());

    tap(Vec2(100, 100));
    EXPECT_TRUE(box->isSelected());
    // Still inside the box, which spans 80 to 120 on both axes.
    tap(Vec2(110, 110));
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(_heard, (std::vector<std::string>{"began", "ended", "selected", "began", "ended", "unselected"}));
}

TEST_F(CheckBoxTest, SetSelectedShowsTheCrossWithoutAnEvent)
{
    CheckBox* box = makeBox();
    EXPECT_FALSE(box->getFrontCrossRenderer()->isVisible());
    box->setSelected(true);
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(box->getFrontCrossRenderer()->isVisible());
    EXPECT_TRUE(box->getBackGroundRenderer()->isVisible());
    EXPECT_TRUE(_heard.empty());
}

TEST_F(CheckBoxTest, AReleaseOutsideOrADisabledBoxChangesNothing)
{
    CheckBox* box = makeBox();
    down(Vec2(100, 100));
    move(Vec2(200, 200));
    up(Vec2(200, 200));
    EXPECT_FALSE(box->isSelected());

    box->setEnabled(false);
    tap(Vec2(100, 100));
    EXPECT_FALSE(box->isSelected());
    // The three entries come from the first gesture: the press, the move away and the release
    // outside. The tap on the disabled box adds none.
    EXPECT_EQ(_heard, (std::vector<std::string>{"began", "other", "other"}));
}

} // namespace
