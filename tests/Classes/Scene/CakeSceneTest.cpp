// The cupcake studio at 640 x 960 with the generated pack's table, armature, tool skeleton, layout and
// pictures: the three pages and their special tools, strokes dragged by touches and the coverage candy,
// the tool skeleton and its animations, the cream colours, decorations on the cream's bone, the crumbs
// and their drop counts from a seeded draw, the way through the pages to the hub (a ready gift first),
// the cake saved and shown on the hub, the painting logics' picture path that must not load, and bad
// tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Classes/Scene/StudioScreenTest.h"
#include "Classes/Scene/StudioStrokes.h"
#include "Classes/rewards/RewardsTestStage.h"
#include "Component/effect/StudioPaintingLogics.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/runtimeLibs/tool_core/ToolPageControl.h"
#include "Component/smearnode/SmearBone.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/LumoExpanded/GridView.h"
#include "LumoFramework/LumoExpanded/IAPAdapter.h"
#include "Scene/CakeScene.h"
#include "Scene/UIButtonLayer.h"
#include "depends/component/data/GameData.h"
#include "depends/component/data/RoleManager.h"
#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureDataManager.h"
#include "editor/armature/Bone.h"
#include "editor/layout/NodeSearch.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "rewards/GiftCenterLayer.h"
#include "rewards/GiftCenterProgressView.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Slot.h"
#include "skeleton/TexturedAttachment.h"
#include "skeleton/TrackEntry.h"
#include "support/ImageCompare.h"

