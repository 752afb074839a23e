// The yes/no dialog: one at a time, its pop-in and its 0.5 s flight back, the answer of each button,
// the back key passing through it, and layouts it cannot use.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/Component/ScreenTestStage.h"
#include "Component/ui/LFLayer.h"
#include "Component/ui/PopDialog.h"
#include "LumoFramework/ScreenGlobals.h"
#include "editor/layout/Timeline.h"
#include "support/DrawingStage.h"

namespace {

using engine::Vec2;
using screens_test::ScreenTest;
using testing_support::LogCapture;

// Design points of dialog.csb's buttons once the panel stands at scale 1 (see the fixture's README).
const Vec2 kYes(50, 100);
const Vec2 kNo(110, 100);
const Vec2 kClose(130, 150);
const Vec2 kOther(80, 140);

// The two callbacks given to showInNode write into _answers, so a test can tell a yes, a no and no
// answer apart.
class PopDialogTest : public ScreenTest {
protected:
    // Opens the fixture dialog anchored at a 10 x 10 node whose centre is (25, 35).
    PopDialog* open(const std::string& layout = "dialog.csb")
    {
        // The anchor is made once and reused when a test opens several dialogs. Its position (20,
        // 30) plus half of its 10 x 10 size gives the centre (25, 35).
        if (!_anchor) {
            _anchor = engine::Node::create();
            _anchor->setContentSize(engine::Size(10, 10));
            _anchor->setPosition(20, 30);
            scene()->addChild(_anchor);
        }
        PopDialog::showInNode(
            scene(), "exit", [this] { _answers.push_back("yes"); }, _anchor, [this] { _answers.push_back("no"); },
            layout);
        // The open dialog is read from the static pointer, as showInNode's result is not used. It
        // is null when nothing opened, and it is the earlier dialog when one was already open.
        return PopDialog::m_pPopDialog;
    }
    // Runs frames until the pop-in is over.
    void settle() { step(20); }

    // The node hangs in the scene. A test that replaces the scene must set this to null before
    // open() is used again.
    engine::Node* _anchor = nullptr;
    std::vector<std::string> _answers;
};

TEST_F(PopDialogTest, OpensOverTheParentAndPopsInOverThreeTenthsOfASecond)
{
    PopDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), scene());
    EXPECT_EQ(dialog->getLocalZOrder(), 200);
    EXPECT_EQ(dialog->getOriginPoint(), Vec2(25, 35));
    engine::Node* panel = dialog->getPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getName(), "rate_abs");
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 0.5f));

    engine::editor::Timeline* timeline = dialog->getActionTimeLine();
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getEndFrame(), 12) << "the animation asked for";
    EXPECT_FALSE(timeline->isLoop());

    // Up to 1.2 at 0.2 s, back to 1 at 0.3 s.
    std::vector<float> scales;
    // At 60 frames a second, index 11 is the 12th frame (12 / 60 = 0.2 s) and index 17 is the 18th
    // (0.3 s). The last six frames show that the scale stays at 1.
    for (int frame = 1; frame <= 24; ++frame) {
        step();
        scales.push_back(panel->getScaleX());
    }
    EXPECT_NEAR(scales[11], 1.2f, 0.02f) << "0.2 s";
    EXPECT_NEAR(scales[17], 1.0f, 0.02f) << "0.3 s";
    for (float scale : scales) EXPECT_LE(scale, 1.2f + 1e-4f);
    EXPECT_FLOAT_EQ(scales.back(), 1.0f);
}

TEST_F(PopDialogTest, WithoutAnAnchorThePanelFliesBackToTheDesignCentre)
{
    // Neither callback is given here. The dialog must open without them and without an anchor.
    PopDialog::showInNode(scene(), "exit", nullptr, nullptr, nullptr, "dialog.csb");
    ASSERT_NE(PopDialog::m_pPopDialog, nullptr);
    EXPECT_EQ(PopDialog::m_pPopDialog->getOriginPoint(), lumoFramework::LFVec2(320, 480, false, false));
}

// One row: the button's name for the trace, where to tap it, the answers expected and whether the
// tap closes the dialog.
struct ButtonCase {
    const char* name;
    Vec2 point;
    std::vector<std::string> answers;
    bool closes;
};

