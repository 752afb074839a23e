// The makeup studio's part of the default pack, read the way the studio reads it: its tool table
// through the search paths of both languages, every picture, icon folder and sound the table and the
// studio name, and the praise voices.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "assets/PackLaunch.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Image.h"
#include "support/TempDir.h"

using engine::FileUtils;

namespace {

constexpr const char* kTable = "configs/MakeUpConfig.csv";
constexpr int kGirls = 4;
// Eyelash pictures are numbered by style first and colour tool second, so style 2 with tool 7 is
// makeup/eyelash/2/7.png. Both numbers start at 1.
constexpr int kLashStyles = 5;
constexpr int kLashColourTools = 8;
// "en" has to stay first: the praise voice test stores the English bytes on its first pass and
// compares the next language with them.
const char* const kLanguages[] = {"en", "zh"};

using Row = std::map<std::string, std::string>;

// Both values are long to match %ld. A pattern with a single %ld leaves b unread, which printf
// allows, so one helper serves paths with one number and paths with two. Text beyond 255
// characters is cut off.
std::string format(const char* pattern, long a, long b = 0)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// "{a,b}" as its names, anything else as itself.
std::vector<std::string> groupNames(const std::string& text)
{
    // The size is tested first because front() and back() are undefined on an empty string. An
    // empty text therefore comes back as one empty name, not as an empty list.
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') return {text};
    std::vector<std::string> names;
    std::string inner = text.substr(1, text.size() - 2);
    size_t start = 0;
    // For "{a,b}" the inner text is "a,b": the comma at 1 yields "a" and moves start to 2, then no
    // comma is left and the loop ends. The last name has no comma after it, so it is added below
    // the loop.
    for (size_t comma; (comma = inner.find(',', start)) != std::string::npos; start = comma + 1)
        names.push_back(inner.substr(start, comma - start));
    names.push_back(inner.substr(start));
    return names;
}

// The studio's folder of a category's icons (the eye-shadow groups have their own).
std::string iconFolder(const std::string& category)
{
    // Groups are matched by their whole text, braces and order included. A group written in
    // another order would fall through to the last return and give a folder with braces in its
    // name.
    if (category == "{eye_shadow,close_eye_shadow}") return "content/makeup/eye_shadow/icon";
    if (category == "{bling_eye_shadow,close_bling_eye_shadow}") return "content/makeup/bling_eye_shadow/icon";
    return "res-normal/content/makeup/" + category + "/icon";
}

// SetUp launches nothing, because the tests differ in the languages they need. Each test calls
// launchIn before it looks up a file, and those that check both languages launch twice over the
// same writable folder.
class MakeupPackTest : public ::testing::Test {
protected:
    // Taken before a test launches the pack, so that TearDown can hand back the paths that stood
    // before it.
    void SetUp() override { _savedSearchPaths = FileUtils::getInstance()->getSearchPaths(); }
    void TearDown() override
    {
        assets_test::leavePack(_savedSearchPaths);
        engine::AutoreleasePool::getInstance().drain();
    }

    void launchIn(const std::string& language) { assets_test::launchPackIn(language, _writable.path()); }

    // Reads the table afresh on each call through the current search paths, so after a launch in
    // another language it has to be called again. Every row holds a key for each header column,
    // and callers use at(), so a renamed column throws and fails the test instead of reading as
    // empty.
    std::vector<Row> rows()
    {
        CSVParse* table = CSVParse::create(kTable, false);
        // ASSERT_NE returns without a value and can't be used in a function that returns rows. The
        // failure is recorded here, and the null check below returns an empty list.
        EXPECT_NE(table, nullptr);
        std::vector<Row> result;
        if (!table) return result;
        std::vector<std::string> header;
        // The header ends at its first empty cell, so a blank column name would hide the columns
        // after it. The loop counts on getData giving an empty string past the last column.
        for (unsigned c = 0; *table->getData(0, c); ++c) header.push_back(table->getData(0, c));
        for (unsigned r = 1; r < table->getRows(); ++r) {
            Row row;
            for (const std::string& name : header) row[name] = table->getDatas(r, name.c_str());
            result.push_back(row);
        }
        return result;
    }