namespace {

using engine::Vec2;

// Joined with a category and picture name, so "cake/3_1.png" becomes the full path of the sponge
// the third cake shows. Other checks in these tests spell their paths out from "content/" instead.
const std::string kCakeRoot = "res-normal/content/cake/";

// Looks for the text inside single captured lines, matching case. A message spread over two lines
// is not found, so callers pass a short fragment such as a file name.
bool logged(const testing_support::LogCapture& log, const std::string& text)
{
    for (const std::string& line : log.lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Depth first, the node itself before its children: with two nodes of the same name the earlier
// branch wins. A null root or an absent name gives null, and the search can start from whatever
// scene is running.
engine::Node* findNamed(engine::Node* root, const std::string& name)
{
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = findNamed(child, name)) return found;
    return nullptr;
}

// Helpers call the studio's own handlers and then run the clock, because pictures, prompts, candy
// and page turns settle over frames rather than inside the call. They all work through _studio, so
// a test that lets the studio leave sets that pointer to null once it is gone, and a test that
// opens several studios does so between visits.
class CakeSceneTest : public studio_test::PackStudioTest<CakeScene> {
protected:
    void SetUp() override
    {
        PackStudioTest::SetUp();
        // A skip in the base set-up returns from that function alone, so it has to be asked for
        // again here before anything else is prepared.
        if (IsSkipped()) return;
        // Two generators are in play, the C library's and the engine's. Both start from a fixed
        // seed, so that whatever is drawn during a test repeats from run to run.
        srand48(2);
        engine::seedRandom48(2);
    }

    // Each way out of the studio: the map button, the back key, and next on the last page.
    std::vector<std::pair<const char*, std::function<void()>>> waysOut()
    {
        // The lambdas capture the fixture and not the studio, so each acts on whichever studio is
        // open when it is called. That lets a test build this list once, before the first open(),
        // and then open a new studio for each entry.
        return {
            {"map", [this] { click("btn_map"); }},
            {"back key", [this] { backKey(); }},
            {"next on the last page",
             [this] {
                 // On the last page the bar carries btn_done in place of btn_next, so there is no
                 // next button to look up. A loose button with the right name is made and handed
                 // straight to the studio's handler, after the page has been turned.
                 turnTo(3);
                 engine::ui::Button* next = engine::ui::Button::create();
                 next->setName("btn_next");
                 _studio->uiClick(next, engine::ui::Widget::TouchEventType::ENDED);
             }},
        };
    }

    // The index is the item's own number, counted from 1: pick(2) with the jam tool gives
    // jam/2.png. Just two frames run afterwards, so what comes later, such as the bottles' picture
    // swap, is still pending and the test has to run the clock further.
    void pick(long index)
    {
        _studio->itemClick(_studio->getGridView(), index);
        _clock.run(stage(), 2);
    }

    // Calls the handler directly, with no touch and no need for the tool to be in view. A null
    // tool fails the test but ends only this helper, so the caller goes on to its next line.
    void tapTool(Tool* tool)
    {
        ASSERT_NE(tool, nullptr);
        _studio->toolClick(tool);
        _clock.run(stage(), 40);
    }

    // Searches the bar afresh on each call and gives null when the name is absent. Tests rely on
    // that null to see that next has turned into done, so do not keep the result across a page
    // turn.
    engine::ui::Button* barButton(const std::string& name)
    {
        return CakeScene::findViewByName<engine::ui::Button>(_studio->getButtonLayer()->getRootNode(), name);
    }

    void click(const std::string& name)
    {
        engine::ui::Button* button = barButton(name);
        ASSERT_NE(button, nullptr) << name;
        // This goes through the button layer, as a press on the bar does, whereas some tests call
        // the studio's uiClick themselves. The ended phase is passed because the began phase does
        // not turn the page.
        _studio->getButtonLayer()->onClick(button, engine::ui::Widget::TouchEventType::ENDED);
        _clock.run(stage(), 40);
    }

    engine::ui::CheckBox* colourBox(int colour)
    {
        return CakeScene::findViewByName<engine::ui::CheckBox>(_studio->getRootNode(),
                                                               "cream_colour" + std::to_string(colour));
    }

    // The box is set before the handler is called, so that the handler finds it already checked.
    // Reversing the two would show the handler a box in its old state.
    void chooseColour(int colour)
    {
        engine::ui::CheckBox* box = colourBox(colour);
        ASSERT_NE(box, nullptr);
        box->setSelected(true);
        _studio->onCheckBoxClick(box, engine::ui::CheckBox::EventType::SELECTED);
        _clock.run(stage(), 40);
    }

    // One call is one stroke from touch down to touch up. That matters for coverage, whose count
    // starts again with each stroke: two calls of 15 cells are not the same as one of 30.
    void stroke(Tool* tool, const std::vector<Vec2>& points)
    {
        ASSERT_NE(tool, nullptr);
        studio_test::stroke(stage(), _clock, tool, points);
    }

    // The centres of the first count coverage cells of the rectangle (10 x 10), row by row, there and back.
    static std::vector<Vec2> cells(const engine::Rect& rect, int count)
    {
        std::vector<Vec2> points;
        // A count of 100 fills the rectangle and a larger one would run out of its top. Each row
        // holds ten cells of the hundred, so 30 cells are three full rows, exactly three tenths.
        for (int n = 0; n < count; ++n) {
            const int r = n / 10;
            // Odd rows run backwards, so each point is next to the one before and the drag does
            // not cut across cells that were not asked for. For n = 12, r is 1 and c is 9 - 2 = 7,
            // which puts the point at 75% of the width and 15% of the height.
            const int c = r % 2 ? 9 - n % 10 : n % 10;
            points.push_back(Vec2(rect.getMinX() + rect.size.width * (c + 0.5f) / 10,
                                  rect.getMinY() + rect.size.height * (r + 0.5f) / 10));
        }
        return points;
    }

    // Null covers three cases: no tool, a logic of another kind, and a logic without a canvas. The
    // tests use it as an answer too, since the crumb tool is expected to have no canvas.
    SmearBone* canvasOf(Tool* tool)
    {
        auto* logic = tool ? dynamic_cast<MyLogic_4*>(tool->getLogic()) : nullptr;
        return logic ? logic->m_pSmearBone : nullptr;
    }

    int painted(SmearBone* canvas) { return studio_test::paintedPixels(canvas); }

    // Compares texture objects, not pixels: it relies on the cache handing back the same texture
    // for a picture it already holds. The check on wanted keeps a picture that cannot be loaded
    // from matching a canvas with no texture.
    bool targets(SmearBone* canvas, const std::string& picture)
    {
        engine::Texture2D* wanted = engine::TextureCache::getInstance()->addImage(picture);
        return canvas && wanted && canvas->getTarget()->getTexture() == wanted;
    }

    // False when the bone is unknown, shows nothing, shows something other than a sprite, or has
    // its sprite switched off. A false result therefore does not prove that the bone is empty;
    // boneHidden answers that.
    bool boneShows(const std::string& bone, const std::string& picture)
    {
        engine::armature::Bone* found = _studio->getModel()->getBone(bone);
        auto* shown = found ? dynamic_cast<engine::Sprite*>(found->getDisplayRenderNode()) : nullptr;
        engine::Texture2D* wanted = engine::TextureCache::getInstance()->addImage(picture);
        return shown && shown->isVisible() && wanted && shown->getTexture() == wanted;
    }

    // Hidden means the bone exists and has no display node at all. A misspelt bone name gives
    // false here, so a check that a part is hidden cannot pass by mistake on a bone that is not
    // there.
    bool boneHidden(const std::string& bone)
    {
        engine::armature::Bone* found = _studio->getModel()->getBone(bone);
        return found && found->getDisplayRenderNode() == nullptr;
    }

    // The -1 for an unknown slot is kept apart from 0, which is a slot that exists but is turned
    // off. The tool skeleton must exist when this is called, as it is used without a check.
    float slotAlpha(const char* slot)
    {
        engine::skeleton::Slot* found = _studio->getToolSpine()->findSlot(slot);
        return found ? found->getAlpha() : -1.0f;
    }

    // Follows the slot to its current attachment and compares that texture with the cached
    // picture. Like slotAlpha, it needs a tapped tool with a skeleton.
    bool slotShows(const char* slot, const std::string& picture)
    {
        engine::skeleton::Slot* found = _studio->getToolSpine()->findSlot(slot);
        auto* attachment =
            found ? dynamic_cast<engine::skeleton::TexturedAttachment*>(found->getAttachment()) : nullptr;
        engine::Texture2D* wanted = engine::TextureCache::getInstance()->addImage(picture);
        return attachment && wanted && attachment->getTexture() == wanted;
    }

    // Finds the name by comparing the track's animation with each one looked up in the skeleton's
    // data. An idle track, a missing skeleton and an animation outside this list all give an empty
    // string, so a test that something is not "6" also holds when nothing plays.
    std::string trackAnimation(int track)
    {
        engine::skeleton::SkeletonAnimation* spine = _studio->getToolSpine();
        engine::skeleton::TrackEntry* entry = spine ? spine->getCurrent(track) : nullptr;
        for (const char* name : {"1", "2", "3", "5", "6"}) {
            if (entry && entry->getAnimation() == spine->getSkeletonData()->findAnimation(name)) return name;
        }
        return std::string();
    }

    // Without a candy bar the result is -1, which no real start score plus one can be confused
    // with. Tests take the score first and compare differences, as the bar need not start at zero.
    int score() { return _studio->getGiftProgress() ? _studio->getGiftProgress()->getScore() : -1; }

    std::vector<std::string> voices()
    {
        std::vector<std::string> played;
        // The lead-in line spoken on entry is left out, so an empty list means no praise was
        // given. The 13 characters cut off are the length of "sounds/voice/", which leaves a bare
        // file name to compare with the studio's praise list.
        for (const std::string& p : playedEffects())
            if (p.find("sounds/voice/") != std::string::npos && p.find("leadinline") == std::string::npos)
                played.push_back(p.substr(p.find("sounds/voice/") + 13));
        return played;
    }

    // Holds for a studio added to the test's own scene: as soon as another scene runs, the player
    // is out. A test that starts the studio in a scene of its own must compare with that scene
    // instead.
    bool left() { return engine::Director::getInstance()->getRunningScene() != scene(); }

    // The record's newest cake is a new file (the record keeps the two newest over the tests' visits).
    static bool savedANewCake(const std::vector<std::string>& before)
    {
        // Sizes cannot tell whether a cake was added, since a full record stays at two. The name
        // at the back, the newest, is looked for in the earlier list instead, and its file must be
        // on disk. The earlier list has to be taken before the studio is left.
        const std::vector<std::string> now = RoleManager::getInstance()->getCakesFileName();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        return !now.empty() && std::find(before.begin(), before.end(), now.back()) == before.end() &&
               files->isFileExist(files->getWritablePath() + now.back());
    }
};

TEST_F(CakeSceneTest, ThreePagesHoldTheJamCreamAndCrumbToolsAndTheCakeStartsBare)
{
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(pages(), nullptr);
    EXPECT_EQ(pages()->getPageCount(), 3);
    EXPECT_EQ(pages()->getCurPageIndex(), 1);
    EXPECT_EQ(ToolManager::getInstance()->getParent(), _studio->getContentLayer());
    struct Special {
        Tool* tool;
        const char* category;
        bool paints;
    };
    for (const Special& s :
         {Special{_studio->getJamTool(), "jam", true}, Special{_studio->getCreamTool(), "cream/1", true},
          Special{_studio->getCrumbTool(), "crumb", false}}) {
        SCOPED_TRACE(s.category);
        ASSERT_NE(s.tool, nullptr);
        EXPECT_EQ(s.tool->getToolBean()->targetPath, s.category);
        EXPECT_EQ(canvasOf(s.tool) != nullptr, s.paints) << "the painting tools make their canvases on the cake";
    }
    // The item code of the cream packs two choices into one number, shape times ten plus colour:
    // 11 is shape 1 in colour 1, and shape 2 in colour 3 gives 23. Jam has no colour, so its code
    // is the plain item number.
    EXPECT_EQ(_studio->toolItemCode(_studio->getJamTool()->getToolTag()), 1);
    EXPECT_EQ(_studio->toolItemCode(_studio->getCreamTool()->getToolTag()), 11);
    for (const char* bone : {"deco_1", "deco_2", "deco_3", "deco_4"}) {
        EXPECT_TRUE(boneHidden(bone)) << bone;
    }
    EXPECT_EQ(painted(canvasOf(_studio->getCreamTool())), 0) << "no cream yet";
    EXPECT_EQ(painted(canvasOf(_studio->getJamTool())), 0) << "no jam yet";
    EXPECT_TRUE(boneShows("cake_1", "res-normal/animation/cake_lumo/sponge.png"));
}

// The painting logics also aim the canvases at "makeup/<category>/<index>.png"; only a lookup that finds
// nothing there leaves the studio's own jam and cream pictures on them.
TEST_F(CakeSceneTest, TheGamesLookupFindsNoMakeupPictureForTheJamAndCreamInEitherLanguage)
{
    lumoFramework::Localization* localization = lumoFramework::Localization::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The search paths belong to a shared object and would carry over into later tests, so they
    // are kept here and put back at the end. The checks in between are all non-fatal, which means
    // the restoring line is reached even when one fails.
    const std::vector<std::string> saved = files->getSearchPaths();
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        engine::SettingsStore::getInstance()->setStringForKey("languageCode", language);
        localization->clearSearchPath();
        localization->setSearchPaths({"/csbFile", "/content", "/miniGame"});
        // These two lookups must succeed first. Without them, a search path that reached nothing
        // at all would make the absences below pass for the wrong reason.
        EXPECT_TRUE(files->isFileExist("cake/jam/1.png")) << "the lookup reaches the content folders";
        EXPECT_TRUE(files->isFileExist("content/cake/cream/1_1.png"));
        // Both ways of asking are checked for each path, since either one finding a file would let
        // a picture load. Cream is looked up under "cream/1", the category its tool carries in the
        // table.
        for (int i = 1; i <= 40; ++i) {
            for (const std::string& path :
                 {"makeup/jam/" + std::to_string(i) + ".png", "makeup/cream/1/" + std::to_string(i) + ".png"}) {
                EXPECT_FALSE(files->isFileExist(path)) << path;
                EXPECT_EQ(files->fullPathForFilename(path), "") << path;
            }
        }
    }
    files->setSearchPaths(saved);
}

TEST_F(CakeSceneTest, AJamStrokePaintsTheCakeAndEarnsOneCandyPerPickedJamAtThreeTenths)
{
    ASSERT_NE(open(), nullptr);
    turnTo(2);
    Tool* jam = _studio->getJamTool();
    tapTool(jam);
    pick(2);
    EXPECT_TRUE(targets(canvasOf(jam), "content/cake/jam/2.png")) << "the studio's picture survives the logic's";
    const int start = score();

    // 29 cells in one stroke earn nothing, and the count starts again with the next stroke.
    stroke(jam, cells(jam->getPrecentRect(), 29));
    EXPECT_GT(painted(canvasOf(jam)), 0) << "the stroke painted jam";
    EXPECT_EQ(score(), start);
    EXPECT_TRUE(voices().empty());
    // The 30 cells have to reach the threshold by themselves. If the 29 from the stroke before
    // still counted, the candy would come after the first new cell and this step would prove
    // nothing about the limit.
    stroke(jam, cells(jam->getPrecentRect(), 30));
    _clock.run(stage(), 60);
    EXPECT_EQ(score(), start + 1);
    ASSERT_EQ(voices().size(), 1u);
    EXPECT_NE(std::find(CakeScene::kPraiseVoices.begin(), CakeScene::kPraiseVoices.end(), voices()[0]),
              CakeScene::kPraiseVoices.end());
    EXPECT_FALSE(jam->getPrecentEnable()) << "no more coverage until a new pick";

    // A new pick switches coverage on again, so the 40 cells do pass three tenths. The score still
    // stays, because this jam has already paid; jam 3 below shows that the payment is per item.
    pick(2);
    stroke(jam, cells(jam->getPrecentRect(), 40));
    _clock.run(stage(), 60);
    EXPECT_EQ(score(), start + 1) << "the same jam again";
    pick(3);
    EXPECT_EQ(_studio->toolItemCode(jam->getToolTag()), 3);
    stroke(jam, cells(jam->getPrecentRect(), 40));
    _clock.run(stage(), 60);
    EXPECT_EQ(score(), start + 2) << "another jam";
    EXPECT_TRUE(targets(canvasOf(jam), "content/cake/jam/3.png"));
}

TEST_F(CakeSceneTest, TheToolSkeletonFollowsTheTappedToolAndPlaysItsAnimations)
{
    ASSERT_NE(open(), nullptr);
    turnTo(2);
    Tool* jam = _studio->getJamTool();
    tapTool(jam);
    engine::skeleton::SkeletonAnimation* spine = _studio->getToolSpine();
    ASSERT_NE(spine, nullptr);
    EXPECT_EQ(spine->getParent(), jam->getUseSprite());
    EXPECT_EQ(slotAlpha("LD/bottle/13"), 1.0f);
    for (const char* slot : {"LD/decorating_tool/3_2", "LD/candy ping/1_1", "LD/candy ping/1_2"}) {
        EXPECT_EQ(slotAlpha(slot), 0.0f) << slot;
    }
    EXPECT_TRUE(slotShows("LD/bottle/13", "content/cake/bottle_tool/1.png"));
    ASSERT_NE(_studio->getSmearPrompt(), nullptr) << "a tap on page 2 shows the smearing hand";
    pick(4);
    EXPECT_TRUE(slotShows("LD/bottle/13", "content/cake/bottle_tool/4.png"));

    tapTool(jam);
    EXPECT_EQ(_studio->getToolSpine(), spine) << "the same tool keeps its skeleton";
    // Use is started and ended through the handlers and not by a drag, so the track can be looked
    // at while the tool is held, without a stroke finishing in between.
    _studio->toolBegin(jam);
    EXPECT_EQ(_studio->getSmearPrompt(), nullptr) << "use takes the prompt away";
    _clock.run(stage(), 2);
    EXPECT_EQ(trackAnimation(1), "1");
    EXPECT_TRUE(spine->getCurrent(1)->getLoop());
    _studio->toolEnd(jam);
    EXPECT_EQ(spine->getCurrent(1), nullptr) << "the end of use clears the tracks";

    Tool* cream = _studio->getCreamTool();
    // Holding the old skeleton keeps its memory from being freed and given to the new one, which
    // could make two different skeletons compare equal. It also keeps the object alive for the
    // question about its parent.
    spine->retain();
    tapTool(cream);
    ASSERT_NE(_studio->getToolSpine(), nullptr);
    EXPECT_NE(_studio->getToolSpine(), spine) << "another tool builds its own";
    EXPECT_EQ(spine->getParent(), nullptr);
    spine->release();
    EXPECT_EQ(_studio->getToolSpine()->getParent(), cream->getUseSprite());
    EXPECT_EQ(slotAlpha("LD/decorating_tool/3_2"), 1.0f);
    EXPECT_EQ(slotAlpha("LD/bottle/13"), 0.0f);
    EXPECT_TRUE(slotShows("LD/decorating_tool/3_2", "content/cake/cream_tool/1_1.png"));
    _studio->toolBegin(cream);
    _clock.run(stage(), 2);
    EXPECT_EQ(trackAnimation(2), "2");

    turnTo(3);
    EXPECT_EQ(_studio->getToolSpine(), nullptr) << "a page change removes it";
    Tool* crumb = _studio->getCrumbTool();
    tapTool(crumb);
    spine = _studio->getToolSpine();
    ASSERT_NE(spine, nullptr);
    // The jam and cream skeletons hang on the sprite of the tool in use, but the crumb bottles
    // belong to the UI layer. Their resting place is the middle of the 640 x 960 screen, (320,
    // 480), raised by 300.
    EXPECT_EQ(spine->getParent(), _studio->getUILayer());
    EXPECT_EQ(spine->getPosition(), Vec2(320, 480 + 300));
    EXPECT_EQ(slotAlpha("LD/candy ping/1_1"), 1.0f);
    EXPECT_EQ(slotAlpha("LD/candy ping/1_2"), 1.0f);
    EXPECT_EQ(trackAnimation(4), "3") << "the bottles come in";
    EXPECT_TRUE(slotShows("LD/candy ping/1_2", "content/cake/candy_ping_tool/1_2.png"));
    EXPECT_NE(_studio->getClickPrompt(), nullptr);
    ASSERT_NE(_studio->getCandyLayer(), nullptr);

    // A new kind: "6" then "3" on track 1, the bottles' pictures swapped half a second later.
    pick(2);
    EXPECT_EQ(trackAnimation(1), "6");
    // The pick has already started "6", yet the old picture must still be there. Checking on both
    // sides of the delay catches a swap that comes too early as well as one that does not come.
    EXPECT_TRUE(slotShows("LD/candy ping/1_1", "content/cake/candy_ping_tool/1_1.png"));
    _clock.run(stage(), 40);
    EXPECT_TRUE(slotShows("LD/candy ping/1_1", "content/cake/candy_ping_tool/2_1.png"));
    EXPECT_EQ(_studio->getCrumbIndex(), 2);
    _clock.run(stage(), 40);
    EXPECT_EQ(trackAnimation(1), "3");
    // Lets the "3" from the first change play on before the same kind is picked again, so that
    // what the track shows next is down to the second pick.
    _clock.run(stage(), 120);
    pick(2);
    EXPECT_NE(trackAnimation(1), "6") << "the same kind again neither animates nor swaps";
    _clock.run(stage(), 40);
    EXPECT_TRUE(slotShows("LD/candy ping/1_1", "content/cake/candy_ping_tool/2_1.png"));

    // A tool without a skeleton takes it away.
    tapTool(pages()->getTool(3, 1));
    EXPECT_EQ(_studio->getToolSpine(), nullptr);
    EXPECT_EQ(_studio->getClickPrompt(), nullptr);
}

TEST_F(CakeSceneTest, ACreamColourRetargetsTheCreamItsIconsAndItsBag)
{
    ASSERT_NE(open(), nullptr);
    turnTo(2);
    Tool* cream = _studio->getCreamTool();
    tapTool(cream);
    EXPECT_TRUE(_studio->isCreamPanelShown());
    EXPECT_TRUE(colourBox(1)->isSelected());
    EXPECT_EQ(_studio->getAdapter()->getType(), "cream/1");
    EXPECT_EQ(_studio->getGridView()->getItems().size(), 4u) << "four cream shapes";
    pick(2);
    EXPECT_EQ(_studio->toolItemCode(cream->getToolTag()), 21);

    chooseColour(3);
    EXPECT_FALSE(colourBox(1)->isSelected());
    EXPECT_TRUE(colourBox(3)->isSelected());
    EXPECT_EQ(_studio->getCreamColor(), 3);
    // The shape picked before the colour must survive the change: shape 2 stays and colour 1
    // becomes 3, on the canvas, in the item code and on the bag. The category stays "cream/1"
    // throughout, although the icons loaded for it change.
    EXPECT_TRUE(targets(canvasOf(cream), "content/cake/cream/2_3.png"));
    EXPECT_EQ(_studio->toolItemCode(cream->getToolTag()), 23);
    EXPECT_TRUE(slotShows("LD/decorating_tool/3_2", "content/cake/cream_tool/2_3.png"));
    ASSERT_EQ(_studio->getGridView()->getItems().size(), 4u);
    engine::Vector<engine::Node*> icons = _studio->loadIconData("cream/1");
    ASSERT_EQ(icons.size(), 4u);
    auto* icon = dynamic_cast<engine::Sprite*>(icons.at(0));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTexture(), engine::TextureCache::getInstance()->addImage("content/cake/cream/1/3.png"))
        << "the icons in the new colour";

