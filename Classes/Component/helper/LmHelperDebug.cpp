// The layout-tuning overlays of LmHelper: translucent yellow markers a developer drags and taps while the
// debug switch is on, which log the rectangle, position or scale found as source expressions.

#include "Component/helper/LmHelper.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

const engine::Color4B kMarkerColor(255, 255, 0, 160);
// The high order keeps the markers in front of siblings with a smaller z, whatever order they were
// added in.
const int kMarkerZOrder = 65534;
const float kEnterMarkerSide = 100.0f;
const float kScaleMarkerSide = 50.0f;
// From the node's centre to each scale marker's centre.
const float kScaleMarkerDistance = 35.0f;

} // namespace

void LmHelper::debugRect(const engine::Rect& rect, engine::Node* parent)
{
    if (!m_bDebugEnable) return;
    // A null parent means the running scene. Before any scene runs there is nothing to attach to
    // and the call does nothing.
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    if (!parent) return;
    engine::LayerColor* marker = createLayerColor(rect, kMarkerColor);
    marker->setAnchorPoint(engine::Vec2::ZERO);
    parent->addChild(marker, kMarkerZOrder);
    addNodeMoveEvent(marker, [marker](_EventParams params) {
        if (params.type != 2) return;
        // Read when the event arrives, not when the marker is made, so the log shows the dragged
        // rectangle, in the parent's space.
        engine::Rect box = marker->getBoundingBox();
        engine::log("Rect(%.01f, %.01f, %.01f, %.01f);", box.origin.x, box.origin.y, box.size.width, box.size.height);
    });
}

// Unlike debugRect this does not fall back to the running scene: a null parent ends the call. The
// function is copied into the handler, so the caller's object may go away before the tap.
void LmHelper::debugEnter(const engine::Vec2& point, engine::Node* parent, const std::function<void()>& function)
{
    if (!m_bDebugEnable || !parent) return;
    engine::LayerColor* marker =
        createLayerColor(engine::Rect(point.x, point.y, kEnterMarkerSide, kEnterMarkerSide), kMarkerColor);
    parent->addChild(marker, kMarkerZOrder);
    addNodeEvent(
        marker,
        [function](_EventParams params) {
            // The check matters because calling an empty std::function throws.
            if (params.type == 2 && function) function();
        },
        true);
}

void LmHelper::debugPosition(engine::Node* node, const engine::Vec2& origin)
{
    if (!m_bDebugEnable || !node) return;
    addNodeMoveEvent(node, [node, origin](_EventParams params) {
        if (params.type != 2) return;
        // Relative to the given origin, which is captured by value: a node at (150, 80) with
        // origin (100, 50) logs Vec2(50.00f, 30.00f).
        engine::Vec2 position = node->getPosition() - origin;
        engine::log("Vec2(%.2ff, %.2ff)", position.x, position.y);
    });
}

void LmHelper::debugScale(engine::Node* node, float step)
{
    if (!m_bDebugEnable || !node) return;
    const engine::Size& size = node->getContentSize();
    const float centreX = size.width * 0.5f;
    const float centreY = size.height * 0.5f;
    // For a node 200 wide the centre is 100, so the shrinking marker goes to x 65 and the growing
    // one to x 135.
    for (float direction : {-1.0f, 1.0f}) {
        engine::LayerColor* marker = createLayerColor(
            engine::Rect(centreX + direction * kScaleMarkerDistance, centreY, kScaleMarkerSide, kScaleMarkerSide),
            kMarkerColor);
        node->addChild(marker);
        addNodeEvent(
            marker,
            [node, step, direction](_EventParams params) {
                if (params.type != 2) return;
                // With step 0.1 and a scale of 1.0, the left marker gives 0.9 and the right one
                // 1.1.
                node->setScale(node->getScaleX() + direction * step);
                engine::log("scaleX:%f, scaleY:%f", node->getScaleX(), node->getScaleY());
            },
            true);
    }
}
