/*
 * Builds the title screen from its layout and wires it to sound, the icon ad and the scene
 * changer. init makes what belongs to the layout, onEnter adds the notice, and the opening
 * animation, ad, voice and music wait until the transition has finished, so they do not run under
 * the incoming scene change. A press on play locks the screen and asks SceneEnter for the hub;
 * onExit releases that lock and takes the ad down. GameData and the settings store carry the
 * "first time" flags beyond the life of one layer.
 */
#include "Scene/HomeScene.h"

#include "Component/controller/SceneEnter.h"
#include "Component/helper/LmHelper.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"
#include "LumoFramework/ZembraLibrary/moregame/RVMGManager.h"
#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "depends/component/data/GameData.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/SettingsStore.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/UQCManager.h"

namespace {

const char* kFirstVoiceKey = "isFirstInMapScene";
const char* kNotice =
    "抵制不良游戏,拒绝盗版游戏。注意自我保护,谨防受骗上当。适度游戏益脑,沉迷游戏伤身。合理安排时间,享受健康生活。";
const float kNoticeFontSize = 23;
const float kNoticeBandHeight = 70;
// Dark enough to read over the light floor.
const engine::Color4B kNoticeColour(58, 42, 90, 255);
// The native icon ad's place: this far from the right edge, at this height, this big.
const int kIconAdRightInset = 116;
const int kIconAdY = 190;
const int kIconAdSize = 90;
// The gift button's particle circles it in two curves of this length.
const float kCircleSeconds = 0.6f;

void playEffect(const char* file)
{
    RVAudioUtil::getInstance()->playEffect(file, false);
}

// BezierTo takes end points in the button's own coordinates, so the loop only closes because init
// puts the particle at (46, 90). The first curve bulges right through x 105 down to (46, 0), the
// second goes back up on the left through x -15 and -12 to (46, 90). One round takes 1.2 s, and
// since it ends where it began, the repeat shows no jump.
engine::Action* circleAroundGiftButton()
{
    engine::BezierConfig down;
    down.endPosition = engine::Vec2(46, 0);
    down.controlPoint1 = engine::Vec2(105, 90);
    down.controlPoint2 = engine::Vec2(105, 0);
    engine::BezierConfig up;
    up.endPosition = engine::Vec2(46, 90);
    up.controlPoint1 = engine::Vec2(-15, 0);
    up.controlPoint2 = engine::Vec2(-12, 90);
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::BezierTo::create(kCircleSeconds, down), engine::BezierTo::create(kCircleSeconds, up), nullptr));
}

} // namespace

HomeScene::HomeScene() = default;

HomeScene::~HomeScene() = default;

engine::Scene* HomeScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    if (HomeScene* layer = create()) {
        scene->addChild(layer);
    } else {
        engine::log("HomeScene: no home screen, an empty scene instead");
    }
    return scene;
}

HomeScene* HomeScene::create()
{
    return engine::create(new HomeScene());
}

bool HomeScene::init()
{
    // Both the load and the root node are required, because the lookups by name here and in
    // addPlayParticle start from m_pRootNode.
    if (!initWithCSBFile(kLayoutFile) || !m_pRootNode) return false;
    auto* more = findViewByName<engine::ui::Widget>(m_pRootNode, "btn_more");
    auto* gifts = findViewByName<engine::ui::Widget>(m_pRootNode, "btn_freegifts");
    if (gifts) {
        if (engine::ParticleSystem* particle = engine::ParticleSystem::create("particle/integralWall.plist")) {
            gifts->addChild(particle);
            particle->setPosition(engine::Vec2(46, 90));
            particle->runAction(circleAroundGiftButton());
        }
        gifts->setVisible(false);
    }
    if (more) more->setVisible(RVMGManager::getInstance()->hasMoreGame());
    addChild(NoBannerNode::create());
    return true;
}