    // Unchecking the chosen colour leaves it chosen.
    colourBox(3)->setSelected(false);
    // The box is unchecked first, as a tap would leave it, and the handler has to check it again.
    // Otherwise the panel could show no colour while the cream still has one.
    _studio->onCheckBoxClick(colourBox(3), engine::ui::CheckBox::EventType::UNSELECTED);
    EXPECT_TRUE(colourBox(3)->isSelected());

    // The jam tool swaps the grid and the colour panel leaves.
    tapTool(_studio->getJamTool());
    EXPECT_FALSE(_studio->isCreamPanelShown());
    EXPECT_EQ(_studio->getAdapter()->getType(), "jam");
    _studio->hideGrid();
    EXPECT_FALSE(_studio->getGridView()->isVisible());
}

TEST_F(CakeSceneTest, ADecorationSitsOnTheBoneOfTheChosenCreamAndEarnsOnce)
{
    ASSERT_NE(open(), nullptr);
    turnTo(2);
    tapTool(_studio->getCreamTool());
    // The shape picked here decides the bone used later: shape 2 leads to deco_2 and shape 4 to
    // deco_4. It has to be chosen before turning to the decorations.
    pick(2);
    turnTo(3);
    Tool* decorate = pages()->getTool(3, 1);
    tapTool(decorate);
    EXPECT_EQ(_studio->getAdapter()->getType(), "decorate");
    const int start = score();
    pick(3);
    EXPECT_TRUE(boneShows("deco_2", "content/cake/decorate/3.png"));
    for (const char* bone : {"deco_1", "deco_3", "deco_4"}) {
        EXPECT_TRUE(boneHidden(bone)) << bone;
    }
    EXPECT_EQ(score(), start + 1);
    pick(3);
    EXPECT_EQ(score(), start + 1) << "the same decoration earns once";

    turnTo(2);
    tapTool(_studio->getCreamTool());
    // Changing the cream alone does not move the decoration. The bone is settled when a decoration
    // is picked, and that same pick must clear the old bone, or the cake would carry two.
    pick(4);
    EXPECT_TRUE(boneShows("deco_2", "content/cake/decorate/3.png")) << "it stays until a decoration is picked";
    turnTo(3);
    tapTool(decorate);
    pick(1);
    EXPECT_TRUE(boneShows("deco_4", "content/cake/decorate/1.png"));
    EXPECT_TRUE(boneHidden("deco_2"));
}

