#pragma once
// A panel: a widget that holds other widgets and nodes, with an optional background colour (solid or a
// two-colour gradient) or picture, and optional clipping of its children to its box (scissor).
// Children are placed where they are put (absolute layout); the layout pass and doLayout() apply their
// percent sizes, positions and pinned margins.

#include <string>

#include "engine/base/Color.h"
#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

namespace ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType {
        NONE,
        SOLID,
        GRADIENT,
    };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return _color; }
    // The gradient goes from start to end along the vector (default (0, -1): top to bottom).
    void setBackGroundColor(const Color3B& start, const Color3B& end);
    const Color3B& getBackGroundStartColor() const { return _gradientStart; }
    const Color3B& getBackGroundEndColor() const { return _gradientEnd; }
    void setBackGroundColorVector(const Vec2& vector);
    const Vec2& getBackGroundColorVector() const { return _gradientVector; }
    // 0-255, applied to the background colour only.
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return _colorOpacity; }

    // The picture is stretched over the panel. An empty name removes it; a missing one is logged and
    // leaves no picture.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void removeBackGroundImage();
    const std::string& getBackGroundImageFile() const { return _backgroundImageFile; }
    // The picture's natural size (zero without one).
    Size getBackGroundImageTextureSize() const;
    void setBackGroundImageColor(const Color3B& color);
    void setBackGroundImageOpacity(uint8_t opacity);

    // Clipped children are drawn and touched only inside the panel's box.
    virtual void setClippingEnabled(bool enabled);
    bool isClippingEnabled() const { return _clippingEnabled; }
    // The panel's box in world space intersected with its clipping ancestors'.
    Rect getClippingRect() const;

    // Children added mark the layout for the next doLayout (before the next draw).
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;

    // Lays the children out for the panel's size when the layout is marked (the next draw does it too).
    virtual void doLayout();
    void requestDoLayout() { _layoutDirty = true; }
    // Lays out now whether or not it is marked.
    void forceDoLayout();
    bool isLayoutDirty() const { return _layoutDirty; }

    Size getVirtualRendererSize() const override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    Layout();
    ~Layout() override;
    void onSizeChanged() override;
    void updateBackgroundColor();
    void updateBackgroundImage();

    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _color = Color3B::WHITE;
    Color3B _gradientStart = Color3B::WHITE;
    Color3B _gradientEnd = Color3B::WHITE;
    Vec2 _gradientVector = Vec2(0.0f, -1.0f);
    uint8_t _colorOpacity = 255;
    // A quad with a colour per corner (solid or gradient), made when a colour type is first set.
    class ColorRenderer;
    ColorRenderer* _colorRenderer = nullptr;
    Sprite* _backgroundImage = nullptr;
    std::string _backgroundImageFile;
    TextureResType _backgroundImageType = TextureResType::LOCAL;
    Color3B _backgroundImageColor = Color3B::WHITE;
    uint8_t _backgroundImageOpacity = 255;
    bool _clippingEnabled = false;
    bool _layoutDirty = true;
};

} // namespace ui
} // namespace engine
