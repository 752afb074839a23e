#pragma once
// The rewards' tests: the screens' headless stage with the generated pack's layouts, pictures and
// sounds, behind a folder of small tables made for these tests (the table singletons read them once
// per test program), a fresh settings store, the wall clock set by the test and the real Java side.

#include <fstream>
#include <string>
#include <vector>

#include "Classes/Component/ScreenTestStage.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "depends/component/data/GameData.h"
#include "depends/component/data/RoleManager.h"
#include "engine/files/SettingsStore.h"
#include "platform/android/JavaTestSupport.h"

#ifndef SALON_ASSET_DIR
#error "SALON_ASSET_DIR names the generated pack (cmake/SalonAssets.cmake)"
#endif

namespace rewards_test {

// A noon of 2026 in wall-clock milliseconds: the tests' "now".
constexpr int64_t kNoonMillis = 1780000000000LL;
constexpr int64_t kNoonSeconds = kNoonMillis / 1000;

inline void writeTable(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
}

// The tables of these tests, written on first use.
inline const std::string& tablesFolder()
{
    static testing_support::TempDir folder;
    static bool written = [] {
        engine::FileUtils::getInstance()->createDirectory(folder.file("configs"));
        // Two rows named alike (the later one wins), a target that is no number, a bought row and a row
        // the layout has no place for.
        writeTable(folder.file("configs/AdsRewardConfig_CN.csv"),
                   {"name,description,mode,target,referenceIapID", "freestore_1,first,makeup,3,",
                    "freestore_2,odd target,nail,abc,", "freestore_3,bought,dress,2,iap.pack",
                    "freestore_1,second,makeup,3,", "freestore_9,no place,dress,4,"});
        // Emma has five gifts, Lisa twelve, Sara one, Zoe (no panel) thirteen; Ann has none.
        std::vector<std::string> gifts{"roleName,giftid,giftImageFile"};
        for (int n = 1; n <= 5; ++n) {
            gifts.push_back("emma,10" + std::to_string(n) + ",assets_ld/giftsroom/gift/gift_10" + std::to_string(n) +
                            ".png");
        }
        for (int n = 1; n <= 12; ++n) {
            gifts.push_back("lisa," + std::to_string(200 + n) + ",assets_ld/giftsroom/gift/gift_201.png");
        }
        gifts.push_back("sara,301,assets_ld/giftsroom/gift/gift_301.png");
        for (int n = 1; n <= 13; ++n) {
            gifts.push_back("zoe," + std::to_string(900 + n) + ",assets_ld/giftsroom/gift/gift_401.png");
        }
        writeTable(folder.file("configs/GiftConfig.csv"), gifts);
        return true;
    }();
    (void)written;
    return folder.path();
}

class RewardScreenTest : public screens_test::ScreenTest {
protected:
    using ScreenTest::ScreenTest;

    void SetUp() override
    {
        // The localization, built once, sets search paths of its own, which the screens' stage then
        // replaces with this test's; its strings are read again from the pack.
        lumoFramework::Localization* strings = lumoFramework::Localization::getInstance();
        ScreenTest::SetUp();
        if (IsSkipped()) return;
        strings->loadResouce();
        // The writable folder is this test's own: the store starts empty.
        engine::SettingsStore::getInstance()->reload();
        engine::SettingsStore::getInstance()->setStringForKey("languageCode", "en");
        engine::setTimeOverrideMillis(kNoonMillis);
        setCurrentGirl(1);
        // What earlier tests of the program left in memory goes, as on a new launch.
        RoleManager::getInstance()->reload();
        GameData::getInstance()->reset();
        RVAudioUtil::getInstance()->resetVoiceMark();
        testing_support::drainJavaCalls();
    }

    std::vector<std::string> searchPaths() override
    {
        return screens_test::packSearchPaths({_files.path(), tablesFolder()});
    }

    static void setCurrentGirl(int id)
    {
        engine::SettingsStore::getInstance()->setStringForKey("selected_model_id", std::to_string(id));
    }
    static void setNowSeconds(int64_t seconds) { engine::setTimeOverrideMillis(seconds * 1000); }

    // Whether an effect whose file ends with the name was played, and how often.
    int playCount(const std::string& sound) const
    {
        int count = 0;
        for (const std::string& played : playedEffects()) {
            if (played.size() >= sound.size() &&
                played.compare(played.size() - sound.size(), sound.size(), sound) == 0) {
                ++count;
            }
        }
        return count;
    }
};

} // namespace rewards_test
