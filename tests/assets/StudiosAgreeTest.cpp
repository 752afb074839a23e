// The generated pack read across studios: an item one screen offers or records is found, and looks the
// same, where another screen later reads it; every grid's icon puts on an item of its colours; numbered
// grids count from 1 without gaps; and every layout that carries words has a copy in each language
// folder speaking that language, so neither game falls back to the other's words; and so has every
// picture the recipes draw with words on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Image.h"

#ifndef SALON_ASSET_DIR
#error "SALON_ASSET_DIR names the generated pack (cmake/SalonAssets.cmake)"
#endif

namespace fs = std::filesystem;

namespace {

const fs::path kPack = SALON_ASSET_DIR;
const fs::path kCommon = kPack / "res-normal";
const char* const kLanguages[] = {"en", "zh"};

struct Colour {
    int r = 0, g = 0, b = 0;
};

int distance(const Colour& a, const Colour& b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string describe(const Colour& c)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// The clearly drawn pixels of a picture in the pack (soft ones like blush are half see-through).
std::vector<Colour> drawnPixels(const fs::path& file)
{
    std::vector<Colour> pixels;
    engine::Image image;
    if (!image.initWithImageFile(file.string())) return pixels;
    const unsigned char* data = image.getData();
    const size_t count = static_cast<size_t>(image.getWidth()) * image.getHeight();
    if (!data || image.getDataLen() < count * 4) return pixels;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = data + i * 4;
        if (p[3] >= 96) pixels.push_back({p[0], p[1], p[2]});
    }
    return pixels;
}

// The colours most of a picture is drawn in, as the means of its two most common 32-step colour boxes;
// the line colour and white (lines, trims and shine) are left out, every drawing has them.
std::vector<Colour> mainColours(const fs::path& file)
{
    const Colour line{0x5a, 0x3a, 0x4a};
    std::map<int, std::vector<Colour>> boxes;
    for (const Colour& c : drawnPixels(file)) {
        if (distance(c, line) <= 30 || std::min({c.r, c.g, c.b}) > 235) continue;
        boxes[(c.r / 32) * 64 + (c.g / 32) * 8 + c.b / 32].push_back(c);
    }
    std::vector<std::vector<Colour>*> ranked;
    for (auto& [box, pixels] : boxes) ranked.push_back(&pixels);
    std::sort(ranked.begin(), ranked.end(), [](auto* a, auto* b) { return a->size() > b->size(); });
    std::vector<Colour> result;
    for (size_t i = 0; i < ranked.size() && i < 2; ++i) {
        Colour mean;
        for (const Colour& c : *ranked[i]) {
            mean.r += c.r;
            mean.g += c.g;
            mean.b += c.b;
        }
        const int n = static_cast<int>(ranked[i]->size());
        result.push_back({mean.r / n, mean.g / n, mean.b / n});
    }
    return result;
}

double hue(const Colour& c)
{
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    if (hi == lo) return 0;
    const double d = hi - lo;
    double h = hi == c.r ? (c.g - c.b) / d : hi == c.g ? 2 + (c.b - c.r) / d : 4 + (c.r - c.g) / d;
    return h < 0 ? h * 60 + 360 : h * 60;
}

double saturation(const Colour& c)
{
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi == 0 ? 0 : (hi - lo) / static_cast<double>(hi);
}

// An icon's pixel shows a colour when it is that colour, or (for a see-through paint such as blush,
// laid over the icon's pad) of the same clear hue.
bool shows(const Colour& pixel, const Colour& colour)
{
    if (distance(pixel, colour) <= 40) return true;
    if (saturation(pixel) < 0.25 || saturation(colour) < 0.25) return false;
    const double d = std::abs(hue(pixel) - hue(colour));
    return std::min(d, 360 - d) <= 12;
}

// The share of a picture's drawn pixels that show a colour.
double shareShowing(const fs::path& file, const Colour& colour)
{
    std::vector<Colour> pixels = drawnPixels(file);
    if (pixels.empty()) return 0;
    const auto near = std::count_if(pixels.begin(), pixels.end(), [&](const Colour& c) { return shows(c, colour); });
    return static_cast<double>(near) / pixels.size();
}

bool isNumber(const std::string& text)
{
    return !text.empty() && text.size() < 6 && std::all_of(text.begin(), text.end(), ::isdigit);
}

// The numbers of "N.png" in a folder.
std::set<int> numberedPictures(const fs::path& folder)
{
    std::set<int> numbers;
    if (!fs::is_directory(folder)) return numbers;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path& p = entry.path();
        if (entry.is_regular_file() && p.extension() == ".png" && isNumber(p.stem().string()))
            numbers.insert(std::stoi(p.stem().string()));
    }
    return numbers;
}

