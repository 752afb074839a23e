// The dress-up studio at 640 x 960 with the pack's skeleton, layout and clothes: the tabs and their
// grids, what a pick puts on which slots, the reaction, the candies, the outfit put back on the next
// visit, the zoom, the preview and the way out, and missing pictures, slots and icons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Classes/rewards/RewardsTestStage.h"
#include "LumoFramework/LumoExpanded/GridView.h"
#include "LumoFramework/LumoExpanded/IAPAdapter.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/utils/FileUtility.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "Scene/DressUpScene.h"
#include "Scene/UIButtonLayer.h"
#include "depends/component/data/GameData.h"
#include "depends/component/data/RoleManager.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "rewards/GiftCenterProgressView.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Slot.h"
#include "skeleton/TexturedAttachment.h"
#include "skeleton/TrackEntry.h"
#include "support/ImageCompare.h"
#include "support/LogCapture.h"
#include "support/PictureFixtures.h"

namespace {

using engine::Vec2;

// Ends in a slash so that a category and picture can be appended: kDress + "dress/1_1.png" is
// res-normal/content/dress/dress/1_1.png. The path is relative, so it resolves only while SetUp's
// asset root is in place.
const std::string kDress = "res-normal/content/dress/";

// Opens a real studio on the test stage and drives it by calling its handlers directly, then lets
// the clock run until the effects have settled. Most helpers use _studio without checking it, so
// open() has to succeed first, and again after each leave().
class DressUpSceneTest : public rewards_test::RewardScreenTest {
protected:
    // A light frame; a test reading the frame draws it full first.
    DressUpSceneTest() : RewardScreenTest(640, 960) { lightFrame(); }

    void SetUp() override
    {
        // The base set-up can skip the test, so it runs first; on a skip neither the game data nor
        // the asset root is changed here.
        RewardScreenTest::SetUp();
        if (IsSkipped()) return;
        GameData::getInstance()->clearIndexData();
        GameData::getInstance()->setModeId(1);
        // The clothes and icon folders are named from the pack's root ("res-normal/content/dress/...").
        _savedRoot = engine::FileUtils::getInstance()->getAssetRoot();
        engine::FileUtils::getInstance()->setAssetRoot(SALON_ASSET_DIR);
        // A fixed seed makes whatever draws from the drand48 family repeat from run to run.
        srand48(3);
    }

    void TearDown() override
    {
        // The studio is taken out before the base takes its stage down. After leave() the pointer
        // is null, so it isn't removed twice.
        if (!IsSkipped() && _studio) _studio->removeFromParent();
        engine::FileUtils::getInstance()->setAssetRoot(_savedRoot);
        RewardScreenTest::TearDown();
    }

    // Reports a failed create with EXPECT and returns null, because gtest's ASSERT macros can't be
    // used in a function that returns a value. Tests therefore wrap the call in ASSERT_NE to stop
    // there.
    DressUpScene* open()
    {
        _studio = DressUpScene::create();
        EXPECT_NE(_studio, nullptr);
        if (!_studio) return nullptr;
        scene()->addChild(_studio);
        _clock.run(stage(), 40);
        return _studio;
    }

    // Leaves the studio as a scene change does.
    void leave()
    {
        _studio->removeFromParent();
        _studio = nullptr;
    }

    // Null when no check box of that name is found; chooseTab checks this before using the box.
    engine::ui::CheckBox* tab(const std::string& name)
    {
        return DressUpScene::findViewByName<engine::ui::CheckBox>(_studio->getRootNode(), name);
    }

    // A tap on a tab, as the check box reports it.
    void chooseTab(const std::string& name)
    {
        engine::ui::CheckBox* box = tab(name);
        // A failed ASSERT in a helper ends the helper only: the test is marked as failed but goes
        // on with its next line.
        ASSERT_NE(box, nullptr) << name;
        // Calling the handler directly bypasses the box's own toggle, so the state is flipped by
        // hand first and the event is chosen from the new state. Choosing the selected tab again
        // therefore sends UNSELECTED, which is how the preview test folds the panel.
        box->setSelected(!box->isSelected());
        _studio->onCheckBoxClick(box, box->isSelected() ? engine::ui::CheckBox::EventType::SELECTED
                                                        : engine::ui::CheckBox::EventType::UNSELECTED);
        // Long enough for the grid swap and the zoom to finish, as the tests compare end positions
        // and expect no swap under way.
        _clock.run(stage(), 40);
    }

