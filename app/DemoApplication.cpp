/*
 * Shows one full-screen colour that changes with time and touch, as a stand-alone application on
 * the engine. The registered factory creates the application; once launched with a GL view, it
 * runs a scene holding a single backdrop node. That node advances its clock in update, takes its
 * hue from touches, and turns both into a clear colour in draw. The back key ends the director,
 * and the background and foreground callbacks stop and restart the animation.
 */
#include "DemoApplication.h"

#include <cmath>

#include "android/AndroidLog.h"
#include "android/Startup.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

// Fills the frame with a colour that drifts with time; a touch sets its hue from where the finger is.
class DriftingBackdrop : public engine::Node {
public:
    static DriftingBackdrop* create()
    {
        // The node is handed to the autorelease pool only once init succeeds; a failed one is
        // deleted here, as nothing else owns it.
        auto* node = new DriftingBackdrop();
        if (node->init()) {
            node->autorelease();
            return node;
        }
        delete node;
        return nullptr;
    }

    bool init() override
    {
        if (!Node::init()) return false;
        scheduleUpdate();
        auto* touches = engine::EventListenerTouchOneByOne::create();
        // The handlers hold a bare this, so they must not outlive the node; registering them
        // against the node below ties them to it.
        touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            follow(touch->getLocation());
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { follow(touch->getLocation()); };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [](engine::EventKeyboard::KeyCode code, engine::Event*) {
            if (code == engine::EventKeyboard::KeyCode::KEY_BACK) engine::Director::getInstance()->end();
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
        return true;
    }

    void update(float dt) override { _time += dt; }

    void draw(engine::Renderer* renderer, const engine::Mat4&, uint32_t) override
    {
        // At 0.8 radians a second a full colour cycle takes about 7.9 seconds; a touch shifts the
        // phase without resetting the clock.
        float phase = _time * 0.8f + _hue;
        // The offsets 2.1 and 4.2 set the channels about a third of a turn apart, and each stays
        // within 0.1 to 0.9. Phase 0 gives roughly 0.5, 0.85 and 0.15.
        engine::Color4F color(0.5f + 0.4f * std::sin(phase), 0.5f + 0.4f * std::sin(phase + 2.1f),
                              0.5f + 0.4f * std::sin(phase + 4.2f), 1.0f);
        // The colour is captured by value, so the command does not depend on this call's locals.
        renderer->addCommand([renderer, color] { renderer->clear(color); }, -1000.0f);
    }

private:
    void follow(const engine::Vec2& point)
    {
        engine::Size size = engine::Director::getInstance()->getWinSize();
        // The window's width spans one full turn: a touch in the middle gives 3.1416. A zero width
        // keeps the old hue instead of dividing by it.
        if (size.width > 0) _hue = 6.2832f * point.x / size.width;
    }

    float _time = 0;
    float _hue = 0;
};

class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override
    {
        engine::Director* director = engine::Director::getInstance();
        // Nothing can be shown without a view, so the launch is refused before a scene is built.
        if (!director->getOpenGLView()) {
            engine::log("DemoApplication: no GL view");
            return false;
        }
        setAnimationInterval(1.0f / 60.0f);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(DriftingBackdrop::create());
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { engine::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { engine::Director::getInstance()->startAnimation(); }
};

} // namespace

void registerDemoApplication()
{
    android::setApplicationFactory([](JNIEnv*) {
        __android_log_print(ANDROID_LOG_DEBUG, "main", "%s", "demo startup");
        // Lives for the process, as the game's application object does.
        new DemoApplication();
    });
}
