#pragma once
// Helpers shared by the skeleton tests: the doll fixture (tests/data/skeleton) and log messages.

#include <string>
#include <vector>

#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonReader.h"
#include "support/DrawingStage.h"

namespace skeleton_test {

inline std::string dataPath(const std::string& name)
{
    return std::string(SALON_TEST_DATA_DIR) + "/skeleton/" + name;
}

// The doll (tests/data/skeleton): its atlas with pictures from loader (none: no textures, as without GL).
inline engine::skeleton::Atlas* readDollAtlas(const engine::skeleton::Atlas::TextureLoader& loader = {})
{
    return engine::skeleton::Atlas::createWithFile(
        dataPath("doll.atlas"),
        loader ? loader : [](const std::string&) { return static_cast<engine::Texture2D*>(nullptr); });
}

inline engine::skeleton::SkeletonData* readDoll(float scale = 1.0f)
{
    engine::skeleton::SkeletonReader reader(readDollAtlas());
    reader.setScale(scale);
    return reader.readFile(dataPath("doll.json"));
}

// The lines a capture saw, one a line (for failure messages).
inline std::string joined(const testing_support::LogCapture& logs)
{
    std::string text;
    for (const std::string& line : logs.lines()) text += line + "\n";
    return text;
}

} // namespace skeleton_test
