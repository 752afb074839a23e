#pragma once
// A studio on the rewards' test stage at 640 x 960, its clock at noon: opened, its tool pages turned.
// The stage draws a light frame (ScreenTest::lightFrame): a test that reads the frame back, or compares
// it with a reference, calls fullFrame() before the frame it reads is drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/rewards/RewardsTestStage.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "depends/component/data/GameData.h"
#include "engine/files/FileUtils.h"

namespace studio_test {

template <class Studio>
class StudioScreenTest : public rewards_test::RewardScreenTest {
protected:
    StudioScreenTest() : RewardScreenTest(640, 960) { this->lightFrame(); }

    Studio* open()
    {
        _studio = Studio::create();
        EXPECT_NE(_studio, nullptr);
        if (!_studio) return nullptr;
        this->scene()->addChild(_studio);
        _clock.run(this->stage(), 2);
        return _studio;
    }

    ToolPageControl* pages() { return _studio->getToolPages(); }

    void turnTo(int page)
    {
        pages()->scrollToPage(page, true);
        _clock.run(this->stage(), 30);
    }

    // The paths with the pack's content folders after them, where the painting logics find their pictures.
    static std::vector<std::string> withPackContent(std::vector<std::string> paths)
    {
        for (const char* folder : {"res-normal-en/content", "res-normal/content"})
            paths.push_back(std::string(SALON_ASSET_DIR) + "/" + folder);
        return paths;
    }

    Studio* _studio = nullptr;
    screens_test::TestClock _clock{rewards_test::kNoonMillis};
};

// The studio over the generated pack: the pack is the asset root, as on the phone (its item folders are
// named and counted from there), its content folders are searched, and the first girl has no picks.
template <class Studio>
class PackStudioTest : public StudioScreenTest<Studio> {
protected:
    void SetUp() override
    {
        _savedRoot = engine::FileUtils::getInstance()->getAssetRoot();
        engine::FileUtils::getInstance()->setAssetRoot(SALON_ASSET_DIR);
        StudioScreenTest<Studio>::SetUp();
        if (this->IsSkipped()) return;
        GameData::getInstance()->clearIndexData();
        GameData::getInstance()->setModeId(1);
    }

    void TearDown() override
    {
        if (!this->IsSkipped()) {
            if (this->_studio) this->_studio->removeFromParent();
            ToolManager::releaseManager();
        }
        StudioScreenTest<Studio>::TearDown();
        engine::FileUtils::getInstance()->setAssetRoot(_savedRoot);
    }

    std::vector<std::string> searchPaths() override
    {
        return this->withPackContent(StudioScreenTest<Studio>::searchPaths());
    }

    std::string _savedRoot;
};

// A screen of the case's own (its parameter makes it) shown over the studio on the pack, taken away
// after the case.
template <class Studio, class Screen>
class PackScreenTest : public PackStudioTest<Studio>, public ::testing::WithParamInterface<Screen> {
protected:
    void TearDown() override
    {
        if (!this->IsSkipped() && _screen) _screen->removeFromParent();
        PackStudioTest<Studio>::TearDown();
    }

    engine::Node* _screen = nullptr;
};

} // namespace studio_test
