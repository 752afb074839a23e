// The whole game played end to end by the tours, as a user would in a new process: everything it asks
// for is in the pack, the Chinese run shows Chinese texts, and a later launch shows what the first saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "SalonRun.h"
#include "TourParts.h"
#include "engine/base/Color.h"
#include "engine/renderer/Image.h"
#include "support/TempDir.h"

using namespace salon_run;
using testing_support::TempDir;

namespace {

// How the game says that it asked for something that is not there.
struct MissingMark {
    const char* what;
    const char* pattern;
};

const MissingMark kMissingMarks[] = {
    {"a file", R"(^FileUtils: cannot find )"},
    {"a file", R"(^TextureCache::addImage(Async)?: no picture )"},
    {"a file", R"(^Layout: file ".*" not found)"},
    {"a file", R"(^AudioEngine: cannot find the sound )"},
    {"a file", R"(^ArmatureReader: .*: no such file)"},
    {"a file", R"(^(SkeletonReader|Atlas): cannot find )"},
    {"a file", R"(^ParticleSystem: cannot find the particle file )"},
    {"a file", R"(^Widget: cannot load picture )"},
    {"a file", R"(^TextAtlas: cannot load character map )"},
    {"a file", R"(^not found img:)"},
    {"a file", R"(^\w+: .*(does not load|not loaded)$)"},
    {"a layout node", R"(^Timeline: no node )"},
    {"a layout node", R"(^\w+: \S+\.(csb|json) has no )"},
    {"a layout node", R"(^\w+: no \S+ in \S+\.(csb|json))"},
    {"a layout node", R"(^not found (skin|slot|attachment))"},
    {"an effect or logic name", R"(^没有找到名为.*的(效果|逻辑)$)"},
};

// What the game asks for and must not find, each with its reason: the one list of them. A marked line
// is let through when it ends with the exception's name (a pattern), the whole name.
struct AllowedAbsence {
    const char* ending;
    const char* reason;
};

const AllowedAbsence kAllowedAbsences[] = {
    {"AudioEngine: cannot find the sound sounds/voice/",
     "an empty entry of the makeup studio's voice lists plays the bare folder name, on purpose"},
    {R"(content/(dress|makeup)/[a-z ]+/\d+_[2-7]\.png)",
     "an item's parts past the first are looked for on each of its type's slots, and a part the item does not "
     "have is missing on purpose: its slot is hidden"},
    {R"(makeup/jam/\d+\.png)",
     "the cupcake studio's jam tools look up \"makeup/jam/<i>.png\", which the game requires to be absent"},
    {R"(makeup/cream/1/\d+\.png)",
     "the cupcake studio's first cream tool looks up \"makeup/cream/1/<i>.png\", which the game requires to be "
     "absent"},
};

// An item's first part ("<i>_1.png") is looked for before its whole picture ("<i>.png"): when the
// pack has the whole picture, the first lookup missing is how the game finds it.
bool isFirstPartOfAWholePicture(const std::string& line)
{
    static const std::regex firstPart(R"~(((res-normal/)?content/[^"]+/\d+)_1\.png"?$)~");
    std::smatch found;
    if (!std::regex_search(line, found, firstPart)) return false;
    std::string whole = found[1].str() + ".png";
    if (whole.rfind("res-normal/", 0) != 0) whole = "res-normal/" + whole;
    return std::ifstream(std::string(SALON_ASSET_DIR) + "/" + whole).good();
}

// Every line of the output that says something was not there, but for the allowed absences.
std::vector<std::string> missingNames(const std::string& output)
{
    std::vector<std::regex> marks, allowed;
    for (const MissingMark& m : kMissingMarks) marks.emplace_back(m.pattern);
    auto allow = [&](const AllowedAbsence& a) { allowed.emplace_back(std::string("(^|[ \"/])") + a.ending + "\"?$"); };
    for (const AllowedAbsence& a : kAllowedAbsences) allow(a);
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bool marked =
            std::any_of(marks.begin(), marks.end(), [&](const std::regex& r) { return std::regex_search(line, r); });
        if (!marked) continue;
        bool excused = std::any_of(allowed.begin(), allowed.end(),
                                   [&](const std::regex& r) { return std::regex_search(line, r); });
        if (!excused && !isFirstPartOfAWholePicture(line)) found.push_back(line);
    }
    return found;
}

