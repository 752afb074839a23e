// The current girl, read from the settings store on every call.

#include "depends/component/data/RoleManager.h"

#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

class CurrentGirl : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileUtils::getInstance()->setWritablePath(_writable.path());
        engine::SettingsStore::getInstance()->reload();
    }
    testing_support::TempDir _writable;
};

TEST_F(CurrentGirl, TheStoredIdNamesTheGirl)
{
    RoleManager* roles = RoleManager::getInstance();
    EXPECT_EQ(roles->getLatestModel(), 1) << "a first start";
    EXPECT_EQ(roles->getLatestModelName(), "emma");
    const char* names[] = {"emma", "lisa", "sara", "ann"};
    for (int id = 1; id <= 4; ++id) {
        engine::SettingsStore::getInstance()->setStringForKey("selected_model_id", std::to_string(id));
        EXPECT_EQ(roles->getLatestModel(), id);
        EXPECT_EQ(roles->getLatestModelName(), names[id - 1]);
    }
}

TEST_F(CurrentGirl, ADamagedIdIsLoggedAndNamesTheFirstGirl)
{
    engine::SettingsStore::getInstance()->setStringForKey("selected_model_id", "9");
    testing_support::LogCapture log;
    EXPECT_EQ(RoleManager::getInstance()->getLatestModel(), 9);
    EXPECT_EQ(RoleManager::getInstance()->getLatestModelName(), "emma");
    EXPECT_EQ(log.count("RoleManager: no girl with id 9, using emma"), 1);
}

} // namespace
