/*
 * Reads a text font description into lookup tables for glyphs, kerning pairs and page pictures.
 * initWithFile finds the file and its folder, then initWithString walks the text line by line:
 * splitLine cuts a line into a tag and key-value pairs, readInts turns the wanted ones into
 * numbers, and the tag decides where they go. Checks that need the whole file, such as a glyph's
 * page being present, wait until the last line. The first error stops the reading and empties the
 * font, so a font is either complete or holds no glyphs.
 */
#include "engine/text/BitmapFont.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

// One line of the file, its pairs kept in file order with duplicates. The search takes the first
// match, so "x=1 x=2" reads as x 1. The pointer returned points into the line and lasts only as
// long as it does.
struct FntLine {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> values;

    const std::string* find(const char* key) const
    {
        for (const auto& entry : values) {
            if (entry.first == key) return &entry.second;
        }
        return nullptr;
    }
};

bool isBlank(char c)
{
    // The carriage return counts as blank so that files with CRLF line ends parse too; otherwise
    // the last number of each line would end in a stray character and be refused.
    return c == ' ' || c == '\t' || c == '\r';
}

// "tag key=value key="quoted value" ..."; false with a reason for anything else.
bool splitLine(const std::string& text, FntLine& line, std::string& error)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    size_t tagStart = i;
    while (i < n && !isBlank(text[i])) ++i;
    line.tag = text.substr(tagStart, i - tagStart);
    for (;;) {
        while (i < n && isBlank(text[i])) ++i;
        // The line ends cleanly here, also when it was blank from the start: the tag is then empty
        // and the caller skips it.
        if (i >= n) return true;
        size_t keyStart = i;
        while (i < n && text[i] != '=' && !isBlank(text[i])) ++i;
        // The equals sign must touch the key: "x =5" stops at the blank and is refused.
        if (i >= n || text[i] != '=') {
            error = "\"" + text.substr(keyStart, i - keyStart) + "\" has no value";
            return false;
        }
        std::string key = text.substr(keyStart, i - keyStart);
        ++i;
        std::string value;
        // Quotes let a value hold blanks: file="my page.png" stays one value. There is no escape,
        // so the next quote always closes it.
        if (i < n && text[i] == '"') {
            size_t close = text.find('"', i + 1);
            if (close == std::string::npos) {
                error = "the value of " + key + " has no closing quote";
                return false;
            }
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t valueStart = i;
            while (i < n && !isBlank(text[i])) ++i;
            value = text.substr(valueStart, i - valueStart);
        }
        line.values.emplace_back(std::move(key), std::move(value));
    }
}

bool parseInt(const std::string& text, int& out)
{
    // strtol would turn an empty text into 0 and leave the end pointer on the terminator, which
    // looks like success below.
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would spoil
    // this check.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // The end test refuses trailing text such as "12px". The range test matters where long is
    // wider than int. On failure the output keeps its value.
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// Reads the keys of a line that must all be whole numbers; missing optional keys keep their value.
bool readInts(const FntLine& line, std::initializer_list<std::pair<const char*, int*>> required,
              std::initializer_list<std::pair<const char*, int*>> optional, std::string& error)
{
    // Numbers are stored as they are parsed, so a failing line may already have changed some
    // targets; initWithString clears the font's own fields afterwards.
    for (const auto& key : required) {
        const std::string* value = line.find(key.first);
        if (!value) {
            error = line.tag + " has no " + key.first;
            return false;
        }
        if (!parseInt(*value, *key.second)) {
            error = line.tag + " " + key.first + "=" + *value + " is not a whole number";
            return false;
        }
    }
    for (const auto& key : optional) {
        const std::string* value = line.find(key.first);
        if (value && !parseInt(*value, *key.second)) {
            error = line.tag + " " + key.first + "=" + *value + " is not a whole number";
            return false;
        }
    }
    return true;
}

} // namespace

BitmapFont* BitmapFont::create(const std::string& fntPath)
{
    return engine::createWith(new BitmapFont(), &BitmapFont::initWithFile, fntPath);
}

BitmapFont::BitmapFont() = default;

BitmapFont::~BitmapFont() = default;