TEST_F(CakeSceneTest, ATapOnTheCakeSprinklesCrumbsInsideItsOutlineAndTheFirstOfAKindEarns)
{
    ASSERT_NE(open(), nullptr);
    turnTo(3);
    tapTool(_studio->getCrumbTool());
    engine::Layer* crumbs = _studio->getCandyLayer();
    ASSERT_NE(crumbs, nullptr);
    EXPECT_EQ(crumbs->getName(), "candyLayer");
    EXPECT_EQ(crumbs->getParent(), _studio->getCandyClipper());
    EXPECT_EQ(_studio->getCandyClipper()->getParent(), _studio->getModel()) << "the crumbs are part of the cake";
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(engine::FileUtils::getInstance()->getWritablePath() +
                                                              CakeScene::kCrumbScopeFile));
    const int start = score();
    // The point is given in the cake's own space and converted, so it stays on the cream wherever
    // the studio places the model.
    const Vec2 onCake = _studio->getModel()->convertToWorldSpace(Vec2(0, 200));
    tap(onCake);
    _clock.run(stage(), 2);
    EXPECT_EQ(trackAnimation(5), "5");
    EXPECT_EQ(_studio->getToolSpine()->getPosition(), onCake + Vec2(60, 100));
    EXPECT_EQ(_studio->getClickPrompt(), nullptr);
    EXPECT_EQ(crumbs->getChildrenCount(), 0u) << "they fall half a second later";
    EXPECT_EQ(playCount("sounds/tool/drop.mp3"), 1);
    _clock.run(stage(), 40);
    const size_t first = crumbs->getChildrenCount();
    EXPECT_GE(first, 2u);
    EXPECT_LE(first, 4u);
    // The crumbs live in a layer inside the cake, so each is converted to world space before its
    // distance from the tap is measured. Comparing raw positions would mix two coordinate systems.
    for (engine::Node* crumb : crumbs->getChildren()) {
        EXPECT_LE(crumb->convertToWorldSpace(Vec2::ZERO).distance(onCake), 40.0f);
    }
    _clock.run(stage(), 60);
    EXPECT_EQ(score(), start + 1) << "one candy however many crumbs fell";
    tap(onCake);
    _clock.run(stage(), 100);
    EXPECT_EQ(score(), start + 1) << "the same kind again";
    EXPECT_GT(crumbs->getChildrenCount(), first) << "crumbs stay on the cake";

    // Off the cake's layer nothing falls.
    const size_t before = crumbs->getChildrenCount();
    tap(Vec2(20, 940));
    _clock.run(stage(), 60);
    EXPECT_EQ(crumbs->getChildrenCount(), before);
}

