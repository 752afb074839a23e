#include <gtest/gtest.h>

#include <string>

#include "ArmatureFixture.h"
#include "editor/armature/ArmatureData.h"
#include "editor/armature/Bone.h"
#include "editor/armature/Skin.h"
#include "support/TempDir.h"

namespace {

using engine::armature::Armature;
using engine::armature::ArmatureData;
using engine::armature::ArmatureDataManager;
using engine::armature::Skin;

class ArmatureDataManagerTest : public armature_test::ArmatureFixture {
protected:
    ArmatureDataManager* manager() { return ArmatureDataManager::getInstance(); }
    engine::SpriteFrameCache* frames() { return engine::SpriteFrameCache::getInstance(); }
    // Writes an armature file into the temporary folder and answers its path.
    std::string write(const std::string& name, const std::string& text)
    {
        engine::FileUtils::getInstance()->writeStringToFile(text, _dir.file(name));
        return _dir.file(name);
    }

    testing_support::TempDir _dir;
};

// A file brings its armatures, its pictures as their frames and its sheet's frames; adding it again reads
// nothing.
TEST_F(ArmatureDataManagerTest, AddingAFileKeepsItsArmaturesAndPictures)
{
    EXPECT_TRUE(manager()->isArmatureFileInfoAdded(armature_test::kPuppetFile));
    ArmatureData* puppet = manager()->getArmatureData("puppet");
    ASSERT_NE(puppet, nullptr);
    EXPECT_EQ(manager()->getArmatureNames(), (std::vector<std::string>{"puppet"}));
    EXPECT_EQ(puppet->getSpriteFrames().size(), 5u);
    engine::SpriteFrame* head = puppet->getSpriteFrame("head.png");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getRect().size, engine::Size(20, 20));
    engine::SpriteFrame* hat = frames()->getSpriteFrameByName("hat_red.png");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->getRect(), engine::Rect(0, 0, 16, 16));

    EXPECT_TRUE(manager()->addArmatureFileInfo(armature_test::kPuppetFile));
    EXPECT_EQ(manager()->getArmatureData("puppet"), puppet);
}

// Removing the file forgets its armatures and the sheet it loaded; armatures made before keep their
// pictures; adding it again reads the file anew.
TEST_F(ArmatureDataManagerTest, RemovingAFileForgetsItButArmaturesLiveOn)
{
    Armature* puppet = makePuppet();
    ASSERT_NE(puppet, nullptr);
    ArmatureData* before = manager()->getArmatureData("puppet");

    manager()->removeArmatureFileInfo(armature_test::kPuppetFile);
    EXPECT_FALSE(manager()->isArmatureFileInfoAdded(armature_test::kPuppetFile));
    EXPECT_EQ(manager()->getArmatureData("puppet"), nullptr);
    {
        testing_support::LogCapture log;
        EXPECT_EQ(frames()->getSpriteFrameByName("hat_red.png"), nullptr);
        EXPECT_EQ(Armature::create("puppet"), nullptr);
        EXPECT_TRUE(log.contains("no armature named puppet"));
    }
    auto* head = dynamic_cast<Skin*>(puppet->getBone("head")->getDisplayRenderNode());
    ASSERT_NE(head, nullptr);
    EXPECT_NE(head->getTexture(), nullptr);
    EXPECT_EQ(puppet->getArmatureData(), before);

    ASSERT_TRUE(manager()->addArmatureFileInfo(armature_test::kPuppetFile));
    EXPECT_NE(manager()->getArmatureData("puppet"), nullptr);
    EXPECT_NE(manager()->getArmatureData("puppet"), before);
    EXPECT_NE(frames()->getSpriteFrameByName("hat_red.png"), nullptr);
}

// A later file's armature replaces one of the same name, and survives the removal of the earlier file; a
// sheet loaded before a file stays when the file goes.
TEST_F(ArmatureDataManagerTest, LaterFilesReplaceArmaturesOfTheSameName)
{
    std::string other = write(
        "other.ExportJson", "{\"sheets\": [\"" + std::string(SALON_TEST_DATA_DIR) +
                                "/armature/puppet_sheet.plist\"], \"armatures\": [{\"name\": \"puppet\", "
                                "\"bones\": [{\"name\": \"only\", \"displays\": [{\"image\": \"hat_blue.png\"}]}]}]}");
    ASSERT_TRUE(manager()->addArmatureFileInfo(other));
    ArmatureData* replaced = manager()->getArmatureData("puppet");
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->getBoneDatas().size(), 1u);

    manager()->removeArmatureFileInfo(armature_test::kPuppetFile);
    EXPECT_EQ(manager()->getArmatureData("puppet"), replaced);
    // The sheet was the puppet file's: it went with it.
    testing_support::LogCapture log;
    EXPECT_EQ(frames()->getSpriteFrameByName("hat_blue.png"), nullptr);

    ASSERT_TRUE(frames()->addSpriteFramesWithFile(std::string(SALON_TEST_DATA_DIR) + "/armature/puppet_sheet.plist"));
    manager()->removeArmatureFileInfo(other);
    ASSERT_TRUE(manager()->addArmatureFileInfo(other));
    manager()->removeArmatureFileInfo(other);
    EXPECT_EQ(manager()->getArmatureData("puppet"), nullptr);
    EXPECT_NE(frames()->getSpriteFrameByName("hat_blue.png"), nullptr);
}

// A missing or broken file adds nothing; a missing picture leaves its skins empty but the armature whole.
TEST_F(ArmatureDataManagerTest, BadFilesAddNothing)
{
    const std::string broken = write("broken.ExportJson", "{\"armatures\": [{\"name\": \"x\", ");
    const std::string empty = write("empty.ExportJson", "{\"images\": [\"body.png\"]}");
    for (const std::string& path : {std::string("armature/none.ExportJson"), broken, empty}) {
        testing_support::LogCapture log;
        EXPECT_FALSE(manager()->addArmatureFileInfo(path)) << path;
        EXPECT_FALSE(manager()->isArmatureFileInfoAdded(path)) << path;
        EXPECT_TRUE(log.contains("ArmatureDataManager")) << path;
    }
    EXPECT_EQ(manager()->getArmatureData("x"), nullptr);

    std::string lost = write("lost.ExportJson",
                             "{\"images\": [\"nowhere.png\"], \"armatures\": [{\"name\": \"lost\", \"bones\": "
                             "[{\"name\": \"b\", \"displays\": [{\"image\": \"nowhere.png\"}]}]}]}");
    testing_support::LogCapture log;
    ASSERT_TRUE(manager()->addArmatureFileInfo(lost));
    EXPECT_TRUE(log.contains("picture nowhere.png cannot be read"));
    Armature* armature = Armature::create("lost");
    ASSERT_NE(armature, nullptr);
    auto* skin = dynamic_cast<Skin*>(armature->getBone("b")->getDisplayRenderNode());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getTexture(), nullptr);
    EXPECT_TRUE(log.contains("DisplayManager: bone b: no picture nowhere.png"));
}

} // namespace
