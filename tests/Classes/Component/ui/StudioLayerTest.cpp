// Screens built from layout files: the layout in the UI layer, every button and check box bound, each
// widget's own click sound after its handler, typed lookups, and layouts that are missing or have no
// timeline.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Component/ScreenTestStage.h"
#include "Component/ui/StudioLayer.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "editor/layout/Timeline.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/VirtualCurrencyLayer.h"
#include "support/DrawingStage.h"
#include "support/FileReads.h"

namespace {

using engine::Vec2;
using engine::ui::CheckBox;
using engine::ui::Widget;
using screens_test::ScreenTest;
using testing_support::LogCapture;

// A screen that notes every click it hears and how many sounds had played by then.
class RecordingStudio : public StudioLayer {
public:
    // type holds the number of either a button's touch event or a check box's event, so it can
    // only be read together with the kind of widget that was clicked.
    struct Click {
        std::string name;
        int type;
        size_t soundsBefore;
    };

    // The audio backend is stored before the layout is loaded, because note() reads it on each
    // click. The layer borrows the pointer and does not own it.
    static RecordingStudio* create(const std::string& file, const engine::SilentAudioBackend* audio)
    {
        auto* layer = new RecordingStudio();
        layer->_audio = audio;
        if (layer->initWithCSBFile(file)) {
            layer->autorelease();
            return layer;
        }
        layer->release();
        return nullptr;
    }

    // The click is noted first, while the screen is still in place. The two flags then let a test
    // close the screen from inside its own handler, at once or after its "out" animation.
    void onButtonClick(engine::Ref* sender, Widget::TouchEventType type) override
    {
        note(sender, static_cast<int>(type));
        if (closeOnClick && type == Widget::TouchEventType::ENDED) removeFromParent();
        if (leaveWithOut && type == Widget::TouchEventType::ENDED) removeAfterAnimation("out");
    }
    void onCheckBoxClick(engine::Ref* sender, CheckBox::EventType type) override
    {
        note(sender, static_cast<int>(type));
    }
    // Sets the base class's callback member directly, so a test can replace the button handler
    // from outside the class.
    void takeButtonClicks(const ButtonCallback& callback) { m_buttonCallback = callback; }

    std::vector<Click> clicks;
    bool closeOnClick = false;
    bool leaveWithOut = false;

private:
    void note(engine::Ref* sender, int type)
    {
        auto* node = dynamic_cast<engine::Node*>(sender);
        // The number of effects played so far is stored with the click. A later sound does not
        // change it, which is how a test proves that the handler ran before the sound.
        clicks.push_back(
            {node ? node->getName() : "", type, _audio->getCalls(engine::AudioCall::Kind::PlayEffect).size()});
    }
    const engine::SilentAudioBackend* _audio = nullptr;
};

// Design points inside the fixture's widgets (see tests/data/screens/README.md).
const Vec2 kPlay(40, 200);
const Vec2 kQuiet(120, 200);
const Vec2 kDeep(40, 50);
const Vec2 kMusic(120, 50);

// show() builds the recording screen on the test's audio backend, puts it in the scene and runs
// one frame, so a test can tap at once.
class StudioLayerTest : public ScreenTest {
protected:
    RecordingStudio* show(const std::string& file = "buttons.csb")
    {
        RecordingStudio* layer = RecordingStudio::create(file, _audio);
        scene()->addChild(layer);
        step();
        return layer;
    }
};

TEST_F(StudioLayerTest, LayoutFillsTheVisibleSizeInTheUILayerWithItsTimelineAttached)
{
    // The counter must exist before show(), since the layout is read while the screen is being
    // created.
    testing_support::FileReads reads("/buttons.csb");
    RecordingStudio* layer = show();
    EXPECT_EQ(reads.count(), 1) << "one read for the tree and the timeline";
    ASSERT_NE(layer->getRootNode(), nullptr);
    EXPECT_EQ(layer->getRootNode()->getParent(), layer->getUILayer());
    // Inside the UI layer the root sits at 100. The three layers themselves are ordered 0, 50 and
    // 100, so the background lies lowest and the UI on top.
    EXPECT_EQ(layer->getRootNode()->getLocalZOrder(), 100);
    EXPECT_EQ(layer->getRootNode()->getContentSize(), engine::Size(kWidth, kHeight));
    EXPECT_EQ(layer->getBgLayer()->getLocalZOrder(), 0);
    EXPECT_EQ(layer->getContentLayer()->getLocalZOrder(), 50);
    EXPECT_EQ(layer->getUILayer()->getLocalZOrder(), 100);

    engine::editor::Timeline* timeline = layer->getActionTimeLine();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getTarget(), layer->getRootNode());
    EXPECT_FALSE(timeline->isPlaying()) << "attached, not started";
    // Playing "in" by name shows that the attached timeline came with the layout's animations.
    EXPECT_TRUE(timeline->play("in", false));
}

