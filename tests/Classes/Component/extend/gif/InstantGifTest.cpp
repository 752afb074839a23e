/*
 * Plays two instances of one GIF side by side and follows their textures through the texture
 * cache. Each instance registers its texture under a key of its own, asks for the same key
 * whatever the frame, and takes the entry out when its last reference goes. The stage has to be
 * ready first, since textures need a drawing context.
 */
#include "Component/extend/gif/InstantGif.h"

#include <gtest/gtest.h>

#include <string>

#include "Component/extend/gif/GIFMovie.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "support/DrawingStage.h"

namespace {

using testing_support::DrawingStage;

TEST(InstantGif, KeepsOneTextureOfItsOwnWhileItLives)
{
    DrawingStage stage(4, 4);
    if (!stage.isReady()) GTEST_SKIP() << stage.failureReason();
    engine::FileUtils::getInstance()->setAssetRoot(SALON_TEST_DATA_DIR);
    engine::TextureCache* textures = engine::TextureCache::getInstance();

    InstantGif* first = InstantGif::create("gif/delays.gif", 0);
    InstantGif* second = InstantGif::create("gif/delays.gif", 0);
    ASSERT_TRUE(first && second);
    first->retain();
    second->retain();
    // Draining drops the references create left in the pool, so the retains above are the last
    // ones and each release below destroys its sprite.
    engine::AutoreleasePool::getInstance().drain();

    // The key is the instance's own; the path is not part of it.
    const std::string firstKey = first->getGifFrameName(0);
    const std::string secondKey = second->getGifFrameName(5);
    EXPECT_EQ(firstKey.rfind("_instant_", 0), 0u) << firstKey;
    EXPECT_EQ(secondKey.rfind("_instant_", 0), 0u) << secondKey;
    EXPECT_NE(firstKey, secondKey);
    EXPECT_EQ(second->getGifFrameName(0), secondKey);
    EXPECT_EQ(textures->getTextureForKey(firstKey), first->getTexture());
    EXPECT_EQ(textures->getTextureForKey(secondKey), second->getTexture());
    // The decoder stays to compose later frames.
    ASSERT_TRUE(first->getGifMovie());
    EXPECT_EQ(first->getTotaolFrames(), 3);

    first->release();
    // Releasing the first must not touch the second, though both play the same file.
    EXPECT_EQ(textures->getTextureForKey(firstKey), nullptr);
    EXPECT_EQ(textures->getTextureForKey(secondKey), second->getTexture());
    second->release();
    EXPECT_EQ(textures->getTextureForKey(secondKey), nullptr);
}

} // namespace
