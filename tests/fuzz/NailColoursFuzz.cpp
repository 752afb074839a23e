// The nail studio's pure colours from a damaged pack: the input up to its first NUL byte is the tint
// table ("h", "a", "i"), the rest the paint table ("r", "g", "b"). Every row reads into a colour, and
// without a tint there is no paint.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzScratch.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "Scene/NailScene.h"
#include "engine/base/AutoreleasePool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t tintSize = split ? static_cast<size_t>(split - data) : size;
    static FuzzScratch tints("nail-tints-fuzz");
    static FuzzScratch paints("nail-paints-fuzz");
    const std::string& tintPath = tints.hold(data, tintSize);
    const std::string& paintPath = split ? paints.hold(split + 1, size - tintSize - 1) : paints.hold(data, 0);

    const NailScene::PureColours colours = NailScene::readPureColours(tintPath, paintPath);
    // One tint per data row of the tint table, one paint per data row of the paint table.
    auto dataRows = [](const std::string& path) {
        const CSVParse* table = CSVParse::create(path, false);
        return table && table->getRows() > 0 ? table->getRows() - 1 : 0u;
    };
    check(colours.tints.size() == dataRows(tintPath));
    check(colours.paints.size() == (colours.tints.empty() ? 0u : dataRows(paintPath)));
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