TEST_F(PopDialogTest, EachButtonGivesItsAnswerAfterTheFlightBack)
{
    // The close button counts as a no. The last button plays the click sound like the others but
    // gives no answer and leaves the dialog open.
    const ButtonCase cases[] = {
        {"btn_rateit", kYes, {"yes"}, true},
        {"btn_rateit_0", kNo, {"no"}, true},
        {"btn_cloes", kClose, {"no"}, true},
        {"btn_other", kOther, {}, false},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        _answers.clear();
        PopDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        // A closing dialog leaves its parent, yet its panel and parent are read after that. The
        // extra reference keeps it alive until the release at the end of the row.
        dialog->retain();
        settle();
        // Clearing after the pop-in leaves the tap's own sound as the one thing playedEffects()
        // can report.
        _audio->clearCalls();
        tap(c.point);
        EXPECT_EQ(playedEffects(), std::vector<std::string>{"sounds/ui/bt_common.mp3"});

        engine::Node* panel = dialog->getPanel();
        step(5);
        if (c.closes) {
            EXPECT_GT(panel->getScaleX(), 1.0f) << "backs up a little before it shrinks";
        }
        // 5 + 24 = 29 frames is about 0.483 s, just short of the 0.5 s flight. The next two frames
        // make 31, about 0.517 s, and carry it past the end.
        step(24);
        EXPECT_TRUE(_answers.empty()) << "not before 0.5 s";
        step(2);
        EXPECT_EQ(_answers, c.answers);
        // Comparing two booleans checks both directions: a closing button must detach the dialog,
        // and the other one must leave it attached.
        EXPECT_EQ(dialog->getParent() == nullptr, c.closes);
        EXPECT_EQ(PopDialog::m_pPopDialog == nullptr, c.closes);
        if (c.closes) {
            EXPECT_FLOAT_EQ(panel->getScaleX(), 0.0f);
            // The panel's position is in its parent's space while the anchor's centre is a world
            // point, so it is converted before the two are compared.
            Vec2 landed = panel->getParent()->convertToWorldSpace(panel->getPosition());
            EXPECT_NEAR(landed.x, 25.0f, 1e-3f);
            EXPECT_NEAR(landed.y, 35.0f, 1e-3f);
        }
        // The button that does not close leaves its dialog open. Without this call a later open()
        // would return that old dialog, because a second one is refused.
        PopDialog::clearDialog();
        dialog->release();
    }
}

TEST_F(PopDialogTest, ShownInAMovedNodeThePanelStillFliesBackToTheAnchor)
{
    // The anchor's centre is a world point; the panel moves in its parent's space, here shifted.
    engine::Node* holder = engine::Node::create();
    // The shift and the half scale pull the two spaces apart. In the holder's own space the world
    // point (25, 35) becomes ((25 - 30) / 0.5, (35 + 12) / 0.5) = (-10, 94).
    holder->setPosition(30, -12);
    holder->setScale(0.5f);
    scene()->addChild(holder);
    _anchor = engine::Node::create();
    _anchor->setContentSize(engine::Size(10, 10));
    _anchor->setPosition(20, 30);
    scene()->addChild(_anchor);
    PopDialog::showInNode(holder, "exit", nullptr, _anchor, nullptr, "dialog.csb");
    PopDialog* dialog = PopDialog::m_pPopDialog;
    ASSERT_NE(dialog, nullptr);
    dialog->retain();
    settle();
    engine::Node* panel = dialog->getPanel();
    // Where the anchor's centre lies for the panel while the dialog is in the moved node.
    const Vec2 anchorForPanel = panel->getParent()->convertToNodeSpace(Vec2(25, 35));
    // This guards the test itself: if the two spaces were the same, a flight that skipped the
    // conversion would pass as well.
    EXPECT_GT(anchorForPanel.distance(Vec2(25, 35)), 10.0f) << "the two spaces differ";
    // The close is started directly, without a tap. 31 frames is about 0.517 s, enough for the 0.5
    // s flight to finish.
    dialog->dialogClose(true);
    step(31);
    EXPECT_EQ(PopDialog::m_pPopDialog, nullptr);
    // The panel is compared with the point worked out before closing, since by now the dialog is
    // no longer in the moved node.
    EXPECT_NEAR(panel->getPosition().x, anchorForPanel.x, 1e-3f);
    EXPECT_NEAR(panel->getPosition().y, anchorForPanel.y, 1e-3f);
    dialog->release();
}

