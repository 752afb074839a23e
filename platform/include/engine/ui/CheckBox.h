#pragma once
// A check box: a background and a cross over it while selected. A tap released over it flips the
// selection and reports the new state (after the touch callback's ended phase); setSelected does not.

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

namespace ui {

class CheckBox : public Widget {
public:
    enum class EventType {
        SELECTED = 0,
        UNSELECTED = 1,
    };
    using EventCallback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();
    // Pictures by name; empty names leave that picture out.
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    // Background and cross only.
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // A missing picture is logged; the box still works.
    void loadTextures(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                      const std::string& backgroundDisabled, const std::string& crossDisabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    void setSelected(bool selected);
    bool isSelected() const { return _selected; }

    // One listener: setting one replaces the last.
    void addEventListener(const EventCallback& callback) { _eventCallback = callback; }

    // The pictures, shown or not.
    Sprite* getBackGroundRenderer() const { return _background; }
    Sprite* getFrontCrossRenderer() const { return _cross; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    CheckBox();
    ~CheckBox() override;
    void releaseUpEvent() override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void refreshLook();
    void refitPictures();
    void dispatchSelectedEvent(bool selected);

    Sprite* _background = nullptr;
    Sprite* _backgroundSelected = nullptr;
    Sprite* _cross = nullptr;
    Sprite* _backgroundDisabled = nullptr;
    Sprite* _crossDisabled = nullptr;
    bool _hasBackground = false;
    bool _hasBackgroundSelected = false;
    bool _hasCross = false;
    bool _hasBackgroundDisabled = false;
    bool _hasCrossDisabled = false;
    Size _backgroundSize;
    bool _selected = false;
    EventCallback _eventCallback;
};

} // namespace ui
} // namespace engine
