/*
 * Checks how Localization chooses a language, builds the asset search paths and looks up texts.
 * The choice comes from the stored "languageCode" or, when none is stored, from the system
 * language; clearSearchPath() turns it into the folder list that FileUtils hands back. Texts need
 * loadResouce() first, and then getString() follows whichever code is stored at the time of the
 * call. The tests share singletons for settings, files, game data and the director, so the fixture
 * resets what they touch and records log lines to check messages as well as results.
 */
#include "LumoFramework/Localization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "LumoFramework/ScreenGlobals.h"
#include "depends/component/data/GameData.h"
#include "engine/app/Application.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "support/TempDir.h"

using engine::SettingsStore;
using lumoFramework::Localization;
using testing_support::TempDir;
using Paths = std::vector<std::string>;

namespace {

// Launching does nothing here, so the paths and settings the tests see come from Localization
// itself and not from a launch.
class TestApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// A first launch: a fresh settings store, the fixture assets (the strings table in res-normal)
// and a system language the test chooses.
class LocalizationTest : public ::testing::Test {
protected:
    // The writable path has to be set before reload(), or the store would read the previous test's
    // file. The observer captures this fixture, so TearDown must remove it before _log is
    // destroyed.
    void SetUp() override
    {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(_writable.path());
        files->setAssetRoot(SALON_TEST_DATA_DIR "/localization");
        SettingsStore::getInstance()->reload();
        engine::Application::setLanguageOverride("en");
        engine::setLogObserver([this](const std::string& line) { _log.push_back(line); });
    }

    void TearDown() override
    {
        engine::setLogObserver(nullptr);
        engine::Application::setLanguageOverride("");
        // Detaches the view a quality test may have set before the pool is drained, so the
        // director doesn't keep a frame size that would affect the folders of the next test.
        engine::Director::getInstance()->setOpenGLView(nullptr);
        lumoFramework::RESOLUTION_TYPE = 0;
        // What the frame loop would do: free the tables and views handed to the pool.
        engine::AutoreleasePool::getInstance().drain();
    }

    // Rebuilds the paths as the language switch does, for the system language given.
    Paths rebuild(const std::string& systemLanguage)
    {
        engine::Application::setLanguageOverride(systemLanguage);
        Localization::getInstance()->clearSearchPath();
        return engine::FileUtils::getInstance()->getSearchPaths();
    }

    // Compares whole lines, so expected texts must match down to the double spaces after "=".
    // Lines are collected from SetUp on, so a match may come from any earlier step of the same
    // test.
    bool logged(const std::string& line) const { return std::find(_log.begin(), _log.end(), line) != _log.end(); }

