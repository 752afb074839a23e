/*
 * Draws a rectangle of one colour that covers the layer's content size. Two cached values feed
 * draw(): setContentSize() keeps the four corners and updateColor() keeps the colour, which Node
 * calls again whenever the displayed colour or opacity changes. The create() and init() variants
 * end in the three-argument initWithColor(), with the window size when none is given.
 */
#include "engine/scene/LayerColor.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"

namespace engine {

LayerColor::LayerColor() = default;

LayerColor::~LayerColor() = default;

LayerColor* LayerColor::create()
{
    return engine::create(new LayerColor());
}

LayerColor* LayerColor::create(const Color4B& color)
{
    return engine::createWith(new LayerColor(), [&](LayerColor& layer) { return layer.initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    return engine::createWith(new LayerColor(),
                              [&](LayerColor& layer) { return layer.initWithColor(color, width, height); });
}

bool LayerColor::init()
{
    return initWithColor(Color4B::TRANSPARENT);
}

bool LayerColor::initWithColor(const Color4B& color)
{
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    // Layer::init() sets the window size, so it has to come before the size asked for here.
    if (!Layer::init()) return false;
    _realColor = Color3B(color.r, color.g, color.b);
    _realOpacity = color.a;
    // Displayed values are set directly, as there is no parent yet to scale them. updateColor()
    // reads these and not the real ones, so it must follow.
    _displayedColor = _realColor;
    _displayedOpacity = _realOpacity;
    setContentSize(Size(width, height));
    updateColor();
    return true;
}

void LayerColor::changeWidth(float width)
{
    // The other dimension is passed on unchanged, and going through setContentSize() keeps the
    // corners in step.
    setContentSize(Size(width, _contentSize.height));
}

void LayerColor::changeHeight(float height)
{
    setContentSize(Size(_contentSize.width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height)
{
    setContentSize(Size(width, height));
}

void LayerColor::setContentSize(const Size& size)
{
    // Order is bottom left, bottom right, top left, top right; draw() pairs them with the quad's
    // corners by index.
    _squareVertices[0] = Vec2(0, 0);
    _squareVertices[1] = Vec2(size.width, 0);
    _squareVertices[2] = Vec2(0, size.height);
    _squareVertices[3] = Vec2(size.width, size.height);
    Layer::setContentSize(size);
}

void LayerColor::updateColor()
{
    // The displayed opacity becomes a 0-1 alpha, so 51 is stored as 0.2. The colour is not yet
    // multiplied by it.
    _squareColor = Color4F(_displayedColor, _displayedOpacity / 255.0f);
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t /*flags*/)
{
    // A fully transparent layer, such as one from the plain init(), queues nothing.
    if (!renderer || !Renderer::isContextCurrent() || _squareColor.a <= 0) return;
    ProgramState* state = ProgramState::resolveForDrawing(_glProgramState, GLProgram::kPositionColor);
    if (!state) return;
    // Premultiplied, like every colour the renderer blends (see BlendFunc.h).
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f)); };
    // With red 1 and alpha 0.5 both bytes come out as 128.
    const Color4B color(byte(_squareColor.r * _squareColor.a), byte(_squareColor.g * _squareColor.a),
                        byte(_squareColor.b * _squareColor.a), byte(_squareColor.a));
    TexturedQuad quad;
    TexturedVertex* corners[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = transform.transformPoint(_squareVertices[i]);
        corners[i]->x = p.x;
        corners[i]->y = p.y;
        corners[i]->color = color;
    }
    renderer->drawQuads(nullptr, state, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, _globalZOrder);
}

} // namespace engine