TEST_F(CakeSceneTest, CrumbsShowOnlyWhereTheCakeIs)
{
    ASSERT_NE(open(), nullptr);
    turnTo(3);
    tapTool(_studio->getCrumbTool());
    ASSERT_NE(_studio->getCandyClipper(), nullptr);
    // The studio's own layers only: the bottles, the prompt and the bars are in the UI layer.
    _studio->getUILayer()->setVisible(false);
    engine::armature::Armature* model = _studio->getModel();
    // On the cream, and beside the top of the swirl (inside the crumb layer) where the cake has no pixels;
    // turned upside down, the outline would let that one through over the cup.
    const Vec2 onCream = model->convertToWorldSpace(Vec2(0, 200));
    const Vec2 offCake = model->convertToWorldSpace(Vec2(-120, 330));
    // Returns a block of 60 x 60 pixels around the point as four bytes each. The centre must lie
    // at least 30 from each edge of the frame, since nothing here clips the block.
    auto region = [this](const Vec2& centre) {
        fullFrame();
        _clock.run(stage(), 1);
        engine::Image* frame = stage().readImage();
        std::vector<unsigned char> pixels;
        const int width = frame->getWidth();
        for (int y = static_cast<int>(centre.y) - 30; y < static_cast<int>(centre.y) + 30; ++y) {
            for (int x = static_cast<int>(centre.x) - 30; x < static_cast<int>(centre.x) + 30; ++x) {
                // World y grows upwards while the image's rows run from the top, so the row is
                // turned over: y = 0 reads the last row. Without this the block would come from
                // the mirrored height.
                const size_t at = (static_cast<size_t>(frame->getHeight() - 1 - y) * width + x) * 4;
                pixels.insert(pixels.end(), frame->getData() + at, frame->getData() + at + 4);
            }
        }
        return pixels;
    };
    auto changed = [](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        int count = 0;
        // Counts pixels, not bytes: a pixel with one or three changed colours adds 1. The fourth
        // byte is left out, so a difference in alpha alone is no change.
        for (size_t i = 0; i < a.size(); i += 4) count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return count;
    };
    const std::vector<unsigned char> creamBefore = region(onCream);
    const std::vector<unsigned char> cornerBefore = region(offCake);
    // Six drops at each point give between 12 and 24 crumbs there. The same number goes to both
    // places, so an unchanged corner is due to the clipping and not to a lack of crumbs.
    for (int i = 0; i < 6; ++i) {
        _studio->dropCrumbs(onCream);
        _studio->dropCrumbs(offCake);
    }
    EXPECT_GT(changed(creamBefore, region(onCream)), 100) << "crumbs on the cream";
    EXPECT_EQ(changed(cornerBefore, region(offCake)), 0) << "crumbs off the cake are cut away";
}

