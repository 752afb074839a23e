/*
 * Prepares a drawing stage, points the file search paths at the test data and loads the puppet,
 * then undoes this after each test. A derived SetUp calls this one first and checks for a skip or
 * fatal failure before using the puppet.
 */
#pragma once
// The puppet fixture (tests/data/armature) added to the armature data manager on a drawing stage: its
// pictures need a GL context. The stage has run one frame, so its scene is on stage.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureDataManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/DrawingStage.h"

namespace armature_test {

// Relative, so it resolves only while SetUp's search paths are in place.
constexpr const char* kPuppetFile = "armature/puppet.ExportJson";

// Matrices equal to within rounding of the trigonometry.
inline ::testing::AssertionResult nearlyEqual(const engine::Mat4& actual, const engine::Mat4& expected,
                                              float tolerance = 1e-3f)
{
    for (int i = 0; i < 16; ++i) {
        float d = actual.m[i] - expected.m[i];
        // With the default tolerance a difference of 0.0005 passes and 0.002 fails, naming the
        // first element that is off.
        if (d > tolerance || d < -tolerance) {
            return ::testing::AssertionFailure() << "element " << i << ": " << actual.m[i] << " vs " << expected.m[i];
        }
    }
    return ::testing::AssertionSuccess();
}

class ArmatureFixture : public ::testing::Test {
protected:
    explicit ArmatureFixture(int width = 96, int height = 96) : _stage(width, height) {}

    void SetUp() override
    {
        // Returns from this function only; a derived SetUp carries on unless it checks
        // IsSkipped().
        if (!_stage.isReady()) GTEST_SKIP() << _stage.failureReason();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        _savedSearchPaths = files->getSearchPaths();
        files->setSearchPaths({std::string(SALON_TEST_DATA_DIR) + "/"});
        ASSERT_TRUE(engine::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(kPuppetFile));
        _stage.stage().step();
    }
    void TearDown() override
    {
        // TearDown also runs after a skip, when no paths were saved; restoring then would replace
        // the real ones with an empty list.
        if (!_stage.isReady()) return;
        testing_support::forgetStagePictures();
        engine::FileUtils::getInstance()->setSearchPaths(_savedSearchPaths);
        engine::AutoreleasePool::getInstance().drain();
    }

    // Can return null after a non-fatal failure, so callers check the result.
    engine::armature::Armature* makePuppet()
    {
        engine::armature::Armature* puppet = engine::armature::Armature::create("puppet");
        EXPECT_NE(puppet, nullptr);
        return puppet;
    }

    testing_support::DrawingStage _stage;
    std::vector<std::string> _savedSearchPaths;
};

} // namespace armature_test