    // Found through the search paths, not empty, and (for a picture) decodable.
    ::testing::AssertionResult found(const std::string& name)
    {
        FileUtils* files = FileUtils::getInstance();
        // A missing file is told apart from an empty one by asking for the path before the size,
        // so the failure message names the actual cause.
        if (files->fullPathForFilename(name).empty()) return ::testing::AssertionFailure() << name << " is missing";
        if (files->getFileSize(name) <= 0) return ::testing::AssertionFailure() << name << " is empty";
        // The length test keeps size() - 4 from wrapping around on short names. Extensions are
        // compared in lower case only; sounds, particle files and the like need just to exist and
        // hold bytes.
        if (name.size() > 4 && (name.substr(name.size() - 4) == ".png" || name.substr(name.size() - 4) == ".jpg")) {
            engine::Image* image = engine::Image::createWithImageFile(name);
            if (!image || image->getWidth() <= 0) return ::testing::AssertionFailure() << name << " does not decode";
        }
        return ::testing::AssertionSuccess();
    }

    testing_support::TempDir _writable;
    std::vector<std::string> _savedSearchPaths;
};

TEST_F(MakeupPackTest, TableIsCrLfWithoutByteOrderMarkAndMarksCoverageInColumn20)
{
    launchIn("en");
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(kTable);
    std::string text(bytes.begin(), bytes.end());
    // Stops the test on a tiny file, since the substr calls below need at least three bytes.
    ASSERT_GT(text.size(), 3u);
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            // Testing i > 0 first keeps i - 1 from wrapping around when the file begins with a
            // line feed.
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
        }
    }
    CSVParse* table = CSVParse::create(kTable, false);
    ASSERT_NE(table, nullptr);
    // Columns count from 0, so this is the 21st cell of the header row.
    EXPECT_EQ(std::string(table->getData(0, 20)), "sort");
    std::vector<Row> all = rows();
    ASSERT_FALSE(all.empty());
    for (const Row& row : all) {
        EXPECT_TRUE(row.at("sort") == "0" || row.at("sort") == "1") << row.at("tag") << ": " << row.at("sort");
    }
}

TEST_F(MakeupPackTest, EveryFileTheTableNamesIsFoundInBothLanguages)
{
    for (const char* language : kLanguages) {
        // The table is itself found through the search paths, so the launch comes before rows()
        // and each language is checked against the table it would load.
        launchIn(language);
        for (const Row& row : rows()) {
            for (const char* column : {"toolIconFle", "defaultImg", "selectImg", "useImg", "particle", "soundLoop",
                                       "soundClick", "brushPath"}) {
                const std::string& name = row.at(column);
                // An empty cell means the tool has no such picture, sound or particle, which is
                // allowed.
                if (name.empty()) continue;
                EXPECT_TRUE(found(name)) << language << ", " << row.at("tag") << ", " << column;
            }
            // A target that is a picture (the foam's bubble) rather than a category.
            const std::string& target = row.at("targetPath");
            if (target.find(".png") != std::string::npos) {
                EXPECT_TRUE(found(target)) << language;
            }
        }
    }
}

