#pragma once
// A comma-separated table read whole from the asset folder, then read cell by cell by column index
// or by the column name in the header row (row 0).
//
// Content files are written to these rules: only a carriage return ends a row, and the last line
// feed left in a row is dropped (so CR LF and CR files work, an LF-only file is one row); empty rows
// are skipped; a field that opens with a double quote runs to the next double quote (no escapes)
// and the character after the closing quote is skipped; missing rows and columns read as "".

#include <string>
#include <vector>

#include "engine/base/Ref.h"

class CSVParse : public engine::Ref {
public:
    // The autoreleased table of the file found through the search paths, or null when it cannot be
    // read. scrambled: the file went through SecretUtility's scramble.
    static CSVParse* create(const std::string& path, bool scrambled);

    // Stored rows, header included: data rows are 1 to getRows() - 1.
    unsigned int getRows() const;
    // The cell text, or "" when the row or the column does not exist. Valid while the table lives.
    const char* getData(unsigned int row, unsigned int column) const;
    // The cell of that row in the first column whose header cell is the name (case-sensitive).
    const char* getDatas(unsigned int row, const char* columnName) const;
    // The index of that column, looked for among as many columns as the row has; -1 when none.
    int findColsData(unsigned int row, const char* columnName) const;

protected:
    CSVParse();

    bool loadFile(const std::string& path, bool scrambled);
    void split(std::vector<std::string>& fields, const std::string& line) const;
    // Each reads one field starting at start and returns the position where it ended.
    size_t advquoted(const std::string& line, std::string& field, size_t start) const;
    size_t advplain(const std::string& line, std::string& field, size_t start) const;

private:
    std::string m_fieldSeparator;
    std::vector<std::vector<std::string>> m_rows;
};
