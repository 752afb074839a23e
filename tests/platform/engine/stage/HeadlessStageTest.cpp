/*
 * Drives the director through an offscreen stage: frames are stepped by hand, touches and keys are
 * injected, and the results are read back as pixels or from recorded callbacks. A test makes the
 * stage first, skips if it is not ready, runs a scene and steps once so that the scene has entered
 * before any input is sent. The director is shared by all the tests, so each relies on the stage's
 * destructor to reset it. Further tests cover the limit on queued frames, PNG output, drawing
 * after a fork and a stage that could not start.
 */
#include "engine/stage/HeadlessStage.h"

#include <png.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/GLContextEGL.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/stage/HeadlessGLView.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

using engine::Color4B;
using engine::Color4F;
using engine::Director;
using engine::HeadlessStage;
using engine::Vec2;

// Queues a clear of the whole frame with its colour, as a backdrop would.
class ClearNode : public engine::Node {
public:
    // The node is handed out autoreleased, so the caller has to add it to a parent to keep it past
    // the pool's next drain.
    static ClearNode* create(const Color4F& color)
    {
        auto* node = new ClearNode();
        node->init();
        node->_color = color;
        node->autorelease();
        return node;
    }
    void draw(engine::Renderer* renderer, const engine::Mat4&, uint32_t) override
    {
        // The command runs after draw has returned, so it captures a copy of the colour and does
        // not reach back into the node.
        Color4F color = _color;
        renderer->addCommand([renderer, color] { renderer->clear(color); });
    }

private:
    Color4F _color;
};

// One callback as the listener heard it. The location is in GL points with y counted up from the
// bottom, not in the screen pixels the stage was given.
struct SeenTouch {
    std::string phase;
    int id;
    Vec2 location;
};

// A running scene with one node whose listener claims every finger and records what it hears.
class StageScene {
public:
    // Needs a ready stage, because it registers with the director at once. The callbacks capture
    // this object's address, so it must not be moved or copied while touches are being sent.
    StageScene()
    {
        scene = engine::Scene::create();
        target = engine::Node::create();
        scene->addChild(target);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({"began", t->getID(), t->getLocation()});
            // Claiming the finger is what makes its later moves, end or cancel reach this
            // listener.
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({"moved", t->getID(), t->getLocation()});
        };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({"ended", t->getID(), t->getLocation()});
        };
        listener->onTouchCancelled = [this](engine::Touch* t, engine::Event*) {
            seen.push_back({"cancelled", t->getID(), t->getLocation()});
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
        Director::getInstance()->runWithScene(scene);
    }

    engine::Scene* scene = nullptr;
    engine::Node* target = nullptr;
    std::vector<SeenTouch> seen;
};

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper
// function it would leave only the helper and the test would run on without a context.
#define SKIP_WITHOUT_EGL(stage) \
    if (!(stage).isReady()) GTEST_SKIP() << (stage).getFailureReason()

TEST(HeadlessStage, FrameReadsBackTheClearColourExactly)
{
    HeadlessStage stage(24, 16);
    SKIP_WITHOUT_EGL(stage);
    engine::Scene* scene = engine::Scene::create();
    // 0.2, 0.4 and 0.6 of 255 are whole numbers: no rounding may creep in.
    scene->addChild(ClearNode::create(Color4F(0.2f, 0.4f, 0.6f, 1.0f)));
    Director::getInstance()->runWithScene(scene);
    stage.step();
    engine::FramePixels frame = stage.readFrame();
    ASSERT_EQ(frame.width, 24);
    ASSERT_EQ(frame.height, 16);
    // The size is asserted before the loop, so a short buffer stops the test here and not in the
    // middle of the pixel checks.
    ASSERT_EQ(frame.rgba.size(), 24u * 16u * 4u);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            // 0.2 x 255 = 51, 0.4 x 255 = 102 and 0.6 x 255 = 153. The first wrong pixel ends the
            // test, which spares the log up to 384 failures.
            ASSERT_EQ(frame.at(x, y), Color4B(51, 102, 153, 255))
                << "pixel " << x << "," << y << " on " << stage.getRendererString();
        }
    }
    // The last column is 23. A read at 24 gives transparent and does not run on into the next row.
    EXPECT_EQ(frame.at(24, 0), Color4B::TRANSPARENT);
}

