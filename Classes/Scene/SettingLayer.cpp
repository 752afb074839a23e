/*
 * Runs the settings popup, from loading its layout to switching the game's language. init fills
 * the widgets from the stored settings; after that the check boxes and the slider write straight
 * to the shared audio manager, and onExit asks it to save. Buttons and boxes are told apart by
 * widget name. A language choice ends the popup and replaces the running scene, because texts and
 * pictures already on the stage are not changed in place.
 */
#include "Scene/SettingLayer.h"

#include <cmath>

#include "Component/ui/PopupRegistry.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "Scene/MapScene.h"
#include "Scene/RatingGuideLayer.h"
#include "depends/component/data/GameData.h"
#include "editor/layout/Timeline.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

const char* kLanguageCodeKey = "languageCode";
const char* kMusicBox = "btn_music";
const char* kEffectBox = "btn_effect";
const char* kChineseBox = "option_c";
const char* kEnglishBox = "option_e";
// The slider's percent p gives the music p / 100 x 0.5 and the effects p / 100.
const float kMusicShare = 0.5f;

// The value is there for its initializer, which registers the popup under its name when the
// program's statics are set up. Without a parent the popup opens on the running scene; if there is
// none either, showInNode returns null and the opener reports false.
const bool g_registered = PopupRegistry::add("SettingLayer", [](engine::Node* parent) {
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    return SettingLayer::showInNode(parent, nullptr) != nullptr;
});

void playEffect(const char* file)
{
    RVAudioUtil::getInstance()->playEffect(file, false);
}

// A label the layout lacks is logged and skipped, so the popup still opens without it.
void setLabel(engine::Node* root, const char* name, int stringId, const std::string& font)
{
    auto* label = StudioLayer::findViewByName<engine::ui::Text>(root, name);
    if (!label) {
        engine::log("SettingLayer: no label %s", name);
        return;
    }
    label->setFontName(font);
    label->setString(lumoFramework::Localization::getInstance()->getString(stringId));
}

} // namespace

SettingLayer::SettingLayer() = default;

SettingLayer::~SettingLayer() = default;

SettingLayer* SettingLayer::showInNode(engine::Node* parent, std::function<void(std::string&)> dismissCallback)
{
    if (!parent) return nullptr;
    SettingLayer* layer = create();
    if (!layer) return nullptr;
    // Set before addChild, so the layer is complete when it joins the parent.
    layer->setDismissCallback(std::move(dismissCallback));
    parent->addChild(layer, kZOrder);
    playEffect("sounds/ui/bt_pop.mp3");
    return layer;
}

SettingLayer* SettingLayer::create()
{
    return engine::create(new SettingLayer());
}

bool SettingLayer::init()
{
    if (!initWithCSBFile(kLayoutFile) || !m_pRootNode) return false;
    updateUI();
    // getString hands GameData the language's font: ask for the texts first.
    lumoFramework::Localization* strings = lumoFramework::Localization::getInstance();
    // Called for its effect on GameData: the text itself is dropped, and setLabel fetches it again
    // with the font in hand.
    strings->getString(12022);
    const std::string font = GameData::getInstance()->getLanguageFont();
    setLabel(m_pRootNode, "Text_7", 12022, font);
    setLabel(m_pRootNode, "Text_7_0", 12023, font);
    setLabel(m_pRootNode, "Text_7_1", 12024, font);
    // Looked up first because this label is optional: setLabel would log its absence.
    if (findViewByName<engine::ui::Text>(m_pRootNode, "language")) setLabel(m_pRootNode, "language", 12025, font);

    const std::string code = engine::SettingsStore::getInstance()->getStringForKey(kLanguageCodeKey, "");
    auto* chinese = findViewByName<engine::ui::CheckBox>(m_pRootNode, kChineseBox);
    auto* english = findViewByName<engine::ui::CheckBox>(m_pRootNode, kEnglishBox);
    // A stored code other than "zh" or "en" leaves both boxes unselected.
    if (chinese) chinese->setSelected(code == "zh");
    if (english) english->setSelected(code == "en");
    return true;
}

void SettingLayer::updateUI()
{
    RVAudioUtil* audio = RVAudioUtil::getInstance();
    m_pMusicBox = findViewByName<engine::ui::CheckBox>(m_pRootNode, kMusicBox);
    m_pEffectBox = findViewByName<engine::ui::CheckBox>(m_pRootNode, kEffectBox);
    // The boxes show silence, so the state is inverted: music on gives an unselected box.
    // onCheckBoxClick reads them the same way round.
    if (m_pMusicBox) m_pMusicBox->setSelected(!audio->getBgMusicState());
    if (m_pEffectBox) m_pEffectBox->setSelected(!audio->getEffectState());
    m_pVolumeSlider = findViewByName<engine::ui::Slider>(m_pRootNode, "volume");
    if (!m_pVolumeSlider) {
        engine::log("SettingLayer: no volume slider");
        return;
    }
    // With 100 as the top, the percent below is the effects volume times 100: 0.7 puts the handle
    // at 70. lround keeps a float product just under a whole number from dropping a percent.
    m_pVolumeSlider->setMaxPercent(100);
    // The percent that gave the effects volume (the music's is half of it).
    m_pVolumeSlider->setPercent(static_cast<int>(std::lround(audio->getEffectVolume() * 100)));
    // Attached after the handle is first placed, so opening the popup does not write the volumes
    // back. The listener reaches the slider through this, so it must not outlive the layer.
    m_pVolumeSlider->addEventListener([this](engine::Ref*, engine::ui::Slider::EventType type) {
        if (type != engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) return;
        const float x = m_pVolumeSlider->getPercent() / 100.0f;
        engine::log("_pAudioSlider------->  slide %f", x);
        // At 60 percent x is 0.6: the music gets 0.3 and the effects 0.6.
        RVAudioUtil::getInstance()->setBgMusicVolume(x * kMusicShare);
        RVAudioUtil::getInstance()->setEffectMusicVolume(x);
    });
}

