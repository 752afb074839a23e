#pragma once
// A colour layer: a layer filled with one colour (its opacity is the colour's alpha).

#include "engine/base/Color.h"
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Transparent black, as big as the window.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    // Width and height in points.
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    // The quad as drawn: corners in the layer's space (bottom-left, bottom-right, top-left, top-right)
    // and the displayed colour with the displayed opacity.
    const Vec2* getSquareVertices() const { return _squareVertices; }
    const Color4F& getSquareColor() const { return _squareColor; }

    void setContentSize(const Size& size) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    LayerColor();
    ~LayerColor() override;
    void updateColor() override;

    Vec2 _squareVertices[4];
    Color4F _squareColor;
};

} // namespace engine
