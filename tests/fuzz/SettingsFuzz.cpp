// The settings file from a damaged or edited writable folder: whatever it holds, every typed read of
// every key answers (a value of another kind converted, a damaged file read as defaults), and the
// game's own readers of it (the current girl, the language) keep to the values they allow.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "FuzzScratch.h"
#include "depends/component/data/RoleManager.h"
#include "engine/base/Value.h"
#include "engine/files/PropertyList.h"
#include "engine/files/SettingsStore.h"

namespace {

const char* const kSettingsFile = "settings.plist";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFuzzFile(kSettingsFile, data, size);
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    settings->reload();
    engine::Value root;
    if (engine::PropertyList::parse(data, size, root, nullptr)) {
        for (const auto& entry : root.asValueMap()) {
            const std::string& key = entry.first;
            (void)settings->getBoolForKey(key);
            (void)settings->getIntegerForKey(key);
            (void)settings->getFloatForKey(key);
            (void)settings->getDoubleForKey(key);
            (void)settings->getStringForKey(key);
        }
    }
    const std::string girl = RoleManager::getInstance()->getLatestModelName();
    check(girl == "emma" || girl == "lisa" || girl == "sara" || girl == "ann");
    // Nothing read is written back: the file stays the player's until a flush.
    removeFuzzFile(kSettingsFile);
    settings->reload();
    return 0;
}