void HomeScene::onEnter()
{
    StudioLayer::onEnter();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::ui::Text* notice =
        engine::ui::Text::create(kNotice, GameData::getInstance()->getLanguageFont(), kNoticeFontSize);
    notice->setTextColor(kNoticeColour);
    notice->setTextHorizontalAlignment(engine::TextHAlignment::Left);
    notice->setTextVerticalAlignment(engine::TextVAlignment::Top);
    // The text wraps in a box of 620 by 60 anchored at its bottom middle, so it stands on the
    // lower edge, centred, inside the height of the 70 unit band.
    notice->setTextAreaSize(engine::Size(620, 60));
    notice->setAnchorPoint(engine::Vec2(0.5f, 0));
    notice->setPosition(lumoFramework::LFVec2(lumoFramework::SCREEN_SIZE.width / 2, 0, false, false));
    engine::LayerColor* band =
        engine::LayerColor::create(engine::Color4B(255, 0, 0, 0), visible.width, kNoticeBandHeight);
    band->setAnchorPoint(engine::Vec2(0, 0));
    band->setPosition(lumoFramework::LFVec2(0, 0, false, false));
    addToUILayer(notice, 100, 0);
    addToUILayer(band, 99, 0);
}

void HomeScene::onEnterTransitionDidFinish()
{
    StudioLayer::onEnterTransitionDidFinish();
    GameData* data = GameData::getInstance();
    // Two flags work together. m_bFirstEntry belongs to this layer and keeps the animation from
    // starting over when the same layer is entered again. The flag in GameData outlives the layer:
    // while it is set, "in" plays before "standby" loops, and a home screen built later goes
    // straight to "standby".
    if (m_bFirstEntry) {
        m_bFirstEntry = false;
        if (!data->getFirstToHome()) {
            if (m_pActionTimeLine) m_pActionTimeLine->play("standby", true);
        } else {
            playThenLoop("in", "standby");
        }
        data->setFirstToHome(false);
    }
    // The inset is taken from the visible width, so the ad keeps its distance from the right edge
    // on wide and narrow screens: 640 wide gives x 524.
    const int width = static_cast<int>(engine::Director::getInstance()->getVisibleSize().width);
    UQCManager::getInstance()->showNativeIconAdWithContainer(this, width - kIconAdRightInset, kIconAdY, kIconAdSize,
                                                             kIconAdSize);
    data->m_bMapLeadVoicePending = true;
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    // A missing key reads as true, so the title voice plays on the first visit. The flag is
    // written and flushed before the voice starts, so closing the game during the voice does not
    // bring it back.
    if (store->getBoolForKey(kFirstVoiceKey, true)) {
        store->setBoolForKey(kFirstVoiceKey, false);
        store->flush();
        RVAudioUtil::getInstance()->playModelEffect("sounds/voice/title.mp3", 4);
    }
    RVAudioUtil::getInstance()->playBackGroundMusic("sounds/bg/Vuraza Zerud.mp3");
}

void HomeScene::onExit()
{
    RVAudioUtil::getInstance()->stopAllEffect();
    // Pairs with the lockScreen of the play button.
    LmHelper::unlockScreen(nullptr);
    UQCManager::getInstance()->hideNativeIconAdWithContainer();
    StudioLayer::onExit();
}

void HomeScene::onExitTransitionDidStart()
{
    StudioLayer::onExitTransitionDidStart();
}

bool HomeScene::onBackKeyDown()
{
    RVSystemFunction().popAlertDialog("确认退出游戏吗？", "取消");
    return true;
}

void HomeScene::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "btn_play") {
        // The lock comes first so that a second tap cannot ask for another scene change while this
        // one is under way.
        LmHelper::lockScreen(nullptr);
        addPlayParticle();
        playEffect("sounds/ui/bt_play.mp3");
        SceneEnter::getInstance()->enterScene(SceneEnter::MapScene, SceneEnter::ADS_NONE);
    } else if (name == "btn_forparents") {
        RVSystemFunction().showPrivacy();
        playEffect("sounds/ui/button2.mp3");
    }
}

// The particle is a child of the button, so its place is in the button's own coordinates: a button
// of 200 by 80 gets it at (100, 40). Without the button or the particle file the scene change goes
// on without it.
void HomeScene::addPlayParticle()
{
    auto* play = findViewByName<engine::Node>(m_pRootNode, "btn_play");
    if (!play) return;
    if (engine::ParticleSystem* particle = engine::ParticleSystem::create("particle/play.plist")) {
        play->addChild(particle);
        particle->setPosition(engine::Vec2(play->getContentSize().width / 2, play->getContentSize().height / 2));
    }
}