void SettingLayer::onEnter()
{
    PopLayerBase::onEnter();
    if (m_pActionTimeLine) m_pActionTimeLine->play("in", false);
    RVAdsManager::getInstance()->showBannerAds();
}

void SettingLayer::onExit()
{
    // onEnter showed the banner; it stays visible after the popup only if the NoBannerNode count
    // is zero at this moment.
    RVAdsManager::getInstance()->setBannerVisibility(NoBannerNode::_iBannerCount == 0);
    // The one place in this class that asks for the audio changes to be saved. Being in onExit, it
    // covers a normal close and a scene change alike.
    RVAudioUtil::getInstance()->saveAudioConfig();
    PopLayerBase::onExit();
}

bool SettingLayer::onBackKeyDown()
{
    return false;
}

void SettingLayer::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "btn_close") {
        close();
    } else if (name == "btn_rateus") {
        // A static function is passed, so the result can come back after the popup is gone without
        // touching it.
        RVSystemFunction().go2MarketDetail(&SettingLayer::showRatingReward);
        playEffect("sounds/ui/bt_common.mp3");
    } else if (name == "btn_visitus") {
        RVSystemFunction().showOfficalWebsite();
        playEffect("sounds/ui/button2.mp3");
    }
}

void SettingLayer::onCheckBoxClick(engine::Ref* sender, engine::ui::CheckBox::EventType type)
{
    auto* box = dynamic_cast<engine::ui::CheckBox*>(sender);
    if (!box) return;
    const std::string& name = box->getName();
    RVAudioUtil* audio = RVAudioUtil::getInstance();
    const bool selected = type == engine::ui::CheckBox::EventType::SELECTED;
    if (name == kMusicBox) {
        if (selected) {
            audio->closeBgMusic();
        } else {
            audio->openBgMusic();
        }
    } else if (name == kEffectBox) {
        if (selected) {
            audio->closeAllEffect();
        } else {
            audio->openAllEffect();
        }
    } else if (name == kEnglishBox) {
        switchLanguage(box, kChineseBox, "en");
    } else if (name == kChineseBox) {
        switchLanguage(box, kEnglishBox, "zh");
    }
}

// The order matters: the code is stored before changeLanguage rebuilds the paths from it, and the
// map scene is made after that, so it loads in the new language.
void SettingLayer::switchLanguage(engine::ui::CheckBox* chosen, const char* otherName, const char* code)
{
    // Blocks a second tap on this box while the popup animates out.
    chosen->setTouchEnabled(false);
    if (auto* other = findViewByName<engine::ui::CheckBox>(m_pRootNode, otherName)) other->setSelected(false);
    // A tap on the box already selected unselects it. It is put back, and the switch runs in full
    // again for the same language.
    if (!chosen->isSelected()) chosen->setSelected(true);
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setStringForKey(kLanguageCodeKey, code);
    store->flush();
    changeLanguage();
    close();
    // Whichever scene the popup was opened over, the player lands in the map scene.
    engine::Director::getInstance()->replaceScene(MapScene::createScene());
}

void SettingLayer::changeLanguage()
{
    // Pictures loaded under the old language could otherwise still be served from the cache.
    engine::TextureCache::getInstance()->removeAllTextures();
    lumoFramework::Localization* localization = lumoFramework::Localization::getInstance();
    localization->clearSearchPath();
    localization->setSearchPaths({"/csbFile", "/content", "/miniGame"});
}

// The ad request and the sound do not wait for the animation. switchLanguage comes through here
// too, so a language change also asks for the "main" ad.
void SettingLayer::close()
{
    removeAfterAnimation("out");
    RVAdsManager::getInstance()->showFullAds("main");
    playEffect("sounds/ui/close.mp3");
}

void SettingLayer::showRatingReward()
{
    // The log and the reward are queued for the GL thread, whichever thread the result arrives on.
    // The lambda captures nothing, so it does not need the popup to exist.
    engine::Director::getInstance()->getScheduler()->performFunctionInGLThread([] {
        engine::log("rate=====rate======>");
        RatingGuideLayer::giveRatingReward();
    });
}
