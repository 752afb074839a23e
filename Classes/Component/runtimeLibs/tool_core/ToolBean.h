#pragma once
// The logic data every tool carries: the model its logic works on and the pictures, particle and sounds
// the table gives it. A plain copyable record; the model is not retained.

#include <string>

namespace engine {
class Ref;
}

class ToolBean {
public:
    // The studio layer's model node: an armature in the makeup and cake studios.
    engine::Ref* model = nullptr;
    // Bone (or bone-name fragment) of the model the logic works on.
    std::string boneName;
    // Brush picture of a painting logic.
    std::string brushPath;
    // Picture a painting logic reveals (in the makeup studios also the tool's item category).
    std::string targetPath;
    // Particle file shown at the tool's action point while used; empty: none.
    std::string particle;
    // Sound looped while the tool is used, and sound played once on a tap.
    std::string soundLoop;
    std::string soundClick;
};