// Table: on each cream shape, with the cherry on its bone, the candy bottles dropped in by the crumb tool
// wait above the cake: none of their pixels lies on the cake's own, so the cherry stays in sight.
TEST_F(CakeSceneTest, TheParkedCandyBottlesLeaveTheCakeAndItsCherryInSight)
{
    ASSERT_NE(open(), nullptr);
    auto frame = [this] {
        fullFrame();
        _clock.run(stage(), 1);
        engine::Image* image = stage().readImage();
        return std::vector<unsigned char>(image->getData(), image->getData() + image->getDataLen());
    };
    // Gives one flag per pixel rather than a count, because two such maps are laid over each other
    // below. Both frames must have the same size.
    auto differing = [](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        std::vector<bool> out(a.size() / 4);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = a[4 * i] != b[4 * i] || a[4 * i + 1] != b[4 * i + 1] || a[4 * i + 2] != b[4 * i + 2];
        return out;
    };
    for (long shape = 1; shape <= 4; ++shape) {
        SCOPED_TRACE("cream shape " + std::to_string(shape));
        // The order matters: the cream shape selects the bone, the decoration then settles on it,
        // and the crumb tool comes last so that its bottles are the skeleton on the screen when
        // the frames are taken.
        turnTo(2);
        tapTool(_studio->getCreamTool());
        pick(shape);
        turnTo(3);
        tapTool(pages()->getTool(3, 1));
        pick(1);
        tapTool(_studio->getCrumbTool());
        // The bottles have dropped in and the cherry's candy has flown to the bar: nothing else moves.
        _clock.run(stage(), 120);
        engine::skeleton::SkeletonAnimation* bottles = _studio->getToolSpine();
        ASSERT_NE(bottles, nullptr);
        // The tapping hand belongs over the cake; only the bottles are looked at.
        ASSERT_NE(_studio->getClickPrompt(), nullptr);
        _studio->getClickPrompt()->setVisible(false);
        // Three frames are taken with one more thing hidden each time. The first and second differ
        // where the bottles are, the second and third where the cake is. The cake is measured with
        // the bottles already gone, so parts they might cover still count as cake.
        const std::vector<unsigned char> withBottles = frame();
        bottles->setVisible(false);
        const std::vector<unsigned char> withoutBottles = frame();
        _studio->getModel()->setVisible(false);
        const std::vector<unsigned char> withoutCake = frame();
        lightFrame();
        // The same studio serves the next shape, so everything hidden for the frames is shown
        // again.
        _studio->getModel()->setVisible(true);
        bottles->setVisible(true);
        _studio->getClickPrompt()->setVisible(true);

        const std::vector<bool> bottlePixels = differing(withBottles, withoutBottles);
        const std::vector<bool> cakePixels = differing(withoutBottles, withoutCake);
        int shown = 0;
        int covered = 0;
        for (size_t i = 0; i < bottlePixels.size(); ++i) {
            shown += bottlePixels[i];
            covered += bottlePixels[i] && cakePixels[i];
        }
        // The two lower limits give the zero below its meaning: with bottles or a cake that failed
        // to draw, no pixel could overlap and the test would pass on an empty picture.
        EXPECT_GT(shown, 3000) << "the bottles are in sight";
        EXPECT_GT(std::count(cakePixels.begin(), cakePixels.end(), true), 50000) << "and so is the cake";
        EXPECT_EQ(covered, 0) << "bottle pixels over the cake";
    }
}

TEST_F(CakeSceneTest, TwoToFourCrumbsFallATapWithTheirOwnOdds)
{
    ASSERT_NE(open(), nullptr);
    turnTo(3);
    tapTool(_studio->getCrumbTool());
    ASSERT_NE(_studio->getCandyLayer(), nullptr);
    // Seeded again here, so the draws made while opening the studio do not shift the sequence.
    // With 9000 taps the expected counts are 3000, 4000 and 2000, and the tolerance of 0.02 allows
    // 180 taps either way.
    engine::seedRandom48(25);
    const int taps = 9000;
    int counts[5] = {0, 0, 0, 0, 0};
    const Vec2 onCake = _studio->getModel()->convertToWorldSpace(Vec2(0, 200));
    for (int i = 0; i < taps; ++i) {
        const int n = _studio->dropCrumbs(onCake);
        // These checks must be fatal and come before the count, since the number is used as an
        // index into an array of five.
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 4);
        ++counts[n];
    }
    // A bound drawn afresh before each crumb: 1/3, 4/9 and 2/9, not a third each.
    EXPECT_NEAR(counts[2] / double(taps), 1.0 / 3, 0.02);
    EXPECT_NEAR(counts[3] / double(taps), 4.0 / 9, 0.02);
    EXPECT_NEAR(counts[4] / double(taps), 2.0 / 9, 0.02);
    // Ties the returned numbers to what was really added: the layer must hold the sum of all of
    // them. It also shows that old crumbs are not removed to make room, even after thousands of
    // taps.
    EXPECT_EQ(_studio->getCandyLayer()->getChildrenCount(),
              static_cast<size_t>(2 * counts[2] + 3 * counts[3] + 4 * counts[4]));
}

TEST_F(CakeSceneTest, NextTurnsThePagesShowsTheWholeJamAndCreamOnTheLastAndFinishesToTheHub)
{
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(barButton("btn_next"), nullptr);
    // Sounds from the entry are dropped, so the count starts at zero and equals the pages turned:
    // one on reaching page 2, two on reaching page 3. The began phase must not add one.
    _audio->clearCalls();
    _studio->uiClick(barButton("btn_next"), engine::ui::Widget::TouchEventType::BEGAN);
    EXPECT_EQ(pages()->getCurPageIndex(), 1) << "only the ended phase counts";
    for (int page = 2; page <= 3; ++page) {
        _studio->uiClick(barButton("btn_next"), engine::ui::Widget::TouchEventType::ENDED);
        _clock.run(stage(), 30);
        EXPECT_EQ(pages()->getCurPageIndex(), page);
        EXPECT_EQ(playCount("sounds/ui/bt_common.mp3"), page - 1) << "the page-turn sound";
    }
    EXPECT_EQ(barButton("btn_next"), nullptr);
    ASSERT_NE(barButton("btn_done"), nullptr) << "the last page's next button is done";
    // No jam or cream tool was tapped in this test, so the paint seen here comes from the page
    // change itself.
    EXPECT_GT(painted(canvasOf(_studio->getJamTool())), 0) << "the jam whole, never painted";
    EXPECT_GT(painted(canvasOf(_studio->getCreamTool())), 0) << "the cream whole";
    turnTo(2);
    EXPECT_NE(barButton("btn_next"), nullptr);
    turnTo(3);

    // Done opens the bar's preview with the shelf slid down; its next button leaves for the hub.
    engine::Node* shelf = pages()->getParent();
    const float y = shelf->getPositionY();
    click("btn_done");
    _clock.run(stage(), 30);
    EXPECT_FLOAT_EQ(shelf->getPositionY(), y - 400);
    const std::vector<std::string> before = RoleManager::getInstance()->getCakesFileName();
    // The last page's bar had no next button, so the one found now belongs to the preview that
    // done has opened. Clicking it before done would fail in the helper.
    click("btn_next");
    _clock.run(stage(), 400);
    EXPECT_TRUE(left());
    _studio = nullptr;
    EXPECT_TRUE(savedANewCake(before)) << "leaving saved the cake";
}

