// The hub after a restart: a record saved by one run of the program is shown the same by the next.
// The first run is a child process of its own; the next launch reads the settings and the record back
// from disk.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Scene/HubTestStage.h"
#include "Scene/MapScene.h"
#include "depends/component/data/RoleManager.h"
#include "engine/director/Director.h"
#include "engine/files/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "skeleton/Attachment.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Skin.h"
#include "skeleton/Slot.h"
#include "support/ChildProcess.h"

namespace {

class HubRestart : public hub_test::HubTest {};

TEST_F(HubRestart, ARestartedProgramShowsTheSameGirlClothesAndPictures)
{
    // First run, a program of its own: girl 2 dresses up and saves a cake and a nail picture.
    ASSERT_EQ(testing_support::runInChild([&] {
                  engine::SettingsStore::getInstance()->reload();
                  // A child of a program that ran other tests first starts from their record otherwise.
                  RoleManager::getInstance()->reload();
                  ASSERT_TRUE(hub_test::writePicture(itemPicture("content/dress/dress/3_1.png"), 60));
                  // The top has a picture too: only the saved cloth type keeps it off.
                  ASSERT_TRUE(hub_test::writePicture(itemPicture("content/dress/top/7_1.png"), 90));
                  RoleManager* roles = RoleManager::getInstance();
                  roles->chooseModel(2);
                  roles->insertDressTypeIndex("dress", "3");
                  roles->insertDressTypeIndex("top", "7");
                  roles->setLastDressClothType("dress");
                  std::vector<unsigned char> pixels(8 * 8 * 4, 200);
                  for (int kind = 0; kind < 2; ++kind) {
                      auto* image = new engine::Image();
                      image->initWithRawData(pixels.data(), pixels.size(), 8, 8, 8);
                      kind ? roles->addNailPicture(image) : roles->addCakePicture(image);
                      image->release();
                  }
                  ASSERT_TRUE(roles->saveModelsData());
              }),
              0);

    // Next launch: the settings and the record are read from disk, and the hub is built from them.
    engine::SettingsStore::getInstance()->reload();
    RoleManager::getInstance()->reload();
    engine::Scene* hubScene = MapScene::createScene();
    ASSERT_NE(hubScene, nullptr);
    engine::Director::getInstance()->replaceScene(hubScene);
    step(2);
    ASSERT_EQ(hubScene->getChildrenCount(), 1);
    auto* hub = dynamic_cast<MapScene*>(hubScene->getChildren().at(0));
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->getDressModel(), nullptr);
    EXPECT_EQ(RoleManager::getInstance()->getLatestModel(), 2);
    engine::skeleton::Attachment* make = hub->getDressModel()->getAttachment("make", "make");
    ASSERT_NE(make, nullptr);
    EXPECT_EQ(make->getSkin()->getName(), "2");
    EXPECT_EQ(hub->getDressModel()->findSlot("dress_1")->getColor().a, 1.0f);
    EXPECT_EQ(hub->getDressModel()->findSlot("top_1")->getColor().a, 0.0f) << "a dress: the saved top stays off";
    int cakes = 0;
    int nails = 0;
    for (engine::Node* child : hub->getMapSkeleton()->getChildren()) {
        cakes += child->getName() == "cake_name";
        nails += child->getName() == "nail_name";
    }
    EXPECT_EQ(cakes, 1);
    EXPECT_EQ(nails, 1);
    engine::Director::getInstance()->replaceScene(scene());
    step();
}

} // namespace
