#pragma once
// The generated pack for benchmarks that build a whole studio: the search paths the game sets, with a
// temporary writable folder searched first, where pictures the pack does not have yet are made plain
// (so the head, the tools and the painted picture all draw).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LumoFramework/Localization.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/utils/CSVParse.h"
#include "Scene/MakeUpScene.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/stage/HeadlessStage.h"

namespace studio_pack {

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A plain picture at folder/name unless the search paths already find the name.
inline void plainPicture(const std::string& folder, const std::string& name, int w, int h)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (name.empty() || !files->fullPathForFilename(name).empty()) return;
    const std::string path = folder + name;
    files->createDirectory(path.substr(0, path.rfind('/')));
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 200);
    engine::Image image;
    if (image.initWithRawData(pixels.data(), pixels.size(), w, h, 8)) image.saveToFile(path, false);
}

inline void makeMissingMakeUpPictures(const std::string& folder)
{
    const std::string armature =
        readFile(engine::FileUtils::getInstance()->fullPathForFilename(MakeUpScene::kArmatureFile));
    const std::string armatureFolder = "animation/make/";
    const std::regex image("\"([^\"]+\\.png)\"");
    for (auto it = std::sregex_iterator(armature.begin(), armature.end(), image); it != std::sregex_iterator(); ++it)
        plainPicture(folder, armatureFolder + (*it)[1].str(), 120, 60);
    CSVParse* table = CSVParse::create(MakeUpScene::kToolTable, false);
    if (!table) return;
    for (unsigned row = 1; row < table->getRows(); ++row) {
        for (const char* column : {"defaultImg", "selectImg", "useImg", "brushPath"})
            plainPicture(folder, table->getDatas(row, column), 40, 90);
        const std::string target = table->getDatas(row, "targetPath");
        if (!target.empty() && target.front() != '{')
            plainPicture(folder, "content/makeup/" + target + "/1.png", 200, 120);
    }
}

// A new temporary writable folder searched first, then the pack; its path, ending with "/".
inline std::string usePack(const char* folderPrefix)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string folderTemplate = std::string("/tmp/") + folderPrefix + "_XXXXXX";
    const std::string folder = std::string(mkdtemp(folderTemplate.data())) + "/";
    files->setWritablePath(folder);
    const std::string pack = std::string(SALON_ASSET_DIR) + "/";
    files->setSearchPaths({folder, folder + "content", pack + "res-normal-en/csbFile", pack + "res-normal-en",
                           pack + "res-normal/csbFile", pack + "res-normal/content", pack + "res-normal",
                           pack + "fonts"});
    makeMissingMakeUpPictures(folder);
    return folder;
}

// The stage ready, the pack in use and the game's screen size the stage's; false (the benchmark
// stopped with the reason) when the stage cannot draw.
inline bool openStage(benchmark::State& state, engine::HeadlessStage& stage, const char* folderPrefix)
{
    if (!stage.isReady()) {
        state.SkipWithError(stage.getFailureReason().c_str());
        return false;
    }
    usePack(folderPrefix);
    lumoFramework::SCREEN_SIZE =
        engine::Size(static_cast<float>(stage.getWidth()), static_cast<float>(stage.getHeight()));
    return true;
}

// The pack as the launch opens it: the strings' first use builds the search paths again from the asset
// root, so paths set by hand before it are lost (a screen then finds neither its layouts nor its texts).
inline void openPackAsTheLaunchDoes()
{
    engine::FileUtils::getInstance()->setAssetRoot(SALON_ASSET_DIR);
    lumoFramework::Localization* strings = lumoFramework::Localization::getInstance();
    strings->clearSearchPath();
    strings->setSearchPaths({"/csbFile", "/content", "/miniGame"});
    strings->loadResouce();
}

} // namespace studio_pack
