#pragma once
// The armature reader: the armatures, bones, displays and movements of an armature file, and the pictures
// and sprite sheets it names (our JSON; see FORMAT.md). It reads data only; ArmatureDataManager loads the
// pictures and keeps what was read.
//
// Bad input never stops the game: a file that is missing, is not JSON or holds no readable armature gives
// false (logged); a bad value is logged and left at its default; a bad bone, display, movement or key is
// logged and left out.

#include <string>
#include <vector>

#include "editor/armature/ArmatureData.h"
#include "engine/base/Vector.h"

namespace engine {
namespace armature {

// What one file holds.
struct ArmatureFile {
    // Picture and sprite-sheet names as written, relative to the file's folder.
    std::vector<std::string> images;
    std::vector<std::string> sheets;
    Vector<ArmatureData*> armatures;
};

class ArmatureReader {
public:
    // Bones past this many in one armature are logged and left out.
    static constexpr int kMaxBones = 512;

    // Reads the file found through the file utilities; source names in the data are its full path.
    static bool readFile(const std::string& path, ArmatureFile* out);
    // Reads a document's text; source names the file in log lines and becomes the data's source file.
    static bool readString(const std::string& text, const std::string& source, ArmatureFile* out);
};

} // namespace armature
} // namespace engine
