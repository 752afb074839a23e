/*
 * Forwards device and store requests to the shared Java bridge and builds the album save on top of
 * them. Each call acquires the bridge anew and holds it until the call ends, so the bridge can be
 * destroyed and made again between calls. Saving runs entirely inside saveToAlbum: folder, path
 * setting, file, callback, then the gallery refresh.
 */
#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"

#include <cstdio>

#include "LumoFramework/ZembraLibrary/systemfunction/android/SystemFunctionManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Image.h"

void RVSystemFunction::sendEmail(const char* subject, const char* body)
{
    SystemFunctionManager::acquire()->sendEmail(subject, body);
}

void RVSystemFunction::sendEmailAndFilePic(const char* subject, const char* body, const char* file)
{
    // The bridge takes std::string here, which must not be built from a null pointer, so null
    // becomes an empty text.
    SystemFunctionManager::acquire()->sendEmailAndFilePic(subject ? subject : "", body ? body : "", file ? file : "");
}

void RVSystemFunction::popAlertDialog(const char* message, const char* second)
{
    SystemFunctionManager::acquire()->popAlertDialog(message, second);
}

bool RVSystemFunction::checkNetworkAvailable()
{
    return SystemFunctionManager::acquire()->checkNetworkAvailable();
}

bool RVSystemFunction::isTablet()
{
    return SystemFunctionManager::acquire()->isTabletAvailable();
}

// Runs the callback before returning, on the calling thread, so it may refer to the caller's
// locals. A null image or a missing card gives a result of false.
void RVSystemFunction::saveToAlbum(engine::Image* image, std::function<void(bool)> onSaved, std::string folder)
{
    std::string card = getSDCardPath();
    std::string directory = card + "/" + folder;
    // Without an SD card the paths would start at the file system's root: nothing is written there.
    if (!card.empty() && !engine::FileUtils::getInstance()->isDirectoryExist(directory)) {
        engine::FileUtils::getInstance()->createDirectory(directory);
    }
    // Large enough for a 64-bit number with its sign, the ".png" and the closing zero: 20 + 4 + 1
    // = 25 characters.
    char name[32];
    std::snprintf(name, sizeof(name), "%ld.png", static_cast<long>(engine::currentTimeMillis()));
    std::string path = getSDCardPath() + "/" + folder + "/" + name;
    // Set before the callback, because the share code reads the path from this setting inside it.
    // It is set whether or not the save then succeeds, so a reader has to go by the callback's
    // result.
    engine::SettingsStore::getInstance()->setStringForKey("ShareAndroid", path);
    bool saved = !card.empty() && image && image->saveToFile(path, false);
    if (onSaved) onSaved(saved);
    // Comes after the write, so the gallery is pointed at a finished file; it is also called when
    // the save failed.
    refreshDCIM(path);
}

int RVSystemFunction::listAssetFiles(const std::string& path)
{
    return SystemFunctionManager::acquire()->listAssetFiles(path);
}

void RVSystemFunction::showMoreGame()
{
    SystemFunctionManager::acquire()->showMoreGame();
}

void RVSystemFunction::showPrivacy()
{
    SystemFunctionManager::acquire()->showPrivacy();
}

void RVSystemFunction::showOfficalWebsite()
{
    SystemFunctionManager::acquire()->showOfficalWebsite();
}

void RVSystemFunction::showNewsBlast(NewsBlastMode mode)
{
    // The mode stops here: the bridge call takes no argument.
    engine::log("%s", "virtual void RVSystemFunction::showNewsBlast(NewsBlastMode)");
    SystemFunctionManager::acquire()->doNewsBlast();
}

void RVSystemFunction::makeToast(const char* text) {}

void RVSystemFunction::refreshDCIM(const std::string& path)
{
    engine::log("%s", "virtual void RVSystemFunction::refreshDCIM(const string&)");
    SystemFunctionManager::acquire()->refreshDCIM(path);
}

void RVSystemFunction::rateUs()
{
    SystemFunctionManager::acquire()->rateUs();
}

// Ends in the same Java method "rating" as rating() and rateUs(); rateUs() merely gets there
// through its own table row.
void RVSystemFunction::goToStoreAndRateUs()
{
    SystemFunctionManager::acquire()->rating();
}

void RVSystemFunction::rating()
{
    SystemFunctionManager::acquire()->rating();
}

// The function is handed on to the bridge, which keeps it; this object may be gone by the time
// Java reports.
void RVSystemFunction::go2MarketDetail(std::function<void()> onResult)
{
    SystemFunctionManager::acquire()->go2MarketDetail(std::move(onResult));
}

void RVSystemFunction::contactUs()
{
    SystemFunctionManager::acquire()->contactUs();
}

float RVSystemFunction::densityScale()
{
    return SystemFunctionManager::acquire()->densityScale();
}

void RVSystemFunction::setMultipleTouchEnabled(bool enabled)
{
    SystemFunctionManager::acquire()->setMultipleTouchEnabled(enabled);
}

bool RVSystemFunction::isMultipleTouchEnabled()
{
    return SystemFunctionManager::acquire()->isMultipleTouchEnabled();
}

std::string RVSystemFunction::getAppVersionString()
{
    return SystemFunctionManager::acquire()->getAppVersionString();
}

std::string RVSystemFunction::getSDCardPath()
{
    return SystemFunctionManager::acquire()->getSdCardPath();
}
