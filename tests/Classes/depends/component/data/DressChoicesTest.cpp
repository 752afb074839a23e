// The dress choices kept per girl, the choice table, and putting choices back on an armature model.

#include <gtest/gtest.h>

#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "depends/component/data/GameData.h"
#include "editor/armature/Bone.h"
#include "editor/armature/DisplayManager.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "platform/editor/armature/ArmatureFixture.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Slot.h"
#include "skeleton/TexturedAttachment.h"
#include "support/LogCapture.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace {

using testing_support::LogCapture;

// The one store shared by all cases in the program. What a case leaves in it is seen by the next,
// hence the resets and a different range of girl ids in each case.
GameData* data()
{
    return GameData::getInstance();
}

// Each case leaves the store as a launch finds it.
class DressChoices : public ::testing::Test {
protected:
    void TearDown() override { data()->reset(); }
};

// The short form of insertIndexData() writes for the girl set by setModeId(), the long one for the
// girl it names. A later choice of the same type replaces the earlier one, so 3 becomes 5.
TEST_F(DressChoices, AreKeptPerGirlAndType)
{
    data()->setModeId(31);
    EXPECT_EQ(data()->getIndexByType("top"), 0) << "a girl without choices";
    EXPECT_TRUE(data()->getCurModelIndexMap().empty());
    data()->insertIndexData("top", 3);
    data()->insertIndexData("top", 5);
    data()->insertIndexData(32, "top", 9);
    EXPECT_EQ(data()->getIndexByType("top"), 5);
    EXPECT_EQ(data()->getIndexByType("shoes"), 0) << "a type never chosen";
    data()->setModeId(32);
    EXPECT_EQ(data()->getCurModelIndexMap(), (std::map<std::string, long>{{"top", 9}}));
    data()->setModeId(31);
    EXPECT_EQ(data()->getIndexByType("top"), 5) << "girl 32's choice left girl 31's alone";
}

// Covers a table's whole life: reading it drops earlier choices, resetting a girl returns to its
// values, and a failed read leaves the choices alone.
TEST_F(DressChoices, TheTableFillsChoicesAndDefaults)
{
    testing_support::TempDir dir;
    // Header: modelId, top, an empty cell (the end of the types), shoes.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("modelId,top,,shoes\r41,4,,7\r42,x,,1\r",
                                                                    dir.file("choices.csv")));
    data()->insertIndexData(44, "hair", 3);
    data()->initConfig(dir.file("choices.csv"));
    // The types end at the empty header cell, so "shoes" is not read, nor are the 7 and the 1 in
    // its column.
    EXPECT_EQ(data()->getTypeNames(), (std::vector<std::string>{"top"}));
    data()->setModeId(44);
    EXPECT_TRUE(data()->getCurModelIndexMap().empty()) << "choices made before the table was read are gone";
    data()->setModeId(41);
    EXPECT_EQ(data()->getCurModelIndexMap(), (std::map<std::string, long>{{"top", 4}}));
    data()->setModeId(42);
    // The cell holds "x" instead of a number. It does not stop the row from being read and gives
    // 0, the same answer as for a type never chosen.
    EXPECT_EQ(data()->getIndexByType("top"), 0) << "no digits read as 0";

    data()->insertIndexData(41, "top", 8);
    data()->insertIndexData(41, "hair", 2);
    // Throws away both changes: "top" goes from 8 back to the 4 of the table, and "hair", which
    // the table does not have, disappears.
    data()->resetModelIndex(41);
    data()->setModeId(41);
    EXPECT_EQ(data()->getCurModelIndexMap(), (std::map<std::string, long>{{"top", 4}})) << "back to the table's";
    // Girl 43 has no row in the table, so resetting her leaves an empty map and not the choice
    // made here.
    data()->insertIndexData(43, "hair", 5);
    data()->resetModelIndex(43);
    data()->setModeId(43);
    EXPECT_TRUE(data()->getCurModelIndexMap().empty()) << "a girl without defaults has no choices";

    LogCapture log;
    // A failed read still empties the list of type names, but the choices survive: girl 41 keeps
    // her 4.
    data()->initConfig(dir.file("missing.csv"));
    EXPECT_EQ(log.count("csv file has some problems."), 1);
    EXPECT_TRUE(data()->getTypeNames().empty());
    data()->setModeId(41);
    EXPECT_EQ(data()->getIndexByType("top"), 4) << "a table that cannot be read changes no choices";
}