TEST(HeadlessStage, EmptySceneIsClearedToOpaqueBlackEachFrame)
{
    HeadlessStage stage(8, 8);
    SKIP_WITHOUT_EGL(stage);
    engine::Scene* scene = engine::Scene::create();
    ClearNode* backdrop = ClearNode::create(Color4F(1, 1, 1, 1));
    scene->addChild(backdrop);
    Director::getInstance()->runWithScene(scene);
    stage.step();
    // White has to be seen first, or a black pixel later would not prove that the old frame was
    // wiped.
    ASSERT_EQ(stage.readFrame().at(3, 3), Color4B(255, 255, 255, 255));
    // Without the backdrop the next frame must not keep the last one's pixels.
    backdrop->removeFromParent();
    stage.step();
    EXPECT_EQ(stage.readFrame().at(3, 3), Color4B(0, 0, 0, 255)) << stage.getRendererString();
}

TEST(HeadlessStage, FramesTheDriverIsBehindOnStayFewAndAllAreDrawn)
{
    // Frames a software driver takes far longer to fill than to queue: dozens of blended full-frame
    // layers. A queue that grows with them holds every frame's commands in memory.
    constexpr int kSide = 1024;
    constexpr int kLayers = 40;
    constexpr int kFrames = 24;
    HeadlessStage stage(kSide, kSide);
    SKIP_WITHOUT_EGL(stage);
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < kLayers; ++i) scene->addChild(engine::LayerColor::create(Color4B(255, 0, 0, 8)));
    Director::getInstance()->runWithScene(scene);
    engine::GLContextEGL& context = stage.getView()->getContext();
    int most = 0;
    int mostFences = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        stage.step();
        // Sampled after every step, because the bound must hold throughout the run and the count
        // at the end could hide an earlier peak.
        most = std::max(most, context.getFramesInFlight());
        mostFences = std::max(mostFences, context.getFrameFenceCount());
    }
    EXPECT_LE(most, engine::GLContextEGL::kMaxFramesInFlight) << stage.getRendererString();
    // One fence more than the frames in flight is allowed, since the newest finished frame keeps
    // its fence for a while.
    EXPECT_LE(mostFences, engine::GLContextEGL::kMaxFramesInFlight + 1) << "spent fences are destroyed";
    // Such a frame cannot be filled in the moment after it is handed over: none seen means none tracked.
    EXPECT_GE(most, 1) << "the director's frames go to the driver through the bounded hand-over";
    // 40 layers of 8/255 red over black, premultiplied: the last frame drawn whole.
    const Color4B seen = stage.readFrame().at(kSide / 2, kSide / 2);
    // Each layer leaves 247/255 of what lies below and adds 8, so 40 layers come to 255 x (1 -
    // (247/255)^40), about 184. The limit of 180 leaves room for rounding to 8 bits at each blend.
    EXPECT_GT(seen.r, 180);
    EXPECT_EQ(seen.g, 0);
    EXPECT_EQ(context.getFramesInFlight(), 0) << "a read-back waits for every frame";
    // The driver's rasteriser threads may still be inside the signal of a fence that reads finished:
    // the newest finished frame's fence is destroyed only once a later frame has finished.
    EXPECT_EQ(context.getFrameFenceCount(), 1);
    stage.step();
    stage.readFrame();
    EXPECT_EQ(context.getFramesInFlight(), 0);
    EXPECT_EQ(context.getFrameFenceCount(), 1) << "the older one went when the newer finished";
}

