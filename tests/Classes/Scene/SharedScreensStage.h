#pragma once
// The shared screens' tests: the rewards' stage (the generated pack, a fresh settings store, the real
// Java side) with layouts a test writes over the pack's, and waits for what the Java side reports on
// its own threads.

#include <functional>
#include <string>

#include "Classes/rewards/RewardsTestStage.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "support/Waits.h"

namespace screens_test {

class SharedScreenTest : public rewards_test::RewardScreenTest {
protected:
    using RewardScreenTest::RewardScreenTest;

    void TearDown() override
    {
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene() != scene()) {
            director->replaceScene(scene());
            step();
        }
        scene()->removeAllChildren();
        RewardScreenTest::TearDown();
    }

    // A layout of this test, found before the pack's.
    void writeLayout(const std::string& name, const std::string& json)
    {
        engine::FileUtils::getInstance()->writeStringToFile(json, _files.file(name));
    }

    // Runs frames until the condition holds (the Java side answers on its own threads).
    bool runUntil(const std::function<bool()>& condition)
    {
        return testing_support::stepUntil(condition, [this] { step(); });
    }

    // The first child of the node of that class.
    template <class T>
    static T* childOf(engine::Node* node)
    {
        if (!node) return nullptr;
        for (engine::Node* child : node->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
};

} // namespace screens_test
