// The hub: how it is built from the pack, the girl dressed from her saved record, her saved
// pictures, where every button and touch area leads (one leave only), the girl picker, the
// mini-game popup, coming back from the candy game, and damaged input.

#include "Scene/MapScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Classes/Scene/HubTestStage.h"
#include "Scene/NailScene.h"
#include "Scene/SettingLayer.h"
#include "Scene/ZBPageView.h"
#include "depends/component/data/GameData.h"
#include "depends/component/data/RoleManager.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/base/Vector.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Touch.h"
#include "engine/files/SettingsStore.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "minigame/GuidePopup.h"
#include "minigame/MissionCfgManager.h"
#include "minigame/PlayLayer.h"
#include "rewards/AdsRewardLayer.h"
#include "rewards/DailyBoundsLayer.h"
#include "rewards/GiftCenterDataManager.h"
#include "rewards/GiftCenterLayer.h"
#include "rewards/GiftCenterProgressView.h"
#include "skeleton/Attachment.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Skin.h"
#include "skeleton/Slot.h"
#include "skeleton/TexturedAttachment.h"

namespace {

using testing_support::LogCapture;

// Whether a logged line holds the text.
bool logged(const LogCapture& log, const std::string& text)
{
    for (const std::string& line : log.lines()) {
        // A part of the line is enough, so a test can pass a bare prefix: "MapScene:" finds
        // whatever the hub logged, while "MapScene: no girl 9" finds one message.
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

using TouchType = engine::ui::Widget::TouchEventType;

// The slots that must have alpha 0 on a girl dressed in nothing but defaults. The test of a fresh
// girl and the tests of damaged records share this list, so both hold the hub to the same default
// look. "top_1" is left out because it stays visible.
const char* const kDefaultHidden[] = {"earrings_1", "shoes_1",   "shoes_2", "hair_2", "necklace_1",
                                      "top_3",      "top_2",     "top_4",   "coat_1", "coat_7",
                                      "bottoms_2",  "bottoms_3", "dress_1", "dress_7"};

// A record or setting has to be written before build(), since the tests look at what the new hub
// made of it. Some helpers read the standing hub (alpha, shown, skinOf, named), others drive it
// (click, tapOn, touchArea, offStageAndBack), and leaves() tells from the log where it tried to
// go.
class Hub : public hub_test::HubTest {
protected:
    // A hub that could not be created comes back as null with nothing added to the stage, so
    // callers assert on the result before they use it. The running scene holds the hub; after
    // removeFromParent() the pointer must not be used again.
    MapScene* build()
    {
        MapScene* hub = MapScene::create();
        if (hub) {
            scene()->addChild(hub);
            step();
        }
        return hub;
    }

    // A saved record of the current girl, written the way the studios write it.
    void saveRecord(const std::string& clothType, const std::vector<std::pair<std::string, std::string>>& choices)
    {
        RoleManager* roles = RoleManager::getInstance();
        // Choices are put on top of what the current girl already has, as nothing here clears
        // earlier ones. A call with an empty list therefore changes the cloth type alone.
        for (const auto& choice : choices) roles->insertDressTypeIndex(choice.first, choice.second);
        roles->setLastDressClothType(clothType);
        // A failed save marks the test as failed but ends just this helper; the calling test runs
        // on to its next line.
        ASSERT_TRUE(roles->saveModelsData());
    }

    static float alpha(MapScene* hub, const std::string& slot)
    {
        engine::skeleton::Slot* found = hub->getDressModel()->findSlot(slot);
        // A slot that does not exist gives -1, which equals neither 0 nor 1. A misspelt or missing
        // slot thus fails the check and cannot pass for a hidden one.
        return found ? found->getColor().a : -1.0f;
    }
    // The picture on the slot's attachment.
    static engine::Texture2D* shown(MapScene* hub, const std::string& slot)
    {
        engine::skeleton::Slot* found = hub->getDressModel()->findSlot(slot);
        // Null comes back in three cases: no such slot, a slot with nothing attached, or an
        // attachment that carries no texture. dynamic_cast turns a null attachment into null, so
        // the empty slot needs no test of its own.
        auto* attachment =
            found ? dynamic_cast<engine::skeleton::TexturedAttachment*>(found->getAttachment()) : nullptr;
        return attachment ? attachment->getTexture() : nullptr;
    }
    // Held by the test, so that the hub's sweep of unused textures keeps it.
    engine::Texture2D* item(const std::string& name, uint8_t shade)
    {
        EXPECT_TRUE(hub_test::writePicture(itemPicture(name), shade));
        // Tests compare texture pointers, not pixels. That works because the cache keeps one
        // texture for a path: when the hub asks for the same file it is given this very object.
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(itemPicture(name));
        if (texture) _held.pushBack(texture);
        return texture;
    }
    engine::Vector<engine::Texture2D*> _held;
    static std::string skinOf(MapScene* hub)
    {
        engine::skeleton::Attachment* make = hub->getDressModel()->getAttachment("make", "make");
        // The make attachment belongs to the skin of the girl on show, and skins are named by the
        // girl's number, so girl 2 gives "2". A missing attachment or skin takes the fallback and
        // is not read through null.
        return make && make->getSkin() ? make->getSkin()->getName() : "";
    }
    static std::vector<engine::Node*> named(engine::Node* parent, const std::string& name)
    {
        // Looks at direct children alone and keeps their order, unlike findViewByName, which also
        // finds nodes deeper down. The picture test relies on the order to tell the first nail
        // picture from the second.
        std::vector<engine::Node*> found;
        for (engine::Node* child : parent->getChildren()) {
            if (child->getName() == name) found.push_back(child);
        }
        return found;
    }
    // Calls the hub's handler directly with a finished touch. There is no hit test, so it works
    // even when something lies over the button; use tapOn() where covering matters.
    static void click(MapScene* hub, engine::Node* sender) { hub->uiClick(sender, TouchType::ENDED); }
    // Another scene pushed over the hub and popped again, as the candy game does.
    void offStageAndBack()
    {
        engine::Director* director = engine::Director::getInstance();
        // The push keeps the hub's scene alive underneath, so the same hub comes back and is not
        // built anew. The frames after each change let the director carry it out; without them the
        // hub would not have left the stage before the pop.
        director->pushScene(engine::Scene::create());
        step(2);
        director->popScene();
        step(2);
    }
    // A finger down and up on the node's centre, through the director's touch handling.
    void tapOn(engine::Node* node)
    {
        ASSERT_NE(node, nullptr);
        // The point is given in the node's own space, counted from its lower left corner, so the
        // node's anchor does not matter. A node of 100 by 60 is touched at (50, 30), then
        // converted to the stage.
        tap(node->convertToWorldSpace(
            engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2)));
    }
    // A touch on a touch area that ends inside it (or, with outside, away from it).
    static void touchArea(MapScene* hub, engine::Node* area, bool outside = false)
    {
        ASSERT_NE(area, nullptr);
        // Event type 0 is the finger going down and type 2 the finger lifted. The first is sent
        // without a touch, because the position is needed for the release alone.
        LmHelper::_EventParams began{area, 0, nullptr, nullptr};
        hub->layerEvent(began);
        // With outside set the sequence stops here: the hub is told of the finger going down and
        // hears of no release.
        if (outside) return;
        // The hub asks whether the release lies inside; a touch at the area's centre does.
        engine::Touch touch;
        // Worked out in the parent's space, for an area whose position is its lower left corner.
        // An area at (10, 20) measuring 40 by 60 has its centre at (30, 50), which is then
        // converted to the stage.
        const engine::Vec2 centre = area->getParent()->convertToWorldSpace(
            area->getPosition() + engine::Vec2(area->getContentSize().width / 2, area->getContentSize().height / 2));
        touch.setTouchInfo(1, centre);
        LmHelper::_EventParams ended{area, 2, &touch, nullptr};
        hub->layerEvent(ended);
    }
    static int leaves(const LogCapture& log, int type)
    {
        // The fixture leaves SceneEnter without scenes to make, so an attempt to leave ends in
        // this log line and the hub stays on stage to be examined. The count is the number of
        // attempts, and the LogCapture must exist before the tap that causes them.
        return log.count("SceneEnter: no scene of type " + std::to_string(type));
    }
};

TEST_F(Hub, BuildsTheLayoutTheTableTheGameButtonTheBarAndTheDefaultGirl)
{
    // Capturing starts before build(), since the last check of this test wants no "MapScene:" line
    // from the whole of the building.
    LogCapture log;
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->getRootNode(), nullptr);
    EXPECT_TRUE(GameData::getInstance()->getCurSceneShowNativeIcon());

    auto* table = StudioLayer::findViewByName<engine::Sprite>(hub->getRootNode(), "table_1");
    ASSERT_NE(table, nullptr);
    // Distances from the middle of the table, in module order. On a table 600 wide the entries
    // would stand at x = 50, 215, 385 and 550, and 100 below its upper edge.
    const float dx[] = {-250, -85, 85, 250};
    for (int module = 1; module <= 4; ++module) {
        SCOPED_TRACE(module);
        engine::ui::Button* entry = hub->getModuleButton(module);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getName(), "btn_cupcake_" + std::to_string(module));
        // The button comes inside a small node of its own, and it is that node which is placed on
        // the table. The position is therefore read from the button's parent.
        engine::Node* node = entry->getParent();
        EXPECT_EQ(node->getParent(), table) << "each entry sits on the table";
        EXPECT_EQ(node->getPosition(), engine::Vec2(table->getContentSize().width / 2 + dx[module - 1],
                                                    table->getContentSize().height - 100));
    }
    // Entries 1 and 4 start from the same kind of button, so different textures show that the
    // picture of the first was replaced.
    EXPECT_NE(hub->getModuleButton(1)->getNormalPicture()->getTexture(),
              hub->getModuleButton(4)->getNormalPicture()->getTexture())
        << "the first three get their studio's pictures, the cake keeps the layout's";

