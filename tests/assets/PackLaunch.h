#pragma once
// The generated pack as the game sees it after launch in one language: the asset root, a fresh
// settings store in the writable folder and the search paths that Localization builds with the
// launch's sub-directories.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LumoFramework/Localization.h"
#include "engine/app/Application.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"

#ifndef SALON_ASSET_DIR
#error "SALON_ASSET_DIR names the generated pack (cmake/SalonAssets.cmake)"
#endif

namespace assets_test {

inline void launchPackIn(const std::string& language, const std::string& writable)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(writable);
    files->setAssetRoot(SALON_ASSET_DIR);
    // The code a first launch on a system of that language stores.
    engine::SettingsStore::getInstance()->setStringForKey("languageCode", language);
    engine::Application::setLanguageOverride(language);
    lumoFramework::Localization* localization = lumoFramework::Localization::getInstance();
    localization->clearSearchPath();
    localization->setSearchPaths({"/csbFile", "/content", "/miniGame"});
    localization->loadResouce();
    ASSERT_EQ(files->getSearchPaths().front(), "res-normal-" + language);
}

// Back to the search paths the test had before it launched, with no language forced.
inline void leavePack(const std::vector<std::string>& searchPaths)
{
    engine::Application::setLanguageOverride("");
    engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
}

} // namespace assets_test
