// The settings popup: its sound boxes (selected means off) and slider drive what the audio manager
// plays and stores, the language boxes rebuild the hub in the chosen language, the rate button's reward
// comes once ever, and a popup whose layout cannot play "out" still goes.

#include "Scene/SettingLayer.h"

#include <gtest/gtest.h>

#include <functional>

#include "Classes/Scene/SharedScreensStage.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "Scene/GotCSBLayer.h"
#include "Scene/MapScene.h"
#include "editor/layout/Timeline.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

using CheckType = engine::ui::CheckBox::EventType;
using TouchType = engine::ui::Widget::TouchEventType;
using engine::AudioCall;

class Settings : public screens_test::SharedScreenTest {
protected:
    void SetUp() override
    {
        SharedScreenTest::SetUp();
        // A skip in the base SetUp does not end this one, so the audio is left alone when the test
        // will not run.
        if (IsSkipped()) return;
        RVAudioUtil* audio = RVAudioUtil::getInstance();
        // The audio manager is a singleton that keeps its switches and volumes between tests, so
        // both sounds are turned on at full volume first. The music is started so that there is a
        // track to remember when it is switched off and on again.
        audio->openBgMusic();
        audio->openAllEffect();
        audio->setBgMusicVolume(1.0f);
        audio->setEffectMusicVolume(1.0f);
        audio->playBackGroundMusic("sounds/bg/Vuraza Zerud.mp3");
        // Forgets the calls made by this set-up, so the tests count from zero.
        _audio->clearCalls();
    }

    SettingLayer* open()
    {
        SettingLayer* popup = SettingLayer::showInNode(scene(), nullptr);
        step();
        return popup;
    }
    template <class T>
    static T* find(SettingLayer* popup, const char* name)
    {
        return StudioLayer::findViewByName<T>(popup->getRootNode(), name);
    }
    // A tap on the box as the player makes it: the box flips, then reports.
    static void toggle(SettingLayer* popup, const char* name)
    {
        auto* box = find<engine::ui::CheckBox>(popup, name);
        ASSERT_NE(box, nullptr) << name;
        // The box must flip before the handler runs, because the event passed on is taken from the
        // new state.
        box->setSelected(!box->isSelected());
        popup->onCBClick(box, box->isSelected() ? CheckType::SELECTED : CheckType::UNSELECTED);
    }
    // The popup is larger than the test's screen: shrink it and put the node at the screen's centre.
    static void centreOn(engine::Node* card, engine::Node* node)
    {
        card->setScale(0.4f);
        const engine::Vec2 middle(card->getContentSize().width / 2, card->getContentSize().height / 2);
        // The node's distance from the card's middle shrinks with the card, and the card is moved
        // the same distance the other way. A node 100 right of the middle lies 40 right of it at
        // scale 0.4, so the card goes to x = 80 - 40 = 40 and the node lands on 80. This holds for
        // a direct child of a card anchored at its middle.
        card->setPosition(engine::Vec2(80, 120) - (node->getPosition() - middle) * 0.4f);
    }
    // Counts since the last clearCalls, so a test that clears in between starts again from zero.
    int calls(AudioCall::Kind kind) const { return static_cast<int>(_audio->getCalls(kind).size()); }
};

TEST_F(Settings, SelectedSoundBoxesMeanThatSoundIsOff)
{
    SettingLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(playCount("sounds/ui/bt_pop.mp3"), 1);
    EXPECT_FALSE(find<engine::ui::CheckBox>(popup, "btn_music")->isSelected()) << "music is on";
    EXPECT_FALSE(find<engine::ui::CheckBox>(popup, "btn_effect")->isSelected());

    toggle(popup, "btn_music");
    EXPECT_FALSE(RVAudioUtil::getInstance()->getBgMusicState());
    // The first toggle selects the box, which means off. The set-up cleared the calls, so this one
    // stop comes from the toggle.
    EXPECT_EQ(calls(AudioCall::Kind::StopMusic), 1) << "the music stops at once";
    toggle(popup, "btn_music");
    EXPECT_TRUE(RVAudioUtil::getInstance()->getBgMusicState());
    EXPECT_EQ(_audio->getMusicPath().find("Vuraza Zerud.mp3") != std::string::npos, true)
        << "the remembered music starts again";

    toggle(popup, "btn_effect");
    EXPECT_FALSE(RVAudioUtil::getInstance()->getEffectState());
    // Clears the log so that the next check sees only the effect asked for here.
    _audio->clearCalls();
    RVAudioUtil::getInstance()->playEffect("sounds/ui/bt_common.mp3", false);
    EXPECT_EQ(calls(AudioCall::Kind::PlayEffect), 0) << "effects are off";
    // With true as the default, false shows that the switch was written to the store and not only
    // kept in memory.
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("EffectMusic", true)) << "the switch is saved";

    // A new popup shows the switches as they are.
    popup->removeFromParent();
    SettingLayer* again = open();
    // The music was switched off and on again and the effects only off, so the two boxes must
    // differ. This also shows that each box follows its own switch.
    EXPECT_FALSE(find<engine::ui::CheckBox>(again, "btn_music")->isSelected());
    EXPECT_TRUE(find<engine::ui::CheckBox>(again, "btn_effect")->isSelected());
}