// What item n of a category is, by the logic that paints or puts it on.
std::vector<std::string> itemPictures(const std::string& logic, const std::string& category, long n)
{
    // A logic without a branch here leaves the list empty, and the caller fails on that, so a new
    // logic in the table needs its own rule.
    std::vector<std::string> pictures;
    if (logic == "Logic_10" || logic == "Logic_12" || logic == "MyLogic_4") {
        // The category becomes part of the printf pattern, so it must not contain a percent sign.
        pictures.push_back(format(("makeup/" + category + "/%ld.png").c_str(), n));
    } else if (logic == "Logic_Blink_Eye") {
        // One item paints every folder of the group: item 3 of "{a,b}" needs makeup/a/3.png and
        // makeup/b/3.png.
        for (const std::string& folder : groupNames(category))
            pictures.push_back(format(("makeup/" + folder + "/%ld.png").c_str(), n));
    } else if (logic == "Logic_10_Type") {
        // Here the item number comes last: item 2 needs a picture in each style's folder, from
        // 1/2.png to 5/2.png.
        for (long type = 1; type <= kLashStyles; ++type)
            pictures.push_back(format(("makeup/" + category + "/%ld/%ld.png").c_str(), type, n));
    } else if (logic == "OperateLogic") {
        // A dress-type item: its first part's picture, or its single picture.
        std::string first = format(("content/makeup/" + category + "/%ld_1.png").c_str(), n);
        std::string single = format(("content/makeup/" + category + "/%ld.png").c_str(), n);
        // With neither file present the single picture's name is returned, and the caller's
        // found() then reports it as missing.
        pictures.push_back(FileUtils::getInstance()->isFileExist(first) ? first : single);
    }
    return pictures;
}

TEST_F(MakeupPackTest, EveryCategoryHoldsIconsOneToNAndTheirItems)
{
    launchIn("en");
    std::map<std::string, std::string> logicOf;
    for (const Row& row : rows()) {
        const std::string& category = row.at("targetPath");
        if (category.empty() || category.find(".png") != std::string::npos) continue;
        // Several tools may share a category; it is kept once, with the logic of the last row that
        // names it.
        logicOf[category] = row.at("logic");
    }
    ASSERT_EQ(logicOf.size(), 13u);
    for (const auto& [category, logic] : logicOf) {
        SCOPED_TRACE(category);
        std::string folder = iconFolder(category);
        std::string fullFolder = FileUtils::getInstance()->fullPathForFilename(folder);
        ASSERT_FALSE(fullFolder.empty()) << folder;
        std::set<std::string> names;
        // Every entry counts, hidden files and sub-folders too, because the count below sets how
        // many icons are expected.
        for (const auto& entry : std::filesystem::directory_iterator(fullFolder)) names.insert(entry.path().filename());
        // The studio takes the folder's file count as its number of icons.
        long count = static_cast<long>(names.size());
        ASSERT_GT(count, 0);
        std::set<std::string> numbered;
        // Comparing whole sets catches gaps as well as strays: 1.png, 2.png and 4.png make a count
        // of 3, so 3.png is expected and 4.png is one too many.
        for (long n = 1; n <= count; ++n) numbered.insert(format("%ld.png", n));
        EXPECT_EQ(names, numbered) << "only 1.png .. n.png";
        for (long n = 1; n <= count; ++n) {
            EXPECT_TRUE(found(format((folder + "/%ld.png").c_str(), n)));
            std::vector<std::string> items = itemPictures(logic, category, n);
            ASSERT_FALSE(items.empty()) << "no rule for the items of " << logic;
            for (const std::string& item : items) {
                EXPECT_TRUE(found(item));
            }
        }
    }
    // The shared screens show the 22nd hairstyle's icon after a rating.
    EXPECT_TRUE(found("content/makeup/hair/icon/22.png"));
}