bool BitmapFont::initWithFile(const std::string& fntPath)
{
    clear();
    std::string fullPath = fntPath.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(fntPath);
    // A missing, unreadable or empty file all end as empty contents and share one message.
    std::string contents = fullPath.empty() ? std::string() : FileUtils::getInstance()->getStringFromFile(fullPath);
    if (contents.empty()) {
        log("BitmapFont: cannot read \"%s\"", fntPath.c_str());
        return false;
    }
    size_t slash = fullPath.rfind('/');
    // The slash is kept, so "fonts/a.fnt" gives "fonts/" and a page "a.png" becomes "fonts/a.png".
    std::string folder = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    return initWithString(contents, folder, fntPath);
}

bool BitmapFont::initWithString(const std::string& contents, const std::string& folder, const std::string& name)
{
    clear();
    _name = name.empty() ? std::string("(text)") : name;
    if (contents.compare(0, 3, "BMF") == 0) {
        log("BitmapFont: %s is a binary font file; only the text kind is read", _name.c_str());
        return false;
    }
    bool sawCommon = false;
    // -1 stands for a page count not announced, which lifts the count checks at the end.
    int pageCount = -1;
    // Runs parallel to the page file list and tells pages the file named from gaps opened by
    // resizing.
    std::vector<bool> pageSeen;
    std::string error;
    int lineNumber = 0;
    size_t position = 0;
    while (error.empty() && position < contents.size()) {
        size_t end = contents.find('\n', position);
        // The last line may lack a newline; the position then lands past the end and stops the
        // loop.
        if (end == std::string::npos) end = contents.size();
        std::string text = contents.substr(position, end - position);
        position = end + 1;
        ++lineNumber;

        FntLine line;
        if (!splitLine(text, line, error)) break;
        if (line.tag.empty()) continue;
        if (line.tag == "info") {
            int size = 0;
            if (!readInts(line, {}, {{"size", &size}}, error)) break;
            // A negative size means "match the cell height" to the tool that wrote the file.
            _fontSize = size < 0 ? -size : size;
        } else if (line.tag == "common") {
            int pages = -1;
            if (!readInts(line, {{"lineHeight", &_lineHeight}, {"base", &_base}},
                          {{"scaleW", &_scaleWidth}, {"scaleH", &_scaleHeight}, {"pages", &pages}}, error)) {
                break;
            }
            if (_lineHeight <= 0)
                error = "common lineHeight must be positive";
            else if (pages == 0 || pages > 256)
                error = "common pages must be 1 to 256";
            pageCount = pages;
            sawCommon = true;
        } else if (line.tag == "page") {
            int id = 0;
            const std::string* file = line.find("file");
            if (!readInts(line, {{"id", &id}}, {}, error)) break;
            // With pages=2 only ids 0 and 1 pass. Before a common line has given a count, up to
            // 256 pages are accepted.
            int limit = pageCount > 0 ? pageCount : 256;
            if (!file || file->empty()) {
                error = "page has no file";
            } else if (id < 0 || id >= limit) {
                error = "page id " + std::to_string(id) + " is out of range";
            } else if (static_cast<size_t>(id) < pageSeen.size() && pageSeen[id]) {
                error = "page id " + std::to_string(id) + " appears twice";
            }
            if (!error.empty()) break;
            // Pages may come in any order: id 2 first makes three entries, with 0 and 1 still
            // unseen.
            if (_pageFiles.size() <= static_cast<size_t>(id)) {
                _pageFiles.resize(id + 1);
                pageSeen.resize(id + 1, false);
            }
            _pageFiles[id] = folder + *file;
            pageSeen[id] = true;
        } else if (line.tag == "char") {
            BitmapGlyph glyph;
            int id = 0;
            // The page is not compared with the page list here, since page lines may follow the
            // chars; that check runs after the loop.
            if (!readInts(line,
                          {{"id", &id},
                           {"x", &glyph.x},
                           {"y", &glyph.y},
                           {"width", &glyph.width},
                           {"height", &glyph.height},
                           {"xadvance", &glyph.xAdvance}},
                          {{"xoffset", &glyph.xOffset}, {"yoffset", &glyph.yOffset}, {"page", &glyph.page}}, error)) {
                break;
            }
            if (id < 0) {
                error = "char id " + std::to_string(id) + " is negative";
            } else if (glyph.x < 0 || glyph.y < 0 || glyph.width < 0 || glyph.height < 0) {
                error = "char " + std::to_string(id) + " has a negative rectangle";
            } else if (glyph.page < 0) {
                error = "char " + std::to_string(id) + " names a negative page";
            }
            if (!error.empty()) break;
            glyph.id = static_cast<uint32_t>(id);
            // A char id that appears again replaces the earlier glyph, unlike a repeated page,
            // which is an error.
            _glyphs[glyph.id] = glyph;
        } else if (line.tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            if (!readInts(line, {{"first", &first}, {"second", &second}, {"amount", &amount}}, {}, error)) break;
            if (first < 0 || second < 0) {
                error = "kerning names a negative char";
                break;
            }
            // Both ids are known not to be negative, so the casts keep their value. Order matters:
            // 65 then 86 is a different key from 86 then 65.
            _kernings[pairKey(static_cast<uint32_t>(first), static_cast<uint32_t>(second))] = amount;
        }
        // "chars", "kernings" and tags of other tools only announce counts: nothing to keep.
    }
    if (error.empty()) {
        // The checks below concern the whole file, and 0 makes the log leave out a line number.
        lineNumber = 0;
        if (!sawCommon)
            error = "there is no common line";
        else if (_pageFiles.empty())
            error = "there is no page";
        else if (_glyphs.empty())
            error = "there is no char";
        else if (pageCount > 0 && static_cast<int>(_pageFiles.size()) > pageCount)
            error = "more pages than announced";
        // Finds gaps between named pages: ids 0 and 2 alone report page 1.
        for (size_t id = 0; error.empty() && id < pageSeen.size(); ++id) {
            if (!pageSeen[id]) error = "page " + std::to_string(id) + " is missing";
        }
        // Finds pages missing at the end, which the list is too short to show: pages=3 with ids 0
        // and 1 reports page 2.
        if (pageCount > 0 && error.empty() && static_cast<int>(_pageFiles.size()) < pageCount) {
            error = "page " + std::to_string(_pageFiles.size()) + " is missing";
        }
        for (const auto& entry : _glyphs) {
            if (error.empty() && entry.second.page >= static_cast<int>(_pageFiles.size())) {
                error = "char " + std::to_string(entry.first) + " is on page " + std::to_string(entry.second.page) +
                        ", which is not there";
            }
        }
    }
    if (!error.empty()) {
        if (lineNumber > 0)
            log("BitmapFont: %s line %d: %s", _name.c_str(), lineNumber, error.c_str());
        else
            log("BitmapFont: %s: %s", _name.c_str(), error.c_str());
        std::string keepName = _name;
        // Drops what was read before the error, so no half-read font is left behind.
        clear();
        _name = keepName;
        return false;
    }
    return true;
}

void BitmapFont::clear()
{
    // Both init methods start here, so a font can be read again without mixing old and new data.
    // Missing glyphs are forgotten as well and will be logged anew.
    _glyphs.clear();
    _kernings.clear();
    _pageFiles.clear();
    _lineHeight = 0;
    _base = 0;
    _fontSize = 0;
    _scaleWidth = 0;
    _scaleHeight = 0;
    _reportedMissing.clear();
}

const BitmapGlyph* BitmapFont::getGlyph(uint32_t id) const
{
    // The pointer handed out points into the table and is valid until the font is read again or
    // destroyed.
    auto found = _glyphs.find(id);
    return found == _glyphs.end() ? nullptr : &found->second;
}

int BitmapFont::getKerning(uint32_t first, uint32_t second) const
{
    auto found = _kernings.find(pairKey(first, second));
    return found == _kernings.end() ? 0 : found->second;
}

void BitmapFont::reportMissingGlyph(uint32_t id) const
{
    // insert() reports true only for a code point not yet in the set, which is mutable so that
    // this const method can record it. Code point 0x41 prints as U+0041.
    if (_reportedMissing.insert(id).second) log("BitmapFont: %s has no glyph U+%04X", _name.c_str(), id);
}

} // namespace engine
