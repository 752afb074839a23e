// The generated default pack, read the way the game reads it: through the language's search paths,
// the strings table reader, the picture decoder and the font loader.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "LumoFramework/Localization.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "LumoFramework/ZembraLibrary/utils/FileUtility.h"
#include "assets/PackLaunch.h"
#include "engine/app/Application.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/renderer/Image.h"
#include "engine/text/TrueTypeFont.h"
#include "engine/text/Utf8.h"
#include "support/TempDir.h"

using engine::FileUtils;
using lumoFramework::Localization;

namespace {

// The smallest application the tests can hold: its launch hook does no work and only reports
// success. The fixture keeps one as a member, so an Application object exists from before a test's
// body until after its TearDown.
class TestApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// Files the start-up road names, by the names the game asks for.
struct NamedFile {
    const char* name;
    // Found in the language's own folder (it holds words), not in the common one.
    bool perLanguage;
};

// Two tests walk this table. The flag decides which folder a name must resolve into, and also
// which names are compared between the two languages, so a wrong flag shows up as a wrong folder.
const NamedFile kNamedFiles[] = {
    {"configs/strings.csv", false},
    {"bg/default/logo.png", true},
    {"bg/default/tamvo_logo.png", false},
    {"content/public/guidance.png", false},
    {"sound/voice/VO_001.mp3", true},
    {"sound/default/titlesound.mp3", false},
    {"sounds/ui/bt_common.mp3", false},
    {"sounds/voice/make_leadinline.mp3", true},
    {"assets_ld/xiaoxin.ttf", false},
    {"assets_ld/SF_Wonder_Comic_Bold.ttf", false},
    // The home screen that the splash hands over to.
    {"sounds/voice/title.mp3", true},
    {"sounds/bg/Vuraza Zerud.mp3", false},
    {"sounds/ui/bt_play.mp3", false},
    {"sounds/ui/button2.mp3", false},
    {"ui/home/title.png", true},
    {"particle/play.plist", false},
    {"particle/integralWall.plist", false},
    // The settings popup and the rate-us prompt.
    {"ui/rate/ask.png", true},
    {"sounds/ui/bt_pop.mp3", false},
    {"sounds/ui/close.mp3", false},
    // The dress-up studio's tabs carry their names.
    {"content/dress/tab/top.png", true},
    {"content/dress/tab/necklace_h.png", true},
};

// Ids the launch, the hub, the settings popup and the reward screens take from the strings table.
std::vector<int> screenStringIds()
{
    // Gives 34 ids: 19 from the first range, 11 from the second and four single ones. 12020, 12021
    // and 12033 fall in the gaps, so the texts test does not look them up.
    std::vector<int> ids;
    for (int id = 12001; id <= 12019; ++id) ids.push_back(id);
    for (int id = 12022; id <= 12032; ++id) ids.push_back(id);
    for (int id : {12034, 12047, 12048, 12049}) ids.push_back(id);
    return ids;
}

// The pack as the game sees it after launch in one language.
class AssetPackTest : public ::testing::Test {
protected:
    // Undoes what a test leaves in process-wide state. gtest calls this even when an ASSERT has
    // ended the body early, which is why the cleanup sits here and not at the end of each test.
    void TearDown() override
    {
        // One test installs an observer that writes to a vector local to its body. That vector is
        // gone by now, so the observer must go before anything else logs.
        engine::setLogObserver(nullptr);
        engine::Application::setLanguageOverride("");
        engine::AutoreleasePool::getInstance().drain();
    }

    // May be called several times in one test. Names resolve for the language launched last, so
    // whatever is read for a language has to be read before the next call.
    void launchIn(const std::string& language) { assets_test::launchPackIn(language, _writable.path()); }

    std::string resolve(const std::string& name) { return FileUtils::getInstance()->fullPathForFilename(name); }

    std::vector<uint8_t> bytes(const std::string& name) { return FileUtils::getInstance()->getDataFromFile(name); }

