// The layouts of the default asset pack that the screen frame names, read the way the game reads
// them after launch: every name looked up is there, every picture and animation they name loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Component/controller/LoadingLayer.h"
#include "Component/controller/ZembraLoadingScene.h"
#include "Component/ui/PopDialog.h"
#include "LumoFramework/Localization.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/NodeSearch.h"
#include "editor/layout/Timeline.h"
#include "engine/app/Application.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "support/DrawingStage.h"
#include "support/TempDir.h"

#ifndef SALON_ASSET_DIR
#error "SALON_ASSET_DIR names the generated pack (cmake/SalonAssets.cmake)"
#endif

namespace {

using engine::Node;
using testing_support::LogCapture;

// Stands in for the game's own application with a launch that only reports success, so the
// language and the search paths a test sees are those the fixture sets.
class TestApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// One row of the table below: a layout file and the names looked up in it. The three lists are
// kept apart because each kind of name is checked in its own way.
struct PackLayout {
    const char* file;
    // Names that must be found under the root. A picture is asked only of those that turn out to
    // be sprites, so texts, panels and bars can be listed too.
    std::vector<std::string> nodes;
    // Names that must be real ui::Button nodes with a loaded normal picture. A node that only has
    // to be present goes in the list above, as "btn_music" does.
    std::vector<std::string> buttons;
    // Names the timeline must know. They are looked up and not played.
    std::vector<std::string> animations;
};

class ScreenLayoutsInPack : public ::testing::Test {
protected:
    // The order matters: the old search paths are saved before anything changes them, and the
    // language and folders are set before the localization loads, because what it loads depends on
    // both.
    void SetUp() override
    {
        if (!_stage.isReady()) GTEST_SKIP() << _stage.failureReason();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        _savedSearchPaths = files->getSearchPaths();
        files->setWritablePath(_writable.path());
        files->setAssetRoot(SALON_ASSET_DIR);
        // English is set both in the stored settings and as the application's override, so the
        // layouts picked do not depend on the language of the machine running the test.
        engine::SettingsStore::getInstance()->setStringForKey("languageCode", "en");
        engine::Application::setLanguageOverride("en");
        lumoFramework::Localization* localization = lumoFramework::Localization::getInstance();
        // The list is emptied first so that only the three folders set next are searched.
        localization->clearSearchPath();
        localization->setSearchPaths({"/csbFile", "/content", "/miniGame"});
        localization->loadResouce();
    }
    // gtest calls this even when SetUp skipped the test, so it has to cope with a fixture that was
    // never fully set up.
    void TearDown() override
    {
        engine::Application::setLanguageOverride("");
        // After a skip _savedSearchPaths is still empty, and putting it back would wipe the search
        // paths of the whole process.
        if (!_stage.isReady()) return;
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths(_savedSearchPaths);
        // Members are destroyed only after TearDown, so draining here lets go of the autoreleased
        // nodes while the stage still exists.
        engine::AutoreleasePool::getInstance().drain();
    }