    // The index is the item's number in its picture names, counted from 1: pick(3) on "top" puts
    // on top/3_1.png. It applies to the tab that is open, so a pick straight after open() is a
    // top.
    void pick(long index)
    {
        _studio->itemClick(_studio->getGridView(), index);
        _clock.run(stage(), 2);
    }

    void click(const std::string& name)
    {
        // The bar's buttons are looked up under the button layer's own root, whereas the tabs are
        // found under the studio's.
        auto* button = DressUpScene::findViewByName<engine::ui::Button>(_studio->getButtonLayer()->getRootNode(), name);
        ASSERT_NE(button, nullptr) << name;
        _studio->getButtonLayer()->onClick(button, engine::ui::Widget::TouchEventType::ENDED);
        _clock.run(stage(), 40);
    }

    float alpha(const std::string& slot)
    {
        engine::skeleton::Slot* found = _studio->getSkeleton()->findSlot(slot);
        // A missing slot gives -1, which is neither shown (1) nor hidden (0), so a misspelt slot
        // name fails either check.
        return found ? found->getColor().a : -1.0f;
    }

    // Whether the slot shows the picture (a pack path under the dress folder).
    bool wears(const std::string& slot, const std::string& picture)
    {
        engine::skeleton::Slot* found = _studio->getSkeleton()->findSlot(slot);
        // A hidden or half-faded slot doesn't count as worn, even if it still holds the right
        // picture.
        if (!found || found->getColor().a < 1.0f) return false;
        auto* attachment = dynamic_cast<engine::skeleton::TexturedAttachment*>(found->getAttachment());
        // The cache gives back the same texture for a path already loaded, so comparing pointers
        // tells whether the slot shows this very picture. A picture that can't be loaded gives
        // false.
        engine::Texture2D* wanted = engine::TextureCache::getInstance()->addImage(picture);
        return attachment && wanted && attachment->getTexture() == wanted;
    }

    // Without a progress view this is -1 each time, so checks such as start + 1 fail rather than
    // pass by accident.
    int score() { return _studio->getGiftProgress() ? _studio->getGiftProgress()->getScore() : -1; }

