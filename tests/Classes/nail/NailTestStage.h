#pragma once
// The nail parts' tests: the screens' stage showing the whole 640 x 960 design in its 160 x 240 pixels,
// with the generated pack's pictures, layouts and armature searched after the test's own folder, a fresh
// settings store and silent audio. withPack() false leaves the pack out: nothing of the salon loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Component/ScreenTestStage.h"
#include "engine/director/Director.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"

#ifndef SALON_ASSET_DIR
#error "SALON_ASSET_DIR names the generated pack (cmake/SalonAssets.cmake)"
#endif

namespace nail_test {

class NailTest : public screens_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) return;
        stage().setDesignResolution(640, 960);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(_files.file("sounds/tool"));
        files->writeStringToFile("sound", _files.file("sounds/tool/tweezers_use.mp3"));
        engine::SettingsStore::getInstance()->reload();
        step();
    }

    virtual bool withPack() const { return true; }
    std::vector<std::string> searchPaths() override
    {
        if (!withPack()) return {_files.path()};
        const std::string pack = std::string(SALON_ASSET_DIR) + "/";
        return {_files.path(), pack + "res-normal/csbFile", pack + "res-normal"};
    }

    // Whether the sprite shows the whole picture at path.
    static bool shows(engine::Sprite* sprite, const std::string& path)
    {
        engine::Texture2D* picture = engine::TextureCache::getInstance()->addImage(path);
        return sprite && picture && sprite->getTexture() == picture &&
               sprite->getContentSize() == picture->getContentSize();
    }

    // Runs the clock on by that many seconds, a frame at a time.
    void run(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

} // namespace nail_test
