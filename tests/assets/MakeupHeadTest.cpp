// The makeup studio's head armature from the default pack on a headless stage: every bone the studio
// and its tool table name, each with a picture of its own, and the head of each girl as she first
// shows, drawn and held against a picture a person looked at.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "assets/PackLaunch.h"
#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureData.h"
#include "editor/armature/ArmatureDataManager.h"
#include "editor/armature/Bone.h"
#include "editor/armature/BoneData.h"
#include "editor/armature/Skin.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/DrawingStage.h"
#include "support/ImageCompare.h"
#include "support/TempDir.h"

using engine::armature::Armature;
using engine::armature::Bone;

namespace {

constexpr const char* kArmatureFile = "animation/make/make up.ExportJson";
constexpr const char* kArmature = "make up";

// The bones the studio looks up: the girl's skins, the seven of the saved picture, the blink's, the
// accessories' and the hair's.
const char* const kStudioBones[] = {"hair_1",        "hair_2",          "hair_3",       "lip_1",
                                    "white",         "h_head_1",        "h_model_1",    "h_eye_1",
                                    "h_close_eye_1", "necklace_1",      "earrings_1",   "contact lenses_1",
                                    "eyeliner_1",    "bling_eyelash_1", "eye_shadow_1", "close_eye_shadow_1",
                                    "eyelid_1",      "blusher_1",       "brow_1"};

// The girl's own pictures, by bone.
struct GirlSkin {
    const char* bone;
    const char* picture;
};
const GirlSkin kGirlSkins[] = {{"h_head_1", "content/makeup/tp/h_head_%d.png"},
                               {"h_model_1", "content/makeup/tp/h_model_%d.png"},
                               {"h_eye_1", "content/makeup/tp/h_eye_%d.png"},
                               {"brow_1", "content/makeup/tp/h_brow_%d.png"},
                               {"eyelid_1", "content/makeup/tp/eyelid_%d.png"}};

class MakeupHeadTest : public ::testing::Test {
protected:
    // The head at half size, from its shoulders to the top of its hair.
    MakeupHeadTest() : _stage(280, 400) {}

    void SetUp() override
    {
        if (!_stage.isReady()) GTEST_SKIP() << _stage.failureReason();
        _savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        assets_test::launchPackIn("en", _writable.path());
        ASSERT_TRUE(engine::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(kArmatureFile));
        _stage.stage().step();
    }
    void TearDown() override
    {
        if (!_stage.isReady()) return;
        testing_support::forgetStagePictures();
        assets_test::leavePack(_savedSearchPaths);
        engine::AutoreleasePool::getInstance().drain();
    }

    Armature* makeHead()
    {
        Armature* head = Armature::create(kArmature);
        EXPECT_NE(head, nullptr);
        return head;
    }

    // The picture of the bone's first display, as the armature file gives it.
    engine::SpriteFrame* firstPicture(Armature* head, const std::string& name)
    {
        engine::armature::BoneData* data = head->getArmatureData()->getBoneData(name);
        if (!data || data->getDisplays().empty()) return nullptr;
        return head->getArmatureData()->getSpriteFrame(data->getDisplays().front().image);
    }

    testing_support::DrawingStage _stage;
    testing_support::TempDir _writable;
    std::vector<std::string> _savedSearchPaths;
};

std::vector<std::string> tableBones()
{
    std::vector<std::string> names;
    CSVParse* table = CSVParse::create("configs/MakeUpConfig.csv", false);
    if (!table) return names;
    for (unsigned row = 1; row < table->getRows(); ++row) {
        std::string cell = table->getDatas(row, "boneName");
        if (cell.empty()) continue;
        if (cell.front() == '{' && cell.back() == '}') cell = cell.substr(1, cell.size() - 2);
        size_t start = 0;
        for (size_t comma; (comma = cell.find(',', start)) != std::string::npos; start = comma + 1)
            names.push_back(cell.substr(start, comma - start));
        names.push_back(cell.substr(start));
    }
    return names;
}

TEST_F(MakeupHeadTest, EveryBoneTheStudioAndItsTableNameHasAPictureOfItsOwn)
{
    Armature* head = makeHead();
    ASSERT_NE(head, nullptr);
    std::vector<std::string> names(std::begin(kStudioBones), std::end(kStudioBones));
    std::vector<std::string> fromTable = tableBones();
    ASSERT_FALSE(fromTable.empty());
    names.insert(names.end(), fromTable.begin(), fromTable.end());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_NE(head->getBone(name), nullptr);
        engine::SpriteFrame* picture = firstPicture(head, name);
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(picture->getOriginalSize().width, 0);
    }
}

TEST_F(MakeupHeadTest, LipsLieInTheLipstickRectangleUpAndRightOfTheLipBone)
{
    // The lipstick's coverage rectangle starts at the lip bone and is 136 x 48 on screen, where the head
    // stands at 1.1 times its size; the lip pictures are centred on the bone.
    const float width = 136 / 1.1f;
    const float height = 48 / 1.1f;
    for (const char* name : {"makeup/rouge/1.png", "makeup/lip_gloss/3.png", "content/makeup/tp/lip_1.png"}) {
        SCOPED_TRACE(name);
        engine::Image* image = engine::Image::createWithImageFile(name);
        ASSERT_NE(image, nullptr);
        int painted = 0;
        for (int y = 0; y < image->getHeight(); ++y) {
            for (int x = 0; x < image->getWidth(); ++x) {
                if (image->getPixel(x, y).a < 16) continue;
                ++painted;
                float fromBoneX = x + 0.5f - image->getWidth() / 2.0f;
                float fromBoneY = (image->getHeight() - y - 0.5f) - image->getHeight() / 2.0f;
                EXPECT_TRUE(fromBoneX >= 0 && fromBoneX <= width && fromBoneY >= 0 && fromBoneY <= height)
                    << "pixel " << x << ", " << y;
                if (HasFailure()) return;
            }
        }
        EXPECT_GT(painted, 1500) << "lips, not a speck";
    }
}

TEST_F(MakeupHeadTest, EachGirlsHeadMatchesItsReference)
{
    for (int girl = 1; girl <= 4; ++girl) {
        SCOPED_TRACE(girl);
        Armature* head = makeHead();
        ASSERT_NE(head, nullptr);
        for (const GirlSkin& skin : kGirlSkins) {
            char picture[96];
            std::snprintf(picture, sizeof picture, skin.picture, girl);
            auto* shown = dynamic_cast<engine::armature::Skin*>(head->getBone(skin.bone)->getDisplayRenderNode());
            engine::Sprite* sprite = engine::Sprite::create(picture);
            ASSERT_NE(shown, nullptr) << skin.bone;
            ASSERT_NE(sprite, nullptr) << picture;
            shown->setSpriteFrame(sprite->getSpriteFrame());
        }
        head->setScale(0.5f);
        head->setPosition(engine::Vec2(140, -95));
        _stage.scene()->addChild(head);
        engine::Image* frame = _stage.drawImage();
        head->removeFromParent();
        char reference[160];
        std::snprintf(reference, sizeof reference, "%s/makeup/head_girl_%d.png", SALON_TEST_DATA_DIR, girl);
        EXPECT_TRUE(testing_support::matchesReference(frame, reference, "makeup_head_girl_" + std::to_string(girl),
                                                      _stage.rendererString()));
    }
}

} // namespace
