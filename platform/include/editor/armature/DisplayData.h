#pragma once
// A display as the armature file gives it: the picture a skin shows and where the skin sits on its bone.

#include <string>

#include "editor/armature/SkinData.h"

namespace engine {
namespace armature {

struct DisplayData {
    // A frame name: one of the file's pictures or a frame of the sprite-frame cache.
    std::string image;
    SkinData skin;
};

} // namespace armature
} // namespace engine