// What a grid offers: "N.png" for N = 1 up to the number of files in its icon folder.
int offered(const fs::path& iconFolder)
{
    if (!fs::is_directory(iconFolder)) return 0;
    return static_cast<int>(std::distance(fs::directory_iterator(iconFolder), fs::directory_iterator()));
}

// The picture a studio puts on for item n of a folder: part 1 ("n_1.png"), the single picture
// ("n.png"), or the first picture of the item's own folder ("n/1.png").
std::optional<fs::path> itemPicture(const fs::path& folder, int n)
{
    const std::string number = std::to_string(n);
    for (const fs::path& p : {folder / (number + "_1.png"), folder / (number + ".png"), folder / number / "1.png"})
        if (fs::is_regular_file(p)) return p;
    return std::nullopt;
}

// A dress-type pick: offered by one studio's grid, recorded for the girl, read by another screen.
struct Pick {
    const char* what;
    const char* icons;      // the offering grid's icon folder
    const char* offeredAt;  // the pictures the offering studio puts on
    const char* readAt;     // the pictures the reading screen puts on
};

const Pick kPicks[] = {
    // A hairstyle picked in the makeup studio is worn by the full-body girl of the hub and dress-up.
    {"makeup hair on the full-body girl", "content/makeup/hair/icon", "content/makeup/hair", "content/dress/hair"},
    // ... and one picked in the dress-up studio by the makeup studio's head.
    {"dress-up hair on the makeup head", "content/dress/hair/icon", "content/dress/hair", "content/makeup/hair"},
    // Jewels and lenses: one folder for both studios, so the grid's every number must be in it.
    {"earrings", "content/makeup/earrings/icon", "content/makeup/earrings", "content/makeup/earrings"},
    {"necklace", "content/makeup/necklace/icon", "content/makeup/necklace", "content/makeup/necklace"},
    {"contact lenses", "content/makeup/contact lenses/icon", "content/makeup/contact lenses",
     "content/makeup/contact lenses"},
};

class StudiosAgreeTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
};

TEST_F(StudiosAgreeTest, APickedItemIsWornAndLooksTheSameWhereverTheGirlIsShown)
{
    for (const Pick& pick : kPicks) {
        SCOPED_TRACE(pick.what);
        const int count = offered(kCommon / pick.icons);
        ASSERT_GT(count, 1) << pick.icons;
        for (int n = 1; n <= count; ++n) {
            SCOPED_TRACE("item " + std::to_string(n));
            std::optional<fs::path> own = itemPicture(kCommon / pick.offeredAt, n);
            std::optional<fs::path> read = itemPicture(kCommon / pick.readAt, n);
            ASSERT_TRUE(own) << "the offering studio has no picture for it";
            EXPECT_TRUE(read) << pick.readAt << " has no picture for it: she is shown without it";
            if (!read) continue;
            std::vector<Colour> a = mainColours(*own), b = mainColours(*read);
            // Item 1 of the jewels is "none": blank wherever it is read.
            EXPECT_EQ(a.empty(), b.empty()) << own->string() << " / " << read->string();
            if (a.empty() || b.empty()) continue;
            EXPECT_LE(distance(a.front(), b.front()), 40) << own->filename() << " is " << describe(a.front()) << ", "
                                                          << read->string() << " is " << describe(b.front());
        }
    }
}

// A grid's icon folder: "icon" beside its items' pictures (the prize catalogue's lone icons have no
// items beside them and are no grid).
std::vector<fs::path> gridIconFolders()
{
    std::vector<fs::path> grids;
    for (const auto& entry : fs::recursive_directory_iterator(kPack)) {
        if (!entry.is_directory() || entry.path().filename() != "icon") continue;
        const fs::path folder = entry.path().parent_path();
        const bool items = std::any_of(fs::directory_iterator(folder), fs::directory_iterator(),
                                       [](const fs::directory_entry& e) { return e.path().filename() != "icon"; });
        if (items) grids.push_back(entry.path());
    }
    std::sort(grids.begin(), grids.end());
    return grids;
}

