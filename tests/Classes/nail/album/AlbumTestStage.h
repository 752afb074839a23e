#pragma once
// The photo album's tests: the nail parts' stage (640 x 960 design) with the real Java side, behind a
// folder of photo and placement tables made for these tests (the photo table singleton reads them once
// per test program) and the pack's photos, layouts, strings and fonts.

#include <string>
#include <vector>

#include "Classes/nail/NailTestStage.h"
#include "Classes/rewards/RewardsTestStage.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/ads/RVAdsManager.h"
#include "depends/component/data/GameData.h"
#include "platform/android/JavaTestSupport.h"

namespace album_test {

using rewards_test::writeTable;

// The photo table of these tests. Photos 1 to 4 are the pack's (one hand, two hands; two free, then one
// and three videos); 5 has no placement table (shown without nails), 6 a nail count that is no number and
// 7 a placement table with a bad cell: those two are left out. 8 puts six nails on a table of six places, 9 needs no video
// though not free, 10 is free by "2".
inline const std::string& tablesFolder()
{
    static testing_support::TempDir folder;
    static bool written = [] {
        engine::FileUtils::getInstance()->createDirectory(folder.file("content/Nail/NailPhoto"));
        const std::string photo = ",content/Nail/NailPhoto/photo_";
        writeTable(folder.file("content/Nail/NailPhoto/NailPhotoConfig.csv"),
                   {"id,styletype,bgpath,isfree,rewardcount,nailcount", "1,1" + photo + "1.png,1,0,5",
                    "2,2" + photo + "2.png,1,0,10", "3,1" + photo + "3.png,0,1,5", "4,2" + photo + "4.png,0,3,10",
                    "5,9" + photo + "1.png,1,0,5", "6,1" + photo + "1.png,1,0,abc", "7,8" + photo + "1.png,1,0,5",
                    "8,7" + photo + "3.png,1,0,6", "9,1" + photo + "3.png,0,0,5", "10,1" + photo + "1.png,2,4,5"});
        writeTable(folder.file("content/Nail/NailPhoto/PhotoNail_transfomrInfo_8.csv"),
                   {"nailIndex,positionx,positiony,scale,rotation", "1,50,50,0.1,0", "2,100,x,0.1,0"});
        std::vector<std::string> six{"nailIndex,positionx,positiony,scale,rotation"};
        for (int i = 0; i < 6; ++i) {
            six.push_back(std::to_string(i + 1) + "," + std::to_string(50 + 48 * i) + ",220,0.1," +
                          std::to_string(i * 10));
        }
        writeTable(folder.file("content/Nail/NailPhoto/PhotoNail_transfomrInfo_7.csv"), six);
        return true;
    }();
    (void)written;
    return folder.path();
}

class AlbumTest : public nail_test::NailTest {
protected:
    void SetUp() override
    {
        // The localization, built once, sets search paths of its own, which the stage then replaces
        // with this test's; its strings are read again from the pack.
        lumoFramework::Localization* strings = lumoFramework::Localization::getInstance();
        NailTest::SetUp();
        if (IsSkipped()) return;
        strings->loadResouce();
        _savedScreen = lumoFramework::SCREEN_SIZE;
        lumoFramework::SCREEN_SIZE = engine::Size(640, 960);
        engine::SettingsStore::getInstance()->setStringForKey("languageCode", "en");
        engine::SettingsStore::getInstance()->setStringForKey("selected_model_id", "1");
        RVAdsManager::getInstance()->setLumoPrepared(true);
        GameData::getInstance()->setRewardAdsName("");
        testing_support::drainJavaCalls();
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            android::waitForJavaSide(5000);
            scene()->removeAllChildren();
            step();
            lumoFramework::SCREEN_SIZE = _savedScreen;
        }
        NailTest::TearDown();
    }
    std::vector<std::string> searchPaths() override
    {
        return screens_test::packSearchPaths({_files.path(), tablesFolder()});
    }

    engine::Size _savedScreen;
};

} // namespace album_test