// Table: each way out, with a gift ready on the candy bar, opens the gift room first.
TEST_F(CakeSceneTest, EveryWayOutHandsOutAReadyGiftFirst)
{
    const auto exits = waysOut();
    for (const auto& [name, leave] : exits) {
        SCOPED_TRACE(name);
        ASSERT_NE(open(), nullptr);
        GiftCenterProgressView* bar = _studio->getGiftProgress();
        ASSERT_NE(bar, nullptr);
        // Adding the whole target fills the bar whatever it held before, so the test does not
        // depend on the starting score. The gift becomes ready a little later, which is why frames
        // run before it is checked.
        bar->increaseScore(bar->getTargetScore(), false, Vec2::ZERO);
        _clock.run(stage(), 90);
        ASSERT_TRUE(bar->isGiftGetable());
        leave();
        _clock.run(stage(), 30);
        EXPECT_FALSE(bar->isGiftGetable()) << "the gift is handed out";
        bool roomOpen = false;
        for (engine::Node* child : scene()->getChildren()) roomOpen |= dynamic_cast<GiftCenterLayer*>(child) != nullptr;
        EXPECT_TRUE(roomOpen);
        _clock.run(stage(), 300);
        EXPECT_FALSE(left()) << "not before the gift room is done";
        // The studio is still there because the gift room holds it back, so it is taken down by
        // hand. The tool manager is shared and is released as well, to let the next way out start
        // with tools of its own.
        _studio->removeFromParent();
        _studio = nullptr;
        ToolManager::releaseManager();
        // The rooms are gathered first and removed afterwards, because removing a child changes
        // the very list the loop would be walking.
        std::vector<engine::Node*> rooms;
        for (engine::Node* child : scene()->getChildren())
            if (dynamic_cast<GiftCenterLayer*>(child)) rooms.push_back(child);
        for (engine::Node* room : rooms) room->removeFromParent();
    }
}

// Whichever way the player leaves, the cake's model and its pictures go with the studio.
TEST_F(CakeSceneTest, EveryWayOutTakesTheModelAndItsPicturesAlong)
{
    auto* armatures = engine::armature::ArmatureDataManager::getInstance();
    auto modelPictures = [] {
        int held = 0;
        const std::string info = engine::TextureCache::getInstance()->getCachedTextureInfo();
        // Counts how often the model's folder appears in the cache's own report. Starting each
        // search one character further on finds the next mention and ends when there is none.
        for (size_t at = info.find("animation/cake_lumo/"); at != std::string::npos;
             at = info.find("animation/cake_lumo/", at + 1))
            ++held;
        return held;
    };
    const auto exits = waysOut();
    engine::Director* director = engine::Director::getInstance();
    for (const auto& [name, leave] : exits) {
        SCOPED_TRACE(name);
        // Entered as the game enters it: the studio's own scene, running alone.
        director->replaceScene(CakeScene::createScene());
        _clock.run(stage(), 2);
        engine::Scene* entered = director->getRunningScene();
        _studio = dynamic_cast<CakeScene*>(entered->getChildren().front());
        ASSERT_NE(_studio, nullptr);
        // Shows that the model and its pictures were loaded to begin with; without this, finding
        // them absent after leaving would prove nothing.
        ASSERT_TRUE(armatures->isArmatureFileInfoAdded(CakeScene::kArmatureFile));
        ASSERT_GT(modelPictures(), 0);
        leave();
        // Cleared before the frames run, since the studio goes away during them and the pointer
        // would then lead to a freed object.
        _studio = nullptr;
        _clock.run(stage(), 400);
        EXPECT_NE(director->getRunningScene(), entered);
        EXPECT_FALSE(armatures->isArmatureFileInfoAdded(CakeScene::kArmatureFile));
        EXPECT_EQ(modelPictures(), 0);
        ToolManager::releaseManager();
    }
}

TEST_F(CakeSceneTest, TheLeadInLinesTakeTurnsFromVisitToVisit)
{
    std::vector<std::string> played;
    std::vector<std::string> made;
    for (int visit = 0; visit < 3; ++visit) {
        const std::vector<std::string> before = RoleManager::getInstance()->getCakesFileName();
        _audio->clearCalls();
        // Added to the running scene, the studio has its entry transition at once.
        ASSERT_NE(open(), nullptr);
        // The call list is emptied before each visit, so a visit adds just its own line. Cutting
        // after the last slash leaves the file name, whatever folder the line was found in.
        for (const std::string& p : playedEffects())
            if (p.find("cupcake_leadinline") != std::string::npos) played.push_back(p.substr(p.rfind('/') + 1));
        // A cake is chosen: a cake she worked on is kept.
        tapTool(pages()->getTool(1, 1));
        pick(2);
        // The studio is simply removed, without a button or key. The cake must be saved even so,
        // which means that saving cannot hang on the bar's handlers.
        _studio->removeFromParent();
        _studio = nullptr;
        ToolManager::releaseManager();
        ASSERT_TRUE(savedANewCake(before)) << "every way out saves the cake";
        made.push_back(RoleManager::getInstance()->getCakesFileName().back());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"cupcake_leadinline1.mp3", "cupcake_leadinline2.mp3",
                                                "cupcake_leadinline1.mp3"}));
    // The first cake must leave the record, with the other two in the order they were made. Its
    // file must go as well, or pictures would pile up on disk with nothing pointing to them.
    EXPECT_EQ(RoleManager::getInstance()->getCakesFileName(), (std::vector<std::string>{made[1], made[2]}))
        << "three visits keep the two newest";
    EXPECT_FALSE(
        engine::FileUtils::getInstance()->isFileExist(engine::FileUtils::getInstance()->getWritablePath() + made[0]));
}