    TestApp _app;
    testing_support::TempDir _writable;
};

TEST_F(AssetPackTest, EveryNamedFileIsFoundInBothLanguages)
{
    for (const char* language : {"en", "zh"}) {
        launchIn(language);
        for (const NamedFile& file : kNamedFiles) {
            SCOPED_TRACE(std::string(language) + ": " + file.name);
            std::string path = resolve(file.name);
            ASSERT_FALSE(path.empty());
            EXPECT_GT(FileUtils::getInstance()->getFileSize(file.name), 0);
            // For "zh" a per-language file must lie under "/res-normal-zh/". The closing slash in
            // "/res-normal/" matters: without it the common folder's name would also match inside
            // "/res-normal-zh/".
            std::string folder = file.perLanguage ? std::string("/res-normal-") + language + "/" : "/res-normal/";
            // rfind with position 0 can only match at the start, so this is a prefix test. Fonts
            // replace either folder chosen above.
            if (std::string(file.name).rfind("assets_ld/", 0) == 0) folder = "/fonts/";
            EXPECT_NE(path.find(folder), std::string::npos) << path;
        }
    }
}

TEST_F(AssetPackTest, LanguageCopiesSpeakTheirOwnLanguage)
{
    for (const NamedFile& file : kNamedFiles) {
        if (!file.perLanguage) continue;
        SCOPED_TRACE(file.name);
        launchIn("en");
        // Copied out before the second launch, because the same name then leads to the other
        // language's file.
        std::vector<uint8_t> english = bytes(file.name);
        launchIn("zh");
        std::vector<uint8_t> chinese = bytes(file.name);
        // An empty English file would differ from any real Chinese one and pass the comparison
        // below.
        ASSERT_FALSE(english.empty());
        EXPECT_FALSE(english == chinese) << "the same bytes in both languages";
    }
}

TEST_F(AssetPackTest, PreloadedSoundFoldersHoldSounds)
{
    for (const char* language : {"en", "zh"}) {
        launchIn(language);
        for (const char* folder : {"sounds/ui", "sounds/voice", "sounds/tool"}) {
            SCOPED_TRACE(std::string(language) + ": " + folder);
            std::vector<std::string> sounds = FileUtility::getSoundFileName(folder);
            // An empty list would let the loop below pass without checking a sound.
            ASSERT_FALSE(sounds.empty());
            for (const std::string& sound : sounds) {
                EXPECT_TRUE(FileUtils::getInstance()->isFileExist(sound)) << sound;
            }
        }
        std::vector<std::string> ui = FileUtility::getSoundFileName("sounds/ui");
        // The listed names carry their folder, in the same form the game asks for, so they can be
        // passed on as they are. A bare "bt_common.mp3" would fail here.
        EXPECT_NE(std::find(ui.begin(), ui.end(), "sounds/ui/bt_common.mp3"), ui.end());
    }
}

TEST_F(AssetPackTest, StringsTableHasCrLfLinesAndNoByteOrderMark)
{
    launchIn("en");
    std::vector<uint8_t> table = bytes("configs/strings.csv");
    std::string text(table.begin(), table.end());
    // Also guards the size() - 2 below, which would wrap round on a text shorter than two bytes
    // and make substr throw.
    ASSERT_GE(text.size(), 3u);
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(text.rfind("id,string_zh,string_en\r\n", 0), 0u) << "header row";
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // Checks the pairing from both sides: each LF needs a CR before it and each CR an LF after it.
    // In "a\nb" the LF at byte 1 follows 'a' and fails. The index tests keep the first and last
    // byte from reaching outside the text.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
        }
        if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }
}

