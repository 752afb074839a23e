/*
 * Clips a node and its children to a rectangle by queueing a scissor push before the ordinary
 * Node::visit() and a pop after it. The rectangle is in the node's own coordinates and follows the
 * content size until one is set explicitly.
 */
#include "engine/scene/ClippingRectangleNode.h"

#include "engine/renderer/ClipStack.h"

namespace engine {

ClippingRectangleNode::ClippingRectangleNode() = default;

ClippingRectangleNode::~ClippingRectangleNode() = default;

ClippingRectangleNode* ClippingRectangleNode::create()
{
    return engine::create(new ClippingRectangleNode());
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion)
{
    ClippingRectangleNode* node = create();
    if (node) node->setClippingRegion(clippingRegion);
    return node;
}

Rect ClippingRectangleNode::getClippingRegion() const
{
    // Without a region of its own, a node of content size 200 by 100 clips to (0, 0, 200, 100),
    // and later size changes count at the next visit.
    if (_hasClippingRegion) return _clippingRegion;
    return Rect(0, 0, _contentSize.width, _contentSize.height);
}

void ClippingRectangleNode::setClippingRegion(const Rect& clippingRegion)
{
    _clippingRegion = clippingRegion;
    _hasClippingRegion = true;
}

void ClippingRectangleNode::resetClippingRegion()
{
    _hasClippingRegion = false;
}

void ClippingRectangleNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) return;
    if (!_clippingEnabled) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The same model-view Node::visit works out, needed before it queues the children.
    Mat4 modelView = parentTransform * getNodeToParentTransform();
    // Push and pop share one global z and must stay paired around the visit.
    ClipStack::queueScissorPush(renderer, modelView, getClippingRegion(), _globalZOrder);
    Node::visit(renderer, parentTransform, parentFlags);
    ClipStack::queueScissorPop(renderer, _globalZOrder);
}

} // namespace engine