TEST_F(Settings, TheSliderSetsHalfForMusicAndAllForEffectsSavedWhenThePopupLeaves)
{
    SettingLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    auto* slider = find<engine::ui::Slider>(popup, "volume");
    ASSERT_NE(slider, nullptr);
    // A volume runs from 0 to 1 and the slider from 0 to 100, so the 1 set at the start gives 100.
    EXPECT_EQ(slider->getPercent(), 100) << "the stored effects volume, 1";

    engine::Node* card = find<engine::Node>(popup, "bg");
    centreOn(card, slider);
    step();
    const engine::Size bar = slider->getContentSize();
    // The point is taken at 80 percent of the bar in the slider's own coordinates and then
    // converted, because the tap needs screen coordinates.
    tap(slider->convertToWorldSpace(engine::Vec2(bar.width * 0.8f, bar.height / 2)));
    step();
    // The position reached is read back and used in the checks below, since a tap on the shrunken
    // bar may land a little off 80.
    const int percent = slider->getPercent();
    EXPECT_NEAR(percent, 80, 2);
    // At 80 percent the music gets 0.8 * 0.5 = 0.4 while the effects get the full 0.8.
    EXPECT_FLOAT_EQ(RVAudioUtil::getInstance()->getBgVolume(), percent / 100.0f * 0.5f);
    EXPECT_FLOAT_EQ(RVAudioUtil::getInstance()->getEffectVolume(), percent / 100.0f);
    // The last call shows that the volume also reached the audio engine and not only the manager's
    // own fields.
    EXPECT_FLOAT_EQ(_audio->getCalls(AudioCall::Kind::EffectsVolume).back().volume, percent / 100.0f);
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // The store still holds the 1 from the set-up. The default of -1 would give away a missing
    // key.
    EXPECT_FLOAT_EQ(store->getFloatForKey("EffectVolume", -1), 1.0f) << "not saved while open";

    // Closing takes the popup out of the scene, so it is held here to be asked for its parent
    // afterwards.
    popup->retain();
    popup->onButtonClick(find<engine::ui::Button>(popup, "btn_close"), TouchType::ENDED);
    EXPECT_EQ(playCount("sounds/ui/close.mp3"), 1);
    step(40);
    EXPECT_EQ(popup->getParent(), nullptr) << "gone after \"out\"";
    popup->release();
    EXPECT_FLOAT_EQ(store->getFloatForKey("EffectVolume", -1), percent / 100.0f);
    EXPECT_FLOAT_EQ(store->getFloatForKey("BgVolume", -1), percent / 100.0f * 0.5f);
}

TEST_F(Settings, AVolumeIsKeptOnlyWhileItsSoundIsOn)
{
    RVAudioUtil::getInstance()->closeBgMusic();
    // Read after the music is switched off, so the value compared later is the one the popup
    // starts with.
    const float musicVolume = RVAudioUtil::getInstance()->getBgVolume();
    SettingLayer* popup = open();
    auto* slider = find<engine::ui::Slider>(popup, "volume");
    ASSERT_NE(slider, nullptr);
    engine::Node* card = find<engine::Node>(popup, "bg");
    centreOn(card, slider);
    step();
    tap(slider->convertToWorldSpace(engine::Vec2(slider->getContentSize().width * 0.2f, 4)));
    step();
    // At 20 percent the slider would set the music to 20 / 200 = 0.1. If the volume already had
    // the slider's value, the next check would pass without proving anything.
    ASSERT_NE(musicVolume, slider->getPercent() / 200.0f);
    EXPECT_FLOAT_EQ(RVAudioUtil::getInstance()->getBgVolume(), musicVolume) << "music is off: its volume stays";
    EXPECT_FLOAT_EQ(RVAudioUtil::getInstance()->getEffectVolume(), slider->getPercent() / 100.0f);
}

