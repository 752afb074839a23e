#pragma once
// The studios' item grids show the icons "1.png" .. "n.png" of a folder, n counted as the Java side
// counts the pack's files.

#include <string>

#include "engine/base/Vector.h"

namespace engine {
class Node;
}

// The folder's icons in number order at the scale; a number whose picture does not load is skipped.
engine::Vector<engine::Node*> loadNumberedIcons(const std::string& folder, float scale);