// Re-dressing the "outfit" armature (tests/data/armature) from pictures written in a folder of the case.
class ReDressing : public armature_test::ArmatureFixture {
protected:
    // Loads the armature file before creating the model by name, puts it in the scene, and makes
    // one folder per clothing type, which must exist before picture() writes into it.
    void SetUp() override
    {
        ArmatureFixture::SetUp();
        // A failed assertion or a skip in the base SetUp() returns only from that function, so it
        // has to be checked here before the stage is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(
            engine::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/outfit.ExportJson"));
        _outfit = engine::armature::Armature::create("outfit");
        ASSERT_NE(_outfit, nullptr);
        _stage.scene()->addChild(_outfit);
        engine::FileUtils::getInstance()->createDirectory(_pictures.file("top"));
        engine::FileUtils::getInstance()->createDirectory(_pictures.file("hair"));
        engine::FileUtils::getInstance()->createDirectory(_pictures.file("shoes"));
    }
    // The girl a case picks stays picked for the rest of the program, as in DressChoices.
    void TearDown() override
    {
        data()->reset();
        ArmatureFixture::TearDown();
    }
    // A picture of its own width, so that a shown part tells which picture it shows.
    void picture(const std::string& name, int width)
    {
        // The width is what identifies a picture, so the pictures of one case need different
        // widths. The height of 4 and the colour play no part.
        ASSERT_TRUE(testing_support::writePicture(_pictures.file(name), width, 4,
                                                  [](int, int) { return engine::Color4B(200, 20, 90, 255); }));
    }
    // Index 0 is the display the part starts with in these cases, and -1 means that the part shows
    // nothing.
    int shownIndex(const char* bone) { return _outfit->getBone(bone)->getDisplayManager()->getCurrentDisplayIndex(); }
    // Reads the width of the texture the bone is showing now. Gives -1 if its display is not a
    // sprite, which no real picture can be confused with.
    int shownWidth(const char* bone)
    {
        auto* sprite = dynamic_cast<engine::Sprite*>(_outfit->getBone(bone)->getDisplayRenderNode());
        return sprite ? static_cast<int>(sprite->getSpriteFrame()->getTexture()->getPixelsWide()) : -1;
    }
    // Returns the same root for whatever it is asked. The path is cut by its last character and
    // captured by value, so the function doesn't depend on a local that is gone when it is called.
    GameData::FolderFunc folder()
    {
        std::string root = _pictures.path();
        root.pop_back();
        return [root](const std::string&) { return root; };
    }

    // A folder of its own for each case, so a picture that a case does not write is surely
    // missing.
    testing_support::TempDir _pictures;
    engine::armature::Armature* _outfit = nullptr;
};

// Item 4 of "top" has one file per bone: "top/4_1.png" goes to top_1, and so on. Three different
// widths would reveal two parts being exchanged.
TEST_F(ReDressing, EachNumberedBoneTakesItsOwnPicture)
{
    picture("top/4_1.png", 11);
    picture("top/4_2.png", 12);
    picture("top/4_3.png", 13);
    data()->changeClothes(_outfit, "top", 4, folder(), true);
    EXPECT_EQ(shownWidth("top_1"), 11);
    EXPECT_EQ(shownWidth("top_2"), 12);
    EXPECT_EQ(shownWidth("top_3"), 13);
}

