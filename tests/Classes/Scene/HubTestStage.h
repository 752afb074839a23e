#pragma once
// The hub's tests: the rewards' stage (the generated pack's layouts, pictures and sounds) with a
// small girl skeleton of the dress-up names put first in the search paths, item pictures made for
// the test, and scene changes that only log their type (no scene has a creator).

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/rewards/RewardsTestStage.h"
#include "Component/controller/SceneEnter.h"
#include "engine/events/Touch.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Widget.h"

namespace hub_test {

// The slots the hub dresses, each showing a piece of the test doll's page.
inline std::vector<std::string> girlSlots()
{
    std::vector<std::string> slots{"modle_2",    "make",    "hair_1",  "hair_2",          "earrings_1",
                                   "necklace_1", "shoes_1", "shoes_2", "contact lenses_1"};
    for (int i = 1; i <= 4; ++i) slots.push_back("top_" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) slots.push_back("bottoms_" + std::to_string(i));
    for (int i = 1; i <= 7; ++i) slots.push_back("dress_" + std::to_string(i));
    for (int i = 1; i <= 7; ++i) slots.push_back("coat_" + std::to_string(i));
    return slots;
}

// A girl skeleton with those slots, skins "1" to "4" (each holding its own "make" attachment) and
// the animation "animation1", written under folder/animation/dress.
inline void writeGirlSkeleton(const std::string& folder)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string dir = folder + "/animation/dress/";
    files->createDirectory(folder + "/animation");
    files->createDirectory(dir);
    std::string json = "{\"salonSkeleton\": 1, \"bones\": [{\"name\": \"root\"}], \"slots\": [";
    std::string attachments;
    const std::vector<std::string> slots = girlSlots();
    for (size_t i = 0; i < slots.size(); ++i) {
        json += (i ? "," : "") + std::string("{\"name\": \"") + slots[i] +
                "\", \"bone\": \"root\", \"attachment\": \"" + slots[i] + "\"}";
        attachments += (i ? "," : "") + std::string("{\"slot\": \"") + slots[i] + "\", \"name\": \"" + slots[i] +
                       "\", \"image\": \"body\"}";
    }
    json += "], \"skins\": [{\"name\": \"default\", \"attachments\": [" + attachments + "]}";
    for (int skin = 1; skin <= 4; ++skin) {
        json += ",{\"name\": \"" + std::to_string(skin) +
                "\", \"attachments\": [{\"slot\": \"make\", \"name\": \"make\", \"image\": \"head\"}]}";
    }
    json += "], \"animations\": [{\"name\": \"animation1\"}]}";
    files->writeStringToFile(json, dir + "skeleton.json");
    files->writeStringToFile(
        "salon-atlas 1\npage doll.png size=64x64\nregion body at=0,0 size=24x32\n"
        "region head at=24,0 size=20x16 turned\n",
        dir + "skeleton.atlas");
    files->writeDataToFile(files->getDataFromFile(std::string(SALON_TEST_DATA_DIR) + "/skeleton/doll.png"),
                           dir + "doll.png");
}

// A 4 x 4 picture of one shade at the path, folders made.
inline bool writePicture(const std::string& path, uint8_t shade)
{
    std::vector<unsigned char> pixels(4 * 4 * 4, 255);
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = shade;
    engine::Image image;
    image.initWithRawData(pixels.data(), pixels.size(), 4, 4, 8);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        files->createDirectory(path.substr(0, at));
    }
    return image.saveToFile(path, false);
}

class HubTest : public rewards_test::RewardScreenTest {
protected:
    void SetUp() override
    {
        RewardScreenTest::SetUp();
        if (IsSkipped()) return;
        writeGirlSkeleton(_girl.path());
        SceneEnter* enter = SceneEnter::getInstance();
        _savedCollector = enter->getSceneCollector();
        enter->setSceneCollector({});
    }
    void TearDown() override
    {
        if (!IsSkipped()) SceneEnter::getInstance()->setSceneCollector(_savedCollector);
        RewardScreenTest::TearDown();
    }

    std::vector<std::string> searchPaths() override
    {
        std::vector<std::string> paths = RewardScreenTest::searchPaths();
        paths.insert(paths.begin() + 1, _girl.path());
        return paths;
    }

    // A finger down and up on the widget's centre, given to the widget itself (the hub's layouts are laid
    // out for a bigger screen than the stage's).
    static void press(engine::Node* node)
    {
        auto* widget = dynamic_cast<engine::ui::Widget*>(node);
        ASSERT_NE(widget, nullptr);
        engine::Touch touch;
        touch.setTouchInfo(1, widget->convertToWorldSpace(engine::Vec2(widget->getContentSize().width / 2,
                                                                       widget->getContentSize().height / 2)));
        ASSERT_TRUE(widget->onTouchBegan(&touch, nullptr));
        widget->onTouchEnded(&touch, nullptr);
    }

    // The item picture of the dress-up folders, as the hub names it.
    std::string itemPicture(const std::string& name) { return _girl.file(name); }

    testing_support::TempDir _girl;
    std::map<SceneEnter::SceneType, SceneEnter::SceneCreator> _savedCollector;
};

} // namespace hub_test
