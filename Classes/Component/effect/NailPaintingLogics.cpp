/*
 * Turns touches into painting or erasing strokes on SmearNode canvases. A touch down picks the
 * target and the brush, and each touch move then draws the segment between two points, so
 * touchDown has to come before touchMove. The bean must be set by then, since touchDown reads the
 * brush path from it. Powder takes its own path: powderDraw stamps a sprite straight into the
 * canvas instead of using the canvas's brush.
 */
#include "Component/effect/NailPaintingLogics.h"

#include <algorithm>
#include <cstdlib>

#include "Component/runtimeLibs/tool_core/ToolBean.h"
#include "Component/runtimeLibs/tool_core/ToolManager.h"
#include "Component/smearnode/SmearNode.h"
#include "Component/smearnode/support/smearMath.h"
#include "engine/director/Director.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

namespace {

// Visiting a node only queues its render commands, which normally run later in the frame. Running
// them at once has the picture drawn before the next statement uses it or changes the sprite.
void executeNow()
{
    engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
}

} // namespace

NailLogic_1::~NailLogic_1()
{
    if (m_pPowder) m_pPowder->release();
}

SmearNode* NailLogic_1::getSmearNode()
{
    return m_pSmearNode;
}

// The canvas is kept without a retain, unlike the powder, so it must outlive its use here or be
// replaced with null first.
void NailLogic_1::setSmearNode(SmearNode* canvas)
{
    m_pSmearNode = canvas;
}

engine::Sprite* NailLogic_1::getPowder()
{
    return m_pPowder;
}

void NailLogic_1::setPowder(engine::Sprite* powder)
{
    if (powder == m_pPowder) return;
    // The new sprite is retained before the old one is released, so it survives even if the old
    // one held the last reference to it.
    if (powder) powder->retain();
    if (m_pPowder) m_pPowder->release();
    m_pPowder = powder;
}

std::string NailLogic_1::getPatternTarget()
{
    return m_sPatternTarget;
}

void NailLogic_1::setPatternTarget(const std::string& path)
{
    m_sPatternTarget = path;
}

bool NailLogic_1::getPowderEnable()
{
    return m_bPowderEnable;
}

void NailLogic_1::setPowderEnable(bool enabled)
{
    m_bPowderEnable = enabled;
}

engine::Color4B NailLogic_1::getPureColor()
{
    return m_pureColor;
}

void NailLogic_1::setPureColor(const engine::Color4B& color)
{
    m_pureColor = color;
}

void NailLogic_1::dataRefresh()
{
    OperateLogic::dataRefresh();
}

void NailLogic_1::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    if (!m_pSmearNode) return;
    if (m_bPowderEnable) {
        if (m_pPowder) m_pPowder->setScale(ToolManager::getInstance()->getBrushScale());
    } else if (m_sPatternTarget.empty()) {
        m_pSmearNode->setTarget(m_pureColor);
    } else {
        // The previous target's texture leaves the cache before the next pattern is set, so the
        // cache does not hold on to it.
        if (engine::Sprite* target = m_pSmearNode->getTarget())
            if (target->getTexture()) engine::TextureCache::getInstance()->removeTexture(target->getTexture());
        m_pSmearNode->setTarget(m_sPatternTarget);
    }
    // The brush starts again from its file at every touch because updateBrushTexture replaces it
    // with a scaled picture. Without this, a 40 point brush at scale 0.5 would become 20 on the
    // first touch and 10 on the second.
    m_pSmearNode->setPaint(m_pBean->brushPath, SmearNode::PAINT);
    m_pSmearNode->setInterpolateValue(kStrokeSpacing);
    updateBrushTexture();
}

void NailLogic_1::updateBrushTexture()
{
    engine::Sprite* paint = m_pSmearNode ? m_pSmearNode->getPaint() : nullptr;
    if (!paint) return;
    float scale = ToolManager::getInstance()->getBrushScale();
    engine::Size size = paint->getContentSize() * scale;
    // The cast cuts off fractions: a 41 x 41 brush at scale 0.5 measures 20.5 and gets a 20 x 20
    // picture.
    int width = static_cast<int>(size.width);
    int height = static_cast<int>(size.height);
    // An empty brush picture would paint nothing from now on.
    if (width < 1 || height < 1) return;
    engine::RenderTexture* brush = engine::RenderTexture::create(
        width, height, engine::RenderTexture::PixelFormat::RGBA8888, engine::RenderTexture::kDepth24Stencil8);
    if (!brush) return;
    paint->setScale(scale);
    paint->setPosition(size.width / 2, size.height / 2);
    brush->beginWithClear(0, 0, 0, 0);
    paint->visit();
    brush->end();
    executeNow();
    brush->getSprite()->getTexture()->setAntiAliasTexParameters();
    // The scale is now part of the new picture, so the sprite goes back to 1; left as it was, the
    // scale could be applied a second time.
    paint->setScale(1.0f);
    m_pSmearNode->setPaint(brush->getSprite()->getTexture(), SmearNode::PAINT);
}

