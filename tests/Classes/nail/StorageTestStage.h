#pragma once
// The saved-designs tests: the nail parts' stage with the pack's English layouts, strings and fonts, the
// strings table read as at start, and the popup's and cards' sounds.

#include <string>
#include <vector>

#include "Classes/nail/NailTestStage.h"
#include "LumoFramework/Localization.h"

namespace nail_test {

class StorageTest : public NailTest {
protected:
    void SetUp() override
    {
        NailTest::SetUp();
        if (IsSkipped()) return;
        engine::SettingsStore::getInstance()->setStringForKey("languageCode", "en");
        // Built first, as at start: it sets search paths of its own, then reads the strings here.
        lumoFramework::Localization::getInstance();
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths());
        lumoFramework::Localization::getInstance()->loadResouce();
        for (const char* sound : {"sounds/ui/pay_to_unlock.mp3", "sounds/ui/close.mp3", "sounds/ui/save.mp3",
                                  "sounds/ui/done.mp3", "sounds/ui/got.mp3"}) {
            engine::FileUtils::getInstance()->writeStringToFile("sound", _files.file(sound));
        }
    }

    std::vector<std::string> searchPaths() override
    {
        std::vector<std::string> paths = NailTest::searchPaths();
        const std::string pack = std::string(SALON_ASSET_DIR) + "/";
        paths.insert(paths.begin() + 1, pack + "res-normal-en");
        paths.push_back(pack + "fonts");
        return paths;
    }
};

} // namespace nail_test