TEST_F(StudiosAgreeTest, EveryIconPutsOnAnItemOfItsColours)
{
    int icons = 0;
    for (const fs::path& grid : gridIconFolders()) {
        // The shapes' icons show each shape in polish; the nail itself is bare until painted.
        if (grid.parent_path().filename() == "nail") continue;
        for (int n : numberedPictures(grid)) {
            const fs::path icon = grid / (std::to_string(n) + ".png");
            SCOPED_TRACE(icon.string());
            ++icons;
            std::optional<fs::path> item = itemPicture(grid.parent_path(), n);
            ASSERT_TRUE(item) << "no item beside the icon";
            std::vector<Colour> main = mainColours(*item);
            if (main.empty()) continue; // the "none" item
            const bool shown = std::any_of(main.begin(), main.end(), [&](const Colour& c) { return shareShowing(icon, c) >= 0.002; });
            EXPECT_TRUE(shown) << item->filename() << " is mostly " << describe(main.front()) << ", which the icon hardly shows";
        }
    }
    EXPECT_GT(icons, 100);
}

// A grid counts the files of its icon folder and loads "1.png" up to that count: a gap or another file
// is an empty cell, and an icon after it is never offered.
TEST_F(StudiosAgreeTest, EveryGridsIconsCountFromOneWithoutGaps)
{
    std::vector<fs::path> grids = gridIconFolders();
    for (const fs::path& grid : grids) {
        SCOPED_TRACE(grid.string());
        std::set<int> numbers = numberedPictures(grid);
        std::set<int> expected;
        for (int n = 1; n <= offered(grid); ++n) expected.insert(n);
        EXPECT_EQ(numbers, expected);
    }
    EXPECT_GT(grids.size(), 20u);
}

// The share of a picture's drawn pixels that are near a colour.
double shareNear(const fs::path& file, const Colour& colour)
{
    std::vector<Colour> pixels = drawnPixels(file);
    if (pixels.empty()) return 0;
    const auto near = std::count_if(pixels.begin(), pixels.end(), [&](const Colour& c) { return distance(c, colour) <= 30; });
    return static_cast<double>(near) / pixels.size();
}

// A cloth of several parts (a coat's back, sleeves, fronts...) shows in its icon in every part's colour.
TEST_F(StudiosAgreeTest, AClothsIconShowsTheColoursOfAllItsParts)
{
    int checked = 0;
    for (const char* type : {"coat", "top", "bottoms", "shoes"}) {
        const fs::path folder = kCommon / "content/dress" / type;
        for (int n : numberedPictures(folder / "icon")) {
            const fs::path icon = folder / "icon" / (std::to_string(n) + ".png");
            for (int part = 1; fs::is_regular_file(folder / (std::to_string(n) + "_" + std::to_string(part) + ".png")); ++part) {
                const fs::path item = folder / (std::to_string(n) + "_" + std::to_string(part) + ".png");
                const std::vector<Colour> main = mainColours(item);
                if (main.empty()) continue;
                SCOPED_TRACE(item.string());
                EXPECT_GE(shareNear(icon, main.front()), 0.03)
                    << icon.filename() << " hardly shows " << describe(main.front()) << ", the colour of part " << part;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 10);
}

// An earring's icon is the earring seen close, not a speck on the pad round it.
TEST_F(StudiosAgreeTest, AnEarringsIconShowsTheEarringClose)
{
    {
        const fs::path folder = kCommon / "content/makeup/earrings";
        for (int n : numberedPictures(folder / "icon")) {
            std::optional<fs::path> item = itemPicture(folder, n);
            ASSERT_TRUE(item);
            const std::vector<Colour> main = mainColours(*item);
            if (main.empty()) continue; // the "none" item
            const fs::path icon = folder / "icon" / (std::to_string(n) + ".png");
            SCOPED_TRACE(icon.string());
            const double share = shareNear(icon, main.front());
            EXPECT_GE(share, 0.015) << describe(main.front()) << " is a speck in its icon: " << share * 100 << " %";
        }
    }
}

// The choose mark is drawn behind the picked icon: larger than every icon it goes behind, so that it shows.
TEST_F(StudiosAgreeTest, TheChooseMarkIsLargerThanTheIconsItMarks)
{
    engine::Image mark;
    ASSERT_TRUE(mark.initWithImageFile((kCommon / "assets_ld/public/icon_select.png").string()));
    int icons = 0;
    for (const auto& entry : fs::directory_iterator(kCommon / "content/makeup")) {
        for (int n : numberedPictures(entry.path() / "icon")) {
            engine::Image icon;
            const fs::path file = entry.path() / "icon" / (std::to_string(n) + ".png");
            ASSERT_TRUE(icon.initWithImageFile(file.string())) << file;
            EXPECT_GT(mark.getWidth(), icon.getWidth()) << file;
            EXPECT_GT(mark.getHeight(), icon.getHeight()) << file;
            ++icons;
        }
    }
    EXPECT_GT(icons, 50);
}

// The dress-up tabs differ by their pictures, not by their words only.
TEST_F(StudiosAgreeTest, EveryClothingTabHasItsOwnPicture)
{
    const char* const tabs[] = {"top", "bottoms", "dress", "coat", "shoes", "hair", "earrings", "necklace"};
    for (const char* language : kLanguages) {
        std::vector<engine::Image*> pictures;
        for (const char* tab : tabs) {
            auto* image = new engine::Image();
            image->autorelease();
            const fs::path file = kPack / (std::string("res-normal-") + language) / "content/dress/tab" / (std::string(tab) + ".png");
            ASSERT_TRUE(image->initWithImageFile(file.string())) << file;
            pictures.push_back(image);
        }
        for (size_t a = 0; a < pictures.size(); ++a) {
            for (size_t b = a + 1; b < pictures.size(); ++b) {
                // The upper part of the card, above the word.
                int differ = 0, all = 0;
                for (int y = 8; y < pictures[a]->getHeight() * 6 / 10; ++y) {
                    for (int x = 8; x < pictures[a]->getWidth() - 8; ++x, ++all) {
                        const engine::Color4B p = pictures[a]->getPixel(x, y), q = pictures[b]->getPixel(x, y);
                        differ += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
                    }
                }
                EXPECT_GT(differ, all / 20) << language << ": " << tabs[a] << " and " << tabs[b] << " look alike";
            }
        }
    }
}

bool hasLatinLetter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// A character of the CJK blocks in UTF-8 (lead bytes E3..E9).
bool hasChinese(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0xE3 && u <= 0xE9;
    });
}

