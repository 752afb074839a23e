/*
 * Draws small scenes on a test stage and probes single pixels on either side of clip edges. A test
 * builds its tree under _scene, calls _stage->step() to draw it and only then reads the frame
 * back. The scissor test is OpenGL state shared by the screen and by render textures, so the clips
 * must nest and undo themselves in order; three of the drawing tests also check that it is off
 * once the frame is done. The last test draws nothing and calls the clip stack directly.
 */
#include "engine/scene/ClippingRectangleNode.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "ClipStage.h"
#include "engine/renderer/ClipStack.h"
#include "engine/renderer/RenderTexture.h"

namespace {

using clip_stage::isColor;
using engine::ClippingRectangleNode;
using engine::Color3B;
using engine::Rect;
using engine::RenderTexture;
using engine::Sprite;
using engine::Vec2;

// The colours are far apart, so one probed pixel tells which block was drawn last at that place.
const Color3B kBackdrop(20, 20, 60);
const Color3B kContent(250, 140, 0);
const Color3B kOther(0, 200, 80);

class ClippingRectangleNodeTest : public clip_stage::ClipStageTest {
protected:
    // Whether the scissor test is on now (between frames every clip must have been undone).
    static bool scissorOn() { return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE; }
};

TEST_F(ClippingRectangleNodeTest, ClipsToItsBoxInPixelsOfTheScaledView)
{
    // 64 x 64 design points on 128 x 128 pixels: two pixels per point.
    _stage->setDesignResolution(64, 64);
    _scene->addChild(block(0, 0, 64, 64, kBackdrop));
    // Created without a region, so the clip box comes from the content size and the position:
    // points 10..30 by 12..22, which double to the pixels probed below.
    ClippingRectangleNode* clip = ClippingRectangleNode::create();
    clip->setContentSize(engine::Size(20, 10));
    clip->setPosition(10, 12);
    // The child reaches far past the box on every side.
    clip->addChild(block(-10, -12, 64, 64, kContent));
    _scene->addChild(clip);
    _stage->step();

    engine::FramePixels frame = _stage->readFrame();
    // Box in pixels: x 20..60, y 24..44 from the bottom.
    EXPECT_TRUE(isColor(frameAt(frame, 20, 24), kContent));
    // The far edges are exclusive: pixel (59, 43) is the last one inside, while column 60 and row
    // 44 already show the backdrop.
    EXPECT_TRUE(isColor(frameAt(frame, 59, 43), kContent));
    EXPECT_TRUE(isColor(frameAt(frame, 19, 30), kBackdrop));
    EXPECT_TRUE(isColor(frameAt(frame, 60, 30), kBackdrop));
    EXPECT_TRUE(isColor(frameAt(frame, 30, 23), kBackdrop));
    EXPECT_TRUE(isColor(frameAt(frame, 30, 44), kBackdrop));
    EXPECT_FALSE(scissorOn());
}

TEST_F(ClippingRectangleNodeTest, NestedClipsIntersectAndPutTheEnclosingOneBack)
{
    _scene->addChild(block(0, 0, kSize, kSize, kBackdrop));
    ClippingRectangleNode* outer = ClippingRectangleNode::create(Rect(0, 0, 80, 100));
    outer->setPosition(10, 10);
    // The inner position is relative to the outer node, so the box starts at 10 + 40 = 50 on both
    // axes of the frame.
    ClippingRectangleNode* inner = ClippingRectangleNode::create(Rect(0, 0, 100, 50));
    inner->setPosition(40, 40);
    inner->addChild(block(-50, -50, 200, 200, kContent));
    outer->addChild(inner);
    // After the inner clip: the outer one only (x 10..90, y 10..110).
    outer->addChild(block(-10, -10, 200, 40, kOther));
    _scene->addChild(outer);
    // After both: unclipped.
    _scene->addChild(block(0, 120, kSize, 8, kOther));
    _stage->step();

    engine::FramePixels frame = _stage->readFrame();
    // Inner box in the frame: x 50..150, y 50..100; with the outer: x 50..90, y 50..100.
    EXPECT_TRUE(isColor(frameAt(frame, 60, 60), kContent));
    EXPECT_TRUE(isColor(frameAt(frame, 89, 99), kContent));
    EXPECT_TRUE(isColor(frameAt(frame, 95, 60), kBackdrop)) << "inside the inner box, outside the outer";
    EXPECT_TRUE(isColor(frameAt(frame, 45, 60), kBackdrop)) << "inside the outer box, outside the inner";
    // This point lies below the inner box, so the second block shows here only if the inner clip
    // was dropped after its subtree was drawn.
    EXPECT_TRUE(isColor(frameAt(frame, 20, 20), kOther));
    EXPECT_TRUE(isColor(frameAt(frame, 5, 20), kBackdrop));
    // The same block also spans this column, so backdrop here proves that the outer clip came
    // back, rather than clipping having been switched off altogether.
    EXPECT_TRUE(isColor(frameAt(frame, 95, 20), kBackdrop));
    EXPECT_TRUE(isColor(frameAt(frame, 2, 124), kOther)) << "drawn after the clips";
    EXPECT_FALSE(scissorOn());
}

TEST_F(ClippingRectangleNodeTest, DisabledClippingAndAnEmptyRegion)
{
    // shownInside is probed at (20, 20), within the 40 x 40 region, and shownOutside at (80, 80),
    // well past it.
    struct Case {
        const char* name;
        bool enabled;
        Rect region;
        bool shownInside, shownOutside;
    };
    // An enabled clip with an empty region hides its children completely; it is not treated as
    // having no clip.
    for (const Case& c : {Case{"enabled", true, Rect(0, 0, 40, 40), true, false},
                          Case{"disabled", false, Rect(0, 0, 40, 40), true, true},
                          Case{"empty region", true, Rect(0, 0, 0, 0), false, false}}) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, so each starts by emptying it of the previous clip and
        // backdrop.
        _scene->removeAllChildren();
        _scene->addChild(block(0, 0, kSize, kSize, kBackdrop));
        ClippingRectangleNode* clip = ClippingRectangleNode::create(c.region);
        clip->setClippingEnabled(c.enabled);
        clip->addChild(block(0, 0, kSize, kSize, kContent));
        _scene->addChild(clip);
        _stage->step();
        engine::FramePixels frame = _stage->readFrame();
        EXPECT_EQ(isColor(frameAt(frame, 20, 20), kContent), c.shownInside);
        EXPECT_EQ(isColor(frameAt(frame, 80, 80), kContent), c.shownOutside);
    }
}