    ASSERT_NE(hub->getGameBtnNode(), nullptr);
    EXPECT_EQ(hub->getGameBtnNode()->getParent(), hub->getUILayer());
    auto* gameLabel = StudioLayer::findViewByName<engine::ui::Text>(hub->getGameBtnNode(), "Text_1");
    EXPECT_EQ(gameLabel->getString(), "Candy Game");
    EXPECT_EQ(gameLabel->getFontSize(), 26) << "any language but zh";

    ASSERT_NE(hub->getProgressView(), nullptr);
    EXPECT_EQ(hub->getProgressView()->getParent(), hub->getUILayer());
    EXPECT_EQ(hub->getProgressView()->getTargetScore(), 10);
    EXPECT_EQ(hub->getProgressView()->getProgressPercent(), 0) << "level 1 shows 0 of 10";
    EXPECT_FALSE(StudioLayer::findViewByName<engine::Node>(hub->getRootNode(), "freestore")->isVisible())
        << "not an advertising build";

    ASSERT_NE(hub->getMapSkeleton(), nullptr);
    EXPECT_EQ(hub->getMapSkeleton()->getParent(), hub->getContentLayer());
    ASSERT_NE(hub->getDressModel(), nullptr);
    EXPECT_EQ(hub->getDressModel()->getName(), MapScene::kDressModelName);
    EXPECT_EQ(hub->getDressModel()->getLocalZOrder(), 50);
    EXPECT_EQ(skinOf(hub), "1");
    for (const char* slot : kDefaultHidden) {
        EXPECT_EQ(alpha(hub, slot), 0.0f) << slot;
    }
    EXPECT_EQ(alpha(hub, "top_1"), 1.0f) << "no record: nothing else changes";
    EXPECT_TRUE(named(hub->getMapSkeleton(), "cake_name").empty());
    EXPECT_EQ(named(hub->getMapSkeleton(), "layer_cake").size(), 1u) << "the empty place still leads on";
    EXPECT_EQ(named(hub->getMapSkeleton(), "layer_nail").size(), 1u);
    EXPECT_EQ(named(hub->getDressModel(), "layer_face").size(), 1u);
    EXPECT_EQ(named(hub->getDressModel(), "layer_body").size(), 1u);
    EXPECT_EQ(GameData::getInstance()->getModeId(), 1);
    EXPECT_FALSE(logged(log, "MapScene:")) << "the pack has every name";
}