TEST_F(AssetPackTest, EveryScreenStringHasBothTextsOnce)
{
    launchIn("en");
    std::vector<std::string> log;
    // Installed after the launch, so that only lines logged from here on count, not those of the
    // launch itself.
    engine::setLogObserver([&log](const std::string& line) { log.push_back(line); });
    Localization* localization = Localization::getInstance();
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    for (int id : screenStringIds()) {
        SCOPED_TRACE(id);
        // The language is switched through the setting alone, without a second launch, so both
        // texts of an id are fetched from the same running state.
        settings->setStringForKey("languageCode", "zh");
        std::string chinese = localization->getString(id);
        settings->setStringForKey("languageCode", "en");
        std::string english = localization->getString(id);
        ASSERT_FALSE(chinese.empty());
        ASSERT_FALSE(english.empty());
        bool chineseHasHan = false;
        // One character in the range U+4E00 to U+9FFF is enough, so a Chinese text may also hold
        // digits, Latin letters or punctuation.
        for (char32_t c : engine::utf8ToUtf32(chinese)) chineseHasHan |= (c >= 0x4E00 && c <= 0x9FFF);
        EXPECT_TRUE(chineseHasHan) << chinese;
        for (char32_t c : engine::utf8ToUtf32(english)) {
            // English texts must be plain ASCII: a curly apostrophe, U+2019, fails just as a
            // Chinese character does.
            EXPECT_LT(c, 0x80u) << english;
        }
    }
    // The streamed log.front() is evaluated only when the check fails, and then the log has at
    // least one line.
    EXPECT_TRUE(log.empty()) << log.front();

    // A repeated id would hide its second row's texts.
    CSVParse* table = CSVParse::create("configs/strings.csv", false);
    ASSERT_NE(table, nullptr);
    std::set<std::string> ids;
    // Row 0 is the header. insert() reports false for an id already in the set, so the failure
    // names the second row that uses it. Ids are compared as text.
    for (unsigned row = 1; row < table->getRows(); ++row) {
        EXPECT_TRUE(ids.insert(table->getDatas(row, "id")).second) << "id " << table->getDatas(row, "id");
    }
}

TEST_F(AssetPackTest, UiFontsDrawEveryCharacterOfTheStringsTable)
{
    launchIn("zh");
    CSVParse* table = CSVParse::create("configs/strings.csv", false);
    ASSERT_NE(table, nullptr);
    for (const char* name :
         {"assets_ld/xiaoxin.ttf", "assets_ld/SF_Wonder_Comic_Bold.ttf", "assets_ld/POETSENONE-REGULAR.ttf"}) {
        SCOPED_TRACE(name);
        engine::TrueTypeFont* font = engine::TrueTypeFont::create(name);
        ASSERT_NE(font, nullptr);
        // Covers both columns of every data row, not just the ids the screens use, so a new text
        // with a character the fonts lack fails here. An empty cell adds no characters.
        for (unsigned row = 1; row < table->getRows(); ++row) {
            for (const char* column : {"string_zh", "string_en"}) {
                for (char32_t c : engine::utf8ToUtf32(table->getDatas(row, column))) {
                    EXPECT_TRUE(font->hasGlyph(c)) << "U+" << std::hex << static_cast<uint32_t>(c) << " in row " << row;
                }
            }
        }
    }
}

// The three UI fonts are one font file: one copy in the pack, reached by each of its names.
TEST_F(AssetPackTest, TheUiFontsAreOneFileInThePack)
{
    // Looks at the pack's folder on disk directly, not through the game's search paths, so no
    // launch is needed.
    const std::filesystem::path fonts = std::filesystem::path(SALON_ASSET_DIR) / "fonts/assets_ld";
    std::set<std::filesystem::path> files;
    for (const char* name : {"xiaoxin.ttf", "SF_Wonder_Comic_Bold.ttf", "POETSENONE-REGULAR.ttf"}) {
        ASSERT_TRUE(std::filesystem::is_regular_file(fonts / name)) << name;
        // canonical() follows symbolic links, so names that link to one file collapse into one
        // entry. Separate copies keep their own paths and make the set larger than one, even with
        // equal bytes.
        files.insert(std::filesystem::canonical(fonts / name));
    }
    EXPECT_EQ(files.size(), 1u);
}

// An expected picture: the language to launch in, the name to ask for and the exact decoded size
// in pixels. The transparent pictures and the JPEG backgrounds share it.
struct PictureCase {
    const char* language;
    const char* name;
    int width, height;
};