// One switch of language: the code stored before the popup opens, the box that is tapped, the code
// expected afterwards and the music label in that language.
struct LanguageCase {
    const char* stored;
    const char* box;
    const char* code;
    const char* musicLabel;
};

class SettingsLanguage : public Settings, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void SetUp() override
    {
        Settings::SetUp();
        if (IsSkipped()) return;
        // The switch rebuilds the search paths from the pack's root.
        _savedRoot = engine::FileUtils::getInstance()->getAssetRoot();
        engine::FileUtils::getInstance()->setAssetRoot(SALON_ASSET_DIR);
    }
    void TearDown() override
    {
        // The root is empty when the set-up was skipped before saving it. TearDown runs even then,
        // and must not overwrite the real root with nothing.
        if (!_savedRoot.empty()) engine::FileUtils::getInstance()->setAssetRoot(_savedRoot);
        Settings::TearDown();
    }
    std::string _savedRoot;
};

TEST_P(SettingsLanguage, ABoxStoresItsLanguageAndRebuildsTheHubInIt)
{
    const LanguageCase& c = GetParam();
    // Must be stored before the popup opens, because the boxes selected below are taken from it.
    engine::SettingsStore::getInstance()->setStringForKey("languageCode", c.stored);
    SettingLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    // The screen left shows the hub's background, as the hub the popup is opened over does.
    engine::Sprite* leftBackground = engine::Sprite::create("bg/map.png");
    ASSERT_NE(leftBackground, nullptr);
    scene()->addChild(leftBackground);
    engine::Texture2D* shownBefore = leftBackground->getTexture();
    // Holding the texture keeps its address from being reused after the old scene goes, so the
    // pointer comparison further down cannot match a different texture by chance.
    shownBefore->retain();
    const bool chinese = std::string(c.stored) == "zh";
    EXPECT_EQ(find<engine::ui::CheckBox>(popup, "option_c")->isSelected(), chinese);
    EXPECT_EQ(find<engine::ui::CheckBox>(popup, "option_e")->isSelected(), !chinese);

    auto* box = find<engine::ui::CheckBox>(popup, c.box);
    // Flips the box as a tap would. When the language in use is tapped, this unselects its box,
    // and the handler has to select it again.
    box->setSelected(!box->isSelected());
    popup->onCBClick(box, box->isSelected() ? CheckType::SELECTED : CheckType::UNSELECTED);
    EXPECT_TRUE(box->isSelected()) << "the chosen box stays chosen, even tapped again";
    EXPECT_FALSE(box->isTouchEnabled());
    // Reading the store again drops what is only in memory, so the next check sees what was really
    // written.
    engine::SettingsStore::getInstance()->reload();
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("languageCode", ""), c.code) << "flushed";
    // The chosen language's folder must come first, since search paths are tried in order. For
    // "zh" that is "res-normal-zh".
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().front(), std::string("res-normal-") + c.code);

    step();
    engine::Scene* hub = runningScene();
    ASSERT_NE(hub, scene()) << "the hub replaced the scene at once";
    EXPECT_NE(childOf<MapScene>(hub), nullptr);
    // Built while the screen left still held its pictures, the hub shows them, not a second copy.
    std::function<engine::Sprite*(engine::Node*)> showingBackground = [&](engine::Node* node) -> engine::Sprite* {
        // Looks at the node itself and then goes down through its children, depth first, until a
        // sprite's texture has the same file path. The path only finds the candidate; whether it
        // is the same texture is checked afterwards.
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite && sprite->getTexture() && sprite->getTexture()->getFilePath() == shownBefore->getFilePath())
            return sprite;
        for (engine::Node* child : node->getChildren())
            if (engine::Sprite* found = showingBackground(child)) return found;
        return nullptr;
    };
    engine::Sprite* background = showingBackground(hub);
    ASSERT_NE(background, nullptr);
    // Compares the textures themselves, because a second copy loaded from the same file would have
    // an equal path.
    EXPECT_EQ(background->getTexture(), shownBefore);
    shownBefore->release();

    // The hub's settings now speak the new language.
    SettingLayer* next = SettingLayer::showInNode(hub, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(find<engine::ui::Text>(next, "Text_7")->getString(), c.musicLabel);
    // The new popup picks its box from the stored language, so the choice has to survive the
    // change of scene.
    EXPECT_EQ(find<engine::ui::CheckBox>(next, c.box)->isSelected(), true);
}

