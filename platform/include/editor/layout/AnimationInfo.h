#pragma once
// A named animation of a timeline: a range of its frames, both ends included.

#include <string>

namespace engine {
namespace editor {

struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;

    AnimationInfo() = default;
    AnimationInfo(const std::string& name_, int start, int end) : name(name_), startIndex(start), endIndex(end) {}
};

} // namespace editor
} // namespace engine
