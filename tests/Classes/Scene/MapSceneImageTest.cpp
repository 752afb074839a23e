// The hub as the player sees it, drawn on the headless stage at the design size and compared with
// reference pictures a person looked at: the first girl with no saved work, and the third girl
// dressed from her saved record with a cake and a nail picture beside her.

#include "Scene/MapScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LumoFramework/Localization.h"
#include "LumoFramework/ScreenGlobals.h"
#include "depends/component/data/RoleManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Image.h"
#include "engine/scene/Scene.h"
#include "support/DrawingStage.h"
#include "support/ImageCompare.h"
#include "support/TempDir.h"

namespace {

std::string referencePath(const std::string& name)
{
    return std::string(SALON_TEST_DATA_DIR) + "/references/" + name + ".png";
}

// A picture of one colour, as the studios hand them to the record.
engine::Image* picture(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 255);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
    }
    auto* image = new engine::Image();
    image->initWithRawData(pixels.data(), pixels.size(), width, height, 8);
    image->autorelease();
    return image;
}

class HubImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!_stage.isReady()) GTEST_SKIP() << "no headless stage";
        // Built first: it sets search paths of its own.
        lumoFramework::Localization* strings = lumoFramework::Localization::getInstance();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        _savedPaths = files->getSearchPaths();
        files->setWritablePath(_writable.path());
        const std::string pack = std::string(SALON_ASSET_DIR) + "/";
        files->setSearchPaths({pack + "res-normal-en/csbFile", pack + "res-normal-en", pack + "res-normal/csbFile",
                               pack + "res-normal/miniGame", pack + "res-normal", pack + "fonts"});
        strings->loadResouce();
        engine::SettingsStore::getInstance()->reload();
        engine::SettingsStore::getInstance()->setStringForKey("languageCode", "en");
        // The hub itself, not the first visit's tour over it.
        engine::SettingsStore::getInstance()->setBoolForKey("ShowGameGuide", false);
        _savedScreen = lumoFramework::SCREEN_SIZE;
        lumoFramework::SCREEN_SIZE = engine::Size(640, 960);
        engine::setTimeOverrideMillis(1780000000000LL);
    }
    void TearDown() override
    {
        engine::setTimeOverrideMillis(-1);
        if (!_stage.isReady()) return;
        lumoFramework::SCREEN_SIZE = _savedScreen;
        engine::FileUtils::getInstance()->setSearchPaths(_savedPaths);
        engine::AutoreleasePool::getInstance().drain();
    }

    // The hub once its entry animations have played.
    engine::Image* drawHub()
    {
        MapScene* hub = MapScene::create();
        if (!hub) return nullptr;
        _stage.scene()->addChild(hub);
        for (int frame = 0; frame < 45; ++frame) _stage.drawFrame();
        return _stage.drawImage();
    }

    testing_support::DrawingStage _stage{640, 960};
    testing_support::TempDir _writable;
    std::vector<std::string> _savedPaths;
    engine::Size _savedScreen;
};

TEST_F(HubImage, TheFirstGirlWithNoSavedWork)
{
    engine::Image* shot = drawHub();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(testing_support::matchesReference(shot, referencePath("hub_default_girl"), "hub_default_girl",
                                                  _stage.rendererString()));
}

TEST_F(HubImage, TheThirdGirlDressedFromHerRecord)
{
    RoleManager* roles = RoleManager::getInstance();
    roles->chooseModel(3);
    roles->insertDressTypeIndex("dress", "2");
    roles->insertDressTypeIndex("shoes", "1");
    roles->insertDressTypeIndex("hair", "3");
    roles->insertDressTypeIndex("top", "1");
    roles->setLastDressClothType("dress");
    roles->addCakePicture(picture(400, 500, 255, 170, 60));
    roles->addNailPicture(picture(300, 400, 160, 90, 220));
    ASSERT_TRUE(roles->saveModelsData());
    engine::Image* shot = drawHub();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(testing_support::matchesReference(shot, referencePath("hub_dressed_girl"), "hub_dressed_girl",
                                                  _stage.rendererString()));
}

} // namespace