    // Set by open() and held by the scene; null before the first visit and after leave().
    DressUpScene* _studio = nullptr;
    std::string _savedRoot;
    // One clock for the whole test, so time runs on across several visits.
    screens_test::TestClock _clock{rewards_test::kNoonMillis};
};

TEST_F(DressUpSceneTest, EveryTabShowsTheIconsOfItsFolder)
{
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(_studio->getGridView(), nullptr);
    EXPECT_EQ(_studio->getAdapter()->getType(), "top") << "the first tab's grid at the start";
    // "top" is selected at the start: the other tabs first, then back to it.
    std::vector<std::string> order(DressUpScene::kTabs.begin() + 1, DressUpScene::kTabs.end());
    // Beginning with "top" would unselect it, since chooseTab flips the box; at the end of the
    // list it is unselected again and can be chosen like the others.
    order.push_back(DressUpScene::kTabs.front());
    for (const std::string& name : order) {
        SCOPED_TRACE(name);
        chooseTab(name);
        EXPECT_EQ(_studio->getCurrentTab(), name);
        EXPECT_EQ(_studio->getAdapter()->getType(), name);
        const std::string root = DressUpScene::dressRootPathFor(name);
        const std::string folder = root + "/" + name + "/icon";
        // Icons 1 to the folder's file count, a number without its picture left out.
        const int files = FileUtility::getImgFileCount(folder);
        int icons = 0;
        // Counts what the grid should hold without asking the grid. If a folder holds 1, 2 and 4,
        // the file count is 3, n stops at 3, and 2 icons are expected.
        for (int n = 1; n <= files; ++n)
            icons += engine::FileUtils::getInstance()->isFileExist(folder + "/" + std::to_string(n) + ".png");
        EXPECT_EQ(static_cast<int>(_studio->getGridView()->getItems().size()), icons);
        // Tabs with another root may have no icons and still match at 0; those under the main root
        // need at least two, so that an empty folder can't pass unnoticed.
        if (root == DressLayer::kDressRoot) {
            EXPECT_GE(icons, 2) << "the pack's own clothes";
        }
        int selected = 0;
        // The sum alone would also be 1 if the wrong tab were selected, so the chosen tab is
        // checked as well.
        for (const char* other : DressUpScene::kTabs) selected += tab(other)->isSelected();
        EXPECT_TRUE(tab(name)->isSelected());
        EXPECT_EQ(selected, 1) << "one tab at a time";
        EXPECT_FALSE(_studio->isGridSwapping()) << "the swap has ended";
    }
}

TEST_F(DressUpSceneTest, APickDressesItsSlotsAndADressExcludesTopAndBottoms)
{
    ASSERT_NE(open(), nullptr);
    // A fresh girl: her own top, bottoms and hair, the rest hidden.
    EXPECT_EQ(alpha("top_1"), 1.0f);
    EXPECT_EQ(alpha("bottoms_1"), 1.0f);
    for (const char* hidden : DressUpScene::kHiddenSlots) {
        EXPECT_EQ(alpha(hidden), 0.0f) << hidden;
    }

    // Item 1 has pictures for parts 1 and 4 but none for part 2, which shows that a pick fills the
    // slots it can and hides the rest of its category.
    chooseTab("dress");
    pick(1);
    EXPECT_TRUE(wears("dress_1", kDress + "dress/1_1.png"));
    EXPECT_TRUE(wears("dress_4", kDress + "dress/1_4.png"));
    EXPECT_EQ(alpha("dress_2"), 0.0f) << "a part the item lacks is hidden";
    // Both parts of the top and bottoms have to go, or they would show together with the dress.
    for (const char* off : {"top_1", "top_2", "bottoms_1", "bottoms_2"}) {
        EXPECT_EQ(alpha(off), 0.0f) << off;
    }
    EXPECT_EQ(GameData::getInstance()->getIndexByType("dress"), 1);
    EXPECT_EQ(RoleManager::getInstance()->getClothType(), "dress");

    // Choosing a top after a dress has to do three things: fill the top's slots, hide the dress,
    // and bring back the bottoms the dress had hidden.
    chooseTab("top");
    pick(3);
    EXPECT_TRUE(wears("top_1", kDress + "top/3_1.png"));
    EXPECT_TRUE(wears("top_2", kDress + "top/3_2.png")) << "item 3 has sleeves";
    EXPECT_TRUE(wears("top_3", kDress + "top/3_3.png"));
    EXPECT_EQ(alpha("top_4"), 0.0f);
    EXPECT_TRUE(wears("bottoms_1", kDress + "bottoms/101_1.png")) << "girl 1's own bottoms: none chosen";
    // All seven dress slots are checked, including those item 1 never filled.
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(alpha("dress_" + std::to_string(n)), 0.0f) << n;
    }
    EXPECT_EQ(RoleManager::getInstance()->getClothType(), "top");

    chooseTab("shoes");
    pick(2);
    EXPECT_TRUE(wears("shoes_1", kDress + "shoes/2_1.png"));
    EXPECT_TRUE(wears("shoes_2", kDress + "shoes/2_2.png"));
    EXPECT_TRUE(wears("top_1", kDress + "top/3_1.png")) << "shoes leave the top alone";
    EXPECT_EQ(RoleManager::getInstance()->getClothType(), "top") << "only top, bottoms and dress are a cloth type";
}

