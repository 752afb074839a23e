// The guides' word tables from a damaged pack: the spotlight guide takes column "value" as words, the
// hub's masked tour takes it as ids of the strings table. Both give one word per data row, whatever
// the cells hold.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "FuzzScratch.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "Scene/GuideLayer.h"
#include "Scene/NoEventGuideLayer.h"
#include "engine/base/AutoreleasePool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The strings table is looked up in the fuzz folder, where there is none: ids read as unknown.
    static lumoFramework::Localization* strings = [] {
        engine::FileUtils::getInstance()->setSearchPaths({fuzzWritableFolder()});
        return lumoFramework::Localization::getInstance();
    }();
    (void)strings;
    static FuzzScratch scratch("guide-words-fuzz");
    const std::string& path = scratch.hold(data, size);

    const std::vector<std::string> words = GuideLayer::readTipWords(path);
    const std::vector<std::string> tour = NoEventGuideLayer::readTipWords(path);
    check(words.size() == tour.size());
    if (CSVParse* table = CSVParse::create(path, false)) {
        const size_t rows = table->getRows();
        check(words.size() == (rows > 0 ? rows - 1 : 0));
        for (size_t row = 1; row < rows; ++row)
            check(words[row - 1] == table->getDatas(static_cast<unsigned int>(row), "value"));
    } else {
        check(words.empty());
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