TEST(HeadlessStage, TouchesAtScreenPixelsArriveAtGLPoints)
{
    struct Case {
        int frameWidth, frameHeight;
        float designWidth, designHeight; // 0: the frame size
        Vec2 screen;
        Vec2 gl;
    };
    // In the first row, y = 480 - 20 = 460. In the last two, the scale is the larger of 1080 / 640
    // = 1.6875 and 2340 / 960 = 2.4375. The visible width is then 1080 / 2.4375, about 443 of the
    // 640 design points and centred on 320, so the left screen edge falls at about x = 98.46 and
    // not at 0.
    const Case cases[] = {
        // Screen rows count down from the top, GL rows up from the bottom.
        {320, 480, 0, 0, Vec2(10, 20), Vec2(10, 460)},
        {320, 480, 0, 0, Vec2(0, 480), Vec2(0, 0)},
        {200, 100, 0, 0, Vec2(150, 25), Vec2(150, 75)},
        // A 640 x 960 design on a 1080 x 2340 frame: NO_BORDER scales by 2.4375 and crops the sides.
        {1080, 2340, 640, 960, Vec2(540, 1170), Vec2(320, 480)},
        {1080, 2340, 640, 960, Vec2(0, 2340), Vec2(320 - 540 / 2.4375f, 0)},
    };
    for (const Case& c : cases) {
        // Each case gets its own stage, which is gone before the next one starts, so no design
        // size or finger carries over.
        HeadlessStage stage(c.frameWidth, c.frameHeight);
        SKIP_WITHOUT_EGL(stage);
        // Set before the scene is built. A width of 0 leaves the design at the frame size, where
        // one pixel is one point.
        if (c.designWidth > 0) stage.setDesignResolution(c.designWidth, c.designHeight);
        StageScene scene;
        // The scene enters while the first frame is drawn, so this step has to come before the
        // touches.
        stage.step();
        stage.touchDown(3, c.screen);
        // A move to the place where the finger already is must still be reported as a move.
        stage.touchMove(3, c.screen);
        stage.touchUp(3, c.screen);
        std::string where = std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight);
        ASSERT_EQ(scene.seen.size(), 3u) << where;
        const char* phases[] = {"began", "moved", "ended"};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(scene.seen[i].phase, phases[i]) << where;
            EXPECT_EQ(scene.seen[i].id, 3) << where;
            // Scaling to the design goes through float division, so the points are compared with a
            // small tolerance.
            EXPECT_NEAR(scene.seen[i].location.x, c.gl.x, 1e-3f) << where;
            EXPECT_NEAR(scene.seen[i].location.y, c.gl.y, 1e-3f) << where;
        }
    }
}

TEST(HeadlessStage, DesignToScreenIsWhereATouchLandsOnThatPoint)
{
    HeadlessStage stage(1080, 2340);
    SKIP_WITHOUT_EGL(stage);
    stage.setDesignResolution(640, 960);
    StageScene scene;
    stage.step();
    const Vec2 design(100, 900);
    // The point (100, 900) lies just inside the cropped left edge. It maps to x = 540 + (100 -
    // 320) x 2.4375 = 3.75 and y = (960 - 900) x 2.4375 = 146.25 on the screen. A tap is a down
    // and an up with no move between, hence two records.
    stage.tap(1, stage.designToScreen(design));
    ASSERT_EQ(scene.seen.size(), 2u);
    EXPECT_NEAR(scene.seen[0].location.x, design.x, 1e-3f);
    EXPECT_NEAR(scene.seen[0].location.y, design.y, 1e-3f);
    Vec2 back = stage.screenToDesign(stage.designToScreen(design));
    EXPECT_NEAR(back.x, design.x, 1e-3f);
    EXPECT_NEAR(back.y, design.y, 1e-3f);
}