// Each girl's card as the picker's arrows bring it up: her name and likes from the strings table and
// her age, height and weight as they are.
TEST_F(Hub, ThePickerShowsEachGirlsCard)
{
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    click(hub, StudioLayer::findViewByName<engine::Node>(hub->getRootNode(), "btn_model"));
    ASSERT_NE(hub->getSelectModelNode(), nullptr);
    // The picker opens on the last page and slides to the first. The wait lets the slide finish,
    // so that the loop below starts on page 0 with the first girl's card filled in.
    step(60);
    lumoFramework::Localization* strings = lumoFramework::Localization::getInstance();
    struct Card {
        int name, like;
        const char *age, *stature, *weight;
    };
    // Name and likes are numbers in the strings table and run in pairs: girl n has 12010 + 2n and
    // 12011 + 2n, so girl 3 has 12016 and 12017. The other three columns are shown as written
    // here.
    const Card cards[] = {{12012, 12013, "16", "158cm", "44kg"},
                          {12014, 12015, "15", "158cm", "40kg"},
                          {12016, 12017, "16", "165cm", "48kg"},
                          {12018, 12019, "17", "172cm", "50kg"}};
    auto text = [&](const char* name) {
        return StudioLayer::findViewByName<engine::ui::Text>(hub->getSelectModelNode(), name)->getString();
    };
    for (int girl = 0; girl < 4; ++girl) {
        SCOPED_TRACE(girl + 1);
        if (girl > 0) {
            click(hub, StudioLayer::findViewByName<engine::Node>(hub->getSelectModelNode(), "btn_right"));
            // The page turns over several frames. Page index and card are read once the turn is
            // over.
            step(30);
        }
        ASSERT_EQ(hub->getModelPageView()->getCurrentPageIndex(), girl);
        const Card& card = cards[girl];
        EXPECT_EQ(text("name_txt"), strings->getString(card.name));
        // If the table lacked the entry and gave back the number, the comparison above would still
        // hold, both sides being the same number. This check catches that.
        EXPECT_NE(text("name_txt"), std::to_string(card.name)) << "a name, not its number";
        EXPECT_EQ(text("like_txt"), strings->getString(card.like));
        EXPECT_EQ(text("age_txt"), card.age);
        EXPECT_EQ(text("stature_txt"), card.stature);
        EXPECT_EQ(text("weight_txt"), card.weight);
    }
}

// The hub's labels and the picker's card take sizes of their own in any language but Chinese, where the
// layouts' sizes stay (the Chinese words are wider).
TEST_F(Hub, LabelSizesFollowTheLanguage)
{
    // Loads a second copy of the layout that the hub has not touched, so the size read is the one
    // stored in the file. A label that is not found gives -1, which no real font size equals.
    auto layoutSize = [](const char* file, const char* parent, const char* label) {
        engine::Node* root = engine::editor::LayoutReader::createLayout(file).node;
        engine::Node* holder = parent ? StudioLayer::findViewByName<engine::Node>(root, parent) : root;
        auto* text = StudioLayer::findViewByName<engine::ui::Text>(holder, label);
        return text ? text->getFontSize() : -1.0f;
    };
    struct Label {
        const char* file;
        const char* parent;
        const char* label;
        float other;  // the size in English; 0: the layout's
        float chinese;  // the size in Chinese; 0: the layout's
    };
    // The rows go two ways. The first three labels become 26 in English and keep the layout's size
    // in Chinese; the girl's name in the picker keeps the layout's size in English and becomes 30
    // in Chinese.
    const Label labels[] = {
        {MapScene::kLayoutFile, "giftsroom", "Text_1", 26, 0},
        {MapScene::kLayoutFile, "freestore", "Text_1", 26, 0},
        {"btn_gamelock.csb", "game", "Text_1", 26, 0},
        {MapScene::kSelectModelLayoutFile, nullptr, "name_txt", 0, 30},
    };
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        // Set before the hub is built and the picker opened, so that both are made under this
        // language.
        engine::SettingsStore::getInstance()->setStringForKey("languageCode", language);
        MapScene* hub = build();
        ASSERT_NE(hub, nullptr);
        click(hub, StudioLayer::findViewByName<engine::Node>(hub->getRootNode(), "btn_model"));
        ASSERT_NE(hub->getSelectModelNode(), nullptr);
        step(60);
        for (const Label& l : labels) {
            SCOPED_TRACE(std::string(l.file) + " " + (l.parent ? l.parent : "") + " " + l.label);
            const bool picker = std::string(l.file) == MapScene::kSelectModelLayoutFile;
            // The label lives in one of three trees, depending on its layout file: the open
            // picker, the hub's root or the candy game button. Searching the right one matters
            // because several trees have a label called "Text_1".
            engine::Node* owner = picker ? hub->getSelectModelNode()
                                  : std::string(l.file) == MapScene::kLayoutFile ? hub->getRootNode()
                                                                                 : hub->getGameBtnNode();
            engine::Node* holder = l.parent ? StudioLayer::findViewByName<engine::Node>(owner, l.parent) : owner;
            auto* text = StudioLayer::findViewByName<engine::ui::Text>(holder, l.label);
            ASSERT_NE(text, nullptr);
            const float own = layoutSize(l.file, l.parent, l.label);
            const float expected = std::string(language) == "zh" ? l.chinese : l.other;
            // Zero in the table stands for "unchanged" and is replaced by the size from the
            // untouched layout. For "giftsroom" that means exactly 26 in English, and whatever the
            // file says in Chinese.
            EXPECT_EQ(text->getFontSize(), expected ? expected : own);
            // Were the layout's own size 26 as well, the check above would pass even if the hub
            // set nothing. This line makes sure the table can show a difference.
            EXPECT_NE(own, expected) << "the layout's size tells the two apart";
        }
        hub->removeFromParent();
    }
}

// The saved cloth type decides which of the saved top, bottoms and dress go on.
TEST_F(Hub, DressesTheGirlFromHerRecord)
{
    // The pictures must be on disk before any hub is built. The file name carries the item and the
    // slot: "top/7_1.png" is item 7 for slot "top_1", and "earrings/4.png" has no slot number.
    setCurrentGirl(2);
    engine::Texture2D* top = item("content/dress/top/7_1.png", 10);
    engine::Texture2D* dress = item("content/dress/dress/3_1.png", 20);
    engine::Texture2D* defaultTop = item("content/dress/top/102_1.png", 30);
    engine::Texture2D* earrings = item("content/makeup/earrings/4.png", 40);
    engine::Texture2D* lenses = item("content/makeup/contact lenses/2.png", 50);

    // A null top means that no top may show; the picture is then not compared and the alpha of 0
    // decides. Pictures for dress, earrings and lenses are the same in every case, so they are not
    // part of the table.
    struct Case {
        const char* clothType;
        std::vector<std::pair<std::string, std::string>> choices;
        engine::Texture2D* top;
        float topAlpha;
        float dressAlpha;
    };
    // In the second case a top and a dress are both saved, yet with "bottoms" the top shows and
    // the dress has alpha 0. The third case saves nothing new and changes the cloth type to
    // "dress", which turns the two round.
    const Case cases[] = {
        // Separates without a top chosen in this run: girl 2's default top; a saved top goes over it.
        // (Saved choices add up from case to case.)
        {"bottoms", {{"earrings", "4"}, {"contact lenses", "2"}}, defaultTop, 1, 0},
        {"bottoms", {{"top", "7"}, {"dress", "3"}}, top, 1, 0},
        // A dress: the saved top stays off.
        {"dress", {}, nullptr, 0, 1},
        // No cloth type: every choice goes on.
        {"", {{"top", "7"}, {"dress", "3"}, {"earrings", "4"}, {"contact lenses", "2"}}, top, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("cloth type ") + c.clothType + ", choices " + std::to_string(c.choices.size()));
        // Going to girl 1 first makes the next line a real change of girl and not a repeat of the
        // current one.
        RoleManager::getInstance()->chooseModel(1);
        RoleManager::getInstance()->chooseModel(2);
        saveRecord(c.clothType, c.choices);
        MapScene* hub = build();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(skinOf(hub), "2");
        EXPECT_EQ(alpha(hub, "top_1"), c.topAlpha);
        if (c.top) {
            EXPECT_EQ(shown(hub, "top_1"), c.top);
        }
        EXPECT_EQ(alpha(hub, "dress_1"), c.dressAlpha);
        if (c.dressAlpha == 1) {
            EXPECT_EQ(shown(hub, "dress_1"), dress);
            // Item 3 has a file for slot 1 ("3_1.png") and none for slot 2. The second slot has to
            // be switched off, or the skeleton's own picture would show next to the new dress.
            EXPECT_EQ(alpha(hub, "dress_2"), 0.0f) << "an item without a picture for a slot hides it";
        }
        EXPECT_EQ(shown(hub, "earrings_1"), earrings) << "a picture without a number fills the first slot";
        EXPECT_EQ(alpha(hub, "earrings_1"), 1.0f);
        EXPECT_EQ(shown(hub, "contact lenses_1"), lenses);
        hub->removeFromParent();
    }
}