TEST_F(DressUpSceneTest, APickQueuesAReactionBeforeTheIdleLoop)
{
    ASSERT_NE(open(), nullptr);
    engine::skeleton::SkeletonAnimation* model = _studio->getSkeleton();
    // The names of the animations as they start.
    std::vector<std::string> started;
    // A track entry is matched to a name by comparing its animation pointer with the one the
    // skeleton data gives for each name. Animations outside animation1 to animation8 are not
    // recorded.
    model->setStartListener([&started, model](engine::skeleton::TrackEntry* entry) {
        for (int n = 1; n <= 8; ++n) {
            const std::string name = "animation" + std::to_string(n);
            if (entry->getAnimation() == model->getSkeletonData()->findAnimation(name)) started.push_back(name);
        }
    });
    pick(2);
    // Leaves time for the reaction to play out and the queued idle loop to start.
    _clock.run(stage(), 60 * 8);
    std::vector<std::string> reactions;
    for (const std::string& name : started)
        if (name != "animation1") reactions.push_back(name);
    // One pick may queue no more than one reaction.
    ASSERT_LE(reactions.size(), 1u);
    const std::set<std::string> known{"animation2", "animation3", "animation4", "animation5",
                                      "animation6", "animation7", "animation8"};
    // The reaction is drawn at random, so both outcomes are accepted instead of tying the test to
    // one draw.
    if (reactions.empty()) {
        // The draw was animation1 itself: it and the idle loop start again.
        EXPECT_GE(started.size(), 2u);
    } else {
        EXPECT_TRUE(known.count(reactions.front())) << reactions.front();
    }
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.back(), "animation1") << "the idle loop follows the reaction";
    EXPECT_TRUE(_studio->getSkeleton()->getCurrent(0)->getLoop());
}

TEST_F(DressUpSceneTest, EachItemEarnsOneCandyAVisitAndFirstAccessoriesNone)
{
    ASSERT_NE(open(), nullptr);
    // Gains are measured from the score found on entering, not from an assumed 0.
    const int start = score();
    // Traced from start: top 2 gives +1, its repeat nothing, top 3 makes +2, coat 1 nothing, coat
    // 2 makes +3.
    pick(2);
    pick(2);
    EXPECT_EQ(score(), start + 1) << "the same top twice";
    pick(3);
    EXPECT_EQ(score(), start + 2);
    chooseTab("coat");
    pick(1);
    EXPECT_EQ(score(), start + 2) << "the first coat earns none";
    pick(2);
    EXPECT_EQ(score(), start + 3);
}

