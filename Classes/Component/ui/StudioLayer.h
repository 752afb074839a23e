#pragma once
// A screen built from an editor layout file: the layout fills the visible size in the UI layer, every
// button and check box of it is bound to the click handlers, and each widget plays its own click sound
// (the audio component of its descendant named after it with "_Audio" appended). The layout's timeline
// is attached to the layout and played by animation name ("in", "standby", "out"...).

#include <functional>
#include <string>

#include "Component/ui/LFLayer.h"
#include "editor/layout/NodeSearch.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
namespace editor {
class Timeline;
}
} // namespace engine

class StudioLayer : public LFLayer {
public:
    using ButtonCallback = std::function<void(engine::Ref*, engine::ui::Widget::TouchEventType)>;
    using CheckBoxCallback = std::function<void(engine::Ref*, engine::ui::CheckBox::EventType)>;

    // A screen of the layout file, or null when the layer cannot be made. A file that yields nothing
    // still gives a screen, without a root node; so does no name, without looking for a file.
    static StudioLayer* createWithCSB(const std::string& layoutFile);
    // A screen of an older widget file (no click binding, no timeline).
    static StudioLayer* create(const std::string& file);

    virtual bool initWithCSBFile(const std::string& layoutFile);
    virtual bool initWithFile(const std::string& file);

    // The loaded layout, or null.
    engine::Node* getRootNode() const { return m_pRootNode; }
    // The layout's timeline (running on the root, not playing), or null.
    engine::editor::Timeline* getActionTimeLine() const { return m_pActionTimeLine; }

    // First call: a sprite of the picture centred on the screen in the background layer; later calls
    // change its picture.
    void setBackground(const std::string& file);

    // Every button in the tree, node included, gets the callback as its touch listener (empty: onClick).
    void setClickForBtns(engine::Node* node, const ButtonCallback& callback);
    // The same for check boxes (empty: onCBClick).
    void setClickForCheckBoxs(engine::Node* node, const CheckBoxCallback& callback);
    // Only the direct children of the node that are buttons get the callback.
    void setBtnClickCall(engine::Node* node, const ButtonCallback& callback);
    // Clicks of check boxes go to the callback instead of onCheckBoxClick.
    void setCheckBoxCallback(const CheckBoxCallback& callback);

    // The named check box under the root switches all audio and shows it: selected while audio is off.
    // It plays its own click sound, or the given sound file instead.
    void setMusicClick(const std::string& checkBoxName);
    void setMusicClick(const std::string& checkBoxName, const std::string& soundFile);

    // Plays the click sound of the node (see above) while audio is on.
    void playEffectByNode(engine::Node* node);

    // The click handlers: the callback that is set, else the overridable handler; then the click sound
    // (buttons on a completed tap only, check boxes on every change).
    virtual void onClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void onCBClick(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    // Screens override these.
    virtual void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void onCheckBoxClick(engine::Ref* sender, engine::ui::CheckBox::EventType type);

    // The first node of the name under root (root first, then depth first), as a T, or null. When it is
    // a widget and the callback is set, the callback becomes its touch listener.
    template <class T>
    static T* findViewByName(engine::Node* root, const std::string& name,
                             const ButtonCallback& callback = ButtonCallback())
    {
        T* found = dynamic_cast<T*>(engine::editor::findNodeByName(root, name));
        if (callback) {
            if (auto* widget = dynamic_cast<engine::ui::Widget*>(found)) widget->addTouchEventListener(callback);
        }
        return found;
    }

protected:
    StudioLayer();
    // Frees the textures nothing uses any more.
    ~StudioLayer() override;

    // Plays the layout's animation once and leaves the parent at its last frame (at once without a
    // timeline or that animation; at the latest a second after the animation's length); the
    // timeline's last-frame callback is replaced.
    void removeAfterAnimation(const std::string& animation);
    // Plays the animation once, then the other looped (at once when the layout lacks the first).
    void playThenLoop(const std::string& once, const std::string& looped);
    // Leaves the parent now, forgetting a pending leave.
    void leaveNow();

    engine::Node* m_pRootNode = nullptr;
    engine::editor::Timeline* m_pActionTimeLine = nullptr;
    engine::Sprite* m_pBackground = nullptr;
    // Set by screens to take the button clicks themselves.
    ButtonCallback m_buttonCallback;
    CheckBoxCallback m_checkBoxCallback;
};