    TestApp _app;
    TempDir _writable;
    std::vector<std::string> _log;
};

// An empty storedCode stands for a first launch with nothing stored. The chosen code is expected
// in three places: the folder name, the settings file and isChinese().
struct LanguageCase {
    const char* name;
    const char* systemLanguage;
    const char* storedCode;
    const char* chosen;
};

class LocalizationLanguage : public LocalizationTest, public ::testing::WithParamInterface<LanguageCase> {};

// Rebuilds the paths once, then reloads the settings so that the stored code is read from the
// file. For a stored "fr" on a "zh" system, the folder must be "res-normal-en" and the file must
// now say "en": a bad code is replaced by English, not by the system language.
TEST_P(LocalizationLanguage, ChoosesOnceAndPutsTheLanguageFolderFirst)
{
    const LanguageCase& c = GetParam();
    if (*c.storedCode) {
        // Stored by an earlier launch.
        SettingsStore::getInstance()->setStringForKey("languageCode", c.storedCode);
        SettingsStore::getInstance()->flush();
    }

    std::string code = c.chosen;
    EXPECT_EQ(rebuild(c.systemLanguage), (Paths{"res-normal-" + code, "res-normal", "fonts"}));
    SettingsStore::getInstance()->reload();
    EXPECT_EQ(SettingsStore::getInstance()->getStringForKey("languageCode"), code) << "stored and flushed";
    EXPECT_EQ(Localization::getInstance()->isChinese(), code == "zh");
    EXPECT_TRUE(logged("Localization::_initSearchPath() pLanuageCode =  " + code));
    // The complaint is expected only when a code was stored and another one was chosen. "fr" read
    // as "en" gives true, "en" kept as "en" gives false, and an empty code gives false, so a first
    // launch must not log it.
    bool storedBad = *c.storedCode && std::string(c.storedCode) != code;
    EXPECT_EQ(logged("Localization: the stored language \"" + std::string(c.storedCode) +
                     "\" is neither \"en\" nor \"zh\"; reading \"en\""),
              storedBad);
}

INSTANTIATE_TEST_SUITE_P(Launches, LocalizationLanguage,
                         ::testing::Values(LanguageCase{"FrenchSystemGetsEnglish", "fr", "", "en"},
                                           LanguageCase{"ChineseSystem", "zh", "", "zh"},
                                           LanguageCase{"ChineseRegionalSystem", "zh_CN", "", "zh"},
                                           LanguageCase{"StoredEnglishOutlivesTheSystem", "zh", "en", "en"},
                                           LanguageCase{"StoredChineseOutlivesTheSystem", "en", "zh", "zh"},
                                           // Bad input in the settings file: English, never a folder of its own.
                                           LanguageCase{"StoredUnknownCodeReadsAsEnglish", "zh", "fr", "en"},
                                           LanguageCase{"StoredPathReadsAsEnglish", "zh", "../../etc", "en"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             // gtest appends this to the test's name, so a case name may hold only
                             // letters, digits and underscores and must be unique within the
                             // suite.
                             return std::string(info.param.name);
                         });

// The sub-directories are added behind the base paths, grouped by base and not by sub-directory: 3
// bases plus 3 x 3 combinations make 12 entries. Earlier folders are searched first, so this order
// decides which copy of a file wins.
TEST_F(LocalizationTest, SubDirectoriesFollowEachBasePathInOrder)
{
    rebuild("zh");
    Localization::getInstance()->setSearchPaths({"/csbFile", "/content", "/miniGame"});
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
              (Paths{"res-normal-zh", "res-normal", "fonts", "res-normal-zh/csbFile", "res-normal-zh/content",
                     "res-normal-zh/miniGame", "res-normal/csbFile", "res-normal/content", "res-normal/miniGame",
                     "fonts/csbFile", "fonts/content", "fonts/miniGame"}));
    EXPECT_TRUE(logged("Localization::_initSearchPath() paths = res-normal-zh/csbFile"));
}

// Clearing twice must give the same result as clearing once. If it worked on the current list
// instead of the plain base names, the language would be appended again, as in "res-normal-zh-zh",
// or the English folders would linger. The new code is only set, not flushed, so it is taken from
// memory.
TEST_F(LocalizationTest, ClearingStartsAgainFromResWithoutPilingUpSuffixes)
{
    rebuild("en");
    Localization::getInstance()->setSearchPaths({"/csbFile"});
    // The language switch: store the new code, clear, add the sub-directories again.
    SettingsStore::getInstance()->setStringForKey("languageCode", "zh");
    Localization::getInstance()->clearSearchPath();
    Localization::getInstance()->clearSearchPath();
    Localization::getInstance()->setSearchPaths({"/csbFile"});
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
              (Paths{"res-normal-zh", "res-normal", "fonts", "res-normal-zh/csbFile", "res-normal/csbFile",
                     "fonts/csbFile"}));
    EXPECT_TRUE(logged("Localization::_initSearchPath() searchPath =  res-normal-zh"));
}

struct QualityCase {
    const char* name;
    float width, height;
    int resolutionType;
    Paths paths;
};

class LocalizationQuality : public LocalizationTest, public ::testing::WithParamInterface<QualityCase> {};

// Both conditions are needed: the large frame with type 0 and the small frame with type 1 each get
// the normal folders. When HD applies, its folders go in front and the normal ones stay behind
// them as a fallback. The view and the type must be set before rebuild(), which reads them.
TEST_P(LocalizationQuality, HDNeedsALargeFrameAndTheHDResolutionType)
{
    const QualityCase& c = GetParam();
    engine::GLView* view = engine::GLView::create("lumoGL");
    view->setFrameSize(c.width, c.height);
    engine::Director::getInstance()->setOpenGLView(view);
    lumoFramework::RESOLUTION_TYPE = c.resolutionType;
    EXPECT_EQ(rebuild("en"), c.paths);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, LocalizationQuality,
    ::testing::Values(
        QualityCase{"LargeHD", 1536, 2048, 1, {"res-hd-en", "res-hd", "res-normal-en", "res-normal", "fonts"}},
        QualityCase{"LargeNotHD", 2048, 1536, 0, {"res-normal-en", "res-normal", "fonts"}},
        QualityCase{"SmallHD", 1080, 1920, 1, {"res-normal-en", "res-normal", "fonts"}}),
    [](const ::testing::TestParamInfo<QualityCase>& info) { return std::string(info.param.name); });