    // Members are built from top to bottom and destroyed in reverse, so the application is there
    // before the stage and outlives it.
    TestApp _app;
    testing_support::TempDir _writable;
    testing_support::DrawingStage _stage{640, 960};
    std::vector<std::string> _savedSearchPaths;
};

// Every row takes the same steps: find the file, build the nodes and the timeline, expect a silent
// log, then look up each name. A name that a screen starts to use belongs in the row of its
// layout.
TEST_F(ScreenLayoutsInPack, EveryNameTheScreensLookUpIsThereAndLoadsCleanly)
{
    const PackLayout layouts[] = {
        {LoadingLayer::kLayoutFile,
         {"bg", "mirror", "heart_1", "heart_2", "heart_3", "sparkle"},
         {},
         {LoadingLayer::kInAnimation, LoadingLayer::kStandbyAnimation}},
        {PopDialog::kDefaultLayout,
         {"shade", "rate_abs", "icon"},
         {"btn_rateit", "btn_rateit_0", "btn_cloes"},
         {"exit"}},
        {ZembraLoadingScene::kLayoutFile, {"logo"}, {}, {"in"}},
        // The studios' button bar: the forward button is "btn_next" until a studio renames it "btn_done".
        {"btn_ui.csb",
         {"save", "Text_1"},
         {"btn_next", "btn_map", "btn_collect", "btn_setting"},
         {"default", "btn_in", "btn_out", "btn_fold_open", "btn_fold_unfold"}},
        {"photos.csb", {"Panel_1", "logo_2"}, {"btn_save", "btn_share", "btn_close"}, {"in", "out"}},
        {"guidance.csb", {"Text_1"}, {}, {"in", "out"}},
        {"hand_1.csb", {}, {}, {"hand_standby"}},
        {"freestore.csb",
         {"Panel_1", "freestore_1", "freestore_2", "freestore_3", "icon", "Text_1", "Text_2", "LoadingBar_1", "Panel_2",
          "time", "minute", "sec", "introduce"},
         {"btn_watch", "btn_get", "btn_close"},
         {"in", "out"}},
        {"get.csb", {"dress_icon", "star", "quantity"}, {}, {"in"}},
        {"giftsroom.csb",
         {"introduce", "emma", "lisa", "sara", "ann", "name", "gifts", "gifts_1_1", "gifts_1_5"},
         {"btn_close"},
         {"in", "out"}},
        {"gifts.csb", {"main", "box_1", "lid", "icon", "Sprite_3", "bg"}, {}, {"in", "standby"}},
        // The candy bar and the currency bar share it.
        {"currency.csb",
         {"Text_1", "Text_2", "LoadingBar", "star", "box_icon", "Panel_1", "tex"},
         {"gifts_icon"},
         {"in", "click", "gifts_in", "gifts_standby", "gifis_past"}},
        {"daliybonus.csb",
         {"Panel", "day_bg_d", "day_bg_s", "day_bg", "content_light", "today", "icon", "quantity"},
         {"btn_close", "day_1", "day_2", "day_3", "day_4", "day_5", "day_6", "day_7"},
         {"in", "out"}},
        // The reward popup, the module's coins and the wheel's prize share it. "gift_candie" starts without a
        // picture (the reward popup gives it one over the wheel's diamond), so it is checked below.
        {"got.csb",
         {"gift_rose", "congratulation", "quantity", "bg", "got_abs"},
         {"btn_get", "btn_get_1", "btn_getfree", "btn_ok"},
         {"in", "standby", "getit", "click"}},
        {"raffle.csb",
         {"raffle", "diamond_start", "price", "getfree_start", "time", "hint"},
         {"btn_start", "btn_close"},
         {"in", "out", "start", "standby"}},
        {"btn_freestore.csb", {}, {"btn_freestore"}, {"in", "standby"}},
        {"btn_raffle_ui.csb", {"lock_getfree"}, {"btn_raffle"}, {"in", "standby"}},
        // The hub, its studio entry, its mini-game entry and popup, and the girl picker.
        {"map.csb",
         {"table_1", "giftsroom", "freestore", "Text_1"},
         {"btn_home", "btn_model", "btn_setting", "btn_bonus", "btn_giftsroom", "btn_freestore"},
         {"default", "in"}},
        {"module.csb", {}, {"btn_cupcake"}, {"standby"}},
        {"btn_gamelock.csb", {"game", "Text_1"}, {"btn_game"}, {"default", "in", "standby"}},
        {"game_pop.csb", {}, {"btn_play", "btn_close"}, {"in", "out"}},
        {"select_model.csb",
         {"Panel_1", "Text_1_0", "Text_1_0_1", "Text_1_0_1_0", "txt", "name_txt", "age_txt", "like_txt", "stature_txt",
          "weight_txt"},
         {"btn_left", "btn_right", "btn_choose"},
         {"in"}},
        {"home_cn.csb",
         {"bg", "title"},
         {"btn_play", "btn_more", "btn_freegifts", "btn_forparents"},
         {"in", "standby"}},
        {"setting_cn.csb",
         {"Text_7", "Text_7_0", "Text_7_1", "language", "btn_music", "btn_effect", "option_c", "option_e", "volume"},
         {"btn_close", "btn_rateus", "btn_visitus"},
         {"in", "out"}},
        {"reputation.csb",
         {"ask", "star_1", "star_5"},
         {"btn_close", "btn_rateit", "btn_watch"},
         {"in", "standby", "out"}},
    };
    // An ASSERT that fails leaves the whole test, so the rows after it go unchecked in that run,
    // while a failed EXPECT lets the loop go on.
    for (const PackLayout& layout : layouts) {
        SCOPED_TRACE(layout.file);
        // Worded layouts come from the language's own folder, the others from the common one.
        const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(layout.file);
        // The text has no closing slash, so a folder whose name carries on after "res-normal"
        // matches as well. The "/csbFile/" check below does have one and accepts that exact folder
        // only.
        EXPECT_NE(path.find("/res-normal"), std::string::npos) << path;
        EXPECT_NE(path.find("/csbFile/"), std::string::npos) << path;
        // Made anew for each row and before the loading starts, so it holds what this layout logs
        // and nothing from the row before.
        LogCapture log;
        Node* root = engine::editor::LayoutReader::createNode(layout.file);
        engine::editor::Timeline* timeline = engine::editor::LayoutReader::createTimeline(layout.file);
        ASSERT_NE(root, nullptr);
        ASSERT_NE(timeline, nullptr);
        // The reader can return a root although a picture in it was missed, so the log is checked
        // as well as the pointers. The streamed part runs only on failure, so front() is not
        // called on an empty list.
        EXPECT_TRUE(log.lines().empty()) << "a picture or value was not read: " << log.lines().front();
        for (const std::string& name : layout.nodes) {
            Node* node = engine::editor::findNodeByName(root, name);
            ASSERT_NE(node, nullptr) << name;
            // The cast gives null for nodes that are not sprites, and for those being present is
            // enough.
            if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
                EXPECT_NE(sprite->getTexture(), nullptr) << name;
            }
        }
        for (const std::string& name : layout.buttons) {
            // dynamic_cast of a null pointer is null, so this one assertion catches both a missing
            // name and a node that is not a button.
            auto* button = dynamic_cast<engine::ui::Button*>(engine::editor::findNodeByName(root, name));
            ASSERT_NE(button, nullptr) << name;
            EXPECT_NE(button->getNormalPicture()->getTexture(), nullptr) << name;
        }
        for (const std::string& name : layout.animations) {
            // EXPECT rather than ASSERT, so one run reports all the animation names a layout
            // lacks.
            EXPECT_TRUE(timeline->isAnimationInfoExists(name)) << name;
        }
        // The file name is wrapped in a std::string because comparing two char pointers would
        // compare addresses. The node is checked here for presence alone: listed with the others
        // it would fail the texture check.
        if (std::string(layout.file) == "got.csb") {
            EXPECT_NE(engine::editor::findNodeByName(root, "gift_candie"), nullptr);
        }
    }
}