// Table: what the girl wore last, and what the next visit shows.
TEST_F(DressUpSceneTest, TheNextVisitPutsTheOutfitBackByTheLastClothType)
{
    // The picks are made in order, and the last one among top, bottoms and dress decides what
    // comes back. In the first case shoes are picked last but leave the cloth type at dress, so
    // dress 3 returns; in the second, top 1 after dress 2 brings back the top and bottoms.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, long>> picks;
        // Slot and picture, the picture relative to kDress.
        std::vector<std::pair<const char*, std::string>> worn;
        std::vector<const char*> hidden;
    };
    const std::vector<Case> cases{
        {"dress last",
         {{"top", 2}, {"dress", 3}, {"shoes", 1}},
         {{"dress_1", "dress/3_1.png"}, {"shoes_1", "shoes/1_1.png"}},
         {"top_1", "bottoms_1"}},
        {"top last",
         {{"dress", 2}, {"bottoms", 3}, {"top", 1}},
         {{"top_1", "top/1_1.png"}, {"bottoms_1", "bottoms/3_1.png"}, {"bottoms_2", "bottoms/3_2.png"}},
         {"dress_1", "dress_2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the picks of the previous case out of this one's memory.
        GameData::getInstance()->clearIndexData();
        ASSERT_NE(open(), nullptr);
        for (const auto& [category, index] : c.picks) {
            chooseTab(category);
            pick(index);
        }
        // The studio leaves before the memory is cleared, so anything it does on the way out still
        // finds the picks.
        leave();
        // A new run: nothing of this one in memory, the saved record only.
        GameData::getInstance()->clearIndexData();
        ASSERT_NE(open(), nullptr);
        for (const auto& [slot, picture] : c.worn) {
            EXPECT_TRUE(wears(slot, kDress + picture)) << slot;
        }
        for (const char* slot : c.hidden) {
            EXPECT_EQ(alpha(slot), 0.0f) << slot;
        }
        EXPECT_EQ(_studio->getCurrentTab(), "top") << "a new visit starts on the first tab";
        // Without this the next case would add a second studio to the same scene.
        leave();
    }
}

TEST_F(DressUpSceneTest, HeadTabsZoomOnTheHeadAndOthersBringHerHome)
{
    ASSERT_NE(open(), nullptr);
    engine::skeleton::SkeletonAnimation* model = _studio->getSkeleton();
    EXPECT_EQ(model->getPosition(), DressUpScene::homePlace());
    // Three head tabs in a row must end at the same scale and place, so the zoom is set to a fixed
    // value and doesn't build up from tab to tab.
    for (const char* head : {"hair", "earrings", "necklace"}) {
        chooseTab(head);
        EXPECT_FLOAT_EQ(model->getScale(), DressUpScene::kZoomedScale) << head;
        EXPECT_EQ(model->getPosition(), DressUpScene::zoomedPlace()) << head;
    }
    chooseTab("shoes");
    EXPECT_FLOAT_EQ(model->getScale(), 1.0f);
    EXPECT_EQ(model->getPosition(), DressUpScene::homePlace());
}

TEST_F(DressUpSceneTest, DonePreviewsTheGirlAndPreBringsTheFoldedTabBack)
{
    ASSERT_NE(open(), nullptr);
    auto* bar = _studio->getButtonLayer();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(DressUpScene::findViewByName<engine::Node>(bar->getRootNode(), "btn_done"), nullptr)
        << "the bar's next button is the done button";
    chooseTab("hair");
    // The second call finds the box selected and so unselects it.
    chooseTab("hair");
    EXPECT_FALSE(_studio->isItemPanelIn()) << "tapping the selected tab folds the panel";
    EXPECT_FALSE(tab("hair")->isSelected());
    click("btn_done");
    EXPECT_FALSE(_studio->getGridView()->isVisible());
    EXPECT_EQ(_studio->getSkeleton()->getPosition(), DressUpScene::previewPlace());
    // Hair is a head tab that zooms in, so the preview must end at normal scale as well as in its
    // own place.
    EXPECT_FLOAT_EQ(_studio->getSkeleton()->getScale(), 1.0f);
    click("btn_pre");
    EXPECT_TRUE(_studio->getGridView()->isVisible());
    EXPECT_TRUE(_studio->isItemPanelIn());
    // No tab was selected when the preview began, so the studio has to remember the tab apart from
    // the check boxes.
    EXPECT_TRUE(tab("hair")->isSelected()) << "the tab of before the preview";
    EXPECT_EQ(_studio->getAdapter()->getType(), "hair");
}

TEST_F(DressUpSceneTest, MissingPicturesSlotsAndIconsAreLoggedAndTheStudioStillLeaves)
{
    // Started before the studio opens, so that messages from the whole visit are captured.
    testing_support::LogCapture log;
    ASSERT_NE(open(), nullptr);
    pick(2);
    // The top must be showing first, or the hidden slot checked below would prove nothing.
    ASSERT_TRUE(wears("top_1", kDress + "top/2_1.png"));
    // An item with no pictures at all hides its parts.
    _studio->changeClothesWithSpine("top", 77, true);
    EXPECT_EQ(alpha("top_1"), 0.0f);
    bool missingLogged = false;
    // Only the item's path is looked for, so the message's wording can change freely.
    for (const std::string& line : log.lines()) missingLogged |= line.find("top/77") != std::string::npos;
    EXPECT_TRUE(missingLogged);
    // Without hiding, a missing part keeps its picture.
    pick(2);
    _studio->changeClothesWithSpine("top", 77, false);
    EXPECT_TRUE(wears("top_1", kDress + "top/2_1.png"));
    // A category the model has no slot for changes nothing.
    _studio->changeClothesWithSpine("scarf", 1, true);
    EXPECT_TRUE(wears("top_1", kDress + "top/2_1.png"));
    // A category without icons: an empty grid, and the studio goes on.
    _studio->changeGridData("scarf");
    EXPECT_TRUE(_studio->getGridView()->getItems().empty());
    // A normal tab after the empty one shows that the grid fills again and picks still work.
    chooseTab("shoes");
    EXPECT_GT(_studio->getGridView()->getItems().size(), 0u);
    pick(1);
    EXPECT_TRUE(wears("shoes_1", kDress + "shoes/1_1.png"));
    click("btn_map");
    // Leaving goes through a scene change, which needs time before the director reports another
    // running scene.
    _clock.run(stage(), 4 * 60);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), scene()) << "the studio could be left";
    EXPECT_EQ(RoleManager::getInstance()->getDressData()["shoes"], 1) << "leaving saved the picks";
}