// One row: the file to load, whether a root node is expected, and the text the log must contain. A
// null text means the log is not searched for a name.
struct BadLayout {
    const char* file;
    bool hasRoot;
    const char* logged;
};

TEST_F(StudioLayerTest, MissingLayoutOrTimelineStillGivesAWorkingScreen)
{
    const BadLayout cases[] = {
        {"missing.csb", false, "missing.csb"},
        {"no_timeline.csb", true, nullptr},
        // A studio that builds its own screen: no file looked for, nothing said.
        {"", false, nullptr},
    };
    for (const BadLayout& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        RecordingStudio* layer = RecordingStudio::create(c.file, _audio);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getRootNode() != nullptr, c.hasRoot);
        EXPECT_EQ(layer->getActionTimeLine(), nullptr);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        // True only for the empty file name, where the log must stay completely silent.
        if (!*c.file) {
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        }
        // The screen also has to go on stage and survive a frame without a timeline, and in two of
        // the rows without a root node.
        scene()->addChild(layer);
        step();
        EXPECT_TRUE(layer->isRunning());
        layer->removeFromParent();
    }
}

TEST_F(StudioLayerTest, CreatedFromALayoutItIsBoundFromTheOlderWidgetFileItIsNot)
{
    LogCapture log;
    StudioLayer* layout = StudioLayer::createWithCSB("buttons.csb");
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(layout->getRootNode(), nullptr);
    EXPECT_EQ(layout->getRootNode()->getParent(), layout->getUILayer());
    EXPECT_NE(layout->getActionTimeLine(), nullptr);
    scene()->addChild(layout);
    step();
    tap(kPlay);
    // This is a plain StudioLayer, so its own handler answers the tap. The log line it writes is
    // the sign that the button was bound.
    EXPECT_TRUE(log.contains("do something here...")) << "the base handler heard the bound button";
    // The first screen leaves before the older one arrives, so its bound buttons cannot answer the
    // next tap.
    layout->removeFromParent();

    // The older widget reader: the widget in the UI layer, but no bound clicks and no timeline.
    StudioLayer* older = StudioLayer::create(SALON_TEST_DATA_DIR "/layout/widget_root.json");
    ASSERT_NE(older, nullptr);
    engine::Node* root = older->getRootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "older_panel");
    EXPECT_NE(dynamic_cast<Widget*>(root), nullptr);
    EXPECT_EQ(root->getParent(), older->getUILayer());
    EXPECT_EQ(root->getLocalZOrder(), 100);
    EXPECT_EQ(root->getTag(), 0);
    EXPECT_EQ(older->getActionTimeLine(), nullptr);
    scene()->addChild(older);
    step();
    // A fresh capture is needed because the first one already holds the message from the earlier
    // tap.
    LogCapture quiet;
    tap(Vec2(100, 50)); // on "btn_ok"
    EXPECT_FALSE(quiet.contains("do something here..."));

    // A file that gives no widget still gives a screen.
    StudioLayer* none = StudioLayer::create("missing.json");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getRootNode(), nullptr);
}

TEST_F(StudioLayerTest, ButtonCallbackForTheDirectChildrenOnly)
{
    RecordingStudio* layer = show();
    std::vector<std::string> heard;
    // The callback is given to the children directly under the root. It takes the place of the
    // layer's handler on those buttons and does not go down into nested panels.
    layer->setBtnClickCall(layer->getRootNode(), [&](engine::Ref* sender, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) heard.push_back(static_cast<engine::Node*>(sender)->getName());
    });
    tap(kPlay);
    tap(kQuiet);
    tap(kDeep);
    EXPECT_EQ(heard, (std::vector<std::string>{"btn_play", "btn_quiet"}));
    // "btn_deep" sits in the panel "shelf": it keeps the layer's own handler.
    ASSERT_FALSE(layer->clicks.empty());
    EXPECT_EQ(layer->clicks.back().name, "btn_deep");
    // No click from the two direct children may appear here, so their new callback replaced the
    // handler and did not just run beside it.
    for (const RecordingStudio::Click& click : layer->clicks) EXPECT_EQ(click.name, "btn_deep");
}