// The "text" values of a layout that are words (not numbers or signs).
std::vector<std::string> words(const fs::path& layout)
{
    std::ifstream in(layout, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    std::vector<std::string> found;
    static const std::regex field("\"text\"\\s*:\\s*\"((?:[^\"\\\\]|\\\\.)*)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), field); it != std::sregex_iterator(); ++it) {
        std::string value = (*it)[1];
        if (hasLatinLetter(value) || hasChinese(value)) found.push_back(value);
    }
    return found;
}

TEST_F(StudiosAgreeTest, EveryWordedLayoutHasACopyInEachLanguageSpeakingIt)
{
    int worded = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kCommon)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".csb") continue;
        if (words(entry.path()).empty()) continue;
        ++worded;
        const fs::path relative = fs::relative(entry.path(), kCommon);
        for (const char* language : kLanguages) {
            const fs::path copy = kPack / (std::string("res-normal-") + language) / relative;
            SCOPED_TRACE(copy.string());
            ASSERT_TRUE(fs::is_regular_file(copy)) << "the " << language << " game shows the common copy's words";
            std::vector<std::string> own = words(copy);
            EXPECT_FALSE(own.empty());
            const bool chinese = std::string(language) == "zh";
            for (const std::string& w : own) {
                EXPECT_FALSE(chinese ? hasLatinLetter(w) : hasChinese(w)) << w;
            }
        }
    }
    EXPECT_GT(worded, 5);
}

// Two Latin letters in a row: a word (a lens case's "L" and "R", a logo's single letters are marks).
bool hasLatinWord(const std::string& text)
{
    for (size_t i = 1; i < text.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(text[i - 1])) && std::isalpha(static_cast<unsigned char>(text[i])))
            return true;
    return false;
}

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string xmlEscaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '&') escaped += "&amp;";
        else if (c == '<') escaped += "&lt;";
        else if (c == '>') escaped += "&gt;";
        else if (c == '"') escaped += "&quot;";
        else escaped += c;
    }
    return escaped;
}

// A drawing filled in as the generator fills it: "$name" and "${name}" by the parameter, "$$" by "$".
std::string filledDrawing(const std::string& svg, const nlohmann::json& params)
{
    static const std::regex placeholder(R"(\$(\$|\{([A-Za-z_]\w*)\}|([A-Za-z_]\w*)))");
    std::string filled;
    auto last = svg.cbegin();
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), placeholder); it != std::sregex_iterator(); ++it) {
        filled.append(last, svg.cbegin() + it->position());
        last = svg.cbegin() + it->position() + it->length();
        if ((*it)[1] == "$") {
            filled += '$';
            continue;
        }
        const std::string name = (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
        const nlohmann::json& value = params.contains(name) ? params[name] : nlohmann::json("");
        filled += xmlEscaped(value.is_string() ? value.get<std::string>() : value.dump());
    }
    filled.append(last, svg.cend());
    return filled;
}

