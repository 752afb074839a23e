#pragma once
// Base of the record classes that keep one row of a table as column name -> cell text.
// Record classes read their typed values with getData in their constructors.

#include <map>
#include <string>

#include "engine/base/Ref.h"

class CSVParse;

class CSVData : public engine::Ref {
public:
    // Reads row rowIndex of the table (see initData).
    CSVData(CSVParse* table, int rowIndex);
    ~CSVData() override;

    // The text that identifies the record.
    virtual std::string getKey() = 0;
    // Stores every cell of the row under its header name, from column m_startCols up to the first
    // empty header cell.
    virtual void initData(CSVParse* table, int rowIndex);
    // The stored text, or "".
    virtual std::string getData(const std::string& name);
    virtual bool isContainData(const std::string& name);
    // Adds the pair, or replaces the value of a name already stored.
    virtual void insertData(const std::string& name, const std::string& value);
    virtual std::map<std::string, std::string> getCSVRowData();
    virtual void setCSVRowData(const std::map<std::string, std::string>& rowData);

    virtual int getTypeRow();
    virtual void setTypeRow(int typeRow);
    virtual int getStartCols();
    virtual void setStartCols(int startCols);

protected:
    std::map<std::string, std::string> m_rowData;
    int m_typeRow = 0;
    int m_startCols = 0;
};