TEST_F(PopDialogTest, OneDialogAtATimeWithTheFirstCallersCallbacks)
{
    PopDialog* first = open();
    ASSERT_NE(first, nullptr);
    // Both later requests share this flag, so one check at the end covers the request made while
    // open and the one made while closing.
    bool secondAnswered = false;
    PopDialog::showInNode(
        scene(), "exit", [&] { secondAnswered = true; }, nullptr, nullptr, "dialog.csb");
    EXPECT_EQ(PopDialog::m_pPopDialog, first);
    int dialogs = 0;
    // The comparison adds 1 for each child that is a PopDialog and 0 for any other, such as the
    // anchor node.
    for (engine::Node* child : scene()->getChildren()) dialogs += dynamic_cast<PopDialog*>(child) != nullptr;
    EXPECT_EQ(dialogs, 1);

    settle();
    tap(kYes);
    // Ten frames are about 0.17 s, well inside the flight. The 30 frames further down bring the
    // total to 40 and past its end.
    step(10);
    // Still closing: asking again is ignored too.
    PopDialog::showInNode(
        scene(), "exit", [&] { secondAnswered = true; }, nullptr, nullptr, "dialog.csb");
    EXPECT_EQ(PopDialog::m_pPopDialog, first);
    step(30);
    EXPECT_EQ(_answers, std::vector<std::string>{"yes"});
    EXPECT_FALSE(secondAnswered);
    EXPECT_EQ(PopDialog::m_pPopDialog, nullptr);
}

TEST_F(PopDialogTest, ATapWhileFlyingBackDoesNotAnswerAgain)
{
    ASSERT_NE(open(), nullptr);
    settle();
    tap(kYes);
    step(2);
    // These taps come two frames into the flight, one on the same button and one on the button
    // with the opposite answer.
    tap(kYes);
    tap(kNo);
    // The wait lasts longer than a whole flight, so a second answer would have arrived by the time
    // the list is checked.
    step(40);
    EXPECT_EQ(_answers, std::vector<std::string>{"yes"});
}

TEST_F(PopDialogTest, ClearingRemovesTheDialogAtOnceWithoutAnAnswer)
{
    PopDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    dialog->retain();
    settle();
    tap(kYes);
    step(5);
    // The yes is already on its way when the dialog is cleared. Clearing has to drop that pending
    // answer as well as the dialog.
    PopDialog::clearDialog();
    EXPECT_EQ(PopDialog::m_pPopDialog, nullptr);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // These frames run past the moment when the flight would have ended, which is when a leftover
    // callback would fire.
    step(40);
    EXPECT_TRUE(_answers.empty());
    dialog->release();
    // Clearing again with no dialog open must change nothing, and a new dialog must still be able
    // to open afterwards.
    PopDialog::clearDialog();
    EXPECT_NE(open(), nullptr) << "a new one may open";
}

TEST_F(PopDialogTest, BackKeyPassesThroughToTheScreenBelow)
{
    int screenHeard = 0;
    LFLayer* map = LFLayer::create();
    map->setBackFunc([&screenHeard] {
        ++screenHeard;
        return true;
    });
    scene()->addChild(map);
    // The dialog is opened after the map, so it would be asked first if it listened for the key.
    // The count of 1 shows that the press still reached the map.
    PopDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    step();
    backKey();
    EXPECT_EQ(screenHeard, 1);
    EXPECT_EQ(PopDialog::m_pPopDialog, dialog) << "the dialog stays open";
}

TEST_F(PopDialogTest, DialogThatGoesWithItsSceneIsNoLongerOpen)
{
    ASSERT_NE(open(), nullptr);
    // Nobody closes the dialog here. It goes away with the old scene, and the static pointer must
    // become null with it, or the next showInNode would take the dialog for still open.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // The anchor belonged to the scene being replaced, so the pointer is dropped and not used
    // again.
    _anchor = nullptr;
    step(2);
    EXPECT_EQ(PopDialog::m_pPopDialog, nullptr);
    PopDialog::showInNode(engine::Director::getInstance()->getRunningScene(), "exit", nullptr, nullptr, nullptr,
                          "dialog.csb");
    EXPECT_NE(PopDialog::m_pPopDialog, nullptr);
}

TEST_F(PopDialogTest, UnusableLayoutsOpenNothing)
{
    // One layout loads but gives no usable panel, the other is not there at all. Both must leave
    // the static pointer null, name the layout in the log and make create() return null.
    for (const char* layout : {"no_panel.csb", "missing.csb"}) {
        SCOPED_TRACE(layout);
        LogCapture log;
        EXPECT_EQ(open(layout), nullptr);
        EXPECT_TRUE(log.contains(layout));
        EXPECT_EQ(PopDialog::create(layout, nullptr), nullptr);
    }
    // With no layout named, the game's own dialog layout is used.
    PopDialog::showInNode(scene(), "exit", nullptr, nullptr, nullptr, "");
    ASSERT_NE(PopDialog::m_pPopDialog, nullptr);
    EXPECT_NE(PopDialog::m_pPopDialog->getPanel(), nullptr);
}

} // namespace
