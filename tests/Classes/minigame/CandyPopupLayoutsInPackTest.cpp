// The candy popups' layouts and fireworks in the default asset pack: every name the popups look up is
// there, with the animations they play, and every picture, character map, particle and sound loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/minigame/CandyPopupsTestStage.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "minigame/AddGameStepLayer.h"

namespace {

using testing_support::LogCapture;

// One row of the table below. A name in `nodes` may belong to a node of any type, one in `buttons`
// must be a Button whose normal picture has a texture, and one in `animations` must be a named
// range of the file's timeline. An empty list means that nothing of that kind is looked up.
struct PackLayout {
    std::string file;
    std::vector<std::string> nodes;
    std::vector<std::string> buttons;
    std::vector<std::string> animations;
};

// Builds the nine names "star1_in", "star1_standby", "star1_out" up to "star3_out". The end popup
// joins a prefix chosen by the score to the step it plays, so a card lacking one combination would
// fail for some scores and not for others.
std::vector<std::string> cardAnimations()
{
    std::vector<std::string> names;
    for (const char* prefix : {"star1_", "star2_", "star3_"}) {
        for (const char* step : {"in", "standby", "out"}) names.push_back(std::string(prefix) + step);
    }
    return names;
}

class CandyPopupsInPack : public candy_test::CandyPopupTest {};

TEST_F(CandyPopupsInPack, EveryNameLookedUpIsThereAndLoadsCleanly)
{
    const std::vector<std::string> cardNodes{"score", "star_1", "star_2", "star_3"};
    const PackLayout layouts[] = {
        {"ending_complete.csb", {"banner"}, {}, {"in"}},
        {"ending_defeated.csb", {"banner"}, {}, {"in"}},
        {"score_0.csb", cardNodes, {"btn_next", "btn_restart", "btn_map"}, cardAnimations()},
        {"score_defeated_0.csb", cardNodes, {"btn_restart", "btn_map"}, cardAnimations()},
        {"score.csb", {"score", "icon"}, {"btn_ok"}, cardAnimations()},
        {"score_defeated.csb", {"score", "icon"}, {"btn_restart", "btn_map"}, cardAnimations()},
        {AddGameStepLayer::kLayoutFile, {}, {"btn_watch", "btn_close"}, {"in", "standby"}},
        {"rest.csb", {}, {"btn_back", "btn_resume", "btn_replay"}, {"in", "standby"}},
        {"effects.csb",
         {"combo_abs", "welldone_abs", "greatjob_abs", "combo_word", "welldone_word", "greatjob_word"},
         {},
         {"in"}},
        {"eliminate_guide.csb", {"PageView"}, {"btn_left", "btn_right", "btn_close"}, {"in", "close", "out"}},
        {"eliminate_guide_1.csb", {"board", "hand"}, {}, {"standby"}},
        {"eliminate_guide_2.csb", {"board", "hand"}, {}, {"standby"}},
        {"eliminate_guide_3.csb", {"board", "hand"}, {}, {"standby"}},
        {"eliminate_guide_4.csb", {"board", "hand", "mission"}, {}, {"standby"}},
    };
    for (const PackLayout& layout : layouts) {
        SCOPED_TRACE(layout.file);
        // A new capture for each layout, so a line logged by one file is not held against the
        // next.
        LogCapture log;
        engine::editor::LayoutReader::Layout read = engine::editor::LayoutReader::createLayout(layout.file);
        // The lines below use both pointers, so a failure has to stop the test here. The layouts
        // later in the table then go unchecked.
        ASSERT_NE(read.node, nullptr);
        ASSERT_NE(read.timeline, nullptr);
        // The timeline finds every node it animates.
        read.node->runAction(read.timeline);
        // The message after << is evaluated only when the check fails, which is when there is a
        // first line to read. Calling front() on an empty list would be undefined.
        EXPECT_TRUE(log.lines().empty()) << "not read cleanly: " << log.lines().front();
        for (const std::string& name : layout.nodes) {
            engine::Node* node = find(read.node, name);
            ASSERT_NE(node, nullptr) << name;
            // Plain nodes pass through here; a sprite must also have got its picture.
            if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
                EXPECT_NE(sprite->getTexture(), nullptr) << name;
            }
        }
        for (const std::string& name : layout.buttons) {
            auto* button = find<engine::ui::Button>(read.node, name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_NE(button->getNormalPicture()->getTexture(), nullptr) << name;
        }
        for (const std::string& name : layout.animations) {
            EXPECT_TRUE(read.timeline->isAnimationInfoExists(name)) << name;
        }
    }
    // The loop finds "PageView" as a plain node. This second lookup goes by type, since the guide
    // needs a real PageView to turn its pages.
    EXPECT_NE(find<engine::ui::PageView>(engine::editor::LayoutReader::createNode("eliminate_guide.csb"), "PageView"),
              nullptr);
}

TEST_F(CandyPopupsInPack, FireworksAndSoundsAreThere)
{
    for (const char* file : {"fw_921.plist", "fw_831.plist"}) {
        LogCapture log;
        // Both checks count: a system that is created but logs a line on the way still fails.
        EXPECT_NE(engine::ParticleSystem::create(file), nullptr) << file;
        EXPECT_TRUE(log.lines().empty()) << file << ": " << log.lines().front();
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // These files are checked for presence and not decoded. The last one is spelled from the
    // pack's root, which CandyPopupTest::searchPaths adds to the search paths.
    for (const char* sound :
         {"audio/menu_come_in.mp3", "audio/mission_complete.mp3", "audio/mission_fail.mp3", "audio/KidsHooray.mp3",
          "audio/1_star.mp3", "audio/2_star.mp3", "audio/3_star.mp3", "res-normal/sounds/ui/close.mp3"}) {
        EXPECT_TRUE(files->isFileExist(sound)) << sound;
    }
}

} // namespace
