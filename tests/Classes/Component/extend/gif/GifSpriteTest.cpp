// What both GIF sprites do alike: play their frames on time, count passes, call back once and stop,
// skip stalls, and show a single picture without updates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Component/extend/gif/CacheGif.h"
#include "Component/extend/gif/InstantGif.h"
#include "ExpectedPictures.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "support/DrawingStage.h"

namespace {

using testing_support::DrawingStage;
using testing_support::LogCapture;

template <class T>
class GifSpriteTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance()->setAssetRoot(SALON_TEST_DATA_DIR); }

    // A stage of the picture's size showing the sprite over all of it (null when there is no GL).
    GifBase* show(DrawingStage& stage, const std::string& file, int repeat, int size)
    {
        GifBase* gif = T::create("gif/" + file, repeat);
        if (!gif) return nullptr;
        gif->setPosition(engine::Vec2(size / 2.0f, size / 2.0f));
        stage.scene()->addChild(gif);
        // The scene starts running at the end of the first frame; updates count from then on.
        stage.stage().step(1, 0.0f);
        return gif;
    }

    static bool updating(GifBase* gif)
    {
        return engine::Director::getInstance()->getScheduler()->isUpdateScheduled(gif);
    }
};

using Kinds = ::testing::Types<CacheGif, InstantGif>;
TYPED_TEST_SUITE(GifSpriteTest, Kinds);

#define NEED_STAGE(stage) \
    if (!(stage).isReady()) GTEST_SKIP() << (stage).failureReason()

TYPED_TEST(GifSpriteTest, ShowsEachFrameForItsDuration)
{
    DrawingStage stage(8, 8);
    NEED_STAGE(stage);
    GifBase* gif = this->show(stage, "dispose_background.gif", 0, 8);
    ASSERT_TRUE(gif);
    EXPECT_TRUE(expected::frameShows(stage.stage().readFrame(), 8, 8, expected::disposeBackground(0)));
    // Frames of 100 ms (300 ms a pass), stepped by 50 ms.
    const int due[] = {0, 0, 1, 1, 2, 2, 0, 0, 1};
    for (int step = 0; step < 9; ++step) {
        stage.stage().step(1, 0.05f);
        EXPECT_TRUE(expected::frameShows(stage.stage().readFrame(), 8, 8, expected::disposeBackground(due[step])))
            << "after " << 50 * (step + 1) << " ms";
    }
}

TYPED_TEST(GifSpriteTest, CallsBackOnceOnTheLastFrameOfTheLastPass)
{
    // Frames of 50, 50 and 100 ms stepped by 50 ms: the last frame first shows at 150 ms, again at 350 ms.
    struct Case {
        int repeat;
        int callbackStep; // 0: never
    };
    for (Case c : {Case{1, 3}, Case{2, 7}, Case{0, 0}, Case{-1, 0}}) {
        DrawingStage stage(4, 4);
        NEED_STAGE(stage);
        GifBase* gif = this->show(stage, "delays.gif", c.repeat, 4);
        ASSERT_TRUE(gif);
        std::vector<int> calls;
        int step = 0;
        gif->setLastFrameCallBack([&](GifBase* called) {
            EXPECT_EQ(called, gif);
            EXPECT_TRUE(called->isLastFrame());
            calls.push_back(step);
        });
        for (step = 1; step <= 12; ++step) stage.stage().step(1, 0.05f);
        if (c.callbackStep == 0) {
            EXPECT_TRUE(calls.empty()) << "repeat " << c.repeat;
            EXPECT_TRUE(this->updating(gif)) << "repeat " << c.repeat;
            continue;
        }
        EXPECT_EQ(calls, std::vector<int>{c.callbackStep}) << "repeat " << c.repeat;
        // Stopped on the last frame, and it stays on show.
        EXPECT_FALSE(this->updating(gif)) << "repeat " << c.repeat;
        EXPECT_TRUE(gif->isLastFrame());
        EXPECT_TRUE(expected::frameShows(stage.stage().readFrame(), 4, 4, expected::delays(2)))
            << "repeat " << c.repeat;
    }
}

TYPED_TEST(GifSpriteTest, TheCallbackMayRemoveTheSprite)
{
    DrawingStage stage(4, 4);
    NEED_STAGE(stage);
    GifBase* gif = this->show(stage, "delays.gif", 1, 4);
    ASSERT_TRUE(gif);
    int calls = 0;
    gif->setLastFrameCallBack([&](GifBase* called) {
        ++calls;
        called->removeFromParent();
    });
    stage.stage().step(6, 0.05f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(stage.scene()->getChildren().empty());
}

TYPED_TEST(GifSpriteTest, SkipsFramesLongerThanASecond)
{
    DrawingStage stage(4, 4);
    NEED_STAGE(stage);
    GifBase* gif = this->show(stage, "delays.gif", 0, 4);
    ASSERT_TRUE(gif);
    // 1.5 s would have moved on to the blue frame with the next 50 ms.
    stage.stage().step(1, 1.5f);
    stage.stage().step(1, 0.05f);
    EXPECT_TRUE(expected::frameShows(stage.stage().readFrame(), 4, 4, expected::delays(0)));
    stage.stage().step(1, 0.05f);
    EXPECT_TRUE(expected::frameShows(stage.stage().readFrame(), 4, 4, expected::delays(1)));
}

TYPED_TEST(GifSpriteTest, StepsLongerThanAPassKeepItPlaying)
{
    DrawingStage stage(4, 4);
    NEED_STAGE(stage);
    GifBase* gif = this->show(stage, "delays.gif", 0, 4);
    ASSERT_TRUE(gif);
    // 850 ms steps over a 200 ms pass land 50, 100 and 150 ms into it.
    for (int frame : {0, 1, 2}) {
        stage.stage().step(1, 0.85f);
        EXPECT_TRUE(expected::frameShows(stage.stage().readFrame(), 4, 4, expected::delays(frame)))
            << "frame " << frame;
    }
}

TYPED_TEST(GifSpriteTest, ASingleFrameShowsItsPictureWithoutUpdates)
{
    DrawingStage stage(4, 4);
    NEED_STAGE(stage);
    GifBase* gif = this->show(stage, "single.gif", 1, 4);
    ASSERT_TRUE(gif);
    EXPECT_FALSE(this->updating(gif));
    int calls = 0;
    gif->setLastFrameCallBack([&](GifBase*) { ++calls; });
    stage.stage().step(10, 0.05f);
    auto quarters = [](int x, int y) {
        return y < 2 ? (x < 2 ? gif_fixtures::kRed : gif_fixtures::kGreen)
                     : (x < 2 ? gif_fixtures::kBlue : gif_fixtures::kWhite);
    };
    EXPECT_TRUE(expected::frameShows(stage.stage().readFrame(), 4, 4, quarters));
    EXPECT_EQ(calls, 0);
}

TYPED_TEST(GifSpriteTest, RefusesFilesItCannotPlay)
{
    for (const char* file : {"gif/nowhere.gif", "gif/huge_screen.gif", ""}) {
        LogCapture log;
        EXPECT_EQ(TypeParam::create(file, 1), nullptr) << file;
        EXPECT_TRUE(log.contains("GIFMovie: ")) << file;
        EXPECT_TRUE(log.contains("cannot play")) << file;
    }
}

} // namespace
