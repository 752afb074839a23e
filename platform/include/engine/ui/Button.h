#pragma once
// A button: a normal, a pressed and a disabled picture, an optional title, a click.
// Without a pressed picture the normal one is shown pressed; without a disabled one the normal one is
// shown disabled. With the press zoom on, the pictures and title grow by the zoom scale while pressed
// (the touch box stays the same).

#include <string>

#include "engine/base/Color.h"
#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

namespace ui {

class Button : public Widget {
public:
    static Button* create();
    // Pictures by name; empty names leave that picture out.
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;
    virtual bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type);

    // A missing picture is logged; the button still works (its size is then its custom size).
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalFile() const { return _normalFile; }
    const std::string& getPressedFile() const { return _pressedFile; }
    const std::string& getDisabledFile() const { return _disabledFile; }

    // The press zoom (off by default).
    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    // How much larger the pictures grow while pressed: 0.1 is 10 % (the default).
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    // The title: centred on the button, drawn above the pictures.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return _titleText; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return _titleColor; }
    // Points.
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return _titleFontSize; }
    // A TrueType file.
    void setTitleFontName(const std::string& fontFile);
    const std::string& getTitleFontName() const { return _titleFontName; }
    // The node drawing the title (null until a title is set).
    Node* getTitleRenderer() const;

    // The picture shown now (the normal, pressed or disabled one).
    Sprite* getShownPicture() const;
    Sprite* getNormalPicture() const { return _normalPicture; }
    Sprite* getPressedPicture() const { return _pressedPicture; }
    Sprite* getDisabledPicture() const { return _disabledPicture; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    Button();
    ~Button() override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void refitPictures();
    void updateTitle();
    void showOnly(Sprite* picture);
    // Scales the shown picture and the title by factor over their fitted scale (animated when time > 0).
    void zoomPictures(float factor, float time);

    Sprite* _normalPicture = nullptr;
    Sprite* _pressedPicture = nullptr;
    Sprite* _disabledPicture = nullptr;
    bool _hasNormal = false;
    bool _hasPressed = false;
    bool _hasDisabled = false;
    std::string _normalFile;
    std::string _pressedFile;
    std::string _disabledFile;
    Size _normalSize;
    Size _pressedSize;
    Size _disabledSize;
    bool _pressedActionEnabled = false;
    float _zoomScale = 0.1f;

    Node* _titleRenderer = nullptr;
    std::string _titleText;
    Color3B _titleColor = Color3B::WHITE;
    float _titleFontSize = 14.0f;
    std::string _titleFontName;
};

} // namespace ui
} // namespace engine
