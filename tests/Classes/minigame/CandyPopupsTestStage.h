#pragma once
// The candy popups' tests: the rewards' stage (the generated pack, the real Java side, a fresh settings
// store) with a level table of twenty levels written for these tests, a scene pushed over the stage's
// own to stand for the board (the stage's scene is then the hub), and touches given to widgets directly,
// since the pack's cards are laid out for a bigger screen than the stage's.

#include <functional>
#include <string>

#include "Classes/rewards/RewardsTestStage.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/NodeSearch.h"
#include "editor/layout/Timeline.h"
#include "engine/base/Log.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/ui/Widget.h"
#include "minigame/MissionCfgManager.h"
#include "support/LogCapture.h"

namespace candy_test {

// Every level's three-star score in the table below.
constexpr int kThreeStars = 1000;

class CandyPopupTest : public rewards_test::RewardScreenTest {
protected:
    void SetUp() override
    {
        RewardScreenTest::SetUp();
        if (IsSkipped()) return;
        std::vector<std::string> rows{"level,score,moves,mission1,mission2,mission3"};
        for (int level = 1; level <= 20; ++level) {
            rows.push_back(std::to_string(level) + "," + std::to_string(kThreeStars) +
                           ",20,\"1,10\",\"2,10\",\"3,10\"");
        }
        rewards_test::writeTable(_files.file("mission.csv"), rows);
        MissionCfgManager::getInstance()->setCustomLevelConfig(CustomLevelConfig());
    }
    void TearDown() override
    {
        if (!IsSkipped()) MissionCfgManager::getInstance()->setCustomLevelConfig(CustomLevelConfig());
        RewardScreenTest::TearDown();
    }

    // The pack's root too: the offer's layout is named from there ("res-normal/csbFile/...").
    std::vector<std::string> searchPaths() override
    {
        std::vector<std::string> paths = RewardScreenTest::searchPaths();
        paths.push_back(std::string(SALON_ASSET_DIR) + "/");
        return paths;
    }

    // A scene over the stage's own, standing for the board; it is running once this returns.
    engine::Scene* pushBoard()
    {
        engine::Scene* board = engine::Scene::create();
        engine::Director::getInstance()->pushScene(board);
        step();
        return board;
    }
    static engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

    // Steps frames until the condition holds (true) or the frames run out (false).
    bool stepUntil(const std::function<bool()>& condition, int maxFrames = 600)
    {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (condition()) return true;
            step();
        }
        return condition();
    }

    template <class T = engine::Node>
    static T* find(engine::Node* root, const std::string& name)
    {
        return root ? dynamic_cast<T*>(engine::editor::findNodeByName(root, name)) : nullptr;
    }

    // A finger down and up on the widget's anchor, given to the widget itself.
    static void press(engine::ui::Widget* widget)
    {
        ASSERT_NE(widget, nullptr);
        engine::Touch touch;
        touch.setTouchInfo(1, widget->getWorldPosition());
        engine::EventTouch event;
        if (widget->onTouchBegan(&touch, &event)) widget->onTouchEnded(&touch, &event);
    }

    // Whether the timeline is playing the named animation's range.
    static bool isPlaying(engine::editor::Timeline* timeline, const std::string& animation)
    {
        if (!timeline || !timeline->isPlaying() || !timeline->isAnimationInfoExists(animation)) return false;
        const engine::editor::AnimationInfo info = timeline->getAnimationInfo(animation);
        return timeline->getStartFrame() == info.startIndex && timeline->getEndFrame() == info.endIndex;
    }
};

} // namespace candy_test