TEST_F(StudioLayerTest, ANodeIsVisibleOnlyWhenItAndEveryAncestorAre)
{
    RecordingStudio* layer = show();
    engine::Node* deep = StudioLayer::findViewByName<engine::Node>(layer->getRootNode(), "btn_deep");
    engine::Node* shelf = StudioLayer::findViewByName<engine::Node>(layer->getRootNode(), "shelf");
    ASSERT_NE(deep, nullptr);
    ASSERT_NE(shelf, nullptr);
    EXPECT_TRUE(layer->isNodeVisiable(deep));
    shelf->setVisible(false);
    EXPECT_FALSE(layer->isNodeVisiable(deep)) << "a hidden parent";
    // Hiding the shelf affects what is below it. The root above it still counts as visible.
    EXPECT_TRUE(layer->isNodeVisiable(layer->getRootNode()));
    shelf->setVisible(true);
    layer->getUILayer()->setVisible(false);
    EXPECT_FALSE(layer->isNodeVisiable(deep)) << "hidden higher up, the layer's own UI layer";
    layer->getUILayer()->setVisible(true);
    // With the ancestors visible again, the button's own flag alone is enough to hide it, while
    // its parent stays visible.
    deep->setVisible(false);
    EXPECT_FALSE(layer->isNodeVisiable(deep));
    EXPECT_TRUE(layer->isNodeVisiable(shelf));
}

TEST_F(StudioLayerTest, CompletedTapRunsTheHandlerThenTheWidgetsOwnSound)
{
    // One row: the point to tap, the button expected to hear it and the effects expected
    // afterwards. An empty list means the button is silent.
    struct TapCase {
        Vec2 point;
        const char* button;
        std::vector<std::string> sounds;
    };
    const TapCase cases[] = {
        {kPlay, "btn_play", {"sounds/ui/bt_common.mp3"}},
        {kQuiet, "btn_quiet", {}},
        // The sound node sits two levels below the button.
        {kDeep, "btn_deep", {"sounds/ui/switch.mp3"}},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.button);
        // The sound list belongs to the fixture and would carry over between rows. The click list
        // starts empty by itself, since each row shows a new screen.
        _audio->clearCalls();
        RecordingStudio* layer = show();
        tap(c.point);
        // A tap that does not move gives two events, began (0) and ended (2).
        ASSERT_EQ(layer->clicks.size(), 2u);
        EXPECT_EQ(layer->clicks[0].name, c.button);
        EXPECT_EQ(layer->clicks[0].type, 0) << "began";
        EXPECT_EQ(layer->clicks[1].type, 2) << "ended";
        // For btn_play the count is 0 when the ended event is heard, and playedEffects() then
        // holds one sound, so the sound came in between.
        EXPECT_EQ(layer->clicks[1].soundsBefore, 0u) << "the handler runs before the sound";
        EXPECT_EQ(playedEffects(), c.sounds);
        // The old screen must go, or its buttons would still lie at the same points when the next
        // row taps.
        layer->removeFromParent();
    }
}

TEST_F(StudioLayerTest, PressDraggedOffAndCancelledPlaysNothing)
{
    RecordingStudio* layer = show();
    // The touch is sent in three parts because tap() presses and lifts at one point. It starts on
    // btn_play and lifts at (150, 10), off the button.
    stage().touchDown(1, stage().designToScreen(kPlay));
    stage().touchMove(1, stage().designToScreen(Vec2(150, 10)));
    stage().touchUp(1, stage().designToScreen(Vec2(150, 10)));
    ASSERT_FALSE(layer->clicks.empty());
    EXPECT_EQ(layer->clicks.back().type, 3) << "cancelled";
    EXPECT_TRUE(playedEffects().empty());
}

TEST_F(StudioLayerTest, CheckBoxSoundsOnSelectingAndOnUnselecting)
{
    RecordingStudio* layer = show();
    tap(kMusic);
    tap(kMusic);
    // A check box reports one event per tap, where a button reports two.
    ASSERT_EQ(layer->clicks.size(), 2u);
    EXPECT_EQ(layer->clicks[0].type, static_cast<int>(CheckBox::EventType::SELECTED));
    EXPECT_EQ(layer->clicks[1].type, static_cast<int>(CheckBox::EventType::UNSELECTED));
    EXPECT_EQ(playedEffects(), (std::vector<std::string>{"sounds/ui/switch.mp3", "sounds/ui/switch.mp3"}));
}

