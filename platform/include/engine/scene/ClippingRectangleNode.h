#pragma once
// A node that clips its children to a rectangle with the GL scissor test: its own box (content size) by
// default, or a clipping region set in its space. The rectangle goes through the node's model-view and
// the projection to pixels of the framebuffer drawn into, so the GL view's scale and render textures are
// taken into account. A scissor already in force (an enclosing clipping node of this kind, a scrolling
// list) is intersected with, and comes back after the children. Rotated nodes clip to the axis-aligned
// bounds of their rectangle: a scissor has no angle.

#include "engine/scene/Node.h"

namespace engine {

class ClippingRectangleNode : public Node {
public:
    // Clips to the content size (set one with setContentSize).
    static ClippingRectangleNode* create();
    // Clips to the region, in the node's space.
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    // The clipped rectangle in the node's space: the region set, or the box (0, 0, content size).
    Rect getClippingRegion() const;
    void setClippingRegion(const Rect& clippingRegion);
    // Goes back to clipping to the content size.
    void resetClippingRegion();

    // Off: the children are drawn unclipped (still inside any enclosing scissor).
    bool isClippingEnabled() const { return _clippingEnabled; }
    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }

    // The no-argument visit (drawing on its own, as render textures do) stays reachable.
    using Node::visit;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    ClippingRectangleNode();
    ~ClippingRectangleNode() override;

private:
    Rect _clippingRegion;
    bool _hasClippingRegion = false;
    bool _clippingEnabled = true;
};

} // namespace engine
