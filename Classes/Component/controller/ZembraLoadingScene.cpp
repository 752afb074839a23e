/*
 * Builds a scene that plays a layout's animation once and then calls the completion function it
 * was given. The static create wraps the layer in a scene, while initWithDone loads the layout,
 * fits it to the screen and hooks finish to the timeline's last frame. If the layout, its timeline
 * or the animation is missing, a queued action calls finish instead.
 */
#include "Component/controller/ZembraLoadingScene.h"

#include "LumoFramework/ScreenGlobals.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/CallFunc.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"

namespace {

const char* const kInAnimation = "in";

} // namespace

const char* const ZembraLoadingScene::kLayoutFile = "Zembra.csb";

ZembraLoadingScene::ZembraLoadingScene() = default;

ZembraLoadingScene::~ZembraLoadingScene()
{
    engine::safeRelease(m_pTimeline);
}

engine::Scene* ZembraLoadingScene::create(std::function<void()> done)
{
    auto* layer = engine::createWith(new ZembraLoadingScene(), &ZembraLoadingScene::initWithDone, std::move(done));
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

bool ZembraLoadingScene::initWithDone(std::function<void()> done)
{
    if (!engine::Layer::init()) return false;
    m_done = std::move(done);
    engine::editor::LayoutReader::Layout layout = engine::editor::LayoutReader::createLayout(kLayoutFile);
    m_pLayout = layout.node;
    if (m_pLayout) {
        m_pLayout->setContentSize(lumoFramework::SCREEN_SIZE);
        engine::ui::Helper::doLayout(m_pLayout);
        addChild(m_pLayout);
        engine::safeAssign(m_pTimeline, layout.timeline);
    }
    // The timeline is assigned only inside the layout branch above, so a timeline here means
    // m_pLayout is set too.
    if (m_pTimeline) {
        m_pLayout->runAction(m_pTimeline);
        m_pTimeline->setLastFrameCallFunc([this] {
            m_pTimeline->clearLastFrameCallFunc();
            finish();
        });
        if (m_pTimeline->play(kInAnimation, false)) return true;
        // The timeline refused the animation, so its callback is dropped and the action queued
        // below is the one path left to finish.
        m_pTimeline->clearLastFrameCallFunc();
    }
    // Without the logo's animation the game must still go on: finish on the first frame on stage.
    engine::log("ZembraLoadingScene: %s does not play \"%s\"", kLayoutFile, kInAnimation);
    runAction(engine::CallFunc::create([this] { finish(); }));
    return true;
}

void ZembraLoadingScene::finish()
{
    if (m_done) m_done();
}
