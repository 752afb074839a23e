// The dress-up studio's base: the order of the build hooks, the part rule that draws an item on the
// numbered bones of an armature model, the icon lists and their cache, and pictures put on bones at a
// scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/rewards/RewardsTestStage.h"
#include "LumoFramework/LumoExpanded/GridView.h"
#include "LumoFramework/LumoExpanded/UQCAdapter.h"
#include "depends/module/dressup/DressLayer.h"
#include "editor/armature/Armature.h"
#include "editor/armature/Bone.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Slot.h"
#include "skeleton/TexturedAttachment.h"
#include "support/ArmatureFixtures.h"
#include "support/PictureFixtures.h"

namespace {

using engine::Color4B;

using testing_support::solid;

// A studio over a small armature with the bones top_1 to top_3, each showing an 8 x 8 skin.
class TestStudio : public DressLayer {
public:
    static TestStudio* create() { return engine::createWith(new TestStudio(), &TestStudio::initWithNoFile); }

    // Hook names in the order the base calls them. The order test compares the whole list, so a
    // repeated or extra call fails it too.
    std::vector<std::string> calls;

    void initModel() override
    {
        calls.push_back("initModel");
        engine::Texture2D* texture = engine::Sprite::create("pics/skin.png")->getTexture();
        // Three bones against two part pictures for item 5 leave top_3 as the bone with nothing to
        // show. The 8 x 8 rect has to match the size of pics/skin.png written in SetUp.
        m_pArmature = testing_support::skinnedArmature("dressed", texture, engine::Rect(0, 0, 8, 8),
                                                       {{"top_1", 40, 100}, {"top_2", 40, 100}, {"top_3", 40, 100}});
        addToContentLayer(m_pArmature, 0);
    }
    // Logs a different text when the model is null, so the expected list also proves that
    // m_pArmature was set before this hook ran.
    void replaceModel() override { calls.push_back(m_pArmature ? "replaceModel" : "replaceModel without model"); }
    void initGridAndAdapter() override
    {
        calls.push_back("initGridAndAdapter");
        m_pGridView = GridView::create(engine::Size(40, 100));
        addToUILayer(m_pGridView, 0);
        m_pAdapter = UQCAdapter::createWithFiles(m_pGridView, "pics/mark.png");
        // The adapter is not added to any node here, so the studio takes a reference of its own to
        // keep it past this call.
        m_pAdapter->retain();
    }
    // Nothing to show or hide: the tests call itemClick directly and look at the bones or the
    // marks.
    void showGrid() override {}
    void hideGrid() override {}

    // Gives changeClothesWithSpine a skeleton to draw on. The armature stays in place beside it.
    void useSkeleton(engine::skeleton::SkeletonAnimation* skeleton)
    {
        m_pSkeleton = skeleton;
        addToContentLayer(skeleton, 1);
    }

    // Puts the studio in the state of having no model. The pointer is needed for the removal and
    // is cleared after it, so that the base finds null and not a node that may be gone.
    void dropModel()
    {
        m_pArmature->removeFromParent();
        m_pArmature = nullptr;
    }
};

// Builds a studio on a temporary asset folder. Each picture that can land on a bone has its own
// width (skin 8, mark 10, item 5 parts 12 and 14, item 6 16), so a width read back tells which
// picture is shown.
class DressLayerTest : public rewards_test::RewardScreenTest {
protected:
    void SetUp() override
    {
        RewardScreenTest::SetUp();
        // A skipped base leaves no scene to work with, so nothing below may run. TearDown makes
        // the same check.
        if (IsSkipped()) return;
        auto* files = engine::FileUtils::getInstance();
        for (const char* folder : {"pics", "res-normal/content/dress/top/icon"})
            files->createDirectory(_files.file(folder));
        write("pics/skin.png", 8, 8, Color4B(0, 200, 0, 255));
        write("pics/mark.png", 10, 10, Color4B(255, 0, 0, 255));
        // Item 5 has parts 1 and 2, item 6 only its single picture.
        write("res-normal/content/dress/top/5_1.png", 12, 12, Color4B(200, 0, 0, 255));
        write("res-normal/content/dress/top/5_2.png", 14, 14, Color4B(0, 0, 200, 255));
        write("res-normal/content/dress/top/6.png", 16, 16, Color4B(200, 200, 0, 255));
        // Icons 1, 2 and 4 of a folder of three files: number 3 is missing.
        for (int n : {1, 2, 4}) {
            // The height is 10 times the number (10, 20 and 40), so a test can tell which icon it
            // got.
            write("res-normal/content/dress/top/icon/" + std::to_string(n) + ".png", 20, 10 * n, Color4B(9, 9, 9, 255));
        }
        // Saved before it is replaced, for TearDown to put back. The new root must be in place
        // before create, because initModel and initGridAndAdapter load pictures by relative path.
        _savedRoot = files->getAssetRoot();
        files->setAssetRoot(_files.path());
        _studio = TestStudio::create();
        ASSERT_NE(_studio, nullptr);
        scene()->addChild(_studio);
        step();
    }
    void TearDown() override
    {
        // After a skip _savedRoot was never filled, and restoring it would replace the real root
        // with an empty one.
        if (!IsSkipped()) engine::FileUtils::getInstance()->setAssetRoot(_savedRoot);
        RewardScreenTest::TearDown();
    }