// Unlike a readable file with a bad code, which gives English, a file that can't be parsed counts
// as nothing stored, so the system's "zh" is chosen. The second reload() proves that the broken
// file was replaced by one that can be read.
TEST_F(LocalizationTest, AnUnreadableSettingsFileChoosesTheSystemLanguageAgain)
{
    std::ofstream(SettingsStore::getInstance()->getFilePath()) << "\x01\x02 not a property list";
    SettingsStore::getInstance()->reload();
    EXPECT_EQ(rebuild("zh").front(), "res-normal-zh");
    SettingsStore::getInstance()->reload();
    EXPECT_EQ(SettingsStore::getInstance()->getStringForKey("languageCode"), "zh") << "written whole again";
}

// The expected texts belong to rows of the strings table in the fixture assets, so a change to
// either has to be made in both.
struct StringCase {
    const char* name;
    int id;
    const char* chinese;
    const char* english;
};

class LocalizationStrings : public LocalizationTest, public ::testing::WithParamInterface<StringCase> {};

// The table is loaded once and only the stored code changes between the lookups. Both languages
// must therefore be in memory, with getString() picking one at each call. rebuild() comes first
// because the table is found through the search paths.
TEST_P(LocalizationStrings, TakesTheTextOfTheCurrentLanguage)
{
    const StringCase& c = GetParam();
    rebuild("en");
    Localization* localization = Localization::getInstance();
    localization->loadResouce();
    SettingsStore::getInstance()->setStringForKey("languageCode", "zh");
    EXPECT_EQ(localization->getString(c.id), c.chinese);
    SettingsStore::getInstance()->setStringForKey("languageCode", "en");
    EXPECT_EQ(localization->getString(c.id), c.english);
}

INSTANTIATE_TEST_SUITE_P(Table, LocalizationStrings,
                         ::testing::Values(StringCase{"Plain", 1, "你好", "Hello"},
                                           StringCase{"FirstOfTwoRowsWins", 12, "第一", "first"},
                                           StringCase{"ShortRowHasEmptyTexts", 7, "", ""},
                                           // "abc" and "" both read as id 0; the first of them wins.
                                           StringCase{"UnparseableIdIsZero", 0, "零", "zero"},
                                           StringCase{"QuotedComma", 5, "逗号,中", "comma"},
                                           StringCase{"HugeIdHeldAtTheEnd", INT_MAX, "大", "big"}),
                         [](const ::testing::TestParamInfo<StringCase>& info) { return std::string(info.param.name); });

// getString() also sets the font in GameData, even when the id is missing. The Chinese lookup
// comes first, so the English font seen after the failed lookup of 404 must have been set by that
// lookup. The code "fr" is stored without rebuilding the paths, so nothing corrects it to "en"
// before the lookup.
TEST_F(LocalizationTest, EveryLookupHandsTheLanguageFontToGameData)
{
    rebuild("en");
    Localization* localization = Localization::getInstance();
    localization->loadResouce();
    SettingsStore::getInstance()->setStringForKey("languageCode", "zh");
    localization->getString(1);
    EXPECT_EQ(GameData::getInstance()->getLanguageFont(), "assets_ld/xiaoxin.ttf");
    SettingsStore::getInstance()->setStringForKey("languageCode", "en");
    localization->getString(404);
    EXPECT_EQ(GameData::getInstance()->getLanguageFont(), "assets_ld/SF_Wonder_Comic_Bold.ttf") << "a miss too";

    // A code of neither language gives no text and leaves the font.
    SettingsStore::getInstance()->setStringForKey("languageCode", "fr");
    EXPECT_EQ(localization->getString(1), "");
    EXPECT_EQ(GameData::getInstance()->getLanguageFont(), "assets_ld/SF_Wonder_Comic_Bold.ttf");
    EXPECT_FALSE(localization->isChinese());
}

TEST_F(LocalizationTest, AMissingIdIsLoggedAndReadsEmpty)
{
    rebuild("en");
    Localization::getInstance()->loadResouce();
    EXPECT_EQ(Localization::getInstance()->getString(404), "");
    EXPECT_TRUE(logged("Localization--> can't find string by id : 404, please check config table."));
}

// Points the asset root at an empty folder before the paths are rebuilt, so loading finds no table
// and a lookup ends like one for an unknown id. Other tests load a table with "Hello" under id 1
// into the same singleton, so the empty text also requires that loading drops the old rows. SetUp
// restores the root for the next test.
TEST_F(LocalizationTest, AMissingTableLeavesEveryTextEmpty)
{
    TempDir emptyAssets;
    engine::FileUtils::getInstance()->setAssetRoot(emptyAssets.path());
    rebuild("en");
    Localization::getInstance()->loadResouce();
    EXPECT_EQ(Localization::getInstance()->getString(1), "");
    EXPECT_TRUE(logged("Localization--> can't find string by id : 1, please check config table."));
}

} // namespace
