/*
 * SetUp swaps the creators SceneEnter holds for types 1 to 6 with lambdas that append to _made,
 * and TearDown puts the saved ones back. A test calls startClock, then enter, then run or
 * runUntilMade, which step the stage frame by frame until the loading calls a creator. The test
 * then reads from _made which type was made and when. SceneEnter and SceneManager are singletons,
 * so without the resets in TearDown one test's settings would reach the next.
 */
#pragma once
// Scene entry on a test stage: every type's creator replaced by one that notes when the loading made
// its target, and a wall clock the test drives.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/Component/ScreenTestStage.h"
#include "Component/controller/LoadingScene.h"
#include "Component/controller/SceneEnter.h"
#include "Component/controller/SceneManager.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"

namespace scene_enter_test {

using engine::Director;
using engine::Scene;
using screens_test::ScreenTest;
using screens_test::TestClock;

// What a target's creator saw when the loading made it.
struct Made {
    SceneEnter::SceneType type;
    // Frames counted by the current clock, or -1 when none was started. At 60 frames a second, 180
    // is 3 s in.
    int frame;
    // The scene running when it was made.
    bool fromLoadingScene;
};

class SceneEnterTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) return;
        SceneEnter* enter = SceneEnter::getInstance();
        _savedCollector = enter->getSceneCollector();
        enter->setCounter(0);
        std::map<SceneEnter::SceneType, SceneEnter::SceneCreator> creators;
        for (int type = 1; type <= 6; ++type) {
            auto sceneType = static_cast<SceneEnter::SceneType>(type);
            creators[sceneType] = [this, sceneType] {
                _made.push_back({sceneType, _clock ? _clock->frames() : -1,
                                 dynamic_cast<LoadingScene*>(Director::getInstance()->getRunningScene()) != nullptr});
                Scene* target = Scene::create();
                target->setName("target " + std::to_string(static_cast<int>(sceneType)));
                // The target sits inside its own 1 s fade, so it becomes the running scene only
                // some 60 frames after this call.
                return static_cast<Scene*>(engine::TransitionFade::create(1.0f, target));
            };
        }
        enter->setSceneCollector(creators);
    }
    void TearDown() override
    {
        // The test's creators capture this, so they must leave the singleton before the fixture is
        // destroyed.
        SceneEnter::getInstance()->setSceneCollector(_savedCollector);
        SceneEnter::getInstance()->setCounter(0);
        SceneManager* manager = SceneManager::getInstance();
        manager->setLoadingMinTime(3.0f);
        manager->setLoadingMaxTime(5.0f);
        manager->setNextScene(nullptr);
        manager->setLoadingCloseCall(nullptr);
        manager->setAdsShow(false);
        delete _clock;
        _clock = nullptr;
        ScreenTest::TearDown();
    }

    void startClock(int64_t millis)
    {
        delete _clock;
        _clock = new TestClock(millis);
    }
    void enter(SceneEnter::SceneType type) { SceneEnter::getInstance()->enterScene(type, SceneEnter::ADS_NONE); }
    void run(int frames) { _clock->run(stage(), frames); }
    // Runs until a target is made, at most frames.
    void runUntilMade(int frames)
    {
        // A record left in _made would satisfy the condition at once, so a test with several
        // entries clears it first.
        _clock->run(stage(), frames, [this] { return !_made.empty(); });
    }
    static std::string runningName()
    {
        Scene* running = Director::getInstance()->getRunningScene();
        return running ? running->getName() : "";
    }

    std::map<SceneEnter::SceneType, SceneEnter::SceneCreator> _savedCollector;
    std::vector<Made> _made;
    TestClock* _clock = nullptr;
};

} // namespace scene_enter_test
