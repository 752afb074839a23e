/*
 * Loads armature files and keeps their armatures for lookup by name. addArmatureFileInfo() reads a
 * file, loads its pictures and sprite sheets, and notes under the full path what it brought in.
 * removeArmatureFileInfo() uses that note to take back the same things and no more.
 */
#include "editor/armature/ArmatureDataManager.h"

#include <algorithm>

#include "editor/armature/ArmatureData.h"
#include "editor/armature/ArmatureReader.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {
namespace armature {

ArmatureDataManager* ArmatureDataManager::getInstance()
{
    static ArmatureDataManager instance;
    return &instance;
}

ArmatureDataManager::~ArmatureDataManager() = default;

// A path that is already a key is returned without asking the file system, so an added file can be
// removed by its full path even if it can no longer be found.
std::string ArmatureDataManager::keyForPath(const std::string& path) const
{
    if (_files.count(path)) return path;
    return FileUtils::getInstance()->fullPathForFilename(path);
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path)
{
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) {
        log("ArmatureDataManager: no armature file %s", path.c_str());
        return false;
    }
    // Adding a file twice succeeds without reading it again, so one removal is enough.
    if (_files.count(fullPath)) return true;
    ArmatureFile file;
    if (!ArmatureReader::readString(files->getStringFromFile(fullPath), fullPath, &file)) {
        log("ArmatureDataManager: %s added nothing", path.c_str());
        return false;
    }

    // Pictures and sheets are named relative to the file's folder.
    std::string folder = fullPath.substr(0, fullPath.find_last_of('/') + 1);
    // For /data/hero/hero.json the folder is /data/hero/, and arm.png becomes /data/hero/arm.png.
    // A path without a slash gives an empty folder, since npos + 1 is 0.
    auto besideFile = [&](const std::string& name) { return files->isAbsolutePath(name) ? name : folder + name; };
    Map<std::string, SpriteFrame*> frames;
    for (const std::string& image : file.images) {
        Texture2D* texture = TextureCache::getInstance()->addImage(besideFile(image));
        if (!texture) {
            log("ArmatureDataManager: %s: picture %s cannot be read", path.c_str(), image.c_str());
            // A missing picture or sheet is only logged; the armatures are still added.
            continue;
        }
        // Keyed by the name as the file writes it, not by the full path, because that is the name
        // its displays use.
        frames.insert(image, SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
    }
    FileInfo info;
    SpriteFrameCache* frameCache = SpriteFrameCache::getInstance();
    for (const std::string& sheet : file.sheets) {
        std::string sheetPath = besideFile(sheet);
        // A sheet that was loaded before is not noted, so removing this file does not unload it
        // for whoever else uses it.
        if (frameCache->isSpriteFramesWithFileLoaded(sheetPath)) continue;
        if (frameCache->addSpriteFramesWithFile(sheetPath)) {
            info.sheets.push_back(sheetPath);
        } else {
            log("ArmatureDataManager: %s: sprite sheet %s cannot be read", path.c_str(), sheet.c_str());
        }
    }
    for (ArmatureData* armature : file.armatures) {
        for (const auto& entry : frames) armature->addSpriteFrame(entry.first, entry.second);
        _armatures.insert(armature->getName(), armature);
        info.armatureNames.push_back(armature->getName());
    }
    _files[fullPath] = std::move(info);
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path)
{
    auto found = _files.find(keyForPath(path));
    if (found == _files.end()) return;
    for (const std::string& name : found->second.armatureNames) {
        ArmatureData* armature = _armatures.at(name);
        // A file added later may have brought in an armature of the same name. Only one that came
        // from this file is removed.
        if (armature && armature->getSourceFile() == found->first) _armatures.erase(name);
    }
    for (const std::string& sheet : found->second.sheets) {
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
    }
    // Last, because the loops above still read the names and the key through this iterator.
    _files.erase(found);
}

bool ArmatureDataManager::isArmatureFileInfoAdded(const std::string& path) const
{
    return _files.count(keyForPath(path)) > 0;
}

ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const
{
    return _armatures.at(name);
}

std::vector<std::string> ArmatureDataManager::getArmatureNames() const
{
    std::vector<std::string> names = _armatures.keys();
    std::sort(names.begin(), names.end());
    return names;
}

void ArmatureDataManager::removeAllArmatureFileInfo()
{
    std::vector<std::string> paths;
    // The paths are copied first: each removal erases from _files, which would break a loop
    // running over it.
    for (const auto& entry : _files) paths.push_back(entry.first);
    for (const std::string& path : paths) removeArmatureFileInfo(path);
}

} // namespace armature
} // namespace engine