// A saved makeup picture replaces the drawn face: it goes on the slot "make", and "modle_2" is
// hidden so that the two faces do not lie over each other. The next test shows the other side,
// where the file is gone and "modle_2" stays visible.
TEST_F(Hub, TheMakeupPictureTakesTheFaceSlot)
{
    ASSERT_TRUE(hub_test::writePicture(_files.file("make_render_1_1.png"), 90));
    // The record names the picture as the makeup studio leaves it.
    engine::FileUtils::getInstance()->writeStringToFile(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>1</key><dict>"
        "<key>makeup_pic</key><string>make_render_1_1.png</string></dict></dict></plist>\n",
        _files.file("ModelInfoFile.txt"));
    // The next launch reads it.
    RoleManager::getInstance()->reload();
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(alpha(hub, "modle_2"), 0.0f);
    EXPECT_EQ(shown(hub, "make"), engine::TextureCache::getInstance()->addImage(_files.file("make_render_1_1.png")));
}

// The record names files that are not on disk. The hub must check for the file before it hides the
// drawn face or takes away the empty cake place, or the girl would stand without a face and the
// cake could not be reached.
TEST_F(Hub, AMakeupPictureThatIsGoneLeavesTheFace)
{
    engine::FileUtils::getInstance()->writeStringToFile(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>1</key><dict>"
        "<key>makeup_pic</key><string>make_render_gone.png</string>"
        "<key>cake_pic</key><array><string>cake_gone.png</string></array></dict></dict></plist>\n",
        _files.file("ModelInfoFile.txt"));
    // The next launch reads it.
    RoleManager::getInstance()->reload();
    // Shows that the record was really read. Without this, a record that failed to load would give
    // the same default face, and the checks below would pass for the wrong reason.
    ASSERT_EQ(RoleManager::getInstance()->getMakeFileName(), "make_render_gone.png");
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(alpha(hub, "modle_2"), 1.0f);
    EXPECT_TRUE(named(hub->getMapSkeleton(), "cake_name").empty());
    EXPECT_EQ(named(hub->getMapSkeleton(), "layer_cake").size(), 1u);
    LogCapture log;
    touchArea(hub, hub->getMapSkeleton()->getChildByName("layer_cake"));
    EXPECT_EQ(leaves(log, 6), 1);
}

