// Table bytes from anywhere (a damaged install, a half-written file) must split into rows and
// cells without crashing, and every lookup must answer a cell or "" whatever the row and column.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzScratch.h"
#include "LumoFramework/ZembraLibrary/utils/CSVData.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"

namespace {

class Record : public CSVData {
public:
    Record(CSVParse* table, int row) : CSVData(table, row) {}
    std::string getKey() override { return getData("id"); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader takes a path: one memory file per process holds each input in turn.
    static FuzzScratch scratch("csv-fuzz");
    const std::string& path = scratch.hold(data, size);

    CSVParse* table = CSVParse::create(path, false);
    if (!table) {
        check(size == 0);
        return 0;
    }
    const unsigned int rows = table->getRows();
    for (unsigned int row = 0; row <= rows; ++row) {
        for (unsigned int column = 0; column < 64; ++column) {
            const char* header = table->getData(0, column);
            (void)std::strlen(table->getData(row, column));
            if (!*header) continue;
            int found = table->findColsData(row, header);
            // A header cell of that name (cells may hold NUL bytes, so it need not be this one).
            if (found >= 0) check(std::strcmp(table->getData(0, static_cast<unsigned int>(found)), header) == 0);
            check(found >= 0 || *table->getDatas(row, header) == '\0');
        }
        // A carriage return ends a row, so no cell can hold one.
        check(table->findColsData(row, "no\rsuch") == -1);
        Record record(table, static_cast<int>(row));
        for (const auto& cell : record.getCSVRowData()) check(!cell.first.empty());
    }
    check(*table->getData(rows, 0) == '\0');
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