// The first two rows switch in each direction. The third taps the language already in use, which
// must still rebuild the hub and keep its box selected.
INSTANTIATE_TEST_SUITE_P(Boxes, SettingsLanguage,
                         ::testing::Values(LanguageCase{"en", "option_c", "zh", "音乐"},
                                           LanguageCase{"zh", "option_e", "en", "Music"},
                                           LanguageCase{"en", "option_e", "en", "Music"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             // A test name may hold only letters, digits and underscores, so the
                             // parts are joined with underscores, as in "From_en_option_c".
                             return std::string("From_") + info.param.stored + "_" + info.param.box;
                         });

TEST_F(Settings, TheRateButtonsRewardComesOnceEver)
{
    SettingLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    testing_support::drainJavaCalls();
    auto* rate = find<engine::ui::Button>(popup, "btn_rateus");
    popup->onButtonClick(rate, TouchType::ENDED);
    EXPECT_EQ(playCount("sounds/ui/bt_common.mp3"), 1);
    // The result arrives from the Java side after the click has returned, so frames are run until
    // the reward shows.
    ASSERT_TRUE(runUntil([&] { return childOf<GotCSBLayer>(scene()) != nullptr; })) << "the rating result came";
    GotCSBLayer* reward = childOf<GotCSBLayer>(scene());
    EXPECT_EQ(reward->getGiftType(), GiftTypeItem);
    EXPECT_EQ(reward->getIcon(), "content/makeup/hair/icon/22.png");
    EXPECT_EQ(reward->getQuantity(), 1);
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("KEY_RATED_FLAG", true));
    EXPECT_EQ(popup->getParent(), scene()) << "the popup is not touched";

    popup->onButtonClick(rate, TouchType::ENDED);
    step(30);
    // There is nothing to wait for when nothing should happen, so fifty frames in all give a
    // second result time to arrive.
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(countOf<GotCSBLayer>(scene()), 1) << "a second result gives nothing";
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("KEY_RATED_FLAG", true));
}

TEST_F(Settings, TheVisitButtonOpensTheWebSiteEachTime)
{
    SettingLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    testing_support::drainJavaCalls();
    auto* visit = find<engine::ui::Button>(popup, "btn_visitus");
    ASSERT_NE(visit, nullptr);
    // A touch that has only begun must not reach the Java side. The log was emptied before it, so
    // an empty list proves that.
    popup->onButtonClick(visit, TouchType::BEGAN);
    EXPECT_EQ(testing_support::drainJavaCalls(), std::vector<std::string>{}) << "only a finished tap";
    popup->onButtonClick(visit, TouchType::ENDED);
    popup->onButtonClick(visit, TouchType::ENDED);
    // The whole list is compared, so each finished tap must make exactly one call and no other
    // call may slip in.
    EXPECT_EQ(testing_support::drainJavaCalls(),
              (std::vector<std::string>{"showOfficalWebsite()", "showOfficalWebsite()"}));
    EXPECT_EQ(playCount("sounds/ui/button2.mp3"), 2);
    EXPECT_EQ(popup->getParent(), scene()) << "the popup stays open";
}

TEST_F(Settings, ALayoutWithoutItsOutAnimationStillCloses)
{
    // The layout has the three labels and the close button but no boxes and no slider, and its
    // timeline knows only "in". It is written before the popup opens so that this version is the
    // one read.
    writeLayout("setting_cn.csb", R"({"version": 1, "node": {"kind": "Node", "name": "root", "children": [
        {"kind": "Text", "name": "Text_7"}, {"kind": "Text", "name": "Text_7_0"}, {"kind": "Text", "name": "Text_7_1"},
        {"kind": "Button", "name": "btn_close"}]},
        "timeline": {"duration": 10, "animations": [{"name": "in", "start": 0, "end": 10}]}})");
    SettingLayer* popup = open();
    ASSERT_NE(popup, nullptr) << "missing boxes, slider and language label are skipped";
    EXPECT_FALSE(popup->onBackKeyDown());
    popup->retain();
    popup->close();
    // No frame runs between closing and this check, so the popup must remove itself inside the
    // call.
    EXPECT_EQ(popup->getParent(), nullptr) << "no \"out\": it goes at once";
    popup->release();
}

TEST_F(Settings, AnOutThatNeverEndsDoesNotKeepThePopupForGood)
{
    SettingLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    popup->retain();
    popup->close();
    // Something stops the layout's timeline before "out" reaches its end.
    popup->getRootNode()->stopAllActions();
    step(30);
    EXPECT_EQ(popup->getParent(), scene()) << "waits for the animation's length first";
    // With the thirty frames before, 120 have passed since closing, and by then the popup must
    // have gone although the animation never reported its end.
    step(90);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

} // namespace