TEST_F(StudioLayerTest, NoClickSoundWhileAudioIsOff)
{
    RecordingStudio* layer = show();
    RVAudioUtil::getInstance()->closeAllAudio();
    // The list is cleared after the audio is switched off, so what is checked later comes from the
    // two taps alone.
    _audio->clearCalls();
    tap(kPlay);
    tap(kMusic);
    // The button gives two events and the check box one, which makes three.
    EXPECT_EQ(layer->clicks.size(), 3u) << "the handlers still run";
    EXPECT_TRUE(playedEffects().empty());
}

TEST_F(StudioLayerTest, ScreensCallbacksTakeTheClicksInsteadOfTheHandlers)
{
    RecordingStudio* layer = show();
    std::vector<std::string> heard;
    // With a callback set, onButtonClick is not reached and clicks stays empty. The sounds still
    // follow, so they do not depend on which of the two hears the click.
    layer->takeButtonClicks([&heard](engine::Ref* sender, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) heard.push_back(dynamic_cast<engine::Node*>(sender)->getName());
    });
    layer->setCheckBoxCallback([&heard](engine::Ref*, CheckBox::EventType) { heard.push_back("check box"); });
    tap(kPlay);
    tap(kMusic);
    EXPECT_EQ(heard, (std::vector<std::string>{"btn_play", "check box"}));
    EXPECT_TRUE(layer->clicks.empty());
    EXPECT_EQ(playedEffects(), (std::vector<std::string>{"sounds/ui/bt_common.mp3", "sounds/ui/switch.mp3"}));
}

TEST_F(StudioLayerTest, HandlerThatClosesItsScreenStillGetsItsSound)
{
    RecordingStudio* layer = show();
    // The handler removes the layer from the scene in the middle of its own click. The extra
    // reference keeps the object alive for the checks that follow.
    layer->retain();
    layer->closeOnClick = true;
    tap(kPlay);
    EXPECT_EQ(layer->getParent(), nullptr);
    // The handler runs before the sound, so the screen has already left its parent when the sound
    // is due. It must be played all the same.
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"sounds/ui/bt_common.mp3"});
    layer->release();
}

TEST_F(StudioLayerTest, MusicCheckBoxSwitchesAllAudioAndShowsItSelectedWhileOff)
{
    RecordingStudio* layer = show();
    auto* box = StudioLayer::findViewByName<CheckBox>(layer->getRootNode(), "cb_music");
    ASSERT_NE(box, nullptr);
    // Besides taking over the clicks, this call sets the box to match the present audio state.
    // Selected means that audio is off.
    layer->setMusicClick("cb_music");
    EXPECT_FALSE(box->isSelected()) << "audio is on";
    // The first tap selects the box and turns audio off. The second clears it and turns audio on
    // again.
    tap(kMusic);
    EXPECT_FALSE(RVAudioUtil::getInstance()->getAudioState());
    EXPECT_TRUE(box->isSelected());
    tap(kMusic);
    EXPECT_TRUE(RVAudioUtil::getInstance()->getAudioState());
    EXPECT_FALSE(box->isSelected());
    EXPECT_TRUE(layer->clicks.empty()) << "the switch takes the box's clicks";

    RVAudioUtil::getInstance()->closeAllAudio();
    // Called again while audio is off, it must show the box as selected at once, without waiting
    // for a tap.
    layer->setMusicClick("cb_music", "sounds/ui/bt_common.mp3");
    EXPECT_TRUE(box->isSelected());
}

