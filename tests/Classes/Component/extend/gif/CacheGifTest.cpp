/*
 * Checks how GIF sprites share their decoded frames through the engine's global caches. Creating
 * one puts each frame into both the sprite-frame and the texture cache under the file's path, an
 * underscore and the frame's index. The names must stay while one sprite of that file lives and go
 * when the last is destroyed, so the cases control the reference counts exactly.
 */
#include "Component/extend/gif/CacheGif.h"

#include <gtest/gtest.h>

#include <string>

#include "ExpectedPictures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/DrawingStage.h"

namespace {

using testing_support::DrawingStage;

class CacheGifTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance()->setAssetRoot(SALON_TEST_DATA_DIR); }

    // Owned by the test (retained, out of the autorelease pool).
    static CacheGif* make(const std::string& path)
    {
        CacheGif* gif = CacheGif::create(path, 0);
        // Retained before the pool is drained, or the drain would destroy it. Afterwards the test
        // holds the only reference, so a single release destroys the sprite at once.
        if (gif) gif->retain();
        engine::AutoreleasePool::getInstance().drain();
        return gif;
    }

    static bool cached(const std::string& name)
    {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) &&
               engine::TextureCache::getInstance()->getTextureForKey(name);
    }
};

TEST_F(CacheGifTest, CachesEveryFrameUnderThePathAndItsIndex)
{
    DrawingStage stage(4, 4);
    if (!stage.isReady()) GTEST_SKIP() << stage.failureReason();
    CacheGif* gif = make("gif/delays.gif");
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->getTotaolFrames(), 3);
    for (int i = 0; i < 3; ++i) {
        const std::string name = "gif/delays.gif_" + std::to_string(i);
        EXPECT_EQ(gif->getGifFrameName(i), name);
        ASSERT_TRUE(cached(name)) << name;
        EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)->getTexture(),
                  engine::TextureCache::getInstance()->getTextureForKey(name));
    }
    // The decoder is not kept.
    EXPECT_EQ(gif->getGifMovie(), nullptr);
    gif->release();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(cached("gif/delays.gif_" + std::to_string(i))) << i;
}

TEST_F(CacheGifTest, SpritesOfOneFileShareFramesUntilTheLastGoes)
{
    DrawingStage stage(4, 4);
    if (!stage.isReady()) GTEST_SKIP() << stage.failureReason();
    CacheGif* first = make("gif/delays.gif");
    CacheGif* second = make("gif/delays.gif");
    ASSERT_TRUE(first && second);
    second->setPosition(engine::Vec2(2, 2));
    stage.scene()->addChild(second);
    // The scene starts running at the end of the first frame.
    stage.stage().step(1, 0.0f);
    // Destroys the first sprite, as nothing else holds it; the second is held by both the test and
    // the scene.
    first->release();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(cached("gif/delays.gif_" + std::to_string(i))) << i;
    // The second one still plays every frame: 50 ms red, 50 ms green, 100 ms blue.
    const int due[] = {0, 1, 2};
    // After 50, 100 and 150 ms of play, red, green and blue are expected, so a frame still shows
    // at the moment its time ends.
    for (int frame : due) {
        stage.stage().step(1, 0.05f);
        EXPECT_TRUE(expected::frameShows(stage.stage().readFrame(), 4, 4, expected::delays(frame))) << frame;
    }
    // Drops the scene's reference; the release after it drops the last one.
    second->removeFromParent();
    second->release();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(cached("gif/delays.gif_" + std::to_string(i))) << i;
}

} // namespace
