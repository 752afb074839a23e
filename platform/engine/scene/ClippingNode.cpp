/*
 * Clips the node's own drawing and its children to the shape drawn by a separate stencil node.
 * visit() queues a command that starts the stencil, the stencil's draws, a command that switches
 * to the content, the content's draws, and one that ends the clipping. The stencil is retained but
 * is not a child, so the enter, exit and cleanup overrides pass those calls on to it. With an
 * alpha threshold below 1, visitStencil() lends the stencil's subtree an alpha-test program for
 * one visit and then puts the nodes' own states back.
 */
#include "engine/scene/ClippingNode.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/renderer/ClipStack.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"

namespace engine {

namespace {

constexpr const char* kAlphaValueUniform = "u_alphaValue";

// The alpha-test program for one threshold. Uniform values belong to the program, and the stencils of
// several clipping nodes may be drawn in one queue, so each threshold gets a program of its own.
ProgramState* alphaTestState(float threshold)
{
    // The threshold goes into the cache key with five decimals, so 0.5 gives a key ending in
    // "@0.50000". Thresholds that print alike share one program, and the uniform is set again on
    // each call.
    char key[96];
    std::snprintf(key, sizeof(key), "%s@%.5f", GLProgram::kPositionTextureColorAlphaTest, threshold);
    ProgramCache* cache = ProgramCache::getInstance();
    GLProgram* program = cache->getGLProgram(key);
    if (!program || !program->isValid()) {
        // Null here makes visitStencil() fall back to the stencil's own programs for this visit.
        if (!Renderer::isContextCurrent()) return nullptr;
        program = GLProgram::createWithByteArrays(GLProgram::getStandardVertexShader(),
                                                  GLProgram::getPositionTextureColorAlphaTestFragmentShader());
        if (!program) {
            log("ClippingNode: the alpha-test program cannot be made; the stencil is drawn without it");
            return nullptr;
        }
        cache->addGLProgram(program, key);
    }
    ProgramState* state = program->getProgramState();
    state->setUniformFloat(kAlphaValueUniform, threshold);
    return state;
}

void collectSubtree(Node* node, std::vector<Node*>& out)
{
    out.push_back(node);
    for (Node* child : node->getChildren()) collectSubtree(child, out);
}

} // namespace

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode()
{
    // The stencil is not in _children, so ~Node() would not let go of it.
    safeRelease(_stencil);
}

ClippingNode* ClippingNode::create()
{
    return engine::create(new ClippingNode());
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    return engine::create(new ClippingNode(), stencil);
}

bool ClippingNode::init()
{
    return init(nullptr);
}

// A null argument leaves a stencil set earlier in place.
bool ClippingNode::init(Node* stencil)
{
    if (!Node::init()) return false;
    if (stencil) {
        setStencil(stencil);
    } else if (_stencil == nullptr) {
        // Not an error by itself: a stencil may follow; until then nothing is clipped.
        log("ClippingNode: no stencil yet; the children are drawn unclipped");
    }
    return true;
}

void ClippingNode::setStencil(Node* stencil)
{
    // Setting the same stencil again must not send it through exit and enter.
    if (stencil == _stencil) return;
    if (!stencil) log("ClippingNode::setStencil: null stencil; the children are drawn unclipped");
    Node* old = _stencil;
    // The old stencil leaves while this node still holds it; the assignment below may drop its
    // last reference.
    if (old && _running) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    safeAssign(_stencil, stencil);
    // A stencil set before this node runs is entered by onEnter(). One set later has to catch up
    // here, including the end of the transition if that is already past.
    if (_stencil && _running) {
        _stencil->onEnter();
        if (_transitionFinished) _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold)
{
    // 1.5 becomes 1 and -0.2 becomes 0. At exactly 1 visitStencil() uses no alpha test.
    if (threshold < 0.0f || threshold > 1.0f) {
        log("ClippingNode::setAlphaThreshold: %g is outside 0-1; clamped", threshold);
        threshold = threshold < 0.0f ? 0.0f : 1.0f;
    }
    _alphaThreshold = threshold;
}

void ClippingNode::setInverted(bool inverted)
{
    _inverted = inverted;
}

// Node's versions walk _children only, so each stage is repeated for the stencil. It enters after
// this node and leaves before it.
void ClippingNode::onEnter()
{
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart()
{
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit()
{
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup()
{
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) return;
    if (!_stencil) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // This clears the node's change marks, so it is called once and its result serves both the
    // stencil and the children.
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* director = Director::getInstance();
    director->pushMatrix();
    director->loadMatrix(_modelViewTransform);

    const float z = _globalZOrder;
    // Copied into the command: a setInverted() call after this visit does not alter what is
    // already queued.
    const bool inverted = _inverted;
    // Its steps draw no colour: queued as state, they leave a render texture's drawn box to the draws.
    renderer->addStateCommand([inverted] { ClipStack::beginStencil(inverted); }, z);
    visitStencil(renderer, flags);
    renderer->addStateCommand([] { ClipStack::beginStencilContent(); }, z);

    // Same order as Node::visit(): negative local z, the node's own draw, then the rest, all ahead
    // of the command that ends the clipping.
    sortAllChildren();
    size_t i = 0;
    for (; i < _children.size(); ++i) {
        Node* child = _children.data()[i];
        if (child->getLocalZOrder() >= 0) break;
        child->visit(renderer, _modelViewTransform, flags);
    }
    draw(renderer, _modelViewTransform, flags);
    for (; i < _children.size(); ++i) _children.data()[i]->visit(renderer, _modelViewTransform, flags);

    renderer->addStateCommand([] { ClipStack::endStencil(); }, z);
    director->popMatrix();
}

void ClippingNode::visitStencil(Renderer* renderer, uint32_t flags)
{
    ProgramState* alphaTest = _alphaThreshold < 1.0f ? alphaTestState(_alphaThreshold) : nullptr;
    if (!alphaTest) {
        _stencil->visit(renderer, _modelViewTransform, flags);
        return;
    }
    // Draws copy their program state into the queue, so the stencil's own programs can come back as soon
    // as it has been visited. They are held meanwhile: a node may be their only owner.
    std::vector<Node*> nodes;
    collectSubtree(_stencil, nodes);
    std::vector<std::pair<Node*, ProgramState*>> saved;
    saved.reserve(nodes.size());
    for (Node* node : nodes) {
        ProgramState* own = node->getGLProgramState();
        if (own) {
            own->retain();
            if (GLProgram* program = own->getGLProgram()) program->retain();
        }
        node->retain();
        // Nodes without a state are saved as well, so that they get null back and do not keep the
        // alpha test.
        saved.emplace_back(node, own);
        node->setGLProgramState(alphaTest);
    }
    _stencil->visit(renderer, _modelViewTransform, flags);
    for (auto& entry : saved) {
        // The node takes its state back before the extra references go. The program pointer is
        // read first, as releasing the state may free it.
        entry.first->setGLProgramState(entry.second);
        if (entry.second) {
            GLProgram* program = entry.second->getGLProgram();
            entry.second->release();
            if (program) program->release();
        }
        entry.first->release();
    }
}

} // namespace engine