TEST_F(ReDressing, ASinglePictureDressesPartOneAndHidesTheRest)
{
    picture("top/4.png", 15);
    // There is no "4_1.png", so the plain "4.png" is taken for part 1. The last argument decides
    // about the parts without a picture: false leaves them, true hides them.
    data()->changeClothes(_outfit, "top", 4, folder(), false);
    EXPECT_EQ(shownWidth("top_1"), 15);
    EXPECT_EQ(shownIndex("top_2"), 0) << "left as it was without hideMissing";
    data()->changeClothes(_outfit, "top", 4, folder(), true);
    EXPECT_EQ(shownWidth("top_1"), 15);
    EXPECT_EQ(shownIndex("top_2"), -1);
    EXPECT_EQ(shownIndex("top_3"), -1);
    // Item 9 has neither numbered pictures nor a plain one, so even part 1 is left without
    // anything to show.
    data()->changeClothes(_outfit, "top", 9, folder(), true);
    EXPECT_EQ(shownIndex("top_1"), -1) << "no picture at all hides part 1 too";
}

TEST_F(ReDressing, ATypeWithoutPartOneChangesNothing)
{
    picture("shoes/1_2.png", 9);
    // Part 2 has a picture and hiding is on, yet shoes_2 keeps its first display: neither dressed
    // nor hidden.
    data()->changeClothes(_outfit, "shoes", 1, folder(), true);
    EXPECT_EQ(shownIndex("shoes_2"), 0);
}

TEST_F(ReDressing, PutsTheCurrentGirlsChoicesOnInTypeOrder)
{
    picture("top/2.png", 21);
    picture("hair/3.png", 23);
    data()->setModeId(51);
    // Chosen as "top" first and "hair" second, the opposite of the expected order, so the log
    // shows sorting by type name and not the order of choosing.
    data()->insertIndexData("top", 2);
    data()->insertIndexData("hair", 3);
    LogCapture log;
    data()->changedByIndexData(_outfit, folder());
    EXPECT_EQ(shownWidth("top_1"), 21);
    EXPECT_EQ(shownWidth("hair_1"), 23);
    std::vector<std::string> order;
    for (const std::string& line : log.lines()) {
        // Other lines may be logged on the way, so only those with this message are compared.
        if (line.find("已经存在的位置信息") != std::string::npos) order.push_back(line);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"已经存在的位置信息：hair   -   3", "已经存在的位置信息：top   -   2"}));
}

TEST_F(ReDressing, NoModelIsAFailedAssertionAndNothingElse)
{
    LogCapture log;
    // Each of the three calls gets a null model, logs the assertion once and returns, which makes
    // the count of 3. That the test goes on after them shows that nothing was read through the
    // pointer.
    data()->changeClothes(static_cast<engine::armature::Armature*>(nullptr), "top", 1, folder(), true);
    data()->changeClothesWithSpine(nullptr, "top", 1, folder(), true);
    data()->setSlotsVisiable(nullptr, "top_1", true);
    EXPECT_EQ(log.count("Assert failed: 没有初始化dress界面的模特..."), 3);
    EXPECT_TRUE(log.contains("function:changeClothesWithSpine"));
}

// Renames a slot in a skeleton file's text: its own entry and the attachments naming it.
void renameSlot(std::string& skeleton, const std::string& from, const std::string& to)
{
    // The text is matched exactly as the file is laid out, spaces included. A slot's own entry is
    // recognised by the "bone" key right after its name, so other things with the same name stay
    // as they are.
    for (const std::string& prefix : {std::string("\"slot\": \""), std::string("\"name\": \"")}) {
        std::string suffix = prefix[1] == 's' ? "\"" : "\", \"bone\"";
        std::string old = prefix + from + suffix;
        // Continues one character past the last match, so a replaced place is not matched again
        // and the search moves on to the end of the text.
        for (size_t at = skeleton.find(old); at != std::string::npos; at = skeleton.find(old, at + 1)) {
            skeleton.replace(at, old.size(), prefix + to + suffix);
        }
    }
}