TEST_F(Hub, SavedPicturesStandBesideTheGirl)
{
    RoleManager* roles = RoleManager::getInstance();
    for (uint8_t shade : {10, 20}) {
        // One image is handed to both lists, then released, as new left the test owning one count.
        // The buffer has to hold width times height times four bytes, here 8 * 8 * 4 = 256.
        engine::Image* image = new engine::Image();
        std::vector<unsigned char> pixels(8 * 8 * 4, shade);
        image->initWithRawData(pixels.data(), pixels.size(), 8, 8, 8);
        roles->addNailPicture(image);
        roles->addCakePicture(image);
        image->release();
    }
    const std::vector<std::string> cakes = roles->getCakesFileName();
    ASSERT_EQ(cakes.size(), 2u);
    // The file goes but its name stays in the record, so the hub meets a list of two cakes with
    // one picture on disk.
    ASSERT_EQ(std::remove(_files.file(cakes[0]).c_str()), 0) << "the older cake picture is gone";

    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    engine::Node* map = hub->getMapSkeleton();
    const engine::Size size = map->getContentSize();
    std::vector<engine::Node*> nails = named(map, "nail_name");
    ASSERT_EQ(nails.size(), 2u);
    // Places are counted from the middle of the map. On a map of 640 by 960 the first nail picture
    // would stand at (456, 584) and the second at (538, 403), each with its own tilt.
    EXPECT_EQ(nails[0]->getPosition(), engine::Vec2(size.width / 2 + 136, size.height / 2 + 104));
    EXPECT_EQ(nails[0]->getRotation(), 15);
    EXPECT_EQ(nails[1]->getPosition(), engine::Vec2(size.width / 2 + 218, size.height / 2 - 77));
    EXPECT_EQ(nails[1]->getRotation(), -16);
    EXPECT_FLOAT_EQ(nails[0]->getScale(), 0.235f);
    EXPECT_EQ(nails[0]->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    std::vector<engine::Node*> shownCakes = named(map, "cake_name");
    ASSERT_EQ(shownCakes.size(), 1u);
    // The place goes by the position in the record, not by how many pictures were found. The
    // missing first cake leaves its spot empty and the second does not move up; on a map of 640 by
    // 960 it would be at (150, 590).
    EXPECT_EQ(shownCakes[0]->getPosition(), engine::Vec2(size.width / 2 - 170, size.height / 2 - 70 + 180))
        << "the newer one keeps its own place";
    EXPECT_FLOAT_EQ(shownCakes[0]->getScale(), 0.22f);

    // Another girl without pictures: none of the first girl's stay.
    RoleManager::getInstance()->chooseModel(3);
    // Both methods are called on a hub that already shows pictures, as happens after a change of
    // girl. They must take the old nodes away before adding new ones, even when the new girl has
    // nothing to add.
    hub->addcake();
    hub->addnails();
    EXPECT_TRUE(named(map, "cake_name").empty());
    EXPECT_TRUE(named(map, "nail_name").empty());
}

// Every entry leads to its scene; the table of the hub's buttons and touch areas.
TEST_F(Hub, ButtonsAndTouchAreasLeadToTheirScenes)
{
    struct Case {
        const char* what;
        int scene;
        const char* sound;
    };
    // Scene numbers do not follow the button numbers: entry 1 leads to 4, entry 2 to 5, entry 3 to
    // 3 and entry 4 to 6. The four touch areas repeat these goals, so an entry and its area must
    // be changed together.
    const Case cases[] = {
        {"btn_cupcake_1", 4, "sounds/ui/done.mp3"}, {"btn_cupcake_2", 5, "sounds/ui/done.mp3"},
        {"btn_cupcake_3", 3, "sounds/ui/done.mp3"}, {"btn_cupcake_4", 6, "sounds/ui/done.mp3"},
        {"btn_home", 1, "sounds/ui/bt_common.mp3"}, {"layer_face", 4, "sounds/ui/done.mp3"},
        {"layer_body", 5, "sounds/ui/done.mp3"},    {"layer_nail", 3, "sounds/ui/done.mp3"},
        {"layer_cake", 6, "sounds/ui/done.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh hub for each row, because a hub that has begun to leave ignores further taps.
        MapScene* hub = build();
        ASSERT_NE(hub, nullptr);
        // Cleared after building, so that sounds from the hub's arrival are not counted as the
        // answer to the tap.
        _audio->clearCalls();
        LogCapture log;
        const std::string name = c.what;
        // rfind with start 0 can match at the very beginning alone, which makes this a test for
        // the prefix.
        if (name.rfind("layer_", 0) == 0) {
            // Face and body areas hang on the girl and move with her; the nail and cake areas hang
            // on the map. getChildByName has to be asked on the right parent.
            engine::Node* owner = (name == "layer_face" || name == "layer_body")
                                      ? static_cast<engine::Node*>(hub->getDressModel())
                                      : static_cast<engine::Node*>(hub->getMapSkeleton());
            touchArea(hub, owner->getChildByName(name), true);
            EXPECT_EQ(leaves(log, c.scene), 0) << "a touch that does not end inside does nothing";
            touchArea(hub, owner->getChildByName(name));
        } else {
            engine::Node* sender = StudioLayer::findViewByName<engine::Node>(hub, name);
            ASSERT_NE(sender, nullptr);
            if (name == "btn_home") {
                click(hub, sender);
            } else {
                press(sender);
                // An entry answers the tap with one particle effect, hung on the button itself.
                // Counting it also shows that the press ran the handler once.
                int particles = 0;
                for (engine::Node* child : sender->getChildren())
                    particles += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
                EXPECT_EQ(particles, 1);
            }
        }
        EXPECT_EQ(leaves(log, c.scene), 1);
        EXPECT_EQ(playCount(c.sound), 1);
        EXPECT_TRUE(hub->isLeaving());
        hub->removeFromParent();
    }
}

// A later visit's hub (the tour and the spotlight already seen, no bonus due, no rate-us prompt), so
// that nothing lies over its buttons; a finger on each through the director leads where the button says,
// once.
TEST_F(Hub, EachButtonTappedOnTheScreenDoesItsOneThing)
{
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setBoolForKey("ShowGameGuide", false);
    store->setBoolForKey("first add guide mask select model", false);
    store->setStringForKey("LATEST_ROLE_TIP_FLAG_TIME", std::to_string(rewards_test::kNoonSeconds));
    store->setIntegerForKey("key_daily", 7);

    struct Case {
        const char* button;
        int scene;  // the scene left for, or 0
        std::function<int(MapScene*)> opened;  // how many of the popup the tap shows
    };
    // The first two popups are searched for below the hub, the gift and free store popups below
    // the running scene, since that is where they are hung. A button that leaves for a scene has
    // no popup to count.
    const Case cases[] = {
        {"btn_setting", 0, [](MapScene* hub) { return countOf<SettingLayer>(hub); }},
        {"btn_bonus", 0, [](MapScene* hub) { return countOf<DailyBoundsLayer>(hub); }},
        {"btn_giftsroom", 0, [](MapScene*) { return countOf<GiftCenterLayer>(runningScene()); }},
        {"btn_freestore", 0, [](MapScene*) { return countOf<AdsRewardLayer>(runningScene()); }},
        {"btn_home", 1, nullptr},
        {"btn_cupcake_1", 4, nullptr},
        {"btn_cupcake_2", 5, nullptr},
        {"btn_cupcake_3", 3, nullptr},
        {"btn_cupcake_4", 6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        MapScene* hub = build();
        ASSERT_NE(hub, nullptr);
        // Past the hub's "in".
        step(60);
        ASSERT_EQ(countOf<DailyBoundsLayer>(hub), 0) << "no bonus is due";
        // An advertising build shows the free store.
        StudioLayer::findViewByName<engine::Node>(hub->getRootNode(), "freestore")->setVisible(true);
        LogCapture log;
        // This touch goes through the director, so a layer lying over the button would swallow it
        // and the row would fail. That is why the settings above have to keep the tour, the bonus
        // and the prompts away.
        tapOn(StudioLayer::findViewByName<engine::Node>(hub, c.button));
        step(5);
        if (c.opened) {
            EXPECT_EQ(c.opened(hub), 1);
            EXPECT_FALSE(hub->isLeaving());
        }
        // Checks the whole range of scenes, not just the wanted one, so leaving for a wrong or an
        // additional scene fails too. Scene 0 matches no type, so a popup button must give 0 six
        // times.
        for (int type = 1; type <= 6; ++type) {
            EXPECT_EQ(leaves(log, type), type == c.scene ? 1 : 0) << "scene type " << type;
        }
        hub->removeFromParent();
        // Two of the popups hang on the scene and would outlive the hub. Left there, they would
        // lie over the next row's buttons.
        scene()->removeAllChildren();
        step();
    }
}

// A second tap while the first leave is under way (the gift room's animation, the fade) must not
// start a second scene change.
TEST_F(Hub, RepeatedTapsStartOneLeaveOnly)
{
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    LogCapture log;
    // The first press starts the leave for scene 4. The five inputs after it come in different
    // ways (same button, other button, touch area, home, back key), and each has to meet the same
    // guard.
    press(hub->getModuleButton(1));
    press(hub->getModuleButton(1));
    press(hub->getModuleButton(2));
    touchArea(hub, hub->getDressModel()->getChildByName("layer_face"));
    click(hub, StudioLayer::findViewByName<engine::Node>(hub->getRootNode(), "btn_home"));
    // The key counts as handled although a leave is under way; it just must not start another one,
    // which the count for scene 1 shows.
    EXPECT_TRUE(hub->onBackKeyDown());
    EXPECT_EQ(leaves(log, 4), 1);
    EXPECT_EQ(leaves(log, 5), 0);
    EXPECT_EQ(leaves(log, 1), 0);
    EXPECT_EQ(playCount("sounds/ui/done.mp3"), 1);
}

TEST_F(Hub, TheBackKeyLeavesForHomeAtOnceWithoutSound)
{
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    _audio->clearCalls();
    LogCapture log;
    // No frame is run between the key and the check, so the leave has to be asked for inside the
    // call itself. The home button reaches the same scene but plays a sound.
    EXPECT_TRUE(hub->onBackKeyDown());
    EXPECT_EQ(leaves(log, 1), 1);
    EXPECT_TRUE(playedEffects().empty());
}

TEST_F(Hub, ThePickerOpensOnTheLastPageSlidesToTheFirstAndChooses)
{
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    engine::Node* modelButton = StudioLayer::findViewByName<engine::Node>(hub->getRootNode(), "btn_model");
    ASSERT_NE(modelButton, nullptr);
    click(hub, modelButton);
    engine::Node* picker = hub->getSelectModelNode();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getTag(), MapScene::kSelectModelTag);
    EXPECT_EQ(picker->getParent(), hub->getUILayer());
    EXPECT_EQ(playCount("sounds/ui/bt_folder.mp3"), 1);
    ZBPageView* pages = hub->getModelPageView();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getPageCount(), 4u);
    EXPECT_EQ(pages->getCurrentPageIndex(), 3) << "opens on the last page";
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(pages->getPages().at(i)->getChildByName("model"), nullptr);
    }
    // The girl now chosen is marked by one extra child on her model node, the light. The other
    // pages have none, so counting the children tells who is marked.
    EXPECT_EQ(pages->getPages().at(0)->getChildByName("model")->getChildrenCount(), 1) << "the light on girl 1";
    EXPECT_EQ(pages->getPages().at(1)->getChildByName("model")->getChildrenCount(), 0);
    step(60);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0) << "slid back to the first girl";
    auto text = [&](const char* name) {
        return StudioLayer::findViewByName<engine::ui::Text>(picker, name)->getString();
    };
    EXPECT_EQ(text("name_txt"), "Emma");
    EXPECT_EQ(text("age_txt"), "16");
    EXPECT_EQ(text("Text_1_0"), "Age");

    auto pickerButton = [&](const char* name) { return StudioLayer::findViewByName<engine::Node>(picker, name); };
    _audio->clearCalls();
    click(hub, pickerButton("btn_left"));
    // On the first page the left arrow must neither move nor sound, so an index below 0 cannot
    // arise. The right arrow on page 3 is held to the same rule further down.
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_TRUE(playedEffects().empty()) << "nothing before the first page";
    for (int page = 1; page <= 3; ++page) {
        click(hub, pickerButton("btn_right"));
        step(30);
        EXPECT_EQ(pages->getCurrentPageIndex(), page);
    }
    EXPECT_EQ(text("name_txt"), "Ann");
    EXPECT_EQ(text("weight_txt"), "50kg");
    _audio->clearCalls();
    click(hub, pickerButton("btn_right"));
    EXPECT_EQ(pages->getCurrentPageIndex(), 3);
    EXPECT_TRUE(playedEffects().empty()) << "nothing after the last page";
    // From page 3 one step left gives page 2, the third girl's. Pages count from 0 and girls from
    // 1, so choosing here must store girl 3.
    click(hub, pickerButton("btn_left"));
    step(30);
    EXPECT_EQ(text("name_txt"), "Sara");

    engine::skeleton::SkeletonAnimation* before = hub->getDressModel();
    // Held, so that the new girl cannot be given the old one's address.
    if (before) before->retain();
    click(hub, pickerButton("btn_choose"));
    EXPECT_EQ(RoleManager::getInstance()->getLatestModel(), 3);
    EXPECT_EQ(GameData::getInstance()->getModeId(), 3);
    // Choosing closes the picker at once, and the hub forgets both pointers to it. The search by
    // tag makes sure that the node itself has left the UI layer as well.
    EXPECT_EQ(hub->getSelectModelNode(), nullptr);
    EXPECT_EQ(hub->getModelPageView(), nullptr);
    EXPECT_EQ(hub->getUILayer()->getChildByTag(MapScene::kSelectModelTag), nullptr);
    EXPECT_NE(hub->getDressModel(), before);
    if (before) before->release();
    EXPECT_EQ(named(hub->getContentLayer(), MapScene::kDressModelName).size(), 1u) << "only one girl stands";
    EXPECT_EQ(skinOf(hub), "3");
    EXPECT_EQ(static_cast<engine::ui::Button*>(modelButton)->getNormalPicture()->getTexture(),
              engine::TextureCache::getInstance()->addImage("assets_ld/giftsroom/model_3.png"));

    // Opened again and closed with its back button.
    click(hub, modelButton);
    ASSERT_NE(hub->getSelectModelNode(), nullptr);
    step(60);
    // The light follows the choice: page index 2 is girl 3, chosen above.
    EXPECT_EQ(hub->getModelPageView()->getPages().at(2)->getChildByName("model")->getChildrenCount(), 1);
    auto* back = StudioLayer::findViewByName<engine::ui::Button>(hub->getSelectModelNode(), "btn_back");
    ASSERT_NE(back, nullptr);
    press(back);
    EXPECT_EQ(hub->getSelectModelNode(), nullptr);
    // Closing with the back button changes nothing: girl 3 stays chosen.
    EXPECT_EQ(RoleManager::getInstance()->getLatestModel(), 3);
}

