#pragma once
// The armature data store: armature files added by name, with the pictures and sprite sheets they name,
// and the armatures they hold, found by armature name (Armature::create looks here).
//
// A file's pictures become frames of its armatures' data (by the names written in the file); its sprite
// sheets go into the sprite-frame cache. Removing the file forgets its armatures and frames, and removes
// the sheets it loaded (not those that were loaded before it). Armatures made from a file's data keep
// working after the file is removed; they hold their data and pictures.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Map.h"

namespace engine {
namespace armature {

class ArmatureData;

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();

    // Reads the file (through the file utilities) and loads its pictures and sheets; its armatures replace
    // those of the same names. A file already added is not read again (true). False (logged) when the
    // file is missing, broken or holds no armature: nothing is added then. A picture that cannot be read
    // is logged; the skins that show it show nothing.
    bool addArmatureFileInfo(const std::string& path);
    // Forgets what the file added (armatures a later file replaced stay). A file not added: nothing.
    void removeArmatureFileInfo(const std::string& path);
    bool isArmatureFileInfoAdded(const std::string& path) const;

    // The armature of that name, or null.
    ArmatureData* getArmatureData(const std::string& name) const;
    // Every armature name known, sorted.
    std::vector<std::string> getArmatureNames() const;

    // Removes every file.
    void removeAllArmatureFileInfo();

private:
    ArmatureDataManager() = default;
    ~ArmatureDataManager();
    std::string keyForPath(const std::string& path) const;

    struct FileInfo {
        std::vector<std::string> armatureNames;
        // Full paths of the sheets this file loaded into the sprite-frame cache.
        std::vector<std::string> sheets;
    };
    Map<std::string, ArmatureData*> _armatures;
    // Keyed by the file's full path.
    std::unordered_map<std::string, FileInfo> _files;
};

} // namespace armature
} // namespace engine
