#pragma once
// The default asset pack for fuzz targets that reach text: its fonts are found as the game finds them
// ("assets_ld/xiaoxin.ttf" through the search path "fonts").

#include "engine/files/FileUtils.h"

inline void useAssetPackFonts()
{
#ifdef SALON_FUZZ_ASSET_DIR
    static const bool ready = [] {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetRoot(SALON_FUZZ_ASSET_DIR);
        files->setSearchPaths({"fonts"});
        return true;
    }();
    (void)ready;
#endif
}
