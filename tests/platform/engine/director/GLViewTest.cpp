/*
 * Checks how a view fits a design resolution onto a frame of pixels, and how points and input
 * travel between the two. The table test computes scale, visible area and viewport on views of its
 * own, while the other tests mostly use the fixture's view through the director. The recurring
 * set-up is a 1080 x 2340 frame with a 640 x 960 design and no border, where one design point is
 * 2.4375 pixels and the sides are cropped. Touches and the back key go in at the view and are
 * observed by listeners on the director's event dispatcher.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scene/SceneProbes.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

using namespace engine;
using namespace scene_probes;

namespace {

// Expected values are written with four decimals, such as 443.0769 for 1080 / 2.4375, so the
// tolerance has to be wider than that rounding.
constexpr float kEps = 1e-3f;

class GLViewTest : public StageTest {
protected:
    GLView* view() const { return director->getOpenGLView(); }
};

} // namespace

TEST_F(GLViewTest, DesignResolutionPoliciesTable)
{
    // The frame and the viewport are in pixels; the design, the visible size and the origin are in
    // design points.
    struct Case {
        const char* what;
        Size frame;
        Size design;
        ResolutionPolicy policy;
        // Pixels per design point. For 1080 x 2340 and 640 x 960 the axis ratios are 1.6875 and
        // 2.4375: no border takes the larger for both axes, show all takes the smaller, and exact
        // fit keeps one for each axis.
        float scaleX, scaleY;
        // The part of the design that is on screen. With no border on the taller frame this is
        // 1080 / 2.4375 = 443.0769 wide and the full 960 high.
        Size visible;
        // The lower-left corner of the visible part. The crop is shared equally by both sides:
        // (640 - 443.0769) / 2 = 98.4615.
        Vec2 origin;
        // The whole design in pixels, centred on the frame. Cropping makes an origin negative: 640
        // x 2.4375 = 1560 and (1080 - 1560) / 2 = -240. Letterboxing makes it positive: 960 x
        // 1.6875 = 1620 and (2340 - 1620) / 2 = 360.
        Rect viewPort;
    };
    const std::vector<Case> cases = {
        // The game's fitting: the design is the screen's own shape, so nothing is cut.
        {"no border, design of the frame's shape",
         {1080, 2340},
         {640, 1386.6666f},
         ResolutionPolicy::NO_BORDER,
         1.6875f,
         1.6875f,
         {640, 1386.6666f},
         {0, 0},
         {0, 0, 1080, 2340}},
        {"no border, design equal to the frame",
         {640, 960},
         {640, 960},
         ResolutionPolicy::NO_BORDER,
         1,
         1,
         {640, 960},
         {0, 0},
         {0, 0, 640, 960}},
        {"no border on a taller frame crops the sides",
         {1080, 2340},
         {640, 960},
         ResolutionPolicy::NO_BORDER,
         2.4375f,
         2.4375f,
         {443.0769f, 960},
         {98.4615f, 0},
         {-240, 0, 1560, 2340}},
        {"no border on a wider frame crops top and bottom",
         {1536, 2048},
         {640, 960},
         ResolutionPolicy::NO_BORDER,
         2.4f,
         2.4f,
         {640, 853.3333f},
         {0, 53.3333f},
         {0, -128, 1536, 2304}},
        {"show all letterboxes",
         {1080, 2340},
         {640, 960},
         ResolutionPolicy::SHOW_ALL,
         1.6875f,
         1.6875f,
         {640, 960},
         {0, 0},
         {0, 360, 1080, 1620}},
        {"exact fit stretches each axis",
         {1080, 2340},
         {640, 960},
         ResolutionPolicy::EXACT_FIT,
         1.6875f,
         2.4375f,
         {640, 960},
         {0, 0},
         {0, 0, 1080, 2340}},
    };
    for (const Case& c : cases) {
        // Each case gets a view of its own that is not handed to the director, so no fit carries
        // over from the case before.
        GLView* v = GLView::create("case");
        v->setFrameSize(c.frame.width, c.frame.height);
        v->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_NEAR(v->getScaleX(), c.scaleX, 1e-5f) << c.what;
        EXPECT_NEAR(v->getScaleY(), c.scaleY, 1e-5f) << c.what;
        EXPECT_NEAR(v->getVisibleSize().width, c.visible.width, kEps) << c.what;
        EXPECT_NEAR(v->getVisibleSize().height, c.visible.height, kEps) << c.what;
        EXPECT_NEAR(v->getVisibleOrigin().x, c.origin.x, kEps) << c.what;
        EXPECT_NEAR(v->getVisibleOrigin().y, c.origin.y, kEps) << c.what;
        const Rect& port = v->getViewPortRect();
        // Pixel values are compared more loosely, because the rounded design is multiplied up:
        // 1386.6666 x 1.6875 falls just short of 2340.
        EXPECT_NEAR(port.origin.x, c.viewPort.origin.x, 0.01f) << c.what;
        EXPECT_NEAR(port.origin.y, c.viewPort.origin.y, 0.01f) << c.what;
        EXPECT_NEAR(port.size.width, c.viewPort.size.width, 0.01f) << c.what;
        EXPECT_NEAR(port.size.height, c.viewPort.size.height, 0.01f) << c.what;
        // Exact, since the design must be kept as it was given, whatever the policy crops.
        EXPECT_EQ(v->getDesignResolutionSize(), c.design) << c.what;
    }
}

TEST_F(GLViewTest, DirectorReportsTheViewsSizes)
{
    view()->setFrameSize(1080, 2340);
    view()->setDesignResolutionSize(640, 960, ResolutionPolicy::NO_BORDER);
    // The window size is the whole design, although only about 443 of its 640 points across are
    // visible.
    EXPECT_EQ(director->getWinSize(), Size(640, 960));
    EXPECT_EQ(director->getFrameSize(), Size(1080, 2340));
    EXPECT_NEAR(director->getVisibleSize().width, 443.0769f, kEps);
    EXPECT_NEAR(director->getVisibleOrigin().x, 98.4615f, kEps);

    // Without a view the director answers with zero sizes, so callers can still ask.
    director->setOpenGLView(nullptr);
    EXPECT_EQ(director->getWinSize(), Size::ZERO);
    EXPECT_EQ(director->getVisibleSize(), Size::ZERO);
}

TEST_F(GLViewTest, FrameChangesRefitAndADesignDefaultsToTheFrame)
{
    GLView* v = GLView::create("fresh");
    v->setFrameSize(300, 200);
    // No design has been set yet, so it equals the frame and the scale is 1.
    EXPECT_EQ(v->getDesignResolutionSize(), Size(300, 200));
    EXPECT_EQ(v->getScaleX(), 1.0f);
    v->setDesignResolutionSize(150, 100, ResolutionPolicy::NO_BORDER);
    EXPECT_EQ(v->getScaleX(), 2.0f);
    v->setFrameSize(600, 400);
    // The design set above survives the new frame and only the scale is worked out again: 600 /
    // 150 = 4.
    EXPECT_EQ(v->getScaleX(), 4.0f);
    EXPECT_EQ(v->getDesignResolutionSize(), Size(150, 100));

    LogCapture logs;
    // A zero side cannot be fitted, so the whole call is refused: the design and the policy both
    // keep their former values.
    v->setDesignResolutionSize(0, 100, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(v->getDesignResolutionSize(), Size(150, 100));
    EXPECT_EQ(v->getResolutionPolicy(), ResolutionPolicy::NO_BORDER);
}

TEST_F(GLViewTest, ScreenPixelsBecomeDesignPointsFromTheBottomLeft)
{
    view()->setFrameSize(1080, 2340);
    view()->setDesignResolutionSize(640, 960, ResolutionPolicy::NO_BORDER);
    struct Case {
        const char* what;
        Vec2 screen;
        Vec2 design;
    };
    // The vertical axis turns over. The top-left pixel gives x = 0 / 2.4375 + 98.4615 and y =
    // (2340 - 0) / 2.4375 = 960. The centre gives x = 540 / 2.4375 + 98.4615 = 320 and y = 1170 /
    // 2.4375 = 480.
    const Case cases[] = {
        {"top-left pixel is the visible area's top-left", {0, 0}, {98.4615f, 960}},
        {"bottom-right pixel", {1080, 2340}, {541.5385f, 0}},
        {"centre", {540, 1170}, {320, 480}},
    };
    for (const Case& c : cases) {
        Vec2 gl = director->convertToGL(c.screen);
        EXPECT_NEAR(gl.x, c.design.x, kEps) << c.what;
        EXPECT_NEAR(gl.y, c.design.y, kEps) << c.what;
        // The way back must undo both the crop offset and the turned axis, which the round trip
        // checks without a second table.
        Vec2 back = director->convertToUI(gl);
        EXPECT_NEAR(back.x, c.screen.x, 0.01f) << c.what;
        EXPECT_NEAR(back.y, c.screen.y, 0.01f) << c.what;
    }
}

TEST_F(GLViewTest, TouchesArriveAsDesignPoints)
{
    view()->setFrameSize(1080, 2340);
    view()->setDesignResolutionSize(640, 960, ResolutionPolicy::NO_BORDER);
    std::vector<std::string> phases;
    std::vector<Vec2> points;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        phases.push_back("began");
        points.push_back(t->getLocation());
        // Returning true claims the touch, so that its later phases come to this listener as well.
        return true;
    };
    listener->onTouchMoved = [&](Touch* t, Event*) {
        phases.push_back("moved");
        points.push_back(t->getLocation());
    };
    listener->onTouchEnded = [&](Touch* t, Event*) {
        phases.push_back("ended");
        points.push_back(t->getLocation());
    };
    listener->onTouchCancelled = [&](Touch* t, Event*) {
        phases.push_back("cancelled");
        points.push_back(t->getLocation());
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    // The handlers take a count and parallel arrays; with a count of 1, pointers to single
    // variables will do. The same id is used again after the end and must start a new touch.
    intptr_t id = 3;
    float x = 540, y = 1170;
    view()->handleTouchesBegin(1, &id, &x, &y);
    x = 540 + 2.4375f * 10; // ten points right
    view()->handleTouchesMove(1, &id, &x, &y);
    y = 0; // the top edge
    view()->handleTouchesEnd(1, &id, &x, &y);
    // The bottom-left pixel, which is the visible origin (98.4615, 0) and not the design's own
    // corner.
    x = 0;
    y = 2340;
    view()->handleTouchesBegin(1, &id, &x, &y);
    view()->handleTouchesCancel(1, &id, &x, &y);

    // Asserted before the loop, because the loop indexes the five expected points by the number
    // that arrived.
    ASSERT_EQ(phases, (std::vector<std::string>{"began", "moved", "ended", "began", "cancelled"}));
    const Vec2 expected[] = {{320, 480}, {330, 480}, {330, 960}, {98.4615f, 0}, {98.4615f, 0}};
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x, expected[i].x, kEps) << phases[i];
        EXPECT_NEAR(points[i].y, expected[i].y, kEps) << phases[i];
    }
}

TEST_F(GLViewTest, BackKeyIsPressedThenReleased)
{
    std::vector<std::string> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) {
        keys.push_back("pressed " + std::to_string(static_cast<int>(code)));
    };
    listener->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) {
        keys.push_back("released " + std::to_string(static_cast<int>(code)));
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    // One call sends both events, and they have arrived when it returns, without a frame being
    // run.
    view()->handleBackKey();
    EXPECT_EQ(keys, (std::vector<std::string>{"pressed 6", "released 6"}));
}
