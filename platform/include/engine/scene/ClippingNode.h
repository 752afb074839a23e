#pragma once
// A clipping node: its children show only where its stencil node draws (or, inverted, only where it does
// not), through the stencil buffer of the framebuffer drawn into (the screen's, or a render texture's
// with a depth-stencil buffer).
//
// The stencil is drawn first with colour writes off, in the clipping node's space, as though it were a
// child (its parent stays null: it is not one of the children). With an alpha threshold below 1 each
// of its drawing nodes is drawn with an alpha-test program that drops texels whose alpha is not above the
// threshold, so a picture clips to its shape; at 1 (the default) every pixel its quads cover counts.
// Clipping nodes nest, each level with its own stencil bit (8 levels per framebuffer); the stencil's
// running state follows the clipping node's, so its actions run while the clipping node is on stage.

#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    // No stencil: the children are drawn unclipped until one is set.
    static ClippingNode* create();
    // A null stencil is logged and taken as none.
    static ClippingNode* create(Node* stencil);
    bool init() override;
    virtual bool init(Node* stencil);

    // The stencil node (retained); null removes it (logged) and the children draw unclipped.
    Node* getStencil() const { return _stencil; }
    void setStencil(Node* stencil);

    // Stencil texels whose alpha is at or below the threshold (0-1) do not count; 1 turns the test off.
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float threshold);

    // Inverted: the children show where the stencil is not.
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted);

    // The no-argument visit (drawing on its own, as render textures do) stays reachable.
    using Node::visit;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

protected:
    ClippingNode();
    ~ClippingNode() override;

private:
    // Visits the stencil with the alpha-test program on each of its nodes, putting their own back after.
    void visitStencil(Renderer* renderer, uint32_t flags);

    Node* _stencil = nullptr;
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
};

} // namespace engine