// The size each is drawn at on the 640 x 960 design (sprites at scale 1).
const PictureCase kPictures[] = {
    {"en", "bg/default/logo.png", 480, 440},
    {"zh", "bg/default/logo.png", 480, 440},
    {"en", "bg/default/tamvo_logo.png", 360, 140},
    {"en", "content/public/guidance.png", 100, 120},
};

TEST_F(AssetPackTest, PicturesDecodeAtTheirSizeAndShowSomething)
{
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(std::string(c.language) + ": " + c.name);
        launchIn(c.language);
        engine::Image* image = engine::Image::createWithImageFile(c.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getWidth(), c.width);
        EXPECT_EQ(image->getHeight(), c.height);
        EXPECT_TRUE(image->hasAlpha());
        // Drawn on the splash's white or over a screen: a clear background around a coloured figure.
        EXPECT_EQ(image->getPixel(0, c.height - 1).a, 0) << "a corner shows through";
        size_t opaque = 0;
        std::set<uint32_t> colours;
        // The walk takes four bytes per pixel, with alpha in the fourth.
        const unsigned char* p = image->getData();
        size_t pixels = static_cast<size_t>(c.width) * c.height;
        for (size_t i = 0; i < pixels; ++i, p += 4) {
            // Only fully opaque pixels count, so soft edges add neither area nor extra colours.
            if (p[3] < 255) continue;
            ++opaque;
            // Keeps the top four bits of each channel, so near shades merge: F3 82 10 becomes F81.
            // Slight noise in a flat colour therefore rarely passes for several colours.
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
        // More than a fifth of the area must be solid: for 480 x 440 that is over 42240 of 211200
        // pixels.
        EXPECT_GT(opaque, pixels / 5);
        EXPECT_GE(colours.size(), 6u) << "several colours, not a flat shape";
    }
}

// An MP3 file walked frame by frame: the stream's length, or a negative value at the first bad header.
// The backgrounds the game asks for by ".jpg" names, at the size their screens draw them.
const PictureCase kJpegBackgrounds[] = {
    {"en", "bg/dress.jpg", 720, 1280},    {"en", "bg/cake_bg.jpg", 640, 1136}, {"en", "bg/nail_bg.jpg", 640, 960},
    {"en", "bg/makeup_bg.jpg", 640, 1136}, {"en", "bg.jpg", 640, 960},
};

TEST_F(AssetPackTest, TheBackgroundsNamedJpgHoldJpegData)
{
    launchIn("en");
    for (const PictureCase& c : kJpegBackgrounds) {
        SCOPED_TRACE(c.name);
        // The raw bytes are checked as well as the decoder's verdict below, so a PNG under a
        // ".jpg" name fails at its first bytes.
        const std::vector<uint8_t> data = bytes(c.name);
        ASSERT_GE(data.size(), 3u);
        EXPECT_TRUE(data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) << "JPEG's start of image";
        engine::Image* image = engine::Image::createWithImageFile(c.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getFileFormat(), engine::Image::Format::Jpeg);
        EXPECT_EQ(image->getWidth(), c.width);
        EXPECT_EQ(image->getHeight(), c.height);
        std::set<uint32_t> colours;
        const unsigned char* p = image->getData();
        // Four bytes per pixel here too, although JPEG has no alpha. Every pixel counts, since a
        // background has no transparent part to skip.
        for (size_t i = 0; i < static_cast<size_t>(c.width) * c.height; ++i, p += 4)
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        EXPECT_GE(colours.size(), 6u) << "a drawn background, not a flat colour";
    }
}

