#include "engine/scene/ClippingNode.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include "ClipStage.h"
#include "engine/actions/MoveBy.h"
#include "engine/director/Director.h"
#include "engine/renderer/ClipStack.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/RenderTexture.h"
#include "support/ImageCompare.h"

namespace {

using clip_stage::isColor;
using engine::ClippingNode;
using engine::Color3B;
using engine::Color4B;
using engine::Node;
using engine::RenderTexture;
using engine::Sprite;
using engine::Vec2;

const std::string kReferences = std::string(SALON_TEST_DATA_DIR) + "/references/";
// llvmpipe is bit-exact on one Mesa; 2 levels a channel on 0.2 % of the pixels leave room for a point
// release moving an edge.
const testing_support::ImageTolerance kTolerance{2, 0.002};

const Color3B kBackdrop(20, 20, 60);
const Color3B kContent(250, 140, 0);
const Color3B kOther(0, 200, 80);

class ClippingNodeTest : public clip_stage::ClipStageTest {
protected:
    // A 48 x 48 stencil picture: an opaque ring (radius 10 to 20) fading out to 24, and a faint square
    // (alpha 100) in its bottom-left corner. Pixels are listed from the top-left.
    static Sprite* ringStencil()
    {
        return picture(48, 48, [](int x, int y) {
            float d = std::hypot(x + 0.5f - 24.0f, y + 0.5f - 24.0f);
            float a = 0.0f;
            if (d > 10.0f && d <= 20.0f) a = 1.0f;
            if (d > 20.0f && d < 24.0f) a = (24.0f - d) / 4.0f;
            if (x < 8 && y >= 40) a = 100.0f / 255.0f;
            return Color4B(255, 255, 255, static_cast<uint8_t>(std::lround(a * 255)));
        });
    }

    // Diagonal stripes covering the frame from the clipping node's origin at (16, 8).
    static Sprite* stripes()
    {
        Sprite* s = picture(kSize, kSize, [](int x, int y) {
            return ((x + y) / 8) % 2 ? Color4B(250, 140, 0, 255) : Color4B(255, 255, 255, 255);
        });
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(-16, -8);
        return s;
    }

