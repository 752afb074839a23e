#pragma once
// An armature as its file gives it: bones in file order, movements in file order and the pictures its
// skins show. Armatures made from it share it; it outlives the removal of its file while one holds it.

#include <string>
#include <unordered_map>
#include <vector>

#include "editor/armature/BoneData.h"
#include "editor/armature/MovementData.h"
#include "engine/base/Map.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {
namespace armature {

class ArmatureData : public Ref {
public:
    static ArmatureData* create(const std::string& name);

    const std::string& getName() const { return _name; }
    // The full path of the file it was read from ("" when made in code).
    const std::string& getSourceFile() const { return _sourceFile; }
    void setSourceFile(const std::string& path) { _sourceFile = path; }

    // A bone whose name is taken already is refused (false).
    bool addBoneData(BoneData* bone);
    const Vector<BoneData*>& getBoneDatas() const { return _bones; }
    // The bone of that name, or null.
    BoneData* getBoneData(const std::string& name) const;

    // A movement whose name is taken already is refused (false).
    bool addMovementData(MovementData* movement);
    const Vector<MovementData*>& getMovementDatas() const { return _movements; }
    MovementData* getMovementData(const std::string& name) const;
    // The movement names in file order (the indices plays by index use).
    std::vector<std::string> getMovementNames() const;

    // The pictures of the file, as frames by the names displays use.
    void addSpriteFrame(const std::string& name, SpriteFrame* frame);
    const Map<std::string, SpriteFrame*>& getSpriteFrames() const { return _frames; }
    // One of the file's frames, else the sprite-frame cache's; null (logged) when neither has it.
    SpriteFrame* getSpriteFrame(const std::string& name) const;

private:
    explicit ArmatureData(const std::string& name) : _name(name) {}

    std::string _name;
    std::string _sourceFile;
    Vector<BoneData*> _bones;
    std::unordered_map<std::string, BoneData*> _boneIndex;
    Vector<MovementData*> _movements;
    std::unordered_map<std::string, MovementData*> _movementIndex;
    Map<std::string, SpriteFrame*> _frames;
};

} // namespace armature
} // namespace engine
