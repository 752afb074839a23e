#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"

#include <algorithm>
#include <cstdint>

#include "LumoFramework/ZembraLibrary/utils/SecretUtility.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

CSVParse::CSVParse() : m_fieldSeparator(",") {}

CSVParse* CSVParse::create(const std::string& path, bool scrambled)
{
    return engine::createWith(new CSVParse(), &CSVParse::loadFile, path, scrambled);
}

unsigned int CSVParse::getRows() const
{
    return static_cast<unsigned int>(m_rows.size());
}

const char* CSVParse::getData(unsigned int row, unsigned int column) const
{
    if (row >= m_rows.size() || column >= m_rows[row].size()) return "";
    return m_rows[row][column].c_str();
}

const char* CSVParse::getDatas(unsigned int row, const char* columnName) const
{
    // A missing column is -1, which as an unsigned index is out of range and reads as "".
    return getData(row, static_cast<unsigned int>(findColsData(row, columnName)));
}

int CSVParse::findColsData(unsigned int row, const char* columnName) const
{
    if (!columnName || row >= m_rows.size()) return -1;
    const std::vector<std::string>& header = m_rows[0];
    // A data row may be longer than the header: only cells the header has can match.
    size_t count = std::min(m_rows[row].size(), header.size());
    for (size_t column = 0; column < count; ++column) {
        if (header[column] == columnName) return static_cast<int>(column);
    }
    return -1;
}

bool CSVParse::loadFile(const std::string& path, bool scrambled)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) return false;

    std::vector<uint8_t> bytes = scrambled ? SecretUtility::encryptFile(path) : files->getDataFromFile(fullPath);
    if (bytes.empty()) return false;

    std::string text(bytes.begin(), bytes.end());
    bytes.clear();
    bytes.shrink_to_fit();

    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\r', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;

        // With CR LF ends this is the line feed that opens every row after the first.
        size_t lineFeed = line.rfind('\n');
        if (lineFeed != std::string::npos) line.erase(lineFeed, 1);
        if (line.empty()) continue;

        std::vector<std::string> fields;
        split(fields, line);
        // Cells are read as C texts: a NUL byte ends the cell there, which must not pass unnoticed.
        for (size_t column = 0; column < fields.size(); ++column) {
            if (fields[column].find('\0') == std::string::npos) continue;
            engine::log("CSVParse: %s row %zu column %zu holds a NUL byte; the cell reads up to it", path.c_str(),
                        m_rows.size(), column);
        }
        m_rows.push_back(std::move(fields));
    }
    return true;
}

void CSVParse::split(std::vector<std::string>& fields, const std::string& line) const
{
    if (line.empty()) return;
    size_t i = 0;
    size_t next = 0;
    do {
        std::string field;
        if (i < line.size() && line[i] == '"') {
            next = advquoted(line, field, i + 1);
        } else {
            next = advplain(line, field, i);
        }
        fields.push_back(std::move(field));
        // Steps over the comma, or over whatever single character follows a closing quote.
        i = next + 1;
    } while (next < line.size());
}

size_t CSVParse::advquoted(const std::string& line, std::string& field, size_t start) const
{
    size_t close = line.find('"', start);
    if (close == std::string::npos) {
        // No closing quote: an empty field, and the text after the quote is read as fields.
        field.clear();
        return start - 1;
    }
    field = line.substr(start, close - start);
    return close + 1;
}

size_t CSVParse::advplain(const std::string& line, std::string& field, size_t start) const
{
    size_t end = start < line.size() ? line.find_first_of(m_fieldSeparator, start) : std::string::npos;
    if (end == std::string::npos) end = std::max(start, line.size());
    field = start < line.size() ? line.substr(start, end - start) : std::string();
    return end;
}