TEST_F(StudioLayerTest, TypedLookupFindsByNameAndKind)
{
    RecordingStudio* layer = show();
    engine::Node* root = layer->getRootNode();
    EXPECT_NE(StudioLayer::findViewByName<engine::ui::Button>(root, "btn_play"), nullptr);
    // A matching name is not enough. A node of another type gives null, so a caller has to check
    // the result before using it.
    EXPECT_EQ(StudioLayer::findViewByName<CheckBox>(root, "btn_play"), nullptr) << "another kind";
    EXPECT_EQ(StudioLayer::findViewByName<engine::ui::Button>(root, "nobody"), nullptr);
    EXPECT_NE(StudioLayer::findViewByName<engine::ui::Text>(root, "title"), nullptr);
    EXPECT_EQ(StudioLayer::findViewByName<engine::Node>(root, "root"), root) << "the root itself first";

    // The lookup also works for the game's own node types and for nodes added after the layout was
    // loaded.
    VirtualCurrencyLayer* counter = VirtualCurrencyLayer::create();
    counter->setName("VirtualCurrencyLayerCommonName");
    root->addChild(counter);
    EXPECT_EQ(StudioLayer::findViewByName<VirtualCurrencyLayer>(root, "VirtualCurrencyLayerCommonName"), counter);

    // A callback given to the lookup becomes the widget's touch listener; a sprite takes none.
    int taps = 0;
    // Only the ended event is counted, so one tap adds one although the button reports two events.
    auto counting = [&taps](engine::Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) ++taps;
    };
    EXPECT_NE(StudioLayer::findViewByName<engine::ui::Button>(root, "btn_quiet", counting), nullptr);
    // A sprite is not a widget and cannot listen for touches. It is still found and returned, and
    // the callback has no effect on it.
    EXPECT_NE(StudioLayer::findViewByName<engine::Sprite>(root, "star", counting), nullptr);
    tap(kQuiet);
    EXPECT_EQ(taps, 1);
}

// A screen leaving at the end of its own "out" dies inside the action manager's update, which holds its
// layout until that update ends: the layout's pictures go at the end of the frame all the same.
TEST_F(StudioLayerTest, AScreenLeavingAtTheEndOfItsOutTakesItsLayoutsPicturesWithIt)
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    RecordingStudio* layer = show();
    auto* star = StudioLayer::findViewByName<engine::Sprite>(layer->getRootNode(), "star");
    ASSERT_NE(star, nullptr);
    const std::string picture = std::string(SALON_TEST_DATA_DIR) + "/layout/image.png";
    // The sprite now shows a picture loaded under a path the test knows, so the cache can be asked
    // later whether it is still held.
    star->setTexture(cache->addImage(picture));
    ASSERT_NE(cache->getTextureForKey(picture), nullptr);
    // Counted with the screen on stage, so the number must drop by exactly one when it leaves.
    const size_t screens = scene()->getChildrenCount();

    layer->leaveWithOut = true;
    tap(kPlay);
    // Thirty frames are half a second, time for the "out" animation to end, the screen to go and
    // its pictures to be dropped.
    step(30);
    ASSERT_EQ(scene()->getChildrenCount(), screens - 1) << "the screen has left";
    EXPECT_EQ(cache->getTextureForKey(picture), nullptr);

    // Once: a picture loaded afterwards and held by nothing yet stays until the scene changes.
    const std::string later = std::string(SALON_TEST_DATA_DIR) + "/layout/panel_bg.png";
    ASSERT_NE(cache->addImage(later), nullptr);
    // If the clean-up ran on every frame, this unheld picture would be gone by now.
    step(3);
    EXPECT_NE(cache->getTextureForKey(later), nullptr);
}

TEST_F(StudioLayerTest, SecondBackgroundChangesThePictureOfTheFirst)
{
    RecordingStudio* layer = show();
    const std::string first = std::string(SALON_TEST_DATA_DIR) + "/layout/image.png";
    const std::string second = std::string(SALON_TEST_DATA_DIR) + "/layout/panel_bg.png";
    layer->setBackground(first);
    // The first call creates the one background sprite. The second must find it and not put
    // another on top.
    ASSERT_EQ(layer->getBgLayer()->getChildrenCount(), 1u);
    auto* sprite = dynamic_cast<engine::Sprite*>(layer->getBgLayer()->getChildren().at(0));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPosition(), Vec2(kWidth / 2, kHeight / 2));
    engine::Texture2D* firstTexture = sprite->getTexture();
    layer->setBackground(second);
    ASSERT_EQ(layer->getBgLayer()->getChildrenCount(), 1u);
    // It is the same sprite object as before, so a pointer to the background taken earlier stays
    // good after the picture changes.
    EXPECT_EQ(layer->getBgLayer()->getChildren().at(0), sprite);
    EXPECT_NE(sprite->getTexture(), firstTexture);
    // The new texture is the one the cache holds under the second path, so the picture was really
    // swapped and not just reloaded.
    EXPECT_EQ(sprite->getTexture(), engine::TextureCache::getInstance()->getTextureForKey(second));
}

} // namespace