    // The scene of the reference pictures: backdrop, then the clipped stripes.
    void buildRingScene(bool inverted)
    {
        _scene->addChild(block(0, 0, kSize, kSize, kBackdrop));
        Sprite* stencil = ringStencil();
        stencil->setPosition(48, 56);
        stencil->setScale(1.5f);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setPosition(16, 8);
        clip->setAlphaThreshold(0.5f);
        clip->setInverted(inverted);
        clip->addChild(stripes());
        _scene->addChild(clip);
    }
};

TEST_F(ClippingNodeTest, RingStencilMatchesTheReferenceInBothModes)
{
    struct Case {
        bool inverted;
        const char* name;
    };
    for (const Case& c : {Case{false, "clipping_ring_normal"}, Case{true, "clipping_ring_inverted"}}) {
        SCOPED_TRACE(c.name);
        _scene->removeAllChildren();
        buildRingScene(c.inverted);
        _stage->step();
        engine::Image* frame = _stage->readImage();
        EXPECT_TRUE(testing_support::matchesReference(frame, kReferences + c.name + ".png", c.name,
                                                      _stage->getRendererString(), kTolerance));
        // The ring's centre is (64, 64) on screen; its opaque band lies 15 to 30 px from it (scale 1.5), the
        // faint square (below the threshold) near (32, 32), the frame's corner outside the stencil.
        engine::FramePixels pixels = _stage->readFrame();
        const bool shownInBand = !c.inverted;
        EXPECT_NE(isColor(frameAt(pixels, 64, 64 + 22), kBackdrop), shownInBand) << "ring band";
        EXPECT_NE(isColor(frameAt(pixels, 64 - 22, 64), kBackdrop), shownInBand) << "ring band";
        EXPECT_EQ(isColor(frameAt(pixels, 64, 64), kBackdrop), shownInBand) << "hole in the ring";
        EXPECT_EQ(isColor(frameAt(pixels, 33, 33), kBackdrop), shownInBand) << "faint square";
        EXPECT_EQ(isColor(frameAt(pixels, 2, 125), kBackdrop), shownInBand) << "outside the stencil";
        EXPECT_EQ(engine::ClipStack::getStencilDepth(), 0);
    }
}

TEST_F(ClippingNodeTest, AlphaThresholdDecidesWhichStencilTexelsCount)
{
    // Probes in the stencil picture (scale 1, centred at (64, 64)): its transparent corner, the faint
    // square (alpha 100) and the opaque band.
    struct Case {
        float threshold;
        bool corner, faint, band;
    };
    const Case cases[] = {{1.0f, true, true, true}, {0.0f, false, true, true}, {0.5f, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        _scene->removeAllChildren();
        _scene->addChild(block(0, 0, kSize, kSize, kBackdrop));
        Sprite* stencil = ringStencil();
        stencil->setPosition(64, 64);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(c.threshold);
        clip->addChild(block(0, 0, kSize, kSize, kContent));
        _scene->addChild(clip);
        _stage->step();
        engine::FramePixels frame = _stage->readFrame();
        // The picture spans 40..88; its top-left pixel is frame point (40, 87).
        EXPECT_EQ(isColor(frameAt(frame, 86, 86), kContent), c.corner) << "transparent corner";
        EXPECT_EQ(isColor(frameAt(frame, 43, 43), kContent), c.faint) << "faint square";
        EXPECT_EQ(isColor(frameAt(frame, 64, 64 + 15), kContent), c.band) << "opaque band";
        EXPECT_TRUE(isColor(frameAt(frame, 20, 64), kBackdrop)) << "outside the stencil's quad";
    }
}

TEST_F(ClippingNodeTest, NestedClippingNodesIntersectAndRestoreTheEnclosingClip)
{
    // Outer stencil x 10..70, inner x 40..100 (both y 10..110), threshold 1: plain rectangles.
    struct Case {
        bool innerInverted;
        bool showsInBoth, showsInOuterOnly;
    };
    for (const Case& c : {Case{false, true, false}, Case{true, false, true}}) {
        SCOPED_TRACE(c.innerInverted ? "inner inverted" : "inner normal");
        _scene->removeAllChildren();
        _scene->addChild(block(0, 0, kSize, kSize, kBackdrop));
        ClippingNode* outer = ClippingNode::create(block(10, 10, 60, 100, Color3B(255, 255, 255)));
        ClippingNode* inner = ClippingNode::create(block(40, 10, 60, 100, Color3B(255, 255, 255)));
        inner->setInverted(c.innerInverted);
        inner->addChild(block(0, 60, kSize, 50, kContent));
        outer->addChild(inner);
        // Drawn after the inner clip ended: only the outer one applies.
        outer->addChild(block(0, 10, kSize, 40, kOther));
        _scene->addChild(outer);
        // Drawn after both: unclipped.
        _scene->addChild(block(0, 115, kSize, 10, kOther));
        _stage->step();

        engine::FramePixels frame = _stage->readFrame();
        EXPECT_EQ(isColor(frameAt(frame, 55, 80), kContent), c.showsInBoth) << "in both stencils";
        EXPECT_EQ(isColor(frameAt(frame, 25, 80), kContent), c.showsInOuterOnly) << "in the outer only";
        EXPECT_TRUE(isColor(frameAt(frame, 85, 80), kBackdrop)) << "in the inner only";
        EXPECT_TRUE(isColor(frameAt(frame, 25, 30), kOther));
        EXPECT_TRUE(isColor(frameAt(frame, 55, 30), kOther));
        EXPECT_TRUE(isColor(frameAt(frame, 85, 30), kBackdrop));
        EXPECT_TRUE(isColor(frameAt(frame, 120, 120), kOther)) << "after the clipping node";
        EXPECT_EQ(engine::ClipStack::getStencilDepth(), 0);
    }
}

TEST_F(ClippingNodeTest, SiblingClipsClearTheirBitOnlyWhereEarlierStencilsMarkedIt)
{
    // Three clips side by side share the first stencil bit: each must find the bits the one before set
    // gone. The last holds two inner clips one after the other on the second bit: the first over a
    // region no stencil marked yet, the second must find the first's bits gone.
    auto clipped = [](float x, float w, bool inverted, const Color3B& color) {
        ClippingNode* clip = ClippingNode::create(block(x, 10, w, 100, Color3B(255, 255, 255)));
        clip->setInverted(inverted);
        clip->addChild(block(0, 0, kSize, kSize, color));
        return clip;
    };
    _scene->addChild(block(0, 0, kSize, kSize, kBackdrop));
    _scene->addChild(clipped(10, 30, false, kContent));
    // Inverted: shows everywhere but its stencil, the first clip's strip too.
    ClippingNode* inverted = clipped(50, 30, true, kOther);
    _scene->addChild(inverted);
    ClippingNode* last = clipped(90, 30, false, Color3B(200, 0, 200));
    ClippingNode* inner = ClippingNode::create(block(0, 60, kSize, 30, Color3B(255, 255, 255)));
    inner->addChild(block(0, 0, kSize, kSize, kContent));
    last->addChild(inner);
    ClippingNode* second = ClippingNode::create(block(0, 20, kSize, 20, Color3B(255, 255, 255)));
    second->addChild(block(0, 0, kSize, kSize, kOther));
    last->addChild(second);
    _scene->addChild(last);

    engine::FramePixels frames[2];
    double clearedPixels[2] = {0, 0};
    uint64_t skippedClears[2] = {0, 0};
    for (int trimmed = 0; trimmed < 2; ++trimmed) {
        engine::ClipStack::setStencilClearsTrimmed(trimmed == 1);
        _stage->step();
        const double pixels = engine::ClipStack::getStencilClearedPixelCount();
        const uint64_t skipped = engine::ClipStack::getSkippedStencilClearCount();
        _stage->step();
        clearedPixels[trimmed] = engine::ClipStack::getStencilClearedPixelCount() - pixels;
        skippedClears[trimmed] = engine::ClipStack::getSkippedStencilClearCount() - skipped;
        frames[trimmed] = _stage->readFrame();
    }
    engine::ClipStack::setStencilClearsTrimmed(true);

    const engine::FramePixels& frame = frames[1];
    EXPECT_TRUE(isColor(frameAt(frame, 25, 30), kOther)) << "the inverted clip over the first strip";
    EXPECT_TRUE(isColor(frameAt(frame, 65, 30), kBackdrop)) << "the inverted clip's own stencil";
    EXPECT_TRUE(isColor(frameAt(frame, 105, 100), Color3B(200, 0, 200))) << "the last clip";
    EXPECT_TRUE(isColor(frameAt(frame, 105, 75), kContent)) << "the first inner clip within the last";
    EXPECT_TRUE(isColor(frameAt(frame, 105, 30), kOther)) << "the second inner clip within the last";
    EXPECT_TRUE(isColor(frameAt(frame, 65, 75), kBackdrop)) << "the inner clip outside the last";
    EXPECT_TRUE(frames[0].rgba == frames[1].rgba) << "trimmed clears changed the frame";
    // Untrimmed: five whole clears a frame. Trimmed: the first clip and the first inner one find their
    // bit clear.
    EXPECT_DOUBLE_EQ(clearedPixels[0], 5.0 * kSize * kSize);
    EXPECT_EQ(skippedClears[0], 0u);
    EXPECT_EQ(skippedClears[1], 2u);
    EXPECT_LT(clearedPixels[1], 0.2 * clearedPixels[0]);
}

TEST_F(ClippingNodeTest, TheFrameClearsTheStencilOnlyWhereAClipMayHaveMarkedIt)
{
    // A wide clip, then a narrow one in its place, then none, then the narrow one again: each frame shows
    // its own clip's stencil only, and each frame's clear clears depth and stencil only over the box of
    // the clip drawn in the frame before.
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    _scene->addChild(block(0, 0, kSize, kSize, kBackdrop));
    auto clipOf = [](float width) {
        ClippingNode* clip = ClippingNode::create(block(10, 10, width, 100, Color3B(255, 255, 255)));
        clip->addChild(block(0, 0, kSize, kSize, kContent));
        return clip;
    };
    struct Step {
        float width; // 0: no clip
        // The fractions of the frame's pixels between which its clear cleared depth and stencil (-1: not
        // asked, the frames before the first decide).
        double least, most;
    };
    const Step steps[] = {{100, -1, -1}, {30, 0.5, 0.7}, {0, 0.15, 0.25}, {0, 0, 0}, {30, 0, 0}, {30, 0.15, 0.25}};
    const double pixels = double(kSize) * kSize;
    ClippingNode* clip = nullptr;
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        if (clip) clip->removeFromParent();
        clip = step.width > 0 ? clipOf(step.width) : nullptr;
        if (clip) _scene->addChild(clip);
        const double before = renderer->getDepthStencilClearedPixelCount();
        _stage->step();
        const double cleared = (renderer->getDepthStencilClearedPixelCount() - before) / pixels;
        if (step.least >= 0) {
            EXPECT_GE(cleared, step.least) << "frame " << i;
            EXPECT_LE(cleared, step.most) << "frame " << i;
        }
        engine::FramePixels frame = _stage->readFrame();
        EXPECT_EQ(isColor(frameAt(frame, 25, 60), kContent), step.width > 0) << "frame " << i << ", in both clips";
        EXPECT_TRUE(isColor(frameAt(frame, 80, 60), step.width > 60 ? kContent : kBackdrop))
            << "frame " << i << ", in the wide clip only";
    }
    // Untrimmed, every frame clears the stencil whole, as the trimmed frames are compared with.
    clip->removeFromParent();
    engine::ClipStack::setStencilClearsTrimmed(false);
    const double before = renderer->getDepthStencilClearedPixelCount();
    _stage->step(3);
    engine::ClipStack::setStencilClearsTrimmed(true);
    EXPECT_DOUBLE_EQ(renderer->getDepthStencilClearedPixelCount() - before, 3 * pixels) << "untrimmed";
}

// The tour draws its waits on a smaller frame and its shots on the full one, and the frame of each size is
// kept: coming back to the full one, its stencil still holds the bits of the clips drawn there before, so
// the first frame after clears it whole.
TEST_F(ClippingNodeTest, AFrameResizedBackFindsNoStencilLeftFromItsLastFrameAtThatSize)
{
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    _scene->addChild(block(0, 0, kSize, kSize, kBackdrop));
    auto clipOf = [](float width) {
        ClippingNode* clip = ClippingNode::create(block(10, 10, width, 100, Color3B(255, 255, 255)));
        clip->addChild(block(0, 0, kSize, kSize, kContent));
        return clip;
    };
    ClippingNode* wide = clipOf(100);
    _scene->addChild(wide);
    _stage->step();
    wide->removeFromParent();
    view->setFrameSize(kSize / 2, kSize / 2);
    _stage->step(2);
    view->setFrameSize(kSize, kSize);
    _scene->addChild(clipOf(30));
    _stage->step();
    engine::FramePixels frame = _stage->readFrame();
    EXPECT_TRUE(isColor(frameAt(frame, 25, 60), kContent)) << "in the narrow clip";
    EXPECT_TRUE(isColor(frameAt(frame, 80, 60), kBackdrop)) << "where only the wide clip of two sizes ago was";
}

// Sets every stencil bit of the framebuffer from a command of its own, as game code calling GL may.
class StencilFillingNode : public Node {
public:
    static StencilFillingNode* create()
    {
        auto* node = new StencilFillingNode();
        node->init();
        node->autorelease();
        return node;
    }
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override
    {
        Node::visit(renderer, parentTransform, parentFlags);
        renderer->addCommand([] {
            glStencilMask(0xFF);
            glClearStencil(0xFF);
            glClear(GL_STENCIL_BUFFER_BIT);
            glClearStencil(0);
        });
    }
};

TEST_F(ClippingNodeTest, AStencilWrittenByACommandOfTheGamesOwnIsClearedWhole)
{
    _scene->addChild(block(0, 0, kSize, kSize, kBackdrop));
    _scene->addChild(StencilFillingNode::create());
    ClippingNode* clip = ClippingNode::create(block(10, 10, 30, 100, Color3B(255, 255, 255)));
    clip->addChild(block(0, 0, kSize, kSize, kContent));
    _scene->addChild(clip);
    _stage->step();

    engine::FramePixels frame = _stage->readFrame();
    EXPECT_TRUE(isColor(frameAt(frame, 25, 60), kContent)) << "inside the stencil";
    EXPECT_TRUE(isColor(frameAt(frame, 100, 60), kBackdrop)) << "outside the stencil, where the command set the bit";
}

// Stamps a block into a render texture while it is visited: a render texture drawn into from inside a
// clipped part of the scene.
class StampingNode : public Node {
public:
    static StampingNode* create(RenderTexture* target, Sprite* stamp)
    {
        auto* node = new StampingNode();
        node->init();
        node->_target = target;
        node->_stamp = stamp;
        stamp->retain();
        node->autorelease();
        return node;
    }
    ~StampingNode() override { _stamp->release(); }
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override
    {
        Node::visit(renderer, parentTransform, parentFlags);
        _target->beginWithClear(0, 0, 0, 0);
        _stamp->visit();
        _target->end();
    }

private:
    RenderTexture* _target = nullptr;
    Sprite* _stamp = nullptr;
};

TEST_F(ClippingNodeTest, ClipsInsideARenderTextureWithADepthStencilBuffer)
{
    RenderTexture* canvas =
        RenderTexture::create(64, 64, RenderTexture::PixelFormat::RGBA8888, RenderTexture::kDepth24Stencil8);
    ASSERT_NE(canvas, nullptr);
    ClippingNode* clip = ClippingNode::create(block(0, 0, 20, 64, Color3B(255, 255, 255)));
    clip->setInverted(true);
    clip->addChild(block(0, 0, 64, 64, kContent));
    clip->setPosition(30, 0);

    canvas->beginWithClear(0, 0, 0, 0);
    clip->visit();
    canvas->end();
    renderer()->executeQueuedCommands();
    engine::Image* image = canvas->newImage();
    ASSERT_NE(image, nullptr);
    // The clipping node sits at x 30, in the texture's own space; the stencil covers 30..50 there.
    EXPECT_EQ(image->getPixel(31, 32).a, 0) << "inside the inverted stencil";
    EXPECT_EQ(image->getPixel(49, 32).a, 0) << "inside the inverted stencil";
    EXPECT_TRUE(isColor(image->getPixel(55, 32), kContent));
    EXPECT_EQ(image->getPixel(10, 32).a, 0) << "left of the clipping node's children";
    image->release();
    EXPECT_EQ(engine::ClipStack::getStencilDepth(), 0);
    EXPECT_EQ(engine::ClipStack::getRenderTargetDepth(), 0);
}

TEST_F(ClippingNodeTest, RenderTextureBegunInsideAClipStartsUnclippedAndTheClipResumesAfter)
{
    RenderTexture* canvas =
        RenderTexture::create(32, 32, RenderTexture::PixelFormat::RGBA8888, RenderTexture::kDepth24Stencil8);
    ASSERT_NE(canvas, nullptr);
    canvas->retain();
    _scene->addChild(block(0, 0, kSize, kSize, kBackdrop));
    ClippingNode* clip = ClippingNode::create(block(0, 0, 64, kSize, Color3B(255, 255, 255)));
    clip->addChild(StampingNode::create(canvas, block(0, 0, 32, 32, kOther)));
    // After the stamp: still clipped to the left half.
    clip->addChild(block(0, 0, kSize, 20, kContent));
    _scene->addChild(clip);
    _stage->step();

    engine::Image* image = canvas->newImage();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(isColor(image->getPixel(16, 16), kOther)) << "the screen's stencil does not reach the texture";
    image->release();
    engine::FramePixels frame = _stage->readFrame();
    EXPECT_TRUE(isColor(frameAt(frame, 30, 10), kContent));
    EXPECT_TRUE(isColor(frameAt(frame, 100, 10), kBackdrop));
    canvas->release();
}

TEST_F(ClippingNodeTest, RenderTextureWithoutStencilDrawsTheChildrenUnclipped)
{
    RenderTexture* canvas = RenderTexture::create(32, 32);
    ASSERT_NE(canvas, nullptr);
    ClippingNode* clip = ClippingNode::create(block(0, 0, 8, 8, Color3B(255, 255, 255)));
    // Beside the stencil, not over it.
    clip->addChild(block(16, 0, 16, 32, kContent));
    canvas->beginWithClear(0, 0, 0, 0);
    clip->visit();
    canvas->end();
    renderer()->executeQueuedCommands();
    EXPECT_TRUE(logged("no stencil buffer"));
    engine::Image* image = canvas->newImage();
    EXPECT_TRUE(isColor(image->getPixel(24, 8), kContent));
    EXPECT_EQ(image->getPixel(2, 29).a, 0) << "the stencil itself is never seen";
    image->release();
}

TEST_F(ClippingNodeTest, StencilKeepsItsOwnProgramAndFollowsTheRunningState)
{
    Sprite* stencil = ringStencil();
    stencil->setGLProgram(engine::ProgramCache::getInstance()->getGLProgram(engine::GLProgram::kPositionTextureColor));
    engine::ProgramState* own = stencil->getGLProgramState();
    ASSERT_NE(own, nullptr);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.25f);
    EXPECT_FALSE(stencil->isRunning());
    _scene->addChild(clip);
    _stage->step();
    EXPECT_EQ(stencil->getGLProgramState(), own) << "the alpha-test program was only lent for the draw";
    EXPECT_TRUE(stencil->isRunning());