TEST_F(Hub, TheMiniGamePopupStartsTheCandyGameOnceAndTheBarFollowsOnReturn)
{
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    engine::Director* director = engine::Director::getInstance();
    press(StudioLayer::findViewByName<engine::Node>(hub->getGameBtnNode(), "btn_game"));
    EXPECT_EQ(playCount("sounds/ui/bt_pop.mp3"), 1);
    engine::Node* popup = hub->getGamePopNode();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), MapScene::kGamePopZOrder);
    step(30);

    auto* play = StudioLayer::findViewByName<engine::ui::Button>(popup, "btn_play");
    ASSERT_NE(play, nullptr);
    press(play);
    step(5);
    // The second press comes while the popup plays its way out. It must not start the game again,
    // or a second game scene would be pushed and one pop would not lead back to the hub.
    press(play);
    EXPECT_EQ(director->getRunningScene(), scene()) << "the game waits for the end of out";
    // Enough frames for the way out to end; then the popup is gone and the game's scene is
    // running.
    step(40);
    EXPECT_EQ(hub->getGamePopNode(), nullptr);
    engine::Scene* game = director->getRunningScene();
    ASSERT_NE(game, scene());
    // The board, and over it on the first visit the how-to-play guide.
    ASSERT_EQ(game->getChildrenCount(), 2);
    EXPECT_NE(dynamic_cast<PlayLayer*>(game->getChildren().at(0)), nullptr);
    EXPECT_NE(dynamic_cast<GuidePopup*>(game->getChildren().at(1)), nullptr);
    step(5);

    // Back from the candy game a level later.
    MissionCfgManager::getInstance()->saveMissionLevel(3);
    // The pop is only asked for here and takes effect in the frames below, so the message reaches
    // the hub before it is back on stage. The hub has to cope with that order.
    director->popScene();
    engine::NotificationCenter::getInstance()->postNotification("miniGameBackToMap");
    step(5);
    EXPECT_EQ(director->getRunningScene(), scene());
    EXPECT_TRUE(hub->getActionTimeLine()->isPlaying()) << "the hub's in plays again";
    // The bar climbs over many frames, so its score is read after a long wait. Level 3 reached
    // means two levels finished: 3 - 1 = 2.
    step(240);
    EXPECT_EQ(hub->getProgressView()->getScore(), 2) << "the bar rises to the level reached less one";
    engine::NotificationCenter::getInstance()->postNotification("miniGameBackToMap");
    step(60);
    EXPECT_EQ(hub->getProgressView()->getScore(), 2) << "no progress leaves the bar";
}

