#pragma once
// The layout fixtures (tests/data/layout) on a drawing stage: pictures need a GL context. Sounds the
// fixtures name are written to a temporary folder searched first, so the silent audio backend plays them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/DrawingStage.h"
#include "support/TempDir.h"

namespace layout_test {

class LayoutFixture : public ::testing::Test {
protected:
    explicit LayoutFixture(int width = 128, int height = 128) : _stage(width, height) {}

    void SetUp() override
    {
        if (!_stage.isReady()) GTEST_SKIP() << _stage.failureReason();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        _savedSearchPaths = files->getSearchPaths();
        files->createDirectory(_sounds.file("sounds/ui"));
        for (const char* sound : {"sounds/ui/bt_common.mp3", "sounds/ui/switch.mp3"}) {
            files->writeStringToFile("sound", _sounds.file(sound));
        }
        files->setSearchPaths(
            {_sounds.path(), std::string(SALON_TEST_DATA_DIR) + "/layout/", std::string(SALON_TEST_DATA_DIR) + "/"});
        engine::AudioEngine::getInstance()->useSilentBackend();
    }
    void TearDown() override
    {
        if (!_stage.isReady()) return;
        // Textures belong to this stage's GL context, which ends with the test.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths(_savedSearchPaths);
        engine::AutoreleasePool::getInstance().drain();
    }

    testing_support::DrawingStage _stage;
    testing_support::TempDir _sounds;
    std::vector<std::string> _savedSearchPaths;
};

} // namespace layout_test
