#include "LumoFramework/ZembraLibrary/utils/CSVData.h"

#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"

CSVData::CSVData(CSVParse* table, int rowIndex)
{
    // Runs this class's initData: a record class's own override is not reachable yet.
    initData(table, rowIndex);
}

CSVData::~CSVData() = default;

void CSVData::initData(CSVParse* table, int rowIndex)
{
    if (!table) return;
    for (int column = m_startCols;; ++column) {
        // The names come from row m_typeRow, but getDatas finds a column by name in row 0, so a
        // name given twice takes the first such column's value.
        std::string name = table->getData(static_cast<unsigned int>(m_typeRow), static_cast<unsigned int>(column));
        if (name.empty()) break;
        m_rowData[name] = table->getDatas(static_cast<unsigned int>(rowIndex), name.c_str());
    }
}

std::string CSVData::getData(const std::string& name)
{
    auto it = m_rowData.find(name);
    return it == m_rowData.end() ? std::string() : it->second;
}

bool CSVData::isContainData(const std::string& name)
{
    return m_rowData.count(name) != 0;
}

void CSVData::insertData(const std::string& name, const std::string& value)
{
    m_rowData[name] = value;
}

std::map<std::string, std::string> CSVData::getCSVRowData()
{
    return m_rowData;
}

void CSVData::setCSVRowData(const std::map<std::string, std::string>& rowData)
{
    m_rowData = rowData;
}

int CSVData::getTypeRow()
{
    return m_typeRow;
}

void CSVData::setTypeRow(int typeRow)
{
    m_typeRow = typeRow;
}

int CSVData::getStartCols()
{
    return m_startCols;
}

void CSVData::setStartCols(int startCols)
{
    m_startCols = startCols;
}