    stencil->runAction(engine::MoveBy::create(0.1f, Vec2(30, 0)));
    _stage->step(10);
    EXPECT_FLOAT_EQ(stencil->getPositionX(), 30.0f) << "the stencil's actions run with the clipping node";

    // Held: the clipping node goes with its removal, and the stencil with it.
    stencil->retain();
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
    stencil->release();
}

TEST_F(ClippingNodeTest, MissingStencilAndBadThresholdAreLogged)
{
    _scene->addChild(block(0, 0, kSize, kSize, kBackdrop));
    ClippingNode* clip = ClippingNode::create(nullptr);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(logged("no stencil"));
    clip->addChild(block(0, 0, 20, 20, kContent));
    _scene->addChild(clip);
    _stage->step();
    EXPECT_TRUE(isColor(frameAt(_stage->readFrame(), 10, 10), kContent)) << "unclipped without a stencil";

    clip->setStencil(block(0, 0, 5, 5, Color3B(255, 255, 255)));
    _stage->step();
    EXPECT_TRUE(isColor(frameAt(_stage->readFrame(), 10, 10), kBackdrop));
    _logged.clear();
    clip->setStencil(nullptr);
    EXPECT_TRUE(logged("null stencil"));
    _stage->step();
    EXPECT_TRUE(isColor(frameAt(_stage->readFrame(), 10, 10), kContent));

    _logged.clear();
    clip->setAlphaThreshold(1.5f);
    EXPECT_TRUE(logged("outside 0-1"));
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 1.0f);
    clip->setAlphaThreshold(-2.0f);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.0f);
}

} // namespace