TEST_F(MakeupPackTest, EveryFileTheStudioNamesIsFoundInBothLanguages)
{
    std::vector<std::string> names = {"animation/make/make up.ExportJson",
                                      "bg/makeup_bg.jpg",
                                      "content/public/table.png",
                                      "content/public/table_sub.png",
                                      "content/public/point_1.png",
                                      "content/public/point_2.png",
                                      "assets_ld/cupakce/cupcake_popup_bg.png",
                                      "res-normal/assets_ld/public/icon_select.png",
                                      "content/makeup/nail_remover.png",
                                      "content/makeup/cotton_d.png",
                                      "content/makeup/cotton_s.png",
                                      "content/brush/solid_brush_48.png",
                                      "sounds/tool/cotton_use.mp3",
                                      "sounds/tool/select1.mp3",
                                      "content/makeup/eyebrow_indicate.png",
                                      "content/makeup/eyeliner_indicate.png",
                                      "content/makeup/eyeshadow_indicate.png",
                                      "particle/change_light.plist",
                                      "particle/choose_bling.plist",
                                      "particle/dressup_star.plist",
                                      "sounds/bg/Kids Birthday.mp3",
                                      "sounds/voice/make_leadinline.mp3"};
    for (const char* part : {"hair_1", "hair_2", "hair_3", "lip_1", "white"})
        names.push_back(std::string("content/makeup/tp/") + part + ".png");
    for (long girl = 1; girl <= kGirls; ++girl) {
        // Each part still holds its %ld when the path is put together; format fills in the girl's
        // number afterwards.
        for (const char* part :
             {"h_head_%ld", "h_model_%ld", "h_eye_%ld", "h_close_eye_%ld", "h_brow_%ld", "eyelid_%ld"})
            names.push_back(format((std::string("content/makeup/tp/") + part + ".png").c_str(), girl));
    }
    for (long style = 1; style <= kLashStyles; ++style) {
        names.push_back(format("makeup/eyelashes/%ld/1.png", style));
        for (long tool = 1; tool <= kLashColourTools; ++tool) {
            names.push_back(format("makeup/eyelash/%ld/%ld.png", style, tool));
            names.push_back(format("content/makeup/eyelash/%ld/%ld.png", style, tool));
        }
    }
    // The names are the same in both languages, so the list is built once and only the search
    // paths change between passes.
    for (const char* language : kLanguages) {
        launchIn(language);
        for (const std::string& name : names) {
            EXPECT_TRUE(found(name)) << language;
        }
    }
}

TEST_F(MakeupPackTest, ParticlesFindTheirTexture)
{
    launchIn("en");
    for (const char* plist :
         {"particle/change_light.plist", "particle/choose_bling.plist", "particle/dressup_star.plist"}) {
        SCOPED_TRACE(plist);
        engine::ValueMap values = FileUtils::getInstance()->getValueMapFromFile(plist);
        ASSERT_TRUE(values.count("textureFileName"));
        // The texture name in the file is taken relative to the particle folder, where the file
        // itself lies.
        EXPECT_TRUE(found("particle/" + values.at("textureFileName").asString()));
        EXPECT_GT(values.at("maxParticles").asInt(), 0);
        EXPECT_GT(values.at("duration").asFloat(), 0.0f) << "a burst that ends, not an endless emitter";
    }
}

TEST_F(MakeupPackTest, PraiseVoicesSpeakEachLanguageFromTheLanguageFolder)
{
    const std::vector<std::string> voices = {"it_fits_me_perfectly.mp3",
                                             "splendid.mp3",
                                             "gorgeous.mp3",
                                             "you_always_choose_best_for_me.mp3",
                                             "it_looks_perfect_on_me.mp3",
                                             "my_favourite_color_2.mp3",
                                             "classy.mp3",
                                             "i_look_different_now.mp3",
                                             "love_it_so_much.mp3",
                                             "wow_stunning.mp3",
                                             "this_is_made_for_me.mp3",
                                             "charming.mp3",
                                             "perfect.mp3",
                                             "elegant.mp3",
                                             "stunning.mp3"};
    std::map<std::string, std::vector<uint8_t>> english;
    for (const char* language : kLanguages) {
        launchIn(language);
        for (const std::string& voice : voices) {
            std::string name = "sounds/voice/" + voice;
            SCOPED_TRACE(std::string(language) + ": " + name);
            ASSERT_TRUE(found(name));
            std::string path = FileUtils::getInstance()->fullPathForFilename(name);
            // A voice found in a folder shared by the languages would pass found() but fail here:
            // for "en" the path has to contain "/res-normal-en/".
            EXPECT_NE(path.find(std::string("/res-normal-") + language + "/"), std::string::npos) << path;
            std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(name);
            if (std::string(language) == "en") {
                english[voice] = bytes;
            } else {
                // This means something only once the English pass has run. Otherwise operator[]
                // would insert an empty entry, and any voice would differ from it.
                EXPECT_NE(bytes, english[voice]) << "the same bytes in both languages";
            }
        }
    }
}

} // namespace