TEST_F(DressUpSceneTest, ADressedGirlLooksAsHerReference)
{
    ASSERT_NE(open(), nullptr);
    for (const auto& [category, index] :
         std::vector<std::pair<const char*, long>>{{"dress", 2}, {"coat", 2}, {"shoes", 3}, {"hair", 3}}) {
        chooseTab(category);
        pick(index);
    }
    // Hair leaves the girl zoomed in; a tab that isn't a head tab brings her home before the
    // preview.
    chooseTab("shoes");
    click("btn_done");
    // Clearing the tracks stops the animation but leaves the bones where it had moved them, so
    // they are also set back to get the same picture each run. The slots are left alone, because
    // they hold the clothes being compared.
    _studio->getSkeleton()->clearTracks();
    _studio->getSkeleton()->setBonesToSetupPose();
    // The studio's girl and background only: the bars are the pack's pictures.
    _studio->getUILayer()->setVisible(false);
    // Nodes attached to the girl are hidden too, leaving just her and the background.
    for (engine::Node* child : _studio->getSkeleton()->getChildren()) child->setVisible(false);
    // The fixture starts with a light frame; the full one has to be asked for before the step that
    // draws it and the reading of the image.
    fullFrame();
    _clock.run(stage(), 1);
    engine::Image* frame = stage().readImage();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(testing_support::matchesReference(frame,
                                                  std::string(SALON_TEST_DATA_DIR) + "/references/dress_girl.png",
                                                  "dress_girl", stage().getRendererString(), {3, 0.01}));
}

// Coming in, the girl says her lead-in line once and the studio's music starts.
TEST_F(DressUpSceneTest, TheLeadInLineAndTheMusicStartOnEntering)
{
    // No music of an earlier test remembered as playing.
    RVAudioUtil::getInstance()->playBackGroundMusic("");
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(playCount("sounds/voice/dress_leadinline.mp3"), 1);
    const std::vector<engine::AudioCall> music = _audio->getCalls(engine::AudioCall::Kind::PlayMusic);
    ASSERT_FALSE(music.empty());
    // The last music call counts, as earlier ones may come from other requests. A part of the path
    // is matched because the full path can carry a root in front.
    EXPECT_NE(music.back().path.find("sounds/bg/Kids Birthday.mp3"), std::string::npos) << music.back().path;
}

// Leaving hands the girl as she was dressed to the game, for the screens that show her next.
TEST_F(DressUpSceneTest, LeavingHandsTheDressedGirlOn)
{
    ASSERT_NE(open(), nullptr);
    chooseTab("top");
    pick(1);
    engine::skeleton::SkeletonAnimation* dressed = _studio->getSkeleton();
    ASSERT_NE(dressed, nullptr);
    ASSERT_TRUE(wears("top_1", kDress + "top/1_1.png"));
    leave();
    auto* handed = dynamic_cast<engine::skeleton::SkeletonAnimation*>(GameData::getInstance()->getDressModel());
    // The very same node is expected, not a copy dressed again, and it has to outlive the studio
    // because its slots are read next.
    ASSERT_EQ(handed, dressed);
    auto* top = dynamic_cast<engine::skeleton::TexturedAttachment*>(handed->findSlot("top_1")->getAttachment());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getTexture(), engine::TextureCache::getInstance()->addImage(kDress + "top/1_1.png"));
    // The game data is shared by all tests in the process, so the girl is let go here and not
    // carried into the next one.
    GameData::getInstance()->setDressModel(nullptr);
}