// The texts a drawing shows: in a text element, not under an element the parameters hid.
void collectShownTexts(const pugi::xml_node& node, bool hidden, std::vector<std::string>* texts)
{
    if (node.type() == pugi::node_pcdata) {
        const std::string name = node.parent().name();
        if (!hidden && (name == "text" || name == "tspan")) texts->push_back(node.value());
        return;
    }
    hidden = hidden || std::string(node.attribute("display").value()) == "none";
    for (const pugi::xml_node& child : node.children()) collectShownTexts(child, hidden, texts);
}

// A picture of the pack and the words drawn on it.
struct DrawnWords {
    std::string picture;
    std::vector<std::string> words;
};

// Every picture (or sheet) the recipes write whose drawing shows a word.
std::vector<DrawnWords> picturesWithDrawnWords()
{
    const fs::path sources = fs::path(SALON_SOURCE_DIR) / "assets";
    std::vector<DrawnWords> found;
    auto look = [&](const std::string& drawing, const std::string& picture, const nlohmann::json& params) {
        pugi::xml_document svg;
        const std::string text = filledDrawing(readFile(sources / "drawings" / drawing), params);
        EXPECT_TRUE(svg.load_string(text.c_str())) << drawing << " for " << picture;
        std::vector<std::string> texts;
        collectShownTexts(svg, false, &texts);
        DrawnWords drawn{picture, {}};
        for (const std::string& t : texts)
            if (hasLatinWord(t) || hasChinese(t)) drawn.words.push_back(t);
        if (!drawn.words.empty()) found.push_back(drawn);
    };
    for (const auto& entry : fs::directory_iterator(sources / "recipes")) {
        if (entry.path().extension() != ".json") continue;
        const nlohmann::json book = nlohmann::json::parse(readFile(entry.path()));
        for (const nlohmann::json& recipe : book.value("pictures", nlohmann::json::array()))
            for (const auto& [to, params] : recipe["to"].items()) look(recipe["drawing"], to, params);
        for (const nlohmann::json& sheet : book.value("sheets", nlohmann::json::array())) {
            const std::string to = sheet.contains("atlas") ? sheet["atlas"] : sheet["plist"];
            for (const nlohmann::json& region : sheet["regions"]) {
                nlohmann::json params = sheet.value("params", nlohmann::json::object());
                params.update(region.value("params", nlohmann::json::object()));
                look(region["drawing"], to, params);
            }
        }
    }
    return found;
}

// Drawn words both games show alike, each with its reason.
const std::pair<const char*, const char*> kWordsForEveryLanguage[] = {
    {"res-normal/ui/setting/lang_en.png", "each language box names its language in its own words"},
    {"res-normal/ui/setting/lang_zh.png", "each language box names its language in its own words"},
};

TEST_F(StudiosAgreeTest, EveryPictureWithDrawnWordsHasACopyInEachLanguageSpeakingIt)
{
    const std::vector<DrawnWords> drawn = picturesWithDrawnWords();
    std::set<std::string> copies;
    for (const DrawnWords& picture : drawn) {
        SCOPED_TRACE(picture.picture);
        if (std::any_of(std::begin(kWordsForEveryLanguage), std::end(kWordsForEveryLanguage),
                        [&](const auto& allowed) { return picture.picture == allowed.first; }))
            continue;
        static const std::regex inLanguage(R"(^res-normal-(\w+)/(.*)$)");
        std::smatch match;
        if (!std::regex_match(picture.picture, match, inLanguage)) {
            ADD_FAILURE() << "drawn with \"" << picture.words.front() << "\" for every language";
            continue;
        }
        const bool chinese = match[1] == "zh";
        for (const std::string& w : picture.words) EXPECT_FALSE(chinese ? hasLatinWord(w) : hasChinese(w)) << w;
        copies.insert(match[2]);
    }
    for (const std::string& copy : copies) {
        for (const char* language : kLanguages) {
            const fs::path file = kPack / (std::string("res-normal-") + language) / copy;
            EXPECT_TRUE(fs::is_regular_file(file)) << file;
        }
        EXPECT_FALSE(fs::exists(kCommon / copy)) << "a common copy with words: " << copy;
    }
    // The logo, the photos' stamp, the wheel's start button...
    EXPECT_GE(copies.size(), 3u);
}

} // namespace