// Jam, cream in pink, a cherry and crumbs; leaving by the map button: the saved picture is the cake
// alone, and the hub shows that picture on its stand.
TEST_F(CakeSceneTest, AFinishedCakeIsSavedAsItsReferenceAndTheHubShowsIt)
{
    ASSERT_NE(open(), nullptr);
    tapTool(pages()->getTool(1, 1));
    pick(2);
    tapTool(pages()->getTool(1, 2));
    pick(3);
    turnTo(2);
    tapTool(_studio->getJamTool());
    pick(1);
    tapTool(_studio->getCreamTool());
    pick(1);
    chooseColour(2);
    turnTo(3);
    tapTool(pages()->getTool(3, 1));
    pick(1);
    tapTool(_studio->getCrumbTool());
    const std::vector<std::string> before = RoleManager::getInstance()->getCakesFileName();
    // Crumb numbers and places are drawn at random, so the seed is set just before the drops. The
    // finished picture then repeats and can be compared with a stored reference; a further draw in
    // between would change it.
    engine::seedRandom48(7);
    for (const Vec2& at : {Vec2(-60, 190), Vec2(50, 220), Vec2(0, 260), Vec2(-20, 150)})
        _studio->dropCrumbs(_studio->getModel()->convertToWorldSpace(at));
    _clock.run(stage(), 60);
    click("btn_map");
    _clock.run(stage(), 400);
    ASSERT_TRUE(left());
    _studio = nullptr;

    ASSERT_TRUE(savedANewCake(before));
    const std::string saved =
        engine::FileUtils::getInstance()->getWritablePath() + RoleManager::getInstance()->getCakesFileName().back();
    auto* picture = new engine::Image();
    ASSERT_TRUE(picture->initWithImageFile(saved));
    EXPECT_TRUE(testing_support::matchesReference(picture,
                                                  std::string(SALON_TEST_DATA_DIR) + "/references/cake_finished.png",
                                                  "cake_finished", stage().getRendererString(), {3, 0.01}));
    picture->release();

    // The hub is the running scene by now. Its cake is found by node name, and its texture must be
    // the one cached for the saved file, so a stock picture in that place would fail.
    engine::Node* shown = findNamed(engine::Director::getInstance()->getRunningScene(), "cake_name");
    auto* sprite = dynamic_cast<engine::Sprite*>(shown);
    ASSERT_NE(sprite, nullptr) << "the hub shows the saved cake";
    EXPECT_EQ(sprite->getTexture(), engine::TextureCache::getInstance()->addImage(saved));
}

TEST_F(CakeSceneTest, ATableWithoutAPageAndMissingPicturesAreLoggedAndTheStudioStillLeaves)
{
    // Page 2 has no row (page 3 follows page 1), and the second tool's pictures are missing.
    const std::string header =
        "tag,toolIconFle,defaultImg,selectImg,useImg,page,defaultEffect,beforeEffect,usingEffect,afterEffect,"
        "clickEffect,logic,particle,boneName,soundLoop,soundClick,dragPoint,responsePoint,actionPoint,targetPath,"
        "sort,brushPath\r\n";
    // The columns for the default and selected images, the same in both rows. With its leading and
    // trailing commas it fits between the icon and the picture in use.
    const std::string tool = ",content/makeup/tools/pad.png,content/makeup/tools/shadow.png,";
    engine::FileUtils::getInstance()->createDirectory(_files.file("configs"));
    // The points are written in quotes because they contain a comma themselves. Unquoted, each
    // would split into two columns and shift all that follow.
    engine::FileUtils::getInstance()->writeStringToFile(
        header + "cake,content/cake/tools/cake.png" + tool +
            "content/cake/tools/cake.png,1,DefaultShadow_3,none,UsingShadow_5,AfterShadow_4,ClickShadow_2,"
            "OperateLogic,,cake_1,,,\"{0.5,0.5}\",\"{0.5,0.5}\",\"{0.5,0.5}\",cake,0,\r\n" +
            "cup,content/cake/tools/nowhere.png" + tool +
            "content/cake/tools/nowhere.png,3,DefaultShadow_3,none,UsingShadow_5,AfterShadow_4,ClickShadow_2,"
            "OperateLogic,,cup_1,,,\"{0.5,0.5}\",\"{0.5,0.5}\",\"{0.5,0.5}\",no_such_items,0,\r\n",
        _files.file(CakeScene::kToolTable));
    // The capture starts before the studio opens, because the missing tool picture may already be
    // reported while the table is loaded.
    testing_support::LogCapture log;
    const std::vector<std::string> before = RoleManager::getInstance()->getCakesFileName();
    ASSERT_NE(open(), nullptr);
    // Pages are counted by those that have rows, so the tool from table page 3 is reached as page
    // 2 from here on. The place of the cream tool on page 2 and the whole third page are therefore
    // empty.
    ASSERT_EQ(pages()->getPageCount(), 2);
    // The special tools go by their places: the jam's place holds a tool without a canvas, the others none.
    EXPECT_EQ(canvasOf(_studio->getJamTool()), nullptr);
    EXPECT_EQ(_studio->getCreamTool(), nullptr);
    EXPECT_EQ(_studio->getCrumbTool(), nullptr);
    // The studio still works: a pick reskins the cake, a missing picture changes nothing.
    tapTool(pages()->getTool(1, 1));
    pick(3);
    EXPECT_TRUE(boneShows("cake_1", kCakeRoot + "cake/3_1.png"));
    // No pictures exist for cake 77. The number has to appear in the log, and the part is emptied
    // rather than left showing the cake picked before.
    _studio->changeClothes("cake", 77);
    EXPECT_TRUE(logged(log, "cake/77"));
    EXPECT_TRUE(boneHidden("cake_1")) << "an item without pictures hides its part";
    click("btn_next");
    EXPECT_EQ(pages()->getCurPageIndex(), 2);
    Tool* odd = pages()->getTool(2, 1);
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(logged(log, "nowhere.png")) << "the missing tool picture is named";
    tapTool(odd);
    EXPECT_TRUE(logged(log, "icon count = 0"));
    EXPECT_TRUE(_studio->getGridView()->getItems().empty());
    // An empty item grid and a tool without its picture must not hold the player: the back key
    // still leads out, and since a cake was picked earlier it is kept.
    backKey();
    _clock.run(stage(), 400);
    EXPECT_TRUE(left()) << "the studio could be left";
    _studio = nullptr;
    EXPECT_TRUE(savedANewCake(before));
}

TEST_F(CakeSceneTest, WithoutItsTableTheStudioShowsTheBareCakeAndStillLeaves)
{
    engine::FileUtils::getInstance()->createDirectory(_files.file("configs"));
    engine::FileUtils::getInstance()->writeStringToFile("", _files.file(CakeScene::kToolTable));
    const std::vector<std::string> before = RoleManager::getInstance()->getCakesFileName();
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(_studio->getModel(), nullptr);
    // The page control may be absent altogether or present with no pages; both count as zero.
    EXPECT_EQ(pages() ? pages()->getPageCount() : 0, 0);
    EXPECT_EQ(_studio->getJamTool(), nullptr);
    engine::ui::Button* next = engine::ui::Button::create();
    next->setName("btn_next");
    // With no page to turn to, the press on next has just to be survived. The button is made by
    // hand, so the test does not need the bar to offer one.
    _studio->uiClick(next, engine::ui::Widget::TouchEventType::ENDED);
    _clock.run(stage(), 30);
    backKey();
    _clock.run(stage(), 400);
    EXPECT_TRUE(left()) << "the studio could be left";
    _studio = nullptr;
    // Contrast with the broken table above, where a pick had been made: here nothing was chosen,
    // so the record must be the same list as before, not merely as long.
    EXPECT_EQ(RoleManager::getInstance()->getCakesFileName(), before)
        << "a cake nobody worked on is not kept: it would push out her older ones";
}

} // namespace
