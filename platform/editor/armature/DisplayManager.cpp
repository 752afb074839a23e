/*
 * Keeps the list of displays a bone can show and the index of the one shown, where -1 means none.
 * Each display added is attached to the bone's armature, taking its opacity, colour and running
 * state, and detach undoes this on removal. Whenever the shown display changes, it is placed by
 * the bone's transform and the armature's draw order is marked dirty. Changes to the list keep the
 * index on the same display, or reset it to -1 when that display goes.
 */
#include "editor/armature/DisplayManager.h"

#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureData.h"
#include "editor/armature/Bone.h"
#include "editor/armature/DisplayData.h"
#include "editor/armature/Skin.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {
namespace armature {

DisplayManager* DisplayManager::create(Bone* bone)
{
    return engine::autoreleased(new DisplayManager(bone));
}

DisplayManager::~DisplayManager()
{
    removeAllDisplays();
}

bool DisplayManager::addDisplay(Node* display, int index)
{
    const char* bone = _bone->getName().c_str();
    if (!display) {
        log("DisplayManager: bone %s: the display is null", bone);
        return false;
    }
    int count = static_cast<int>(_displays.size());
    if (index < 0 || index > count) {
        log("DisplayManager: bone %s: no display index %d to add at (it has %d)", bone, index, count);
        return false;
    }
    // This has to come before the parent check: an attached skin has the armature as its parent,
    // so putting it back in its own place would otherwise be refused.
    if (index < count && _displays.at(static_cast<size_t>(index)) == display) return true;
    if (display->getParent()) {
        log("DisplayManager: bone %s: %s already has a parent", bone, display->getDescription().c_str());
        return false;
    }
    if (index == count) {
        _displays.pushBack(display);
    } else {
        Node* old = _displays.at(static_cast<size_t>(index));
        // Held across the replace, so that detach still has a live node if the list had the last
        // reference.
        old->retain();
        _displays.replace(static_cast<size_t>(index), display);
        detach(old);
        old->release();
    }
    attach(display);
    // True only for a replacement, since an appended display lies past the shown index. Appending
    // therefore never changes what is shown.
    if (index == _currentIndex) displayShownChanged();
    return true;
}

bool DisplayManager::addDisplay(const DisplayData& data, int index)
{
    Armature* armature = _bone->getArmature();
    // The armature's own data is asked for the picture when there is any; otherwise the shared
    // frame cache is.
    SpriteFrame* frame = armature && armature->getArmatureData()
                             ? armature->getArmatureData()->getSpriteFrame(data.image)
                             : SpriteFrameCache::getInstance()->getSpriteFrameByName(data.image);
    Skin* skin = frame ? Skin::createWithSpriteFrame(frame) : nullptr;
    if (!skin) {
        log("DisplayManager: bone %s: no picture %s; the skin shows nothing", _bone->getName().c_str(),
            data.image.c_str());
        // An empty skin still takes the index, so displays added after it keep their numbers.
        skin = Skin::create();
    }
    // The skin has no bone yet, so this places it by its own data alone. The bone's transform is
    // combined in when the display is shown.
    skin->setSkinData(data.skin);
    return addDisplay(skin, index);
}

bool DisplayManager::removeDisplay(int index)
{
    int count = static_cast<int>(_displays.size());
    if (index < 0 || index >= count) {
        log("DisplayManager: bone %s: no display %d to remove (it has %d)", _bone->getName().c_str(), index, count);
        return false;
    }
    Node* display = _displays.at(static_cast<size_t>(index));
    display->retain();
    _displays.erase(static_cast<size_t>(index));
    detach(display);
    display->release();
    if (index == _currentIndex) {
        _currentIndex = -1;
        displayShownChanged();
    } else if (index < _currentIndex) {
        // The later displays have moved down one: if 2 was shown and 0 is removed, the same
        // display is now 1.
        --_currentIndex;
    }
    return true;
}

void DisplayManager::removeAllDisplays()
{
    Vector<Node*> displays;
    // The list and index are cleared before any detach, so code run by a display's exit already
    // sees an empty manager. The local list keeps the nodes alive until the end.
    displays.swap(_displays);
    bool wasShowing = _currentIndex >= 0;
    _currentIndex = -1;
    for (Node* display : displays) detach(display);
    if (wasShowing) displayShownChanged();
}

bool DisplayManager::changeDisplayWithIndex(int index, bool force)
{
    int count = static_cast<int>(_displays.size());
    if (index < -1 || index >= count) {
        log("DisplayManager: bone %s: no display %d to show (it has %d)", _bone->getName().c_str(), index, count);
        return false;
    }
    // With force, showing the same index again repeats the transform and draw order update.
    if (index == _currentIndex && !force) return true;
    _currentIndex = index;
    displayShownChanged();
    return true;
}

Node* DisplayManager::getDisplayRenderNode() const
{
    return getDisplay(_currentIndex);
}

DisplayKind DisplayManager::getDisplayRenderNodeType() const
{
    return kindOf(getDisplayRenderNode());
}

Node* DisplayManager::getDisplay(int index) const
{
    if (index < 0 || index >= static_cast<int>(_displays.size())) return nullptr;
    return _displays.at(static_cast<size_t>(index));
}

DisplayKind DisplayManager::kindOf(const Node* display)
{
    if (!display) return DisplayKind::None;
    return dynamic_cast<const Skin*>(display) ? DisplayKind::Skin : DisplayKind::Node;
}

void DisplayManager::updateDisplayTransform()
{
    // Only the shown display is updated. A hidden one keeps its old transform until
    // displayShownChanged runs for it.
    Node* display = getDisplayRenderNode();
    if (!display) return;
    if (auto* skin = dynamic_cast<Skin*>(display)) {
        // A skin works the bone's transform into its own position, scale and rotation; any other
        // node keeps its own and gets the bone's as an additional one.
        skin->updateArmatureTransform();
    } else {
        display->setAdditionalTransform(&_bone->getNodeToArmatureTransform());
    }
}

void DisplayManager::attach(Node* display)
{
    if (auto* skin = dynamic_cast<Skin*>(display)) skin->setBone(_bone);
    Armature* armature = _bone->getArmature();
    if (!armature) return;
    if (armature->isCascadeOpacityEnabled()) display->updateDisplayedOpacity(armature->getDisplayedOpacity());
    if (armature->isCascadeColorEnabled()) display->updateDisplayedColor(armature->getDisplayedColor());
    // A display joining a running armature is entered here, shown or not; the second test avoids
    // entering it twice.
    if (armature->isRunning() && !display->isRunning()) {
        display->onEnter();
        display->onEnterTransitionDidFinish();
    }
}

void DisplayManager::detach(Node* display)
{
    // The exit calls come before setBone(nullptr), while a skin still has its bone and parent.
    if (display->isRunning()) {
        display->onExitTransitionDidStart();
        display->onExit();
    }
    if (auto* skin = dynamic_cast<Skin*>(display)) {
        skin->setBone(nullptr);
    } else {
        display->setAdditionalTransform(nullptr);
    }
    Armature* armature = _bone->getArmature();
    // Full opacity and white stand in for the armature's values that attach passed down.
    if (armature && armature->isCascadeOpacityEnabled()) display->updateDisplayedOpacity(255);
    if (armature && armature->isCascadeColorEnabled()) display->updateDisplayedColor(Color3B::WHITE);
}

void DisplayManager::displayShownChanged()
{
    updateDisplayTransform();
    if (Armature* armature = _bone->getArmature()) armature->markDrawOrderDirty();
}

} // namespace armature
} // namespace engine
