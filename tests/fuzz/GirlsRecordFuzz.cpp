// The girls' record ("ModelInfoFile.txt") from a damaged or edited writable folder: whatever it
// holds, each girl's entry reads into her pictures, dress choices and clothing type without a crash.
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "depends/component/data/RoleManager.h"
#include "engine/files/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFuzzFile("ModelInfoFile.txt", data, size);
    RoleManager* record = RoleManager::getInstance();
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    for (const char* girl : {"1", "2", "3", "4", "5"}) {
        // Set in memory only: the current girl is read afresh from the settings on every call.
        settings->setStringForKey("selected_model_id", girl);
        record->reload();
        (void)record->getMakeFileName();
        (void)record->getCakesFileName();
        (void)record->getNailFileName();
        (void)record->getDressData();
        (void)record->getClothType();
    }
    removeFuzzFile("ModelInfoFile.txt");
    return 0;
}
