/*
 * Paints a target picture onto a canvas texture by stamping a brush sprite along a stroke, with a
 * shader that reads brush and target together. init makes the canvas, installs the program and
 * then sets brush and target, in that order, because the setters write uniforms to the brush's
 * program. draw takes world points into the canvas, binds the brush's place over the target for
 * each stamp and queues the stamps for one pass. If counting is on, stamps also mark cells of a
 * grid, and the delegate hears the covered fraction each time a new cell is reached.
 */
#include "Component/smearnode/SmearNode.h"

#include <algorithm>
#include <cmath>

#include "Component/smearnode/support/GLProgramUtility.h"
#include "Component/smearnode/support/SmearShaders.h"
#include "Component/smearnode/support/smearMath.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using engine::Color4B;
using engine::Color4F;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Texture2D;
using engine::Vec2;

namespace {

// Program keys start with this name, and targetLookupsOnTexelCentres relies on that to recognise
// the plain shader.
const char* const kPlainProgramName = "SmearShaderName";

} // namespace

// Both sprites are retained here and released in the destructor, since they are never added as
// children. The brush's middle anchor centres each stamp on its point, which brushCornerIn counts
// on.
SmearNode::SmearNode() : m_vDrawStatus(kCellCount, false)
{
    m_pTargetSprite = Sprite::create();
    m_pTargetSprite->retain();
    m_pPaintSprite = Sprite::create();
    m_pPaintSprite->retain();
    m_pPaintSprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

SmearNode::~SmearNode()
{
    removeAllChildren();
    engine::safeRelease(m_pTargetSprite);
    engine::safeRelease(m_pPaintSprite);
    // The cached program's state holds the brush and target textures: it goes with the canvas, or every
    // canvas ever made would keep its pictures alive.
    if (!m_sProgramKey.empty()) engine::ProgramCache::getInstance()->removeGLProgram(m_sProgramKey);
    // This comes after the releases so that textures held only by this canvas are free by now. It
    // sweeps the whole shared cache, including unused textures loaded by others.
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

SmearNode* SmearNode::create(Sprite* target, Sprite* brush)
{
    return engine::create(new SmearNode(), target, brush);
}

SmearNode* SmearNode::create(const std::string& targetPath, const std::string& brushPath)
{
    Sprite* target = Sprite::create(targetPath);
    Sprite* brush = Sprite::create(brushPath);
    if (!target || !brush) return nullptr;
    return create(target, brush);
}

// initShader has to come before setPaint and setTarget, whose uniforms go to the program it
// installs. Counting starts with the whole canvas as its area.
bool SmearNode::init(Sprite* target, Sprite* brush)
{
    if (!target || !brush) {
        engine::log("SmearNode::init: no %s sprite", target ? "brush" : "target");
        return false;
    }
    const Size size = target->getContentSize();
    if (!initWithWidthAndHeight(static_cast<int>(size.width), static_cast<int>(size.height), PixelFormat::RGBA8888,
                                kDepthStencilNone))
        return false;
    setCanvaSize(size);
    initShader();
    setPaint(brush->getTexture(), PAINT);
    setTarget(target->getTexture());
    setPercentRect(Rect(0, 0, size.width, size.height));
    return true;
}

void SmearNode::draw(const Vec2& point)
{
    draw(std::vector<Vec2>{point});
}

void SmearNode::draw(const Vec2& from, const Vec2& to)
{
    // Stamps a quarter of the brush apart overlap into a line: a brush 64 wide at scale 0.5 gives
    // a step of 8. A positive interpolate value replaces this and is not scaled.
    int step = static_cast<int>(m_pPaintSprite->getContentSize().width * 0.25f * m_pPaintSprite->getScaleX());
    if (m_iInterpolateValue > 0) step = m_iInterpolateValue;
    draw(smearMath::interpolate(from, to, static_cast<float>(step)));
}

void SmearNode::draw(std::vector<Vec2> points)
{
    if (m_sProgramKey.empty()) {
        // The built-in program would stamp the brush picture itself.
        if (!points.empty()) engine::log("SmearNode::draw: the canvas has no program; nothing is stamped");
        return;
    }
    const engine::Renderer::ContextScope context;
    Sprite* picture = getSprite();
    const Size pictureSize = picture->getContentSize();
    const Rect bounds(0, 0, pictureSize.width, pictureSize.height);
    const engine::Mat4 worldToCanvas = picture->getWorldToNodeTransform();
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    // The stamp's commands run in the canvas's z.
    m_pPaintSprite->setGlobalZOrder(getGlobalZOrder());
    // The stamps differ only in their place, which the program state takes per stamp: the renderer draws
    // them in one pass, in order, and every stamp sees the ones before it.
    bool drawing = false;
    // Lookups that land on texel centres read the same with point sampling, which costs a quarter. It is
    // only lent for these stamps: the next touch segment's stamps, right after, find it still in place
    // (switching the filtering back and forth costs the driver more than a segment's stamps).
    Texture2D* pointSampled = targetLookupsOnTexelCentres() ? m_pTargetSprite->getTexture() : nullptr;
    const float z = getGlobalZOrder();
    // The pass is opened only for the first stamp that lands on the canvas, so a stroke wholly
    // outside it renders nothing. The sampling change is queued as a command so that it takes its
    // turn after begin and before the stamps.
    auto startStamps = [&] {
        begin();
        if (pointSampled) renderer->addStateCommand([pointSampled] { pointSampled->lendPointSampling(); }, z);
    };
    // The queue is run at once, so the stamps are on the canvas before draw returns or the
    // delegate makes changes.
    auto endStamps = [&] {
        end();
        renderer->executeQueuedCommands();
    };
    for (const Vec2& point : points) {
        const Vec2 p = worldToCanvas.transformPoint(point);
        // Only the brush's centre is tested: a point just outside the edge leaves no mark, even
        // where the brush would reach over the canvas.
        if (!bounds.containsPoint(p)) continue;
        if (m_bPrecentEnable) {
            // The delegate may change the brush or the canvas: it sees the stamps before this one drawn,
            // and what it changes applies from this stamp on.
            if (drawing && m_percentDelegate && newCellAt(p) >= 0) {
                // For points A, B and C where only C enters a new cell, A and B are drawn, the
                // delegate is called, and C opens a second pass.
                endStamps();
                drawing = false;
            }
            updateDrawStatus(p);
        }
        // Bound after the delegate has run, because the corner depends on the brush's size, which
        // the delegate may have changed.
        bindPaintPosition(p);
        m_pPaintSprite->setPosition(p);
        if (!drawing) startStamps();
        drawing = true;
        m_pPaintSprite->visit();
    }
    if (drawing) endStamps();
}

// Tells whether smooth filtering of the target could make no difference. The stamp's own position
// plays no part: the corner from brushCornerIn moves with it, so a canvas pixel reads the same
// spot of the target whichever stamp covers it.
bool SmearNode::targetLookupsOnTexelCentres() const
{
    // The other canvases' shaders read more pictures, at places of their own.
    if (m_sProgramKey.rfind(kPlainProgramName, 0) != 0) return false;
    Texture2D* target = m_pTargetSprite->getTexture();
    if (!target || !target->isAntiAliased()) return false;
    // Each brush pixel covers one canvas pixel, its texture coordinates running with the canvas...
    const Sprite* brush = m_pPaintSprite;
    if (brush->getScaleX() != 1.0f || brush->getScaleY() != 1.0f || brush->getRotationSkewX() != 0.0f ||
        brush->getRotationSkewY() != 0.0f || brush->getSkewX() != 0.0f || brush->getSkewY() != 0.0f ||
        brush->isFlippedX() || brush->isFlippedY())
        return false;
    // ...and the whole target picture lies on whole canvas pixels.
    const Size size = m_pTargetSprite->getContentSize();
    if (size.width != target->getContentSize().width || size.height != target->getContentSize().height) return false;
    const Vec2 at = m_pTargetSprite->getPosition();
    // A target 100 wide centred on a canvas 101 wide sits at 50.5, so its left edge is at 0.5 and
    // lookups fall between texels. A target 101 wide starts at 0 and passes.
    const float left = at.x - size.width / 2;
    const float bottom = at.y - size.height / 2;
    return left == std::floor(left) && bottom == std::floor(bottom);
}

// Reveals the whole target with one stamp by lending the target picture to the brush at full
// hardness, then puts the old brush, type and hardness back. If counting is on, this stamp marks
// at most the cell at the centre, not the whole grid.
void SmearNode::drawSelf()
{
    Texture2D* keptTexture = m_pPaintSprite->getTexture();
    // setPaint replaces the brush's frame, which may hold the last reference to this texture, so
    // it is kept alive until it is set again.
    if (keptTexture) keptTexture->retain();
    const float keptHardness = m_fHardness;
    const PaintType keptType = m_ePaintType;

    setPaint(m_pTargetSprite->getTexture(), PAINT);
    setPaintHardness(1.0f);
    stampTargetAtCentre();

    setPaint(keptTexture, keptType);
    engine::safeRelease(keptTexture);
    // Comes after setPaint because it binds the solid switch from the paint type restored there.
    setPaintHardness(keptHardness);
}

void SmearNode::stampTargetAtCentre()
{
    const Vec2 centre(m_canvaSize.width / 2, m_canvaSize.height / 2);
    // Calls SmearNode's draw by name so that a subclass's conversion of screen points is skipped:
    // this point is already in the space that draw undoes with the picture's transform.
    SmearNode::draw(std::vector<Vec2>{getSprite()->convertToWorldSpace(centre)});
}

// Empties the canvas but leaves the covered cells and their count alone; resetPercentage clears
// those.
void SmearNode::clearSelf()
{
    Sprite* picture = getSprite();
    picture->setOpacity(255);
    picture->setColor(engine::Color3B::WHITE);
    clear(0, 0, 0, 0);
}

void SmearNode::setPaint(const std::string& path, PaintType type)
{
    Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
    if (!texture) return;
    setPaint(texture, type);
}

// A null texture leaves the brush as it was. The sprite gets its frame first because
// bindPaintTexture reads texture and size back from it. The type is applied last, which puts its
// blend function on the brush with the new picture.
void SmearNode::setPaint(Texture2D* texture, PaintType type)
{
    if (!texture) return;
    m_pPaintSprite->setSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
    bindPaintTexture();
    setPaintType(type);
}

Sprite* SmearNode::getPaint()
{
    return m_pPaintSprite;
}

void SmearNode::setTarget(const std::string& path)
{
    Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
    if (!texture) return;
    setTarget(texture);
}

// The colour takes the place of the target picture in the shader; the target sprite itself keeps
// its texture.
void SmearNode::setTarget(const Color4B& color)
{
    GLProgramUtility::bindUniformInt(m_pPaintSprite, "b_color_enable", 1);
    GLProgramUtility::bindUniformVec4(m_pPaintSprite, "v_color_target", Color4F(color));
}

void SmearNode::setTarget(Texture2D* texture)
{
    // A null texture, or the one already in use, returns before anything is bound.
    if (!texture || texture == m_pTargetSprite->getTexture()) return;
    m_pTargetSprite->setSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
    const Size pictureSize = getSprite()->getContentSize();
    // The target is centred on the canvas, at (100, 50) for one of 200 x 100. brushCornerIn starts
    // from this position.
    m_pTargetSprite->setPosition(pictureSize.width / 2, pictureSize.height / 2);
    bindTargetTexture();
    GLProgramUtility::bindUniformInt(m_pPaintSprite, "b_color_enable", 0);
}

Sprite* SmearNode::getTarget()
{
    return m_pTargetSprite;
}

void SmearNode::setPaintType(PaintType type)
{
    m_ePaintType = type;
    if (type == PAINT) {
        engine::BlendFunc blend;
        blend.src = engine::BlendFunc::kOne;
        // One and zero replace the canvas pixel outright, so repeated stamps do not build up. With
        // anti-aliasing, the old pixel shows through where the stamp is partly transparent.
        blend.dst = m_bPaintAntiAliasing ? engine::BlendFunc::kOneMinusSrcAlpha : engine::BlendFunc::kZero;
        m_pPaintSprite->setBlendFunc(blend);
        GLProgramUtility::bindUniformInt(m_pPaintSprite, "b_solid_enable", 1);
    } else if (type == ERASE) {
        GLProgramUtility::bindUniformInt(m_pPaintSprite, "b_solid_enable", 0);
        engine::BlendFunc blend;
        blend.src = engine::BlendFunc::kZero;
        // The stamp adds no colour and scales what is there by its alpha: a canvas value of 200
        // under alpha 0.25 becomes 50, and alpha 1 keeps it.
        blend.dst = engine::BlendFunc::kSrcAlpha;
        m_pPaintSprite->setBlendFunc(blend);
    }
}

SmearNode::PaintType SmearNode::getPaintType()
{
    return m_ePaintType;
}

// The shader takes the opposite of hardness: 0.8 is bound as a rate of 0.2. The solid switch is
// bound again with it, and is on only for PAINT.
void SmearNode::setPaintHardness(float hardness)
{
    ENGINE_ASSERT(hardness >= 0.0f && hardness <= 1.0f, "Hard value must in [0.0,1.0]");
    m_fHardness = hardness;
    GLProgramUtility::bindUniformInt(m_pPaintSprite, "b_solid_enable", m_ePaintType == PAINT ? 1 : 0);
    GLProgramUtility::bindUniformFloat(m_pPaintSprite, "f_solid_rate", 1.0f - hardness);
}

float SmearNode::getPaintHardness()
{
    return m_fHardness;
}

void SmearNode::antiAliasing()
{
    if (Texture2D* texture = getTexture()) texture->setAntiAliasTexParameters();
}

void SmearNode::disAntiAliasing()
{
    if (Texture2D* texture = getTexture()) texture->setAliasTexParameters();
}

void SmearNode::setAntiAliasingPaint(bool enabled)
{
    m_bPaintAntiAliasing = enabled;
    // This sets the shader's switch at once. The blend function reads the flag in setPaintType, so
    // it follows at the next setPaintType or setPaint.
    bindAntiAliasingPaint(enabled);
}

void SmearNode::initShader()
{
    installShader(kPlainProgramName, smearPositonTextureColor_frag);
}

void SmearNode::installShader(const char* keyName, const char* fragmentSource)
{
    // The key is made from this canvas as well as the name, so canvases do not share a program
    // whose state holds their own textures and values.
    const std::string key = GLProgramUtility::generatedUniqueGLProgramKey(keyName, this);
    engine::GLProgram* program =
        GLProgramUtility::loadGLProgram(engine::GLProgram::getStandardVertexShader(), fragmentSource, key);
    // On a failed load the key is left as it was; if it is still empty, draw logs and stamps
    // nothing.
    if (!program || program == m_pPaintSprite->getGLProgram()) return;
    // A program cached under an older name of this canvas is not needed any more.
    if (!m_sProgramKey.empty() && m_sProgramKey != key)
        engine::ProgramCache::getInstance()->removeGLProgram(m_sProgramKey);
    m_sProgramKey = key;
    // The program goes on the brush before the calls below, which write their starting values to
    // the brush's program state.
    setGLProgram(m_pPaintSprite, program);
    markPerStamp("v_texCoord_target");
    bindPaintAlphaValue(0);
    bindTargetAlphaValue(0);
    setPaintHardness(1.0f);
    bindPaintTexture();
}

// Marks a uniform whose value is kept for each queued stamp, so that stamps drawn in one pass keep
// their own places.
void SmearNode::markPerStamp(const char* name)
{
    if (engine::ProgramState* state = GLProgramUtility::getGLProgramState(m_pPaintSprite))
        state->setUniformPerStamp(name);
}

void SmearNode::bindPaintPosition(const Vec2& p)
{
    // Once per stamp: a name made once.
    static const std::string kTargetCorner = "v_texCoord_target";
    GLProgramUtility::bindUniformVec2(m_pPaintSprite, kTargetCorner, brushCornerIn(m_pTargetSprite, p));
}

// Gives the brush's top left corner in the picture's pixels, counted from the picture's top left.
// For a 200 x 100 picture centred at (100, 50), a 20 x 20 brush at (50, 30) gives x = 50 - 100 +
// 100 - 10 = 40 and y = 100 - (30 - 50 + 50 + 10) = 60. The subtraction from the height turns the
// upward canvas axis into the downward one of the texture.
Vec2 SmearNode::brushCornerIn(Sprite* picture, const Vec2& p) const
{
    const Vec2 at = picture->getPosition();
    const Size size = picture->getContentSize();
    const Size brush = m_pPaintSprite->getContentSize();
    return Vec2(p.x - at.x + size.width / 2 - brush.width / 2,
                size.height - (p.y - at.y + size.height / 2 + brush.height / 2));
}

bool SmearNode::getPrecentEnable()
{
    return m_bPrecentEnable;
}

void SmearNode::setPrecentEnable(bool enabled)
{
    m_bPrecentEnable = enabled;
}

int SmearNode::getPrecentCount()
{
    return m_iPrecentCount;
}

void SmearNode::setPrecentCount(int count)
{
    m_iPrecentCount = count;
}

Size SmearNode::getPerCellSize()
{
    return m_perCellSize;
}

void SmearNode::setPerCellSize(const Size& size)
{
    m_perCellSize = size;
}

std::function<void(float)> SmearNode::getPercentDelegate()
{
    return m_percentDelegate;
}

void SmearNode::setPercentDelegate(const std::function<void(float)>& delegate)
{
    m_percentDelegate = delegate;
}

Size SmearNode::getCanvaSize()
{
    return m_canvaSize;
}

void SmearNode::setCanvaSize(const Size& size)
{
    m_canvaSize = size;
}

void SmearNode::setInterpolateValue(int value)
{
    m_iInterpolateValue = value;
}

// Sizes the cells to fit the area and unmarks them. The count is not touched here; resetPercentage
// clears both.
void SmearNode::setPercentRect(const Rect& rect)
{
    m_percentRect = rect;
    setPerCellSize(Size(rect.size.width / kCellsPerSide, rect.size.height / kCellsPerSide));
    m_vDrawStatus.assign(kCellCount, false);
}

void SmearNode::resetPercentage()
{
    m_iPrecentCount = 0;
    m_vDrawStatus.assign(kCellCount, false);
}

// Only looks and marks nothing, so draw can ask in advance whether updateDrawStatus will call the
// delegate. It returns -1 for a point outside the area or in a cell already covered. Cells are
// numbered row by row.
int SmearNode::newCellAt(const Vec2& p) const
{
    if (!m_percentRect.containsPoint(p)) return -1;
    const int column = smearMath::cellAlong(p.x - m_percentRect.getMinX(), m_perCellSize.width, kCellsPerSide);
    const int row = smearMath::cellAlong(p.y - m_percentRect.getMinY(), m_perCellSize.height, kCellsPerSide);
    const int index = row * kCellsPerSide + column;
    // The bound is tested first, so the vector is not read past its end.
    if (index >= kCellCount || m_vDrawStatus[index]) return -1;
    return index;
}

void SmearNode::updateDrawStatus(const Vec2& p)
{
    const int index = newCellAt(p);
    if (index < 0) return;
    // The cell is marked and counted before the delegate runs, so a delegate that reads the count
    // or draws again finds this cell already covered.
    m_vDrawStatus[index] = true;
    ++m_iPrecentCount;
    // The cast makes this a float division; with integers every partial result would be 0.
    if (m_percentDelegate) m_percentDelegate(static_cast<float>(m_iPrecentCount) / kCellCount);
}

void SmearNode::bindPaintAlphaValue(float value)
{
    ENGINE_ASSERT(value >= 0.0f && value <= 1.0f, "Apha value must in [0.0,1.0]");
    GLProgramUtility::bindUniformFloat(m_pPaintSprite, "f_alpha_value_paint", value);
}

void SmearNode::bindTargetAlphaValue(float value)
{
    ENGINE_ASSERT(value >= 0.0f && value <= 1.0f, "Apha value must in [0.0,1.0]");
    GLProgramUtility::bindUniformFloat(m_pPaintSprite, "f_alpha_value_target", value);
}

void SmearNode::bindAntiAliasingPaint(bool enabled)
{
    GLProgramUtility::bindUniformInt(m_pPaintSprite, "b_paint_anti_aliasing", enabled ? 1 : 0);
}

void SmearNode::bindPaintTexture()
{
    GLProgramUtility::bindUniformTexture(m_pPaintSprite, "s_texture_paint", m_pPaintSprite->getTexture());
    // The size is bound together with the texture, so this has to run whenever the brush's frame
    // changes.
    const Size size = m_pPaintSprite->getContentSize();
    GLProgramUtility::bindUniformVec2(m_pPaintSprite, "v_texSize_paint", Vec2(size.width, size.height));
}

void SmearNode::bindTargetTexture()
{
    GLProgramUtility::bindUniformTexture(m_pPaintSprite, "s_texture_target", m_pTargetSprite->getTexture());
    const Size size = m_pTargetSprite->getContentSize();
    GLProgramUtility::bindUniformVec2(m_pPaintSprite, "v_texSize_target", Vec2(size.width, size.height));
}

// Goes down through the children, so nodes under the brush are drawn with the same program.
// Children added later are not covered.
void SmearNode::setGLProgram(engine::Node* node, engine::GLProgram* program)
{
    if (!node) return;
    node->setGLProgram(program);
    for (engine::Node* child : node->getChildren()) setGLProgram(child, program);
}
