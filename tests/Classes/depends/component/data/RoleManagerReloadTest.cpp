#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "depends/component/data/RoleManager.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

std::string recordWithMakeup(const std::string& picture)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>2</key><dict><key>makeup_pic</key><string>" +
           picture + "</string></dict></dict></plist>";
}

} // namespace

// What another process left in the writable folder is what a reload reads, the file as it is now.
// In a child: the other tests of the record build the singleton afresh in theirs.
TEST(RoleManagerReload, ReadsTheRecordOfTheWritableFolderAsItIsNow)
{
    testing_support::TempDir writable;
    EXPECT_EQ(testing_support::runInChild([&] {
                  engine::FileUtils* files = engine::FileUtils::getInstance();
                  files->setWritablePath(writable.path());
                  engine::SettingsStore::getInstance()->reload();
                  engine::SettingsStore::getInstance()->setStringForKey("selected_model_id", "2");
                  RoleManager* record = RoleManager::getInstance();
                  const std::string file = writable.file("ModelInfoFile.txt");

                  ASSERT_TRUE(files->writeStringToFile(recordWithMakeup("makeup_2_1.png"), file));
                  record->reload();
                  EXPECT_EQ(record->getMakeFileName(), "makeup_2_1.png");
                  ASSERT_TRUE(files->writeStringToFile(recordWithMakeup("makeup_2_2.png"), file));
                  record->reload();
                  EXPECT_EQ(record->getMakeFileName(), "makeup_2_2.png");
                  std::remove(file.c_str());
                  record->reload();
                  EXPECT_EQ(record->getMakeFileName(), "") << "no file: nothing kept from the last one";
              }),
              0);
}
