/*
 * Checks the size, placing and colour values of scenes and layers through their getters, without
 * drawing a frame. The fixture gives the view a design size whose shape differs from the frame's,
 * so that the window and the visible area are not the same; the default sizes follow the former
 * and the last test uses the latter.
 */
#include <gtest/gtest.h>

#include "SceneProbes.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace scene_probes;

namespace {

class LayerTest : public StageTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the view is reached through the director that
        // the lines below use.
        StageTest::SetUp();
        // Narrower than the frame's shape, so the visible size differs from the window size.
        director->getOpenGLView()->setFrameSize(1080, 2340);
        // NO_BORDER takes the larger scale, 2340 / 960 = 2.4375 rather than 1080 / 640 = 1.6875,
        // so about 443 of the 640 points of width stay visible while the window size remains 640 x
        // 960.
        director->getOpenGLView()->setDesignResolutionSize(640, 960, ResolutionPolicy::NO_BORDER);
    }
};

} // namespace

TEST_F(LayerTest, ScenesAndLayersCoverTheWindowFromTheirCorner)
{
    struct Case {
        const char* what;
        Node* node;
    };
    const Case cases[] = {
        {"scene", Scene::create()}, {"layer", Layer::create()}, {"colour layer", LayerColor::create()}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.node->getContentSize(), Size(640, 960)) << c.what;
        EXPECT_TRUE(c.node->isIgnoreAnchorPointForPosition()) << c.what;
        c.node->setPosition(10, 20);
        EXPECT_EQ(c.node->getBoundingBox(), Rect(10, 20, 640, 960)) << c.what;
        // Scaling still grows from the middle.
        c.node->setPosition(0, 0);
        // The anchor still fixes the centre of scaling: halving around (320, 480) leaves the
        // corner at 320 - 160 = 160 and 480 - 240 = 240.
        c.node->setScale(0.5f);
        EXPECT_EQ(c.node->getBoundingBox(), Rect(160, 240, 320, 480)) << c.what;
    }
}

TEST_F(LayerTest, ColourLayerKeepsItsColourOpacityAndSize)
{
    LayerColor* layer = LayerColor::create(Color4B(255, 208, 234, 0));
    EXPECT_EQ(layer->getColor(), Color3B(255, 208, 234));
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_EQ(layer->getContentSize(), Size(640, 960));
    EXPECT_EQ(layer->getSquareColor(), Color4F(1.0f, 208 / 255.0f, 234 / 255.0f, 0.0f));

    LayerColor* sized = LayerColor::create(Color4B(10, 20, 30, 255), 100, 50);
    EXPECT_EQ(sized->getContentSize(), Size(100, 50));
    // Vertex 3 is the corner opposite the origin, and vertex 1 below is the one at full width and
    // zero height.
    EXPECT_EQ(sized->getSquareVertices()[3], Vec2(100, 50));
    sized->changeWidth(70);
    EXPECT_EQ(sized->getContentSize(), Size(70, 50));
    EXPECT_EQ(sized->getSquareVertices()[1], Vec2(70, 0));
    sized->changeWidthAndHeight(30, 40);
    EXPECT_EQ(sized->getSquareVertices()[3], Vec2(30, 40));

    // 51 / 255 = 0.2, the alpha expected below once the colour has been changed as well.
    sized->setOpacity(51);
    sized->setColor(Color3B::WHITE);
    EXPECT_EQ(sized->getSquareColor(), Color4F(1, 1, 1, 0.2f));
}

TEST_F(LayerTest, ColourLayerShowsTheCascadedColourAndOpacity)
{
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(102);
    parent->setColor(Color3B(255, 0, 255));
    LayerColor* layer = LayerColor::create(Color4B(255, 255, 0, 255), 10, 10);
    parent->addChild(layer);
    // Each channel is the product of parent and layer: (255, 0, 255) with (255, 255, 0) leaves
    // only red, and the opacity is 102 / 255 = 0.4.
    const Color4F& c = layer->getSquareColor();
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 0.4f);
}

TEST_F(LayerTest, ColourLayerPlacedByItsAnchorCoversTheVisibleArea)
{
    // The way the game's screens lay a background: size of the visible area, anchor on its centre.
    Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    LayerColor* layer = LayerColor::create(Color4B::WHITE, visible.width, visible.height);
    // Layers ignore their anchor by default; without this call the corner, not the centre, would
    // land on the position set next.
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setPosition(origin + Vec2(visible.width / 2, visible.height / 2));
    Rect box = layer->getBoundingBox();
    EXPECT_NEAR(box.origin.x, origin.x, 1e-3f);
    EXPECT_NEAR(box.origin.y, origin.y, 1e-3f);
    EXPECT_NEAR(box.size.width, visible.width, 1e-3f);
    EXPECT_NEAR(box.size.height, visible.height, 1e-3f);
}