// The lead-in voice greets the player on the hub's first coming on stage after a home visit only.
TEST_F(Hub, TheLeadInVoiceOncePerVisitFromHome)
{
    GameData* game = GameData::getInstance();
    for (bool fromHome : {true, false}) {
        SCOPED_TRACE(fromHome ? "after the home screen" : "again without it");
        // The flag is set by hand in place of a visit to the home screen. The hub clears it when
        // it comes on stage, so coming back from another scene finds it false and stays silent.
        game->m_bMapLeadVoicePending = fromHome;
        RVAudioUtil::getInstance()->resetVoiceMark();
        _audio->clearCalls();
        MapScene* hub = build();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(playCount("sounds/voice/make_leadinline.mp3"), fromHome ? 1 : 0);
        EXPECT_FALSE(game->m_bMapLeadVoicePending);
        // Off stage and on again (as after the candy game): no second greeting.
        RVAudioUtil::getInstance()->resetVoiceMark();
        offStageAndBack();
        EXPECT_EQ(playCount("sounds/voice/make_leadinline.mp3"), fromHome ? 1 : 0);
        hub->removeFromParent();
    }
}

// A bar that filled up on the candy levels is replaced, the next time the hub comes on stage, by one
// toward the next ten.
TEST_F(Hub, AFullCandyBarMakesWayForTheNextTen)
{
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->getProgressView()->getTargetScore(), 10);
    // Ten levels of today's candy game played.
    GiftCenterDataManager::getInstance()->syncCurrentGameLoopBeginTimestamp();
    // Level 11 means ten levels finished, 11 - 1 = 10, which fills a bar with a target of 10 to
    // 100 percent.
    MissionCfgManager::getInstance()->saveMissionLevel(11);
    engine::NotificationCenter::getInstance()->postNotification("miniGameBackToMap");
    step(300);
    ASSERT_EQ(hub->getProgressView()->getScore(), 10) << "ten of ten";
    ASSERT_EQ(hub->getProgressView()->getProgressPercent(), 100) << "ten of ten";
    offStageAndBack();
    // Fetched anew, because the full bar was replaced and its pointer must not be used. The new
    // one does not start from nothing: the score stays 10 and the target becomes 20.
    GiftCenterProgressView* bar = hub->getProgressView();
    EXPECT_EQ(bar->getTargetScore(), 20);
    EXPECT_EQ(bar->getScore(), 10);
    EXPECT_EQ(bar->getParent(), hub->getUILayer());
    int bars = 0;
    for (engine::Node* child : hub->getUILayer()->getChildren())
        bars += dynamic_cast<GiftCenterProgressView*>(child) != nullptr;
    EXPECT_EQ(bars, 1) << "the full one is gone";
}

TEST_F(Hub, TheMiniGamePopupClosesWithItsCloseButton)
{
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    hub->showMiniGamePopup();
    step(30);
    auto* close = StudioLayer::findViewByName<engine::ui::Button>(hub->getGamePopNode(), "btn_close");
    ASSERT_NE(close, nullptr);
    press(close);
    // The press starts the popup's closing animation, and the node must live until that ends.
    // After 40 more frames it is gone and no game has started.
    EXPECT_NE(hub->getGamePopNode(), nullptr) << "out plays first";
    step(40);
    EXPECT_EQ(hub->getGamePopNode(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene());
}

// Damaged input: the hub still stands, with defaults, and can be left.
class DamagedRecord : public Hub, public ::testing::WithParamInterface<const char*> {};

// A launch that finds the record damaged.
TEST_P(DamagedRecord, GivesTheDefaultGirl)
{
    // The damaged text takes the place of the record, and reload() then reads it as a new launch
    // would. The order matters: a hub built without the reload would still use what is in memory.
    engine::FileUtils::getInstance()->writeStringToFile(GetParam(), _files.file("ModelInfoFile.txt"));
    RoleManager::getInstance()->reload();
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->getDressModel(), nullptr);
    for (const char* slot : kDefaultHidden) {
        EXPECT_EQ(alpha(hub, slot), 0.0f) << slot;
    }
    EXPECT_TRUE(named(hub->getMapSkeleton(), "cake_name").empty());
    LogCapture log;
    press(hub->getModuleButton(3));
    EXPECT_EQ(leaves(log, 3), 1);
}

// Among the values are a record cut off in the middle of a tag, as a broken write would leave it,
// and text that was never in the record's format.
INSTANTIATE_TEST_SUITE_P(Records, DamagedRecord,
                         ::testing::Values("", "<plist><dict><key>1</key><dict><key>cake_pic", "not a record at all"));

TEST_F(Hub, AnUnknownGirlIdShowsTheFirstGirlAndIsLogged)
{
    // There are four girls, so 9 is outside the range. The hub falls back to girl 1 for the skin,
    // for the mode id and for the light in the picker, and these three have to agree.
    setCurrentGirl(9);
    LogCapture log;
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(logged(log, "MapScene: no girl 9"));
    EXPECT_EQ(skinOf(hub), "1");
    EXPECT_EQ(GameData::getInstance()->getModeId(), 1);
    hub->initModelPage();
    ASSERT_NE(hub->getModelPageView(), nullptr);
    EXPECT_EQ(hub->getModelPageView()->getPages().at(0)->getChildByName("model")->getChildrenCount(), 1);
}