// A sprite drawn at a scale into a picture of its scaled size, upright and unmirrored; no sprite, no picture.
TEST_F(DressUpSceneTest, AScaledSpriteIsItsPictureAtTheScale)
{
    ASSERT_NE(open(), nullptr);
    const std::string path = _files.file("quarters.png");
    ASSERT_TRUE(testing_support::writePicture(
        path, 40, 20, [](int x, int y) { return testing_support::quartersPixel(x, y, 40, 20); }));
    engine::Sprite* source = engine::Sprite::create(path);
    ASSERT_NE(source, nullptr);
    engine::Sprite* scaled = _studio->getScaleSprite(source, 0.5f);
    ASSERT_NE(scaled, nullptr);
    // The texture itself must be smaller, 40 x 20 at 0.5 giving 20 x 10; a sprite that merely had
    // its scale set would keep the larger texture.
    EXPECT_EQ(scaled->getTexture()->getPixelsWide(), 20);
    EXPECT_EQ(scaled->getTexture()->getPixelsHigh(), 10);

    // Drawn as the game would show it.
    engine::RenderTexture* shown = engine::RenderTexture::create(20, 10);
    ASSERT_NE(shown, nullptr);
    // With anchor and position at zero the sprite covers the 20 x 10 target exactly, so pixel
    // positions can be compared directly.
    scaled->setAnchorPoint(Vec2::ZERO);
    scaled->setPosition(Vec2::ZERO);
    shown->beginWithClear(0, 0, 0, 0);
    scaled->visit();
    shown->end();
    // Visiting only queues the drawing; without running the queue, the image would be read before
    // anything was drawn.
    engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
    engine::Image* image = shown->newImage(true);
    ASSERT_NE(image, nullptr);
    auto at = [image](int x, int y) {
        // Rows follow one another from the top with four bytes a pixel: (4, 2) at width 20 starts
        // at byte (2 * 20 + 4) * 4 = 176.
        const unsigned char* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    };
    // Red top left, green top right, blue bottom left, white bottom right.
    const std::vector<std::pair<Vec2, engine::Color4B>> quarters = {{Vec2(4, 2), engine::Color4B(255, 0, 0, 255)},
                                                                    {Vec2(15, 2), engine::Color4B(0, 255, 0, 255)},
                                                                    {Vec2(4, 7), engine::Color4B(0, 0, 255, 255)},
                                                                    {Vec2(15, 7), engine::Color4B(255, 255, 255, 255)}};
    // The points lie well inside their quarters, away from the borders at x = 10 and y = 5 where
    // scaling blends colours. The summed difference may reach 12, so 250/3/3 passes for red with
    // 11, while a swapped quarter is off by hundreds.
    for (const auto& [point, colour] : quarters) {
        const engine::Color4B got = at(static_cast<int>(point.x), static_cast<int>(point.y));
        EXPECT_LE(std::abs(got.r - colour.r) + std::abs(got.g - colour.g) + std::abs(got.b - colour.b), 12)
            << point.x << "," << point.y << " " << int(got.r) << "/" << int(got.g) << "/" << int(got.b);
    }
    image->release();

    // Captured from here on, so that lines logged by the drawing above can't satisfy the check.
    testing_support::LogCapture log;
    EXPECT_EQ(_studio->getScaleSprite(nullptr, 2.0f), nullptr);
    EXPECT_FALSE(log.lines().empty()) << "no sprite is an assertion in the log";
}

} // namespace
