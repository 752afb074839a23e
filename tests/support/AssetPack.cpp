/*
 * Puts the process-wide file utilities, settings store and language override into the state of a
 * launch, then has Localization rebuild its search paths and load. leavePack resets only the
 * override and the search paths; the writable path, asset root and stored language code stay as
 * the launch left them.
 */
#include "support/AssetPack.h"

#include "LumoFramework/Localization.h"
#include "engine/app/Application.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"

#ifndef SALON_ASSET_DIR
#error "SALON_ASSET_DIR names the generated pack (cmake/SalonAssets.cmake)"
#endif

namespace testing_support {

void launchPackIn(const std::string& language, const std::string& writablePath)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(writablePath);
    files->setAssetRoot(SALON_ASSET_DIR);
    engine::SettingsStore::getInstance()->setStringForKey("languageCode", language);
    // The language goes in twice, as the stored code and as the override, so the two agree.
    engine::Application::setLanguageOverride(language);
    lumoFramework::Localization* localization = lumoFramework::Localization::getInstance();
    localization->clearSearchPath();
    localization->setSearchPaths({"/csbFile", "/content", "/miniGame"});
    localization->loadResouce();
}

void leavePack(const std::vector<std::string>& searchPaths)
{
    engine::Application::setLanguageOverride("");
    engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
}

} // namespace testing_support