TEST(WholeTourMarks, EveryKindOfMissingNameIsCaughtAndOnlyTheAllowedAbsencesPass)
{
    const std::string output =
        "FileUtils: cannot find bg/none.png\n"
        "TextureCache::addImage: no picture \"content/dress/top/9_1.png\"\n"
        "Layout: file \"\" not found\n"
        "AudioEngine: cannot find the sound sounds/click.mp3\n"
        "GuidePopup: guide.csb has no btn_close\n"
        "MapScene: no Panel_1 in select_model.csb\n"
        "没有找到名为Using_99的效果\n"
        "没有找到名为Logic_99的逻辑\n"
        "AudioEngine: cannot find the sound sounds/voice/\n"
        "TextureCache::addImage: no picture \"res-normal/content/dress/dress/1_5.png\"\n"
        "TextureCache::addImage: no picture \"res-normal/content/makeup/earrings/2_1.png\"\n"
        "TextureCache::addImage: no picture \"content/dress/top/1_1.png\"\n"
        "FileUtils: cannot find makeup/jam/3.png\n"
        "TextureCache::addImage: no picture \"makeup/cream/1/2.png\"\n"
        "FileUtils: cannot find makeup/jam/3.png.bak\n"
        "AudioEngine: cannot find the sound sounds/voice/x/\n"
        "Node::removeChildByName: no child named \"model_name\"\n"
        "salon: tour of 3 steps\n";
    std::vector<std::string> expected{"FileUtils: cannot find bg/none.png",
                                      "TextureCache::addImage: no picture \"content/dress/top/9_1.png\"",
                                      "Layout: file \"\" not found",
                                      "AudioEngine: cannot find the sound sounds/click.mp3",
                                      "GuidePopup: guide.csb has no btn_close",
                                      "MapScene: no Panel_1 in select_model.csb",
                                      "没有找到名为Using_99的效果",
                                      "没有找到名为Logic_99的逻辑",
                                      "TextureCache::addImage: no picture \"content/dress/top/1_1.png\"",
                                      "FileUtils: cannot find makeup/jam/3.png.bak",
                                      "AudioEngine: cannot find the sound sounds/voice/x/"};
    EXPECT_EQ(missingNames(output), expected);
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

// The parts, played one after the other, play every step of the tour once and in its order, each after
// the start that brings a later launch to the hub.
TEST(TourParts, EveryStepOfTheTourIsPlayedOnceByOnePart)
{
    const std::vector<TourPart> parts = tourParts();
    ASSERT_GT(parts.size(), 1u);
    std::vector<std::string> played;
    TempDir folder;
    for (size_t p = 0; p < parts.size(); ++p) {
        SCOPED_TRACE(p);
        std::ofstream(folder.file("part.tour")) << parts[p].text;
        std::vector<std::string> steps = tourSteps(folder.file("part.tour"));
        ASSERT_EQ(steps.size(), parts[p].startSteps + parts[p].end - parts[p].first);
        EXPECT_EQ(parts[p].first, played.size());
        if (p > 0) {
            EXPECT_EQ(parts[p].text.rfind(kPartStart, 0), 0u) << "a later launch first";
        }
        played.insert(played.end(), steps.begin() + static_cast<long>(parts[p].startSteps), steps.end());
    }
    EXPECT_EQ(played, tourSteps());
}

// Every part of the default tour plays to its end and finds all it asks for; it leaves a shot for each
// of its steps and its contact sheet. Under the sanitizers the English tour alone is played.
struct PartCase {
    std::string language;
    size_t part;
};

std::vector<PartCase> partCases()
{
    std::vector<PartCase> cases;
    const size_t parts = tourParts().size();
#ifdef SALON_SANITIZED
    const char* languages[] = {"en"};
#else
    const char* languages[] = {"en", "zh"};
#endif
    for (const char* language : languages) {
        for (size_t part = 0; part < parts; ++part) cases.push_back({language, part});
    }
    return cases;
}

void PrintTo(const PartCase& c, std::ostream* out)
{
    *out << c.language << "_" << c.part + 1;
}

class TourPart : public ::testing::TestWithParam<PartCase> {};

TEST_P(TourPart, PlaysToItsEndAndFindsAllItAsksFor)
{
    PlayedTour& tour = playedTour(GetParam().language);
    const size_t part = GetParam().part;
    SalonRun run = tour.play(part);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(joined(missingNames(run.output)), "") << "asked for and not there";

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tour.shots(part))) {
        names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    // Sorted as text, as the folder's names are: past 99 steps the numbers grow a digit.
    std::vector<std::string> expected = tourShotNames(tour.folder(part) + "part.tour");
    expected.push_back("contact-sheet.png");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

INSTANTIATE_TEST_SUITE_P(Default, TourPart, ::testing::ValuesIn(partCases()),
                         [](const ::testing::TestParamInfo<PartCase>& info) {
                             return info.param.language + "_" + std::to_string(info.param.part + 1);
                         });

// The checks of the whole game read the parts' shots, played in the plain build only.
#ifndef SALON_SANITIZED

// A band of a shot in percent of its width and height, from the top-left corner.
struct Band {
    int left, right, top, bottom;
};

bool near(const engine::Color4B& p, const engine::Color4B& q)
{
    return std::abs(p.r - q.r) <= 40 && std::abs(p.g - q.g) <= 40 && std::abs(p.b - q.b) <= 40;
}

// The share of the band's pixels of a that no pixel of b matches (each channel within 40) at the same
// place or a little beside it: the girl's idle sway moves her a few pixels between two launches.
double unmatchedOneWay(engine::Image* a, engine::Image* b, const Band& band)
{
    const int w = a->getWidth(), h = a->getHeight();
    const int reachX = std::max(1, w / 50), reachY = std::max(1, h / 240);
    int unmatched = 0, total = 0;
    for (int y = h * band.top / 100; y < h * band.bottom / 100; ++y) {
        for (int x = w * band.left / 100; x < w * band.right / 100; ++x) {
            engine::Color4B p = a->getPixel(x, y);
            bool matched = false;
            for (int dy = -reachY; dy <= reachY && !matched; ++dy) {
                for (int dx = -reachX; dx <= reachX && !matched; ++dx) {
                    int bx = std::clamp(x + dx, 0, w - 1), by = std::clamp(y + dy, 0, h - 1);
                    matched = near(p, b->getPixel(bx, by));
                }
            }
            unmatched += !matched;
            ++total;
        }
    }
    return total ? static_cast<double>(unmatched) / total : 0.0;
}

// Both ways: what either shot shows in the band that the other does not.
double changedShare(engine::Image* a, engine::Image* b, const Band& band)
{
    return std::max(unmatchedOneWay(a, b, band), unmatchedOneWay(b, a, band));
}

// Below this share two shots of a band show the same; above the other they show something else.
constexpr double kSameShare = 0.02;
constexpr double kOtherShare = 0.04;
// A paint shows in a band when this share of it is near the colour (lips are a small part of a face).
constexpr double kPaintShown = 0.005;
constexpr double kPaintAbsent = 0.001;

class WholeTour : public ::testing::Test {
protected:
    // Plays a later launch on a copy of the writable folder the English tour left, its shots in the folder.
    SalonRun playLater(const std::string& shots, const std::string& tour)
    {
        PlayedTour& played = playedTour("en");
        const size_t last = played.parts().size() - 1;
        SalonRun first = played.play(last);
        if (first.status != 0) return first;
        std::filesystem::copy(
            played.writable(last), _writable.path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // Verbose: the lines saying what was not there are info lines, which the terminal leaves out.
        return runSalon({"--headless", "--size", "320x480", "--writable", _writable.path(), "--language", "en",
                         "--shots", _out.file(shots), "--verbose", "--tour", tour},
                        _out.file(shots + ".txt"));
    }

    engine::Image* shot(const std::string& path) { return engine::Image::createWithImageFile(path); }

    TempDir _writable;
    TempDir _out;
};

// One thing the first launch leaves that the next one must show again: where it shows (a band of a
// shot of the launch tour and of the later one), and a shot of the launch tour from before it was made,
// which the band must not match. A paint (0xRRGGBB) is a colour the work put in the band: both launches
// show it there and the shot from before does not, so a kept picture that is blank, or saved without
// the work, fails even when both launches show it alike.
struct Kept {
    const char* what;
    const char* firstShot;
    const char* againShot;
    const char* beforeShot;
    Band band;
    int paint = -1;
};

// The share of the band's pixels near a colour.
double paintShare(engine::Image* image, const Band& band, int paint)
{
    const engine::Color4B colour(static_cast<uint8_t>(paint >> 16), static_cast<uint8_t>(paint >> 8),
                                 static_cast<uint8_t>(paint), 255);
    const int w = image->getWidth(), h = image->getHeight();
    int painted = 0, total = 0;
    for (int y = h * band.top / 100; y < h * band.bottom / 100; ++y) {
        for (int x = w * band.left / 100; x < w * band.right / 100; ++x) {
            painted += near(image->getPixel(x, y), colour);
            ++total;
        }
    }
    return total ? static_cast<double>(painted) / total : 0.0;
}

const Kept kKept[] = {
    {"the girl chosen, on the girl button",
     "the hub with the dressed girl",
     "the girl as the tour left her",
     "the hub with the first girl",
     {1, 17, 12, 23}},
    {"her makeup picture, on her face",
     "the hub with the dressed girl",
     "the girl as the tour left her",
     "the hub again, with the second girl",
     {42, 58, 40, 47}},
    // Hairstyle 2 from the makeup studio: long hair with a fringe, where the second girl had her buns
    // (left of the nail picture, which comes later).
    {"her hairstyle from the makeup studio, on her head",
     "the hub with the dressed girl",
     "the girl as the tour left her",
     "the hub again, with the second girl",
     {32, 66, 28, 34}},
    {"her lipstick, on her lips",
     "the hub with the dressed girl",
     "the girl as the tour left her",
     "the hub again, with the second girl",
     {42, 58, 47, 53},
     0xe0306a},
    {"her makeup and hairstyle after a later visit to the makeup studio without a stroke",
     "the hub with the dressed girl",
     "the hub after the makeup studio, left untouched",
     "the hub again, with the second girl",
     {32, 66, 28, 53},
     0xe0306a},
    {"her clothes",
     "the hub with the dressed girl",
     "the girl as the tour left her",
     "the hub again, with the second girl",
     {32, 68, 56, 76}},
    {"her cupcake picture, on the yellow table",
     "the hub with the finished cake on its stand",
     "the girl as the tour left her",
     "the hub with the dressed girl",
     {16, 31, 46, 60}},
    // The first launch shows the hub with the nail picture only after its language change: the band
    // leaves out the labels.
    {"her nail picture, behind her hair on the right",
     "the hub in Chinese",
     "the girl as the tour left her",
     "the hub with the finished cake on its stand",
     {74, 80, 29, 40}},
    {"the stored nail design, in the first slot",
     "saved designs: the stored hand is still there",
     "again: the saved designs, the stored hand in the first slot",
     "saved designs: two free slots and the locked one",
     {2, 24, 44, 70}},
    // The whole row of her slots: which of her gifts the box drew is the game's random choice. It holds
    // the gift of the hub's candy bar and the dress-up studio's.
    {"the gifts the hub and the dress-up studio handed out, in her row of the gift room",
     "her gift collected into her slot in the room",
     "again: the gift room, the collected gift in its slot",
     "the gift room has come in",
     {12, 88, 47, 56}},
    // Ten candy levels won: the hub's candy bar, rebuilt toward twenty, stands at ten.
    {"the candy levels won, on the hub's candy bar",
     "the hub with the dressed girl",
     "the girl as the tour left her",
     "the hub again, with the second girl",
     {31, 69, 5, 8}},
    {"the day's bonus taken",
     "the bonus calendar again, day 1 taken",
     "again: the bonus calendar, day 1 taken",
     "the bonus calendar has come in, day 1 glowing",
     {8, 32, 33, 50}},
    {"the wheel's free spin taken: its start asks 30 diamonds",
     "the wheel again, its start now asking 30 diamonds",
     "again: the lucky wheel, the free spin taken",
     "the lucky wheel has come in",
     {35, 65, 71, 77}},
};

// Shots of the later launch that must differ in a band: what a step there brings about.
struct Brought {
    const char* what;
    const char* beforeShot;
    const char* afterShot;
    Band band;
};

const Brought kBrought[] = {
    // The free spin is taken: the wheel turns only when the wallet kept the 50 diamonds it won.
    {"the wallet's diamonds pay for a spin",
     "again: the lucky wheel, the free spin taken",
     "again: the wheel turns",
     {20, 80, 30, 62}},
    {"a day after the first launch the hub offers the rate-us prompt",
     "a day later: the hub, the prompt gone",
     "a day later: the rate-us prompt over the hub",
     {20, 80, 25, 55}},
};

TEST_F(WholeTour, ALaterLaunchShowsWhatTheEnglishTourSaved)
{
    const std::string again = SALON_SOURCE_DIR "/app/tour/again.tour";
    SalonRun later = playLater("again", again);
    ASSERT_EQ(later.status, 0) << later.output;
    EXPECT_EQ(joined(missingNames(later.output)), "") << "asked for and not there";
    EXPECT_TRUE(std::ifstream(_out.file("again/contact-sheet.png")).good());

    PlayedTour& first = playedTour("en");
    for (const Kept& kept : kKept) {
        SCOPED_TRACE(kept.what);
        engine::Image* was = shot(first.shot(kept.firstShot));
        engine::Image* is = shot(_out.file(tourShot(kept.againShot, again, "again")));
        engine::Image* before = shot(first.shot(kept.beforeShot));
        ASSERT_NE(was, nullptr);
        ASSERT_NE(is, nullptr);
        ASSERT_NE(before, nullptr);
        EXPECT_LT(changedShare(was, is, kept.band), kSameShare) << "shown again as it was left";
        EXPECT_GT(changedShare(before, is, kept.band), kOtherShare) << "not as it was before";
        if (kept.paint >= 0) {
            EXPECT_GT(paintShare(was, kept.band, kept.paint), kPaintShown) << "the work shows after it";
            EXPECT_GT(paintShare(is, kept.band, kept.paint), kPaintShown) << "the work shows on the later launch";
            EXPECT_LT(paintShare(before, kept.band, kept.paint), kPaintAbsent) << "and did not before it";
        }
    }
    // Her gifts: the one the hub's full candy bar handed out fills one of her slots, the dress-up
    // studio's a second; the later launch shows both slots filled, the others still empty.
    {
        engine::Image* empty = shot(first.shot("the gift room has come in"));
        engine::Image* hubGift = shot(first.shot("the hub's gift collected into her slot"));
        engine::Image* dressGift = shot(first.shot("her gift collected into her slot in the room"));
        engine::Image* later = shot(_out.file(tourShot("again: the gift room, the collected gift in its slot", again,
                                                        "again")));
        for (engine::Image* image : {empty, hubGift, dressGift, later}) ASSERT_NE(image, nullptr);
        auto filledSlots = [&](engine::Image* room) {
            std::vector<int> filled;
            for (int centre : {18, 34, 50, 66, 82}) {
                if (changedShare(empty, room, Band{centre - 5, centre + 5, 48, 55}) > kOtherShare)
                    filled.push_back(centre);
            }
            return filled;
        };
        const std::vector<int> byHub = filledSlots(hubGift), byBoth = filledSlots(dressGift);
        EXPECT_EQ(byHub.size(), 1u) << "the hub's gift";
        EXPECT_EQ(byBoth.size(), 2u) << "and the dress-up studio's";
        if (byHub.size() == 1) {
            EXPECT_NE(std::find(byBoth.begin(), byBoth.end(), byHub[0]), byBoth.end()) << "the hub's still there";
        }
        EXPECT_EQ(filledSlots(later), byBoth) << "both kept on the later launch";
    }
    for (const Brought& brought : kBrought) {
        SCOPED_TRACE(brought.what);
        engine::Image* before = shot(_out.file(tourShot(brought.beforeShot, again, "again")));
        engine::Image* after = shot(_out.file(tourShot(brought.afterShot, again, "again")));
        ASSERT_NE(before, nullptr);
        ASSERT_NE(after, nullptr);
        EXPECT_GT(changedShare(before, after, brought.band), kOtherShare);
    }
}

TEST_F(WholeTour, TheChineseTourShowsChineseTexts)
{
    PlayedTour& tour = playedTour("zh");
    for (size_t part = 0; part < tour.parts().size(); ++part) ASSERT_EQ(tour.play(part).status, 0) << part;

    // Played in Chinese from the start, the screens before the settings' Chinese box already show what
    // it brings (in the English tour they differ: SalonTourTest): the home screen's title and the hub's
    // labels.
    const struct {
        const char* before;
        const char* after;
        Band band;
    } screens[] = {
        {"stands at once on a later visit", "the home screen in Chinese", {25, 75, 39, 46}},
        {"the hub, without guides", "the hub in Chinese", {80, 100, 30, 36}},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.before);
        engine::Image* before = shot(tour.shot(screen.before));
        engine::Image* after = shot(tour.shot(screen.after));
        ASSERT_NE(before, nullptr);
        ASSERT_NE(after, nullptr);
        // Both screens move a little by their texts (the hub's lamps swing, the home screen's mirror sways):
        // what they share must stay below what the other language changes.
        EXPECT_LT(changedShare(before, after, screen.band), kOtherShare);
    }
}

// At the end of the English tour the settings' Chinese box turns the game to Chinese: the home screen's
// title and the hub's labels change by more than their own sway moves them (SalonTourTest looks at the
// same screens pixel by pixel).
TEST_F(WholeTour, TheSettingsChineseBoxTurnsTheEnglishTourToChinese)
{
    PlayedTour& tour = playedTour("en");
    for (size_t part = 0; part < tour.parts().size(); ++part) ASSERT_EQ(tour.play(part).status, 0) << part;
    const struct {
        const char* english;
        const char* chinese;
        Band band;
    } screens[] = {
        {"stands at once on a later visit", "the home screen in Chinese", {25, 75, 39, 46}},
        {"the hub, without guides", "the hub in Chinese", {80, 100, 30, 36}},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.english);
        engine::Image* english = shot(tour.shot(screen.english));
        engine::Image* chinese = shot(tour.shot(screen.chinese));
        ASSERT_NE(english, nullptr);
        ASSERT_NE(chinese, nullptr);
        EXPECT_GT(changedShare(english, chinese, screen.band), kOtherShare);
    }
}

#endif // SALON_SANITIZED

} // namespace