// The same on a skeleton: the test doll (tests/data/skeleton) with its body and head slots renamed
// top_1 and top_2.
class ReDressingSlots : public ReDressing {
protected:
    // Renames in the file's text before loading, because slots are looked up by name. The changed
    // skeleton is saved in the case's own folder and loaded with the original atlas, so the shared
    // test data stays untouched.
    void SetUp() override
    {
        ReDressing::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        std::string skeleton = files->getStringFromFile("skeleton/doll.json");
        renameSlot(skeleton, "body", "top_1");
        renameSlot(skeleton, "head", "top_2");
        ASSERT_TRUE(files->writeStringToFile(skeleton, _pictures.file("outfit.json")));
        _doll =
            engine::skeleton::SkeletonAnimation::createWithFile(_pictures.file("outfit.json"), "skeleton/doll.atlas");
        ASSERT_NE(_doll, nullptr);
        // Checks that the renaming took effect, so a change in the file's layout fails here and
        // not as a null slot in some later case.
        ASSERT_NE(_doll->findSlot("top_1"), nullptr);
        ASSERT_NE(_doll->findSlot("top_2"), nullptr);
        _stage.scene()->addChild(_doll);
    }
    // Slots are hidden through their colour: alpha 0 is hidden and 1 is fully shown.
    float alpha(const char* slot) { return _doll->findSlot(slot)->getColor().a; }
    // The width of the picture in the slot, or -1 if it has no textured attachment or no texture.
    // A hidden slot can still give a width here, so visibility is read from alpha().
    int slotWidth(const char* slot)
    {
        auto* shown = dynamic_cast<engine::skeleton::TexturedAttachment*>(_doll->findSlot(slot)->getAttachment());
        return shown && shown->getTexture() ? shown->getTexture()->getPixelsWide() : -1;
    }

    engine::skeleton::SkeletonAnimation* _doll = nullptr;
};

// Wears item 6, then 7, then 6 again. Item 7 has one picture, so top_2 goes from shown to hidden
// and back.
TEST_F(ReDressingSlots, ShownPartsTakeThePictureAndMissingOnesAreHiddenKeepingTheirAttachment)
{
    picture("top/6_1.png", 17);
    picture("top/6_2.png", 18);
    data()->changeClothesWithSpine(_doll, "top", 6, folder(), true);
    EXPECT_EQ(slotWidth("top_1"), 17);
    EXPECT_EQ(slotWidth("top_2"), 18);
    EXPECT_EQ(alpha("top_1"), 1.0f);

    picture("top/7.png", 19);
    data()->changeClothesWithSpine(_doll, "top", 7, folder(), true);
    EXPECT_EQ(slotWidth("top_1"), 19);
    EXPECT_EQ(alpha("top_2"), 0.0f) << "hidden";
    EXPECT_NE(_doll->findSlot("top_2")->getAttachment(), nullptr) << "a hidden slot keeps its attachment";
    // Wearing an item has to set alpha back to 1 and not just change the picture, or a part hidden
    // once would stay invisible.
    data()->changeClothesWithSpine(_doll, "top", 6, folder(), true);
    EXPECT_EQ(alpha("top_2"), 1.0f) << "a later item shows it again";

    // Hiding and showing a slot directly, without a change of clothes, works on the same alpha.
    data()->setSlotsVisiable(_doll, "top_1", false);
    EXPECT_EQ(alpha("top_1"), 0.0f);
    data()->setSlotsVisiable(_doll, "top_1", true);
    EXPECT_EQ(alpha("top_1"), 1.0f);
}

TEST_F(ReDressingSlots, TheCurrentGirlsChoicesAreLoggedInTypeOrder)
{
    picture("top/2.png", 21);
    data()->setModeId(52);
    data()->insertIndexData("top", 2);
    // No picture is written for "bottoms", but the choice is still logged, and first, since types
    // come in name order. It doesn't keep "top" from being put on.
    data()->insertIndexData("bottoms", 1);
    LogCapture log;
    data()->changedByIndexData(_doll, folder());
    EXPECT_EQ(slotWidth("top_1"), 21);
    std::vector<std::string> order;
    for (const std::string& line : log.lines()) {
        // True only when the line starts with this text, so other log lines are left out.
        if (line.rfind("=================>:TYPE:", 0) == 0) order.push_back(line);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"=================>:TYPE:bottoms - IDX:1",
                                               "=================>:TYPE:top - IDX:2"}));
}

} // namespace
