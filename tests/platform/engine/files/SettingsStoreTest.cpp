#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "engine/files/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace engine {
// Failures print a value's description rather than its bytes.
static void PrintTo(const Value& value, std::ostream* os)
{
    *os << value.getDescription();
}
} // namespace engine

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What is on disk, read without the store.
ValueMap fileContents(const std::string& path)
{
    std::string text = readFile(path);
    std::string error;
    ValueMap map = PropertyList::parseValueMap(text.data(), text.size(), &error);
    EXPECT_EQ(error, "") << text;
    return map;
}

// The temporary files of unfinished writes lying in the folder.
int temporaries(const std::string& folder)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("settings.plist.tmp-", 0) == 0) ++count;
    }
    return count;
}

// A store pointed at a fresh writable folder, as at a first launch.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileUtils::getInstance()->setWritablePath(_dir.path());
        _store = SettingsStore::getInstance();
        _store->reload();
        _log = std::make_unique<LogCapture>();
    }

    void TearDown() override
    {
        _log.reset();
        FileUtils::getInstance()->setReplaceHook(nullptr);
        _store->reload();
    }

    int countLogged(const std::string& fragment) const { return _log->count(fragment); }

    std::string settingsPath() const { return _dir.file("settings.plist"); }

    TempDir _dir;
    SettingsStore* _store = nullptr;
    std::unique_ptr<LogCapture> _log;
};

} // namespace

TEST_F(SettingsStoreTest, TypedValuesSurviveAFlushAndARestart)
{
    EXPECT_EQ(_store->getFilePath(), settingsPath());
    _store->setBoolForKey("KEY_SHOW_HINT", false);
    _store->setIntegerForKey("key_level", -12);
    _store->setFloatForKey("BgVolume", 0.4f);
    _store->setDoubleForKey("ratio", 0.1 + 0.2);
    _store->setStringForKey("languageCode", "zh");
    _store->setStringForKey("问候", "你好，世界");
    _store->setStringForKey("first install game time key", "1700000000123");
    ASSERT_TRUE(_store->flush());

    _store->reload();
    EXPECT_FALSE(_store->getBoolForKey("KEY_SHOW_HINT", true));
    EXPECT_EQ(_store->getIntegerForKey("key_level", 0), -12);
    EXPECT_EQ(_store->getFloatForKey("BgVolume", 1.0f), 0.4f);
    EXPECT_EQ(_store->getDoubleForKey("ratio", 0.0), 0.1 + 0.2);
    EXPECT_EQ(_store->getStringForKey("languageCode", ""), "zh");
    EXPECT_EQ(_store->getStringForKey("问候", ""), "你好，世界");
    EXPECT_EQ(_store->getStringForKey("first install game time key", "0"), "1700000000123");

    // The file is a property list of typed elements.
    ValueMap onDisk = fileContents(settingsPath());
    EXPECT_EQ(onDisk["KEY_SHOW_HINT"].getType(), Value::Type::Boolean);
    EXPECT_EQ(onDisk["key_level"].getType(), Value::Type::Integer);
    EXPECT_EQ(onDisk["BgVolume"].getType(), Value::Type::Double);
    EXPECT_EQ(onDisk["languageCode"].getType(), Value::Type::String);
    EXPECT_EQ(onDisk.size(), 7u);
}

TEST_F(SettingsStoreTest, MissingKeysAnswerTheirDefaultsAndDeletedKeysGoFromTheFile)
{
    EXPECT_TRUE(_store->getBoolForKey("AllAudio", true));
    EXPECT_EQ(_store->getIntegerForKey("n", 7), 7);
    EXPECT_EQ(_store->getFloatForKey("EffectVolume", 1.0f), 1.0f);
    EXPECT_EQ(_store->getStringForKey("selected_model_id", "1"), "1");
    EXPECT_FALSE(_store->hasKey("AllAudio"));

    _store->setBoolForKey("AllAudio", false);
    _store->setStringForKey("gone", "soon");
    EXPECT_TRUE(_store->hasKey("AllAudio"));
    ASSERT_TRUE(_store->flush());
    _store->deleteValueForKey("gone");
    EXPECT_FALSE(_store->hasKey("gone"));
    EXPECT_EQ(_store->getStringForKey("gone", "default"), "default");
    ASSERT_TRUE(_store->flush());
    EXPECT_EQ(fileContents(settingsPath()).count("gone"), 0u);
    EXPECT_EQ(fileContents(settingsPath()).count("AllAudio"), 1u);
}

