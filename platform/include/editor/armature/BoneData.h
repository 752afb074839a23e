#pragma once
// A bone as the armature file gives it: its name, its parent, its set-up pose and draw order, and the
// displays an armature made from the file gives it.

#include <string>
#include <vector>

#include "editor/armature/BoneTransform.h"
#include "editor/armature/DisplayData.h"
#include "engine/base/Ref.h"

namespace engine {
namespace armature {

class BoneData : public Ref {
public:
    // An autoreleased bone with the set-up pose at rest and no displays.
    static BoneData* create(const std::string& name);

    const std::string& getName() const { return _name; }
    // "" for a bone at the root of the armature.
    const std::string& getParentName() const { return _parentName; }
    void setParentName(const std::string& name) { _parentName = name; }

    // The pose the bone has when no animation moves it.
    const BoneTransform& getSetup() const { return _setup; }
    void setSetup(const BoneTransform& pose) { _setup = pose; }
    // Draw order among the armature's bones: lower first; equal z keeps the file's order.
    int getZOrder() const { return _zOrder; }
    void setZOrder(int z) { _zOrder = z; }

    const std::vector<DisplayData>& getDisplays() const { return _displays; }
    void addDisplay(const DisplayData& display) { _displays.push_back(display); }
    // The display shown when an armature is made: an index into the displays, or -1 for none.
    int getDisplayIndex() const { return _displayIndex; }
    void setDisplayIndex(int index) { _displayIndex = index; }

private:
    explicit BoneData(const std::string& name) : _name(name) {}

    std::string _name;
    std::string _parentName;
    BoneTransform _setup;
    int _zOrder = 0;
    std::vector<DisplayData> _displays;
    int _displayIndex = -1;
};

} // namespace armature
} // namespace engine