// Draws into a render texture while visited, from wherever it sits in the scene.
class StampingNode : public engine::Node {
public:
    static StampingNode* create(RenderTexture* target, engine::Node* content)
    {
        auto* node = new StampingNode();
        node->init();
        node->_target = target;
        node->_content = content;
        // The content is not added as a child, so no parent keeps it alive; this reference does,
        // until the destructor gives it back. The target gets no such reference and must outlive
        // the visits of this node.
        content->retain();
        node->autorelease();
        return node;
    }
    ~StampingNode() override { _content->release(); }
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override
    {
        Node::visit(renderer, parentTransform, parentFlags);
        // This runs inside the parent's visit, so when the parent is a clipping node its screen
        // clip is still active while the texture is being drawn.
        _target->beginWithClear(0, 0, 0, 0);
        _content->visit();
        _target->end();
    }

private:
    RenderTexture* _target = nullptr;
    engine::Node* _content = nullptr;
};

TEST_F(ClippingRectangleNodeTest, RenderTexturesClipInTheirOwnPixelsUntouchedByTheScreensScissor)
{
    // Two pixels per point on screen; one per point in the texture.
    _stage->setDesignResolution(64, 64);
    RenderTexture* canvas = RenderTexture::create(32, 32);
    ASSERT_NE(canvas, nullptr);
    // StampingNode holds a bare pointer to the canvas, so the test keeps its own reference until
    // the pixels have been read.
    canvas->retain();
    // At one pixel per point this box covers columns 4 to 11 of the texture. If the screen's two
    // pixels per point leaked in, it would cover 8 to 23 and the probe at column 4 would fail.
    ClippingRectangleNode* inTexture = ClippingRectangleNode::create(Rect(0, 0, 8, 32));
    inTexture->setPosition(4, 0);
    inTexture->addChild(block(-4, 0, 32, 32, kOther));

    _scene->addChild(block(0, 0, 64, 64, kBackdrop));
    ClippingRectangleNode* onScreen = ClippingRectangleNode::create(Rect(0, 0, 16, 64));
    onScreen->addChild(StampingNode::create(canvas, inTexture));
    // After the stamp: the screen's clip again.
    onScreen->addChild(block(0, 0, 64, 10, kContent));
    _scene->addChild(onScreen);
    _stage->step();

    engine::Image* image = canvas->newImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPixel(3, 16).a, 0);
    EXPECT_TRUE(isColor(image->getPixel(4, 16), kOther));
    EXPECT_TRUE(isColor(image->getPixel(11, 16), kOther));
    EXPECT_EQ(image->getPixel(12, 16).a, 0);
    image->release();

    engine::FramePixels frame = _stage->readFrame();
    EXPECT_TRUE(isColor(frameAt(frame, 31, 5), kContent));
    // 16 points of clip are 32 pixels on screen, so column 31 is the last one inside, although the
    // block itself is 64 points wide.
    EXPECT_TRUE(isColor(frameAt(frame, 32, 5), kBackdrop));
    EXPECT_FALSE(scissorOn());
    EXPECT_EQ(engine::ClipStack::getRenderTargetDepth(), 0);
    canvas->release();
}

TEST_F(ClippingRectangleNodeTest, UnbalancedPopIsLogged)
{
    // No clip, target or stencil level is open here, so each of the three calls meets an empty
    // stack and has to report it in the log.
    engine::ClipStack::popScissor();
    EXPECT_TRUE(logged("no scissor was pushed"));
    engine::ClipStack::popRenderTarget();
    EXPECT_TRUE(logged("no render target was pushed"));
    engine::ClipStack::endStencil();
    EXPECT_TRUE(logged("no stencil level was begun"));
}

} // namespace