TEST_F(Hub, AMissingTableOrGirlButtonIsLoggedAndTheHubCanStillBeLeft)
{
    // A hub layout without "table_1" and "btn_model", found before the pack's.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string layout = files->getStringFromFile("map.csb");
    for (const char* name : {"\"table_1\"", "\"btn_model\""}) {
        const size_t at = layout.find(name);
        ASSERT_NE(at, std::string::npos);
        // The quotes are part of the search, so a longer name that merely begins with "table_1" is
        // not hit, and part of the replacement, so the layout still parses. The first match alone
        // is renamed.
        layout.replace(at, std::string(name).size(), "\"gone\"");
    }
    ASSERT_TRUE(files->writeStringToFile(layout, _files.file("map.csb")));
    // Reading the layout above made FileUtils remember where "map.csb" lies. Without the purge the
    // hub could be given the pack's file again and not the changed copy.
    files->purgeCachedEntries();
    LogCapture log;
    MapScene* hub = build();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(logged(log, "MapScene: no table_1"));
    EXPECT_TRUE(logged(log, "MapScene: no btn_model"));
    for (int module = 1; module <= 4; ++module) {
        ASSERT_NE(hub->getModuleButton(module), nullptr);
        // Without a table the entries hang on the root node, so the studios can still be reached.
        EXPECT_EQ(hub->getModuleButton(module)->getParent()->getParent(), hub->getRootNode());
    }
    click(hub, hub->getModuleButton(2));
    EXPECT_EQ(leaves(log, 5), 1);
}

TEST_F(Hub, NoHubLayoutMeansNoHub)
{
    // A layout that cannot be parsed makes create() give null, while createScene() still returns a
    // scene, with no children. Callers of createScene() can therefore run the result but must not
    // count on a hub in it.
    engine::FileUtils::getInstance()->writeStringToFile("{", _files.file("map.csb"));
    EXPECT_EQ(MapScene::create(), nullptr);
    engine::Scene* hubScene = MapScene::createScene();
    ASSERT_NE(hubScene, nullptr);
    EXPECT_EQ(hubScene->getChildrenCount(), 0);
}

} // namespace

namespace {

// Coming to the hub from every other main scene, through the loading screen.
TEST_F(Hub, IsEnteredFromEveryStudioAndTheHomeScreen)
{
    SceneEnter* enter = SceneEnter::getInstance();
    // Gives SceneEnter its real scenes back, which the fixture had taken away, so that entering a
    // scene here builds and shows it. The end of the test empties the collector again.
    enter->setSceneCollector(_savedCollector);
    // The loading screen counts wall-clock seconds.
    screens_test::TestClock clock(rewards_test::kNoonMillis);
    for (SceneEnter::SceneType from : {SceneEnter::HomeScene, SceneEnter::MakeUpScene, SceneEnter::DressUpScene,
                                       SceneEnter::NailScene, SceneEnter::CakeScene}) {
        SCOPED_TRACE(static_cast<int>(from));
        engine::Director* director = engine::Director::getInstance();
        director->replaceScene(enter->getSceneByType(from)());
        clock.run(stage(), 80);
        // The screen just left has played its own music by now; clearing the calls leaves the
        // hub's start as the one thing counted.
        _audio->clearCalls();
        enter->enterScene(SceneEnter::MapScene, SceneEnter::ADS_NONE);
        MapScene* hub = nullptr;
        // Runs at most 480 frames and stops as soon as the hub is among the running scene's
        // children. If it never comes, the pointer stays null and the next check reports it.
        clock.run(stage(), 8 * 60, [&] {
            if (engine::Scene* running = director->getRunningScene()) {
                for (engine::Node* child : running->getChildren()) {
                    if (auto* found = dynamic_cast<MapScene*>(child)) hub = found;
                }
            }
            return hub != nullptr;
        });
        ASSERT_NE(hub, nullptr) << "the hub follows the loading screen";
        clock.run(stage(), 70);
        EXPECT_TRUE(hub->isRunning());
        EXPECT_FALSE(hub->isLeaving());
        int music = 0;
        for (const engine::AudioCall& call : _audio->getCalls(engine::AudioCall::Kind::PlayMusic)) {
            music += call.path.find("Vuraza Zerud.mp3") != std::string::npos;
        }
        // The studios play music of their own, so the hub starts its tune again after them; the home
        // screen plays the same tune.
        EXPECT_EQ(music, from == SceneEnter::HomeScene ? 0 : 1) << "the hub's music once it is on stage";
        EXPECT_EQ(hub->getActionTimeLine()->getCurrentFrame(), 30) << "the layout's in has played";
        EXPECT_TRUE(engine::NotificationCenter::getInstance()->hasObserver(hub, "miniGameBackToMap"));
    }
    enter->setSceneCollector({});
}

// The hub left for a studio through the loading screen lives on in nothing: not in the icon-ad
// placement it offered itself to, and none of its pictures in the texture cache while the studio runs.
TEST_F(Hub, LeftForAStudioItKeepsNoneOfItsPictures)
{
    SceneEnter* enter = SceneEnter::getInstance();
    enter->setSceneCollector(_savedCollector);
    screens_test::TestClock clock(rewards_test::kNoonMillis);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // The second visit starts from the salon that the first one ended in, so the hub has to load
    // its pictures again after they were thrown out, and then let them go once more.
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        enter->enterScene(SceneEnter::MapScene, SceneEnter::ADS_NONE);
        clock.run(stage(), 8 * 60, [] { return screens_test::runningScreen<MapScene>() != nullptr; });
        const MapScene* hub = screens_test::runningScreen<MapScene>();
        ASSERT_NE(hub, nullptr) << "the hub follows the loading screen";
        clock.run(stage(), 90);
        // Shows that the picture was in the cache while the hub stood. Without this, the later
        // check for null would also pass if the background had never been loaded under that name.
        ASSERT_NE(cache->getTextureForKey("bg/map.png"), nullptr) << "the hub shows its background";

        enter->enterScene(SceneEnter::NailScene, SceneEnter::ADS_NONE);
        clock.run(stage(), 8 * 60, [] { return screens_test::runningScreen<NailScene>() != nullptr; });
        ASSERT_NE(screens_test::runningScreen<NailScene>(), nullptr) << "the salon follows the loading screen";
        // The hub's scene is still being taken down when the salon first appears. The wait lets
        // that finish before the cache is checked.
        clock.run(stage(), 90);
        EXPECT_EQ(cache->getTextureForKey("bg/map.png"), nullptr) << "the hub's background is still held";
        // By now the hub should be gone, so its pointer is compared as a plain address and not
        // followed.
        EXPECT_NE(GameData::getInstance()->getShowNativeIconParent(), hub);
    }
    enter->setSceneCollector({});
}

} // namespace