TEST_F(SettingsStoreTest, UnflushedChangesAreNotOnDisk)
{
    _store->setIntegerForKey("diamonds", 5);
    ASSERT_TRUE(_store->flush());
    _store->setIntegerForKey("diamonds", 9);
    _store->reload();
    EXPECT_EQ(_store->getIntegerForKey("diamonds", 0), 5);
}

TEST_F(SettingsStoreTest, ValuesStoredAsAnotherKindAreConverted)
{
    _store->setStringForKey("selected_model_id", "3");
    _store->setIntegerForKey("flag", 1);
    _store->setBoolForKey("truth", true);
    EXPECT_EQ(_store->getIntegerForKey("selected_model_id", 1), 3);
    EXPECT_TRUE(_store->getBoolForKey("flag", false));
    EXPECT_EQ(_store->getStringForKey("truth", ""), "true");
    EXPECT_EQ(_store->getFloatForKey("flag", 0.0f), 1.0f);
}

TEST_F(SettingsStoreTest, BrokenOrMissingFilesReadAsDefaultsAndTheNextFlushRepairsThem)
{
    struct Case {
        const char* label;
        bool exists;
        std::string content;
        bool logged;
    };
    const Case cases[] = {
        {"missing", false, "", false},
        {"empty", true, "", true},
        {"garbage", true, "\x01\x02 not a list at all", true},
        {"cut off mid-write", true, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>AllAudio</key><fal",
         true},
        {"array at the root", true, "<plist version=\"1.0\"><array><true/></array></plist>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove(settingsPath());
        if (c.exists) std::ofstream(settingsPath(), std::ios::binary) << c.content;
        _store->reload();
        _log.reset();
        _log = std::make_unique<LogCapture>();

        EXPECT_TRUE(_store->getBoolForKey("AllAudio", true));
        EXPECT_EQ(_store->getFloatForKey("BgVolume", 1.0f), 1.0f);
        EXPECT_FALSE(_store->hasKey("AllAudio"));
        EXPECT_EQ(countLogged("settings.plist"), c.logged ? 1 : 0);
        // What could not be read is kept beside, not overwritten by the next flush.
        EXPECT_EQ(std::filesystem::exists(settingsPath() + ".corrupt"), c.exists);
        if (c.exists) {
            EXPECT_EQ(readFile(settingsPath() + ".corrupt"), c.content);
        }
        std::filesystem::remove(settingsPath() + ".corrupt");

        // A flush with nothing new still writes a sound file in place of the broken one.
        ASSERT_TRUE(_store->flush());
        EXPECT_TRUE(fileContents(settingsPath()).empty());
        _store->setBoolForKey("AllAudio", false);
        ASSERT_TRUE(_store->flush());
        _store->reload();
        EXPECT_FALSE(_store->getBoolForKey("AllAudio", true));
    }
}

TEST_F(SettingsStoreTest, AWriteInterruptedBeforeTheRenameKeepsTheOldSettings)
{
    _store->setIntegerForKey("key_level", 1);
    _store->setStringForKey("languageCode", "en");
    ASSERT_TRUE(_store->flush());
    const std::string before = readFile(settingsPath());

    _store->setIntegerForKey("key_level", 2);
    _store->setStringForKey("languageCode", "zh");
    FileUtils::getInstance()->setReplaceHook([](const std::string&, const std::string&) { return false; });
    EXPECT_FALSE(_store->flush());
    EXPECT_EQ(countLogged("could not save"), 1);
    // In memory the new values stand; on disk the old file is whole.
    EXPECT_EQ(_store->getIntegerForKey("key_level", 0), 2);
    EXPECT_EQ(readFile(settingsPath()), before);

    // The "crash": restart from disk, with the abandoned temporary file still lying beside it.
    FileUtils::getInstance()->setReplaceHook(nullptr);
    EXPECT_EQ(temporaries(_dir.path()), 1);
    _store->reload();
    EXPECT_EQ(_store->getIntegerForKey("key_level", 0), 1);
    EXPECT_EQ(temporaries(_dir.path()), 0) << "removed at the first use after the start";
    EXPECT_EQ(countLogged("removed 1 unfinished temporary files"), 1);
    EXPECT_EQ(_store->getStringForKey("languageCode", ""), "en");
    _store->setIntegerForKey("key_level", 3);
    ASSERT_TRUE(_store->flush());
    _store->reload();
    EXPECT_EQ(_store->getIntegerForKey("key_level", 0), 3);
}

TEST_F(SettingsStoreTest, ReloadFollowsTheWritableFolder)
{
    _store->setStringForKey("where", "first");
    ASSERT_TRUE(_store->flush());

    TempDir other;
    FileUtils::getInstance()->setWritablePath(other.path());
    _store->reload();
    EXPECT_EQ(_store->getFilePath(), other.file("settings.plist"));
    EXPECT_FALSE(_store->hasKey("where"));
    _store->setStringForKey("where", "second");
    ASSERT_TRUE(_store->flush());
    EXPECT_EQ(fileContents(settingsPath())["where"], Value("first"));
    EXPECT_EQ(fileContents(other.file("settings.plist"))["where"], Value("second"));
    FileUtils::getInstance()->setWritablePath(_dir.path());
}

// A player killing the game at any moment, again and again, while it saves: each kill (SIGKILL, no
// chance to clean up) lands somewhere in a loop of flushes. The file on disk is always whole, and the
// next start removes whatever temporary files the kills left.
TEST_F(SettingsStoreTest, KillsAtRandomMomentsLeaveAWholeFileAndTheNextStartClearsTheTemporaries)
{
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pause(0, 15000);
    int kills = 0;
    int lastLevel = -1;
    // Enough kills, and until at least one has left a temporary file (else the test shows nothing).
    while ((kills < 40 || temporaries(_dir.path()) == 0) && kills < 400) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The game: a fresh start, then one flush after another, each a little different.
            _store->reload();
            for (int i = lastLevel + 1;; ++i) {
                _store->setIntegerForKey("key_level", i);
                _store->setStringForKey("padding", std::string(static_cast<size_t>(i % 64) * 64, 'x'));
                _store->flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        ++kills;

        // Absent only before the first flush ever finished; else whole, with a level no older than before.
        if (!std::filesystem::exists(settingsPath())) {
            ASSERT_EQ(lastLevel, -1) << "kill " << kills;
            continue;
        }
        std::string text = readFile(settingsPath());
        std::string error;
        ValueMap map = PropertyList::parseValueMap(text.data(), text.size(), &error);
        ASSERT_EQ(error, "") << "kill " << kills << ": " << text;
        ASSERT_EQ(map.count("key_level"), 1u);
        ASSERT_GE(map["key_level"].asInt(), lastLevel);
        lastLevel = map["key_level"].asInt();
    }
    SCOPED_TRACE(std::to_string(kills) + " kills");
    ASSERT_GT(temporaries(_dir.path()), 0) << "no kill landed inside a write";
    ASSERT_GE(lastLevel, 0) << "no flush finished";

    // The next start.
    _store->reload();
    EXPECT_EQ(_store->getIntegerForKey("key_level", -1), lastLevel);
    EXPECT_EQ(temporaries(_dir.path()), 0);
    EXPECT_FALSE(std::filesystem::exists(settingsPath() + ".corrupt"));
}
