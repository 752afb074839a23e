#pragma once
// A bone's displays: nodes kept by index, at most one of them shown (the render node), which the armature
// draws with the bone's transform.
//
// A display is either one of the armature's own skins (Skin) or any other node. Neither becomes a child
// of anything: the armature draws the render node with its own transform, and hands the bone's transform
// to it whenever that transform changes or the display is shown. A skin combines it with its skin data
// (Skin.h); any other node receives it through setAdditionalTransform, so its node-to-parent transform is
// the bone's transform in the armature times its own (a node at rest sits exactly on the bone, and a
// class of its own can override setAdditionalTransform to place itself). Such a node has no parent, so
// its node-to-world transform is in the armature's space; Bone::getDisplayNodeToWorldTransform gives the
// true one for either kind.
//
// Displays are entered and exited with the armature (their schedules and actions run while it is on
// stage) and cleaned up with it.

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {
namespace armature {

class Bone;
struct DisplayData;

// What a display is: none, one of the armature's own skins, or another node.
enum class DisplayKind {
    None,
    Skin,
    Node
};

class DisplayManager : public Ref {
public:
    static DisplayManager* create(Bone* bone);

    // Puts the node at the index: an index below the count replaces that display, the count appends one.
    // A null node, another index, or a node that has a parent (a skin of another bone included) is
    // logged and refused (false). The display shown stays the one at the current index, which may now be
    // the new node.
    bool addDisplay(Node* display, int index);
    // A new skin showing the data's picture (an empty skin, logged, when there is no such picture).
    bool addDisplay(const DisplayData& data, int index);
    // Removes the display; the one shown stays shown (at its new index), or none when it was this one.
    // An index out of range is logged and refused.
    bool removeDisplay(int index);
    void removeAllDisplays();

    // Shows the display at the index, or none with -1. Another index is logged and changes nothing.
    // Showing the display that is shown does nothing unless forced, which hands it the bone's transform
    // again.
    bool changeDisplayWithIndex(int index, bool force = false);
    // The index shown, -1 for none.
    int getCurrentDisplayIndex() const { return _currentIndex; }
    // The display shown, or null.
    Node* getDisplayRenderNode() const;
    DisplayKind getDisplayRenderNodeType() const;

    size_t getDisplayCount() const { return _displays.size(); }
    // The display at the index, or null.
    Node* getDisplay(int index) const;
    static DisplayKind kindOf(const Node* display);
    const Vector<Node*>& getDisplays() const { return _displays; }

    // Hands the bone's transform to the display shown (the bone calls it when its transform changed).
    void updateDisplayTransform();

    ~DisplayManager() override;

private:
    explicit DisplayManager(Bone* bone) : _bone(bone) {}
    void attach(Node* display);
    void detach(Node* display);
    void displayShownChanged();

    Bone* _bone;
    Vector<Node*> _displays;
    int _currentIndex = -1;
};

} // namespace armature
} // namespace engine