// These files are named by code rather than by a layout, so the table above would not notice one
// that is gone from the pack.
TEST_F(ScreenLayoutsInPack, ThePicturesTheBarThePreviewAndTheGuidesNameLoad)
{
    for (const char* file :
         {"assets_ld/public/photos/btn_photos.png", "assets_ld/public/photos/logo.png",
          "assets_ld/public/button/btn_back.png", "assets_ld/public/button/btn_next.png",
          "assets_ld/public/button/btn_map.png", "assets_ld/public/button/btn_done.png",
          "assets_ld/public/guideMask.png", "content/public/shade.png", "content/public/shade_box.png"}) {
        // create gives null when the picture cannot be loaded, so this checks the image itself and
        // not just its path.
        EXPECT_NE(engine::Sprite::create(file), nullptr) << file;
    }
    // For the particle and the table only the path is resolved, where an empty string means not
    // found. Their contents are not read here.
    EXPECT_NE(engine::FileUtils::getInstance()->fullPathForFilename("particle/finish_2.plist"), "");
    EXPECT_NE(engine::FileUtils::getInstance()->fullPathForFilename("configs/guidances.csv"), "");
}

TEST_F(ScreenLayoutsInPack, FullScreenPanelsTakeTheTouchesUnderTheLoadingScreenAndTheDialog)
{
    for (const char* file : {LoadingLayer::kLayoutFile, PopDialog::kDefaultLayout}) {
        SCOPED_TRACE(file);
        Node* root = engine::editor::LayoutReader::createNode(file);
        ASSERT_NE(root, nullptr);
        // The cover is taken by position, not by name: it has to stay the first child of the root
        // in both layouts.
        auto* cover = dynamic_cast<engine::ui::Widget*>(root->getChildren().at(0));
        ASSERT_NE(cover, nullptr);
        EXPECT_TRUE(cover->isTouchEnabled());
        // The size is a share of the parent, so (1, 1) is its full width and height whatever the
        // screen measures.
        EXPECT_EQ(cover->getSizePercent(), engine::Vec2(1, 1)) << "covers any screen";
    }
    PopDialog* dialog = PopDialog::create(PopDialog::kDefaultLayout, nullptr);
    ASSERT_NE(dialog, nullptr);
    // The dialog picks its panel by name, so renaming "rate_abs" in the layout breaks this as well
    // as the table row.
    EXPECT_EQ(dialog->getPanel()->getName(), "rate_abs");
}

} // namespace