// Adds up the playing time frame by frame, each header giving the distance to the next. Returns -1
// for a bad header, for data without a frame, and when the last frame does not end exactly at the
// end of the data.
double mp3Seconds(const std::vector<uint8_t>& data)
{
    static const int kBitrates[2][16] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1}, // MPEG-1 layer III
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1}}; // MPEG-2 and 2.5
    // Indexed by the header's two version bits: 0 is MPEG-2.5, 2 is MPEG-2 and 3 is MPEG-1. Row 1
    // is the reserved value; its zeros must never be reached, as the rate is a divisor below.
    static const int kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    size_t at = 0;
    // Skips a leading ID3v2 tag. Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, and with the
    // 10-byte tag header the first frame is expected at 267.
    if (data.size() >= 10 && data[0] == 'I' && data[1] == 'D' && data[2] == '3') {
        // Tag size: four 7-bit bytes, plus a footer when flagged.
        at = 10 + ((data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 | (data[9] & 0x7F));
        if (data[5] & 0x10) at += 10;
    }
    double seconds = 0;
    int frames = 0;
    // A frame header is four bytes, so fewer than that left over ends the walk, and the final
    // check then rejects the leftover.
    while (at + 4 <= data.size()) {
        if (data.size() - at == 128 && data[at] == 'T' && data[at + 1] == 'A' && data[at + 2] == 'G') break;
        const uint8_t* h = &data[at];
        int version = (h[1] >> 3) & 3, layer = (h[1] >> 1) & 3, bitrateIndex = h[2] >> 4, rateIndex = (h[2] >> 2) & 3;
        // Requires the eleven set sync bits and layer bits 01, which mean Layer III. Refusing
        // version 1 and rate index 3 here also keeps the table lookups below within valid entries.
        if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0 || version == 1 || layer != 1 || rateIndex == 3) return -1;
        int kbps = kBitrates[version == 3 ? 0 : 1][bitrateIndex];
        // Index 0 (free format) and index 15 (invalid) give no bitrate, and without one the
        // frame's length cannot be worked out.
        if (kbps <= 0) return -1;
        int rate = kRates[version][rateIndex];
        int samples = version == 3 ? 1152 : 576;
        // The multiplications come before the division to round down only once. At 128 kbps and
        // 44100 Hz: 1152 / 8 = 144, times 128000 is 18432000, divided by 44100 gives 417 bytes, or
        // 418 with the padding bit set.
        at += samples / 8 * kbps * 1000 / rate + ((h[2] >> 1) & 1);
        // The time depends on samples and rate, not on bitrate, so variable-bitrate files add up
        // correctly. A 44100 Hz MPEG-1 frame lasts about 0.026 s.
        seconds += static_cast<double>(samples) / rate;
        ++frames;
    }
    // A file cut off inside its last frame has moved the position past the end, so the equality
    // fails.
    return frames > 0 && at == data.size() ? seconds : -1;
}

// The bounds are inclusive and apply in both languages, so they must be wide enough for the
// English and the Chinese recording of a voice.
struct SoundCase {
    const char* name;
    double minSeconds, maxSeconds;
};

const SoundCase kSounds[] = {
    {"sounds/ui/bt_common.mp3", 0.03, 0.5},
    {"sounds/ui/bt_play.mp3", 0.1, 1.5},
    {"sounds/ui/button2.mp3", 0.03, 0.5},
    {"sounds/tool/select1.mp3", 0.05, 0.5},
    {"sound/default/titlesound.mp3", 1.0, 4.0},
    {"sounds/bg/Vuraza Zerud.mp3", 8.0, 60.0},
    {"sound/voice/VO_001.mp3", 0.5, 3.0},
    // The home screen marks the title voice as playing for 4 s: it must be over by then.
    {"sounds/voice/title.mp3", 0.5, 4.0},
    {"sounds/voice/make_leadinline.mp3", 0.5, 6.0},
};

TEST_F(AssetPackTest, SoundsAreWholeMp3StreamsOfFittingLength)
{
    for (const char* language : {"en", "zh"}) {
        launchIn(language);
        for (const SoundCase& c : kSounds) {
            SCOPED_TRACE(std::string(language) + ": " + c.name);
            double seconds = mp3Seconds(bytes(c.name));
            // The -1 of a broken stream stops the test here, before it could be reported as merely
            // too short.
            ASSERT_GT(seconds, 0) << "not a clean MP3 stream";
            EXPECT_GE(seconds, c.minSeconds);
            EXPECT_LE(seconds, c.maxSeconds);
        }
    }
}

} // namespace