    void write(const std::string& relative, int width, int height, Color4B colour)
    {
        // A failed ASSERT returns from this helper only: the test is marked as failed, but the
        // caller goes on with its next line.
        ASSERT_TRUE(testing_support::writePicture(_files.file(relative), width, height, solid(colour))) << relative;
    }

    // The width of the picture the bone shows, 0 when it shows none.
    float shownWidth(const std::string& name)
    {
        engine::armature::Bone* bone = _studio->getArmature()->getBone(name);
        engine::Node* shown = bone ? bone->getDisplayRenderNode() : nullptr;
        // The node alone is not enough: a bone that still has a render node but a negative display
        // index counts as showing nothing. An unknown bone name also gives 0.
        return shown && bone->getDisplayManager()->getCurrentDisplayIndex() >= 0 ? shown->getContentSize().width : 0;
    }

    // Plain pointer; the scene holds the studio as a child.
    TestStudio* _studio = nullptr;
    std::string _savedRoot;
};

TEST_F(DressLayerTest, InitRunsTheHooksInOrder)
{
    EXPECT_EQ(_studio->calls, (std::vector<std::string>{"initModel", "replaceModel", "initGridAndAdapter"}));
}

TEST_F(DressLayerTest, AnItemIsDrawnOnItsNumberedBones)
{
    // The category is set first because itemClick passes only a number. Pick 5 then means 5_1.png
    // on top_1 and 5_2.png on top_2; there is no 5_3.png, so top_3 drops from the skin's 8 to 0.
    _studio->changeGridData("top");
    _studio->itemClick(_studio->getGridView(), 5);
    EXPECT_EQ(shownWidth("top_1"), 12);
    EXPECT_EQ(shownWidth("top_2"), 14);
    EXPECT_EQ(shownWidth("top_3"), 0) << "a part the item lacks is hidden by a pick";
    // A single picture goes on part 1; the others are hidden.
    _studio->changeClothes("top", 6, true);
    EXPECT_EQ(shownWidth("top_1"), 16);
    EXPECT_EQ(shownWidth("top_2"), 0);
    // Without hiding, parts without a picture keep theirs.
    _studio->changeClothes("top", 5, true);
    // Item 5 was put back first so that top_2 shows 14 again. Item 6 has only 6.png, which
    // replaces part 1 (12 becomes 16) and leaves top_2 alone.
    _studio->changeClothes("top", 6, false);
    EXPECT_EQ(shownWidth("top_1"), 16);
    EXPECT_EQ(shownWidth("top_2"), 14);
    // A category the model has no first part for changes nothing.
    _studio->changeClothes("shoes", 5, true);
    EXPECT_EQ(shownWidth("top_1"), 16);
}

TEST_F(DressLayerTest, IconsAreReadOnceAtSevenTenthsSkippingMissingNumbers)
{
    // The file count limits the numbers tried: three files mean 1 to 3, so 4.png is not reached
    // although it exists.
    engine::Vector<engine::Node*> icons = _studio->getIconData("top");
    ASSERT_EQ(icons.size(), 2u) << "a folder of three files: 1 and 2 load, 3 is missing";
    EXPECT_FLOAT_EQ(icons.at(0)->getScale(), 0.7f);
    EXPECT_EQ(icons.at(1)->getContentSize().height, 20) << "in file-number order";
    // With 3.png added the folder holds four files numbered 1 to 4, and a fresh read would give
    // four icons. Getting two again shows that the folder was not read a second time.
    write("res-normal/content/dress/top/icon/3.png", 20, 30, Color4B(9, 9, 9, 255));
    EXPECT_EQ(_studio->getIconData("top").size(), 2u) << "the cached list";
    EXPECT_TRUE(_studio->isIconLoaded("top"));
}

TEST_F(DressLayerTest, WithoutAModelAPickOnlyMovesTheMark)
{
    // The grid is filled while the model still exists; only the pick itself runs without one.
    _studio->changeGridData("top");
    _studio->dropModel();
    _studio->itemClick(_studio->getGridView(), 2);
    // Item nodes are numbered from 1, like the picks.
    for (long k = 1; k <= 2; ++k) {
        engine::Node* item = _studio->getGridView()->getItemNode(k);
        ASSERT_NE(item, nullptr);
        // The child with tag 10 is the mark. After pick 2 it must be visible on item 2 and hidden
        // on item 1.
        ASSERT_NE(item->getChildByTag(10), nullptr);
        EXPECT_EQ(item->getChildByTag(10)->isVisible(), k == 2) << k;
    }
}

TEST_F(DressLayerTest, PicturesGoOnBonesAtAScale)
{
    engine::Sprite* scaled = _studio->getScaleSprite("pics/skin.png", 2.0f);
    ASSERT_NE(scaled, nullptr);
    // The scale goes into the content size itself: 8 x 2.0 = 16. A picture that can't be loaded
    // gives null, not an empty sprite.
    EXPECT_EQ(scaled->getContentSize().width, 16);
    EXPECT_EQ(_studio->getScaleSprite("pics/none.png", 2.0f), nullptr);
    auto* picture = engine::Sprite::create("pics/mark.png");
    // top_2 rests at (40, 100), so at scale 0.5 the picture is placed at (40 x 0.5, 100 x 0.5) =
    // (20, 50).
    _studio->changeSkinWithScale("top_2", picture, 0.5f);
    EXPECT_EQ(picture->getPosition(), engine::Vec2(20, 50)) << "the rest position times (1 - scale)";
    EXPECT_FLOAT_EQ(picture->getScale(), 0.5f);
    // The bone shows the very node passed in, not a copy of it.
    EXPECT_EQ(_studio->getArmature()->getBone("top_2")->getDisplayRenderNode(), picture);
}

// The same item rules on a skeleton: the test doll with its body and head slots named top_1 and top_2.
TEST_F(DressLayerTest, AnItemIsDrawnOnItsNumberedSlots)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string doll = std::string(SALON_TEST_DATA_DIR) + "/skeleton/";
    std::string text = files->getStringFromFile(doll + "doll.json");
    ASSERT_FALSE(text.empty());
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{{"body", "top_1"}, {"head", "top_2"}}) {
        for (const std::string& prefix : {std::string("\"slot\": \""), std::string("\"name\": \"")}) {
            // The longer suffix limits the "name" replacement to entries where a "bone" key
            // follows directly, as in a slot's own entry. Other objects called body or head keep
            // their names.
            const std::string suffix = prefix[1] == 's' ? "\"" : "\", \"bone\"";
            const std::string old = prefix + from + suffix;
            // Searching on from at + 1 comes to an end because the new text does not contain the
            // old one.
            for (size_t at = text.find(old); at != std::string::npos; at = text.find(old, at + 1))
                text.replace(at, old.size(), prefix + to + suffix);
        }
    }
    // The renamed copy goes into the temporary folder, while the atlas is still read from the test
    // data.
    ASSERT_TRUE(files->writeStringToFile(text, _files.file("outfit.json")));
    auto* skeleton = engine::skeleton::SkeletonAnimation::createWithFile(_files.file("outfit.json"), doll + "doll.atlas");
    ASSERT_NE(skeleton, nullptr);
    // Checks that the renaming took hold; the width lambda below uses the slot it finds without a
    // null check.
    ASSERT_NE(skeleton->findSlot("top_2"), nullptr);
    _studio->useSkeleton(skeleton);
    // Counts a slot as empty when its alpha is 0, when its attachment has no texture or when it
    // has none at all, so the test does not depend on how a part is hidden.
    auto width = [skeleton](const char* slot) {
        engine::skeleton::Slot* found = skeleton->findSlot(slot);
        auto* shown = dynamic_cast<engine::skeleton::TexturedAttachment*>(found->getAttachment());
        return found->getColor().a > 0 && shown && shown->getTexture() ? shown->getTexture()->getPixelsWide() : 0;
    };

    // Uses the same pictures as the armature test, so the same widths are expected: 12 and 14 for
    // item 5, 16 for item 6.
    _studio->changeClothesWithSpine("top", 5, true);
    EXPECT_EQ(width("top_1"), 12);
    EXPECT_EQ(width("top_2"), 14);
    // Without hiding, the part the single picture lacks keeps its picture; with hiding it goes.
    _studio->changeClothesWithSpine("top", 6, false);
    EXPECT_EQ(width("top_1"), 16);
    EXPECT_EQ(width("top_2"), 14);
    _studio->changeClothesWithSpine("top", 6, true);
    EXPECT_EQ(width("top_1"), 16);
    EXPECT_EQ(width("top_2"), 0);
}

} // namespace