TEST(HeadlessStage, SeveralFingersAreTrackedApart)
{
    HeadlessStage stage(100, 100);
    SKIP_WITHOUT_EGL(stage);
    StageScene scene;
    stage.step();
    // Both fingers go down in one call, yet the listener hears them one at a time in the order
    // given.
    stage.touchesDown({{1, Vec2(10, 10)}, {2, Vec2(90, 90)}});
    stage.touchesMove({{1, Vec2(20, 10)}, {2, Vec2(80, 90)}});
    // The second finger leaves first and the other one is cancelled, so a mix-up of ids or of the
    // two endings would show in the records.
    stage.touchUp(2, Vec2(80, 90));
    stage.touchCancel(1, Vec2(20, 10));
    ASSERT_EQ(scene.seen.size(), 6u);
    EXPECT_EQ(scene.seen[0].phase + std::to_string(scene.seen[0].id), "began1");
    EXPECT_EQ(scene.seen[1].phase + std::to_string(scene.seen[1].id), "began2");
    EXPECT_EQ(scene.seen[2].phase + std::to_string(scene.seen[2].id), "moved1");
    EXPECT_EQ(scene.seen[3].phase + std::to_string(scene.seen[3].id), "moved2");
    EXPECT_EQ(scene.seen[4].phase + std::to_string(scene.seen[4].id), "ended2");
    EXPECT_EQ(scene.seen[5].phase + std::to_string(scene.seen[5].id), "cancelled1");
    // Rows are flipped in the 100-high frame: 100 - 90 = 10 for finger 2, and 100 - 10 = 90 for
    // finger 1.
    EXPECT_EQ(scene.seen[3].location, Vec2(80, 10));
    EXPECT_EQ(scene.seen[5].location, Vec2(20, 90));
}

TEST(HeadlessStage, BackKeyReachesAKeyboardListener)
{
    HeadlessStage stage(64, 64);
    SKIP_WITHOUT_EGL(stage);
    StageScene scene;
    std::vector<std::string> keys;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
        keys.push_back("pressed " + std::to_string(static_cast<int>(code)));
    };
    listener->onKeyReleased = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
        keys.push_back("released " + std::to_string(static_cast<int>(code)));
    };
    // The listener is tied to the scene's node, so it too goes live only once the scene has
    // entered in the step below.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene.target);
    stage.step();
    stage.backKey();
    const int back = static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK);
    // One backKey call makes a press and then a release. Comparing the whole list also rules out
    // repeats.
    EXPECT_EQ(keys, (std::vector<std::string>{"pressed " + std::to_string(back), "released " + std::to_string(back)}));
}

TEST(HeadlessStage, StepRunsTheFrameLoopWithTheFixedTime)
{
    HeadlessStage stage(16, 16);
    SKIP_WITHOUT_EGL(stage);
    StageScene scene;
    float elapsed = 0;
    int calls = 0;
    scene.target->schedule(
        [&](float dt) {
            elapsed += dt;
            ++calls;
        },
        "clock");
    // The scene enters at the first frame's drawing, after that frame's schedules ran.
    stage.step();
    ASSERT_EQ(calls, 0);
    // Five frames of 0.25 s each give 1.25 s. The total of 6 frames below includes the first step,
    // in which the schedule did not run.
    stage.step(5, 0.25f);
    EXPECT_EQ(calls, 5);
    EXPECT_FLOAT_EQ(elapsed, 1.25f);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 6u);
}

TEST(HeadlessStage, SavedPngHoldsTheFrame)
{
    testing_support::TempDir dir;
    HeadlessStage stage(6, 4);
    SKIP_WITHOUT_EGL(stage);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(ClearNode::create(Color4F(1, 0, 0, 1)));
    Director::getInstance()->runWithScene(scene);
    stage.step();
    const std::string path = dir.file("frame.png");
    ASSERT_TRUE(stage.savePng(path));

    png_image image{};
    // libpng wants the struct zeroed and its version set before the read begins.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    // Set after the header is read and before the size is taken: beginning the read fills in the
    // file's own format, and PNG_IMAGE_SIZE depends on this field.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
    EXPECT_EQ(image.width, 6u);
    EXPECT_EQ(image.height, 4u);
    EXPECT_EQ(pixels, stage.readFrame().rgba);

    engine::Image* frameImage = stage.readImage();
    ASSERT_NE(frameImage, nullptr);
    EXPECT_EQ(frameImage->getWidth(), 6);
    // Column 5 of row 3 is the last pixel of a 6 x 4 image.
    EXPECT_EQ(frameImage->getPixel(5, 3), Color4B(255, 0, 0, 255));

    // Folders that do not exist make the save fail; they are not created.
    EXPECT_FALSE(stage.savePng(dir.file("missing/folder/frame.png")));
}

