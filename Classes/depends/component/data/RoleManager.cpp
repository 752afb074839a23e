#include "depends/component/data/RoleManager.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/files/SettingsStore.h"

namespace {

const char* const kSelectedModelKey = "selected_model_id";
const char* const kModelNames[] = {"emma", "lisa", "sara", "ann"};

} // namespace

RoleManager::RoleManager() = default;

RoleManager::~RoleManager() = default;

int RoleManager::getLatestModel()
{
    std::string id = engine::SettingsStore::getInstance()->getStringForKey(kSelectedModelKey, "1");
    return std::atoi(id.c_str());
}

std::string RoleManager::getLatestModelName()
{
    int id = getLatestModel();
    if (id < 1 || id > 4) {
        // The hub only ever stores 1 to 4; a damaged store must not index past the names.
        engine::log("RoleManager: no girl with id %d, using %s", id, kModelNames[0]);
        return kModelNames[0];
    }
    return kModelNames[id - 1];
}
