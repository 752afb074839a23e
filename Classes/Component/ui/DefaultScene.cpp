/*
 * Shows a logo on white and hands control to a completion function through a timed action
 * sequence. initWithDelegate stores the function before it starts the sequence, and the sequence
 * reads it only when it fires, so setDelegate can still replace it until then.
 * gifLastFrameCallBack builds a second, longer ending that calls the same function. A missing
 * picture is replaced by an empty sprite, because the sprite is what carries the timing.
 */
#include "Component/ui/DefaultScene.h"

#include <memory>

#include "Component/extend/gif/GifBase.h"
#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

const char* const kLogo = "bg/default/logo.png";
const char* const kVoice = "sound/voice/VO_001.mp3";
const float kFadeSeconds = 1.2f;
const float kHoldSeconds = 0.75f;
const char* const kStudioLogo = "bg/default/tamvo_logo.png";
const char* const kJingle = "sound/default/titlesound.mp3";
// The studio logo sits this far below the centre, points.
const float kStudioLogoDrop = 250.0f;

} // namespace

DefaultScene::DefaultScene()
{
    RVAudioUtil::getInstance()->preloadEffect(kVoice);
}

DefaultScene::~DefaultScene()
{
    // The children go first because they hold the splash's textures. Left to the base destructor,
    // they would still be holding them when the cache is purged on the next line.
    removeAllChildren();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

engine::Scene* DefaultScene::sceneWithDelegate(std::function<void()> done)
{
    engine::Scene* scene = engine::Scene::create();
    // When the splash cannot be built, the scene is returned empty and the completion function is
    // lost with it, so nothing hands over.
    if (DefaultScene* layer = createWithDelegate(std::move(done))) scene->addChild(layer);
    return scene;
}

DefaultScene* DefaultScene::createWithDelegate(std::function<void()> done)
{
    return engine::createWith(new DefaultScene(), &DefaultScene::initWithDelegate, std::move(done));
}

bool DefaultScene::initWithDelegate(std::function<void()> done)
{
    if (!engine::Layer::init()) return false;
    setDelegate(std::move(done));
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Vec2 centre(visible.width * 0.5f, visible.height * 0.5f);

    engine::LayerColor* white =
        engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), visible.width, visible.height);
    // Makes the position below apply to the layer's anchor point, as it does for the logo.
    white->setIgnoreAnchorPointForPosition(false);
    white->setPosition(centre);
    addChild(white);

    engine::Sprite* logo = engine::Sprite::create(kLogo);
    if (!logo) {
        // Without the picture the splash still keeps its time and hands over.
        engine::log("DefaultScene: no logo %s", kLogo);
        logo = engine::Sprite::create();
    }
    // Starts invisible, since FadeIn raises the opacity from here.
    logo->setOpacity(0);
    logo->setPosition(centre);
    addChild(logo);
    // The sequence runs on a child of the splash, and its callback holds a bare this. Moving the
    // action to a node that outlives the splash would leave that pointer dangling.
    logo->runAction(engine::Sequence::create(engine::FadeIn::create(kFadeSeconds),
                                             engine::DelayTime::create(kHoldSeconds), engine::CallFunc::create([this] {
                                                 if (m_delegate) m_delegate();
                                             })));

    addChild(NoBannerNode::create());
    return true;
}

void DefaultScene::onEnter()
{
    engine::Layer::onEnter();
}

void DefaultScene::onExit()
{
    engine::Layer::onExit();
}

void DefaultScene::gifLastFrameCallBack(GifBase* gif)
{
    // The music stops at once, a full second before the jingle starts.
    RVAudioUtil::getInstance()->stopBackGroundMusic();
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* logo = engine::Sprite::create(kStudioLogo);
    if (!logo) {
        engine::log("DefaultScene: no logo %s", kStudioLogo);
        logo = engine::Sprite::create();
    }
    logo->setOpacity(0);
    logo->setPosition(visible.width * 0.5f, visible.height * 0.5f - kStudioLogoDrop);
    addChild(logo);

    // Held until the ending is over, or dropped with the action if the splash goes first.
    std::shared_ptr<GifBase> held;
    if (gif) {
        gif->retain();
        // The deleter gives back the reference taken above instead of deleting the object. Copies
        // of the callback share this one reference, so it is released once, when the last copy
        // goes.
        held.reset(gif, [](GifBase* g) { g->release(); });
    }
    // The jingle plays after 1 s, the fade runs from 1 s to 3 s, and the completion function is
    // called at 5 s.
    logo->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.0f),
        engine::CallFunc::create([] { RVAudioUtil::getInstance()->playEffect(kJingle, false); }),
        engine::FadeIn::create(2.0f), engine::DelayTime::create(2.0f), engine::CallFunc::create([this, held] {
            // The completion function may tear the splash down, so what follows it uses only the
            // captured GIF and no member.
            if (m_delegate) m_delegate();
            if (held) held->removeFromParent();
        })));
}

std::function<void()> DefaultScene::getDelegate()
{
    return m_delegate;
}

void DefaultScene::setDelegate(std::function<void()> done)
{
    m_delegate = std::move(done);
}