TEST(HeadlessStage, DestructionResetsTheDirector)
{
    {
        HeadlessStage stage(16, 16);
        SKIP_WITHOUT_EGL(stage);
        StageScene scene;
        stage.step();
        // The finger is left down on purpose, so that the next stage would show any touch state
        // that outlived this one.
        stage.touchDown(1, Vec2(2, 2));
        ASSERT_NE(Director::getInstance()->getRunningScene(), nullptr);
        ASSERT_EQ(Director::getInstance()->getOpenGLView(), stage.getView());
    }
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), nullptr);
    EXPECT_FALSE(engine::Renderer::isContextCurrent());
    // A new stage starts afresh: the finger held in the last one is forgotten.
    HeadlessStage next(16, 16);
    // An assertion and not a skip: the first stage was ready, so a context can be had here and a
    // failure now is a real one.
    ASSERT_TRUE(next.isReady());
    StageScene scene;
    next.step();
    next.touchDown(1, Vec2(2, 2));
    ASSERT_EQ(scene.seen.size(), 1u);
    EXPECT_EQ(scene.seen[0].phase, "began");
}

// Draws one frame cleared to blue on a new stage: the colour read back, or transparent when no stage.
Color4B drawOneBlueFrame()
{
    HeadlessStage stage(8, 8);
    if (!stage.isReady()) return Color4B::TRANSPARENT;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(ClearNode::create(Color4F(0.0f, 0.0f, 1.0f, 1.0f)));
    Director::getInstance()->runWithScene(scene);
    stage.step();
    // The colour is returned by value, so it outlives the stage, which is destroyed on return.
    return stage.readFrame().at(4, 4);
}

TEST(HeadlessStage, AChildForkedAfterAStageEndedDrawsAndSoDoesTheParentAfter)
{
    {
        HeadlessStage stage(8, 8);
        SKIP_WITHOUT_EGL(stage);
        stage.step();
        // The driver is not ended under a live stage, which still draws.
        EXPECT_FALSE(HeadlessStage::endDriverIfIdle());
        // A second stage can draw and go away while the first is still alive.
        ASSERT_EQ(drawOneBlueFrame(), Color4B(0, 0, 255, 255));
    }
    const Color4B blue(0, 0, 255, 255);
    // The fork comes after the block above has closed, so no stage is alive when the process is
    // copied. A failed expectation in the child is recorded only in the child's memory, and the
    // parent learns of it through the result.
    int result = testing_support::runInChild([&] {
        // Only a guard: a child on the parent's driver waits forever for threads fork did not copy.
        alarm(120);
        EXPECT_EQ(drawOneBlueFrame(), blue);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(drawOneBlueFrame(), blue);
}

TEST(HeadlessStage, FailsCleanlyWithoutAFrame)
{
    // A frame of no size leaves the stage not ready. The calls below must then do nothing or
    // report failure, without crashing for want of a view.
    HeadlessStage stage(0, 0);
    EXPECT_FALSE(stage.isReady());
    EXPECT_FALSE(stage.getFailureReason().empty());
    EXPECT_TRUE(stage.readFrame().empty());
    stage.step();
    stage.touchDown(1, Vec2(1, 1));
    stage.backKey();
    EXPECT_FALSE(stage.savePng("/tmp/never-written.png"));
}

} // namespace