void NailLogic_1::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    if (m_bPowderEnable) {
        powderDraw(previous, current);
    } else if (m_pSmearNode) {
        m_pSmearNode->draw(previous, current);
    }
}

void NailLogic_1::powderDraw(const Vec2& from, const Vec2& to)
{
    if (!m_pPowder || !m_pSmearNode) return;
    // The stroke's walk bounds a spacing below one point itself (a stamp every point).
    float spacing =
        static_cast<float>(static_cast<int>(m_pPowder->getContentSize().width * 0.5f * m_pPowder->getScaleX()));
    engine::Sprite* picture = m_pSmearNode->getSprite();
    engine::Size canvas = picture->getContentSize();
    for (const Vec2& point : smearMath::interpolate(from, to, spacing)) {
        Vec2 p = picture->convertToNodeSpace(point);
        // Points outside are skipped one by one rather than ending the stroke, so a stroke that
        // leaves the canvas and returns still paints its inner parts. Points exactly on the edge
        // count as inside.
        if (p.x < 0 || p.y < 0 || p.x > canvas.width || p.y > canvas.height) continue;
        m_pPowder->setRotation(static_cast<float>(std::rand() % 360));
        m_pPowder->setPosition(p);
        m_pSmearNode->updateDrawStatus(p);
        // One powder sprite serves all the stamps, so each is drawn completely before the next
        // pass turns and moves it.
        m_pSmearNode->begin();
        m_pPowder->visit();
        m_pSmearNode->end();
        executeNow();
    }
}

SmearNode* NailRemoverLogic_1::getSmearNode()
{
    return m_pSmearNode;
}

void NailRemoverLogic_1::setSmearNode(SmearNode* canvas)
{
    m_pSmearNode = canvas;
}

void NailRemoverLogic_1::dataRefresh()
{
    OperateLogic::dataRefresh();
}

void NailRemoverLogic_1::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    if (m_pSmearNode) m_pSmearNode->setPaint(m_pBean->brushPath, SmearNode::ERASE);
}

void NailRemoverLogic_1::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    if (m_pSmearNode) m_pSmearNode->draw(previous, current);
}

// The caller gets a copy, so changes to it reach the logic only through setSmearNodes.
std::vector<SmearNode*> NailsRemoverLogic::getSmearNodes()
{
    return m_vSmearNodes;
}

void NailsRemoverLogic::setSmearNodes(const std::vector<SmearNode*>& canvases)
{
    if (&canvases == &m_vSmearNodes) return;
    m_vSmearNodes = canvases;
}

void NailsRemoverLogic::addSmearNode(SmearNode* canvas)
{
    // Null and repeated canvases are refused here, because the touch methods call through every
    // entry without a check and would draw twice on a repeated one. setSmearNodes takes its list
    // as given, so its caller has to keep to the same rule.
    if (canvas && std::find(m_vSmearNodes.begin(), m_vSmearNodes.end(), canvas) == m_vSmearNodes.end())
        m_vSmearNodes.push_back(canvas);
}

void NailsRemoverLogic::dataRefresh()
{
    OperateLogic::dataRefresh();
}

void NailsRemoverLogic::touchDown(const Vec2& position)
{
    OperateLogic::touchDown(position);
    for (SmearNode* canvas : m_vSmearNodes) {
        canvas->setPaint(m_pBean->brushPath, SmearNode::ERASE);
        canvas->setInterpolateValue(NailLogic_1::kStrokeSpacing);
    }
}

void NailsRemoverLogic::touchMove(const Vec2& previous, const Vec2& current)
{
    OperateLogic::touchMove(previous, current);
    // All canvases get the same segment, whichever nail the finger is over.
    for (SmearNode* canvas : m_vSmearNodes) canvas->draw(previous, current);
}
