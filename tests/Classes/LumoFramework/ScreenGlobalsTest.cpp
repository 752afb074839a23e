/*
 * Checks how a frame size is turned into the global screen values and how points and sizes are
 * then adjusted by them. A test application supplies the design size, HD switch and platform;
 * fitting reads the director's view and fills the globals, and the LFVec2 and LFSize helpers read
 * those. The globals outlive each test, so the fixtures reset them before and after. The view must
 * be set before fitting, and the globals before any helper is called.
 */
#include "LumoFramework/ScreenGlobals.h"

#include <gtest/gtest.h>

#include <string>

#include "LumoFramework/LaunchDelegate.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "support/DrawingStage.h"

using namespace lumoFramework;

namespace {

// The framework's fitting with a frame, an HD switch and a platform of the test's choosing.
class FittingApp : public LaunchDelegate {
public:
    bool hd = false;
    // Android by default, so a test that only switches HD on still gets the plain design.
    engine::TargetPlatform platform = engine::TargetPlatform::Android;

    engine::Size initDesignSize() override { return engine::Size(640.0f, 960.0f); }
    bool isEnableHDDisplay() override { return hd; }
    engine::TargetPlatform getTargetPlatform() override { return platform; }
    using LaunchDelegate::_initialLumoResolution;
};

// Clears every global the tests read. IPHONE_X matters most, as a later fit does not clear it once
// it is set.
void resetGlobals()
{
    DESIGN_SIZE = engine::Size();
    SCREEN_SIZE = engine::Size();
    DESIGN_OFFSET = engine::Size();
    DESIGN_SCALE = 0.0f;
    BAC_SCALE = 0.0f;
    RESOLUTION_TYPE = 0;
    IPHONE_X = false;
}

class ScreenFitting : public ::testing::Test {
protected:
    void SetUp() override { resetGlobals(); }
    void TearDown() override
    {
        // Takes the view away from the director, so that the next test does not fit to this one's
        // frame.
        engine::Director::getInstance()->setOpenGLView(nullptr);
        resetGlobals();
    }

    // A view of the frame, given to the director.
    engine::GLView* frame(float width, float height)
    {
        // Each call makes a new view and puts it in place of the director's current one, so a test
        // can fit several frames in turn.
        engine::GLView* view = engine::GLView::create("lumoGL");
        view->setFrameSize(width, height);
        engine::Director::getInstance()->setOpenGLView(view);
        return view;
    }

    FittingApp app;
};

// One frame and all it should produce. The design scale is the smaller of the two frame-to-design
// ratios and the background scale the larger. A 1080 x 2340 frame gives 1080 / 640 = 1.6875 and
// 2340 / 960 = 2.4375. The screen is the frame divided by the design scale, 640 x 1386.67, and the
// offset is half of what exceeds the design, (1386.67 - 960) / 2 = 213.33.
struct FrameCase {
    const char* name;
    float width, height;
    bool hd;
    engine::TargetPlatform platform;
    float designScale, bacScale;
    float screenWidth, screenHeight;
    float offsetX, offsetY;
    int resolutionType;
    bool iphoneX;
    // The view's design resolution: SCREEN_SIZE before the HD halving.
    float viewWidth, viewHeight;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}

const engine::TargetPlatform kAndroid = engine::TargetPlatform::Android;
const engine::TargetPlatform kIPad = engine::TargetPlatform::IPad;

const FrameCase kFrames[] = {
    {"tall_phone", 1080, 2340, false, kAndroid, 1.6875f, 2.4375f, 640, 1386.6666f, 0, 213.3333f, 0, false, 640,
     1386.6666f},
    {"tablet", 1536, 2048, false, kAndroid, 2.1333334f, 2.4f, 720, 960, 40, 0, 0, false, 720, 960},
    {"notched_portrait", 1125, 2436, false, kAndroid, 1.7578125f, 2.5375f, 640, 1385.8134f, 0, 212.9067f, 0, true, 640,
     1385.8134f},
    {"notched_landscape", 2436, 1125, false, kAndroid, 1.171875f, 3.80625f, 2078.72f, 960, 719.36f, 0, 0, true,
     2078.72f, 960},
    {"design_size", 640, 960, false, kAndroid, 1, 1, 640, 960, 0, 0, 0, false, 640, 960},
    // HD on an iPad of at least 2048 pixels: the doubled design, SCREEN_SIZE halved after the view is set.
    {"hd_ipad", 2048, 2732, true, kIPad, 1.4229167f, 1.6f, 719.6486f, 960, 79.6486f, 0, 1, false, 1439.2972f, 1920},
    // HD on a smaller iPad leaves the resolution type alone (0 here).
    {"hd_small_ipad", 768, 1024, true, kIPad, 1.0666667f, 1.2f, 720, 960, 40, 0, 0, false, 720, 960},
    // HD on any other platform is the plain design.
    {"hd_android", 2048, 2732, true, kAndroid, 2.8458333f, 3.2f, 719.6486f, 960, 39.8243f, 0, 0, false, 719.6486f, 960},
};

// ScreenFitting already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ScreenFittingFrames : public ScreenFitting, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(ScreenFittingFrames, GlobalsAndDesignResolution)
{
    const FrameCase& c = GetParam();
    app.hd = c.hd;
    app.platform = c.platform;
    engine::GLView* view = frame(c.width, c.height);

    app._initialLumoResolution();

    // Lengths in the table are rounded to about four decimals, so they need a looser bound than
    // the scales.
    const float tolerance = 1e-3f;
    EXPECT_NEAR(DESIGN_SCALE, c.designScale, 1e-6f);
    EXPECT_NEAR(BAC_SCALE, c.bacScale, 1e-6f);
    EXPECT_NEAR(SCREEN_SIZE.width, c.screenWidth, tolerance);
    EXPECT_NEAR(SCREEN_SIZE.height, c.screenHeight, tolerance);
    EXPECT_NEAR(DESIGN_OFFSET.width, c.offsetX, tolerance);
    EXPECT_NEAR(DESIGN_OFFSET.height, c.offsetY, tolerance);
    EXPECT_EQ(RESOLUTION_TYPE, c.resolutionType);
    EXPECT_EQ(IPHONE_X, c.iphoneX);
    // The global design size stays 640 x 960 even in the HD case, where the view is fitted to
    // twice that.
    EXPECT_EQ(DESIGN_SIZE.width, 640.0f);
    EXPECT_EQ(DESIGN_SIZE.height, 960.0f);
    EXPECT_NEAR(view->getDesignResolutionSize().width, c.viewWidth, tolerance);
    EXPECT_NEAR(view->getDesignResolutionSize().height, c.viewHeight, tolerance);
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::NO_BORDER);
    // The visible area has the frame's shape: no-border crops nothing of it.
    EXPECT_NEAR(view->getVisibleSize().width, c.viewWidth, tolerance);
    EXPECT_NEAR(view->getVisibleSize().height, c.viewHeight, tolerance);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Frames, ScreenFittingFrames, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// The second frame has no notch, yet the mark set by the first fit survives: fitting sets the flag
// but does not take it back.
TEST_F(ScreenFitting, NotchedFrameStaysMarkedAfterAnotherFit)
{
    frame(1125, 2436);
    app._initialLumoResolution();
    frame(640, 960);
    app._initialLumoResolution();
    EXPECT_TRUE(IPHONE_X);
}

// With HD off, a value of 1 set beforehand survives the fit. With HD on and the default Android
// platform, the fit writes 0.
TEST_F(ScreenFitting, HDOffAnywhereLeavesTheResolutionTypeAlone)
{
    RESOLUTION_TYPE = 1;
    app.hd = false;
    frame(640, 960);
    app._initialLumoResolution();
    EXPECT_EQ(RESOLUTION_TYPE, 1);
    app.hd = true;
    app._initialLumoResolution();
    EXPECT_EQ(RESOLUTION_TYPE, 0);
}

// A 0 x 0 frame has no usable ratio. The fit logs this and leaves the values as the reset left
// them.
TEST_F(ScreenFitting, FrameWithoutSizeIsLoggedAndLeavesTheScalesAtZero)
{
    testing_support::LogCapture log;
    frame(0, 0);
    app._initialLumoResolution();
    EXPECT_TRUE(log.contains("no frame to fit"));
    EXPECT_EQ(DESIGN_SCALE, 0.0f);
    EXPECT_EQ(SCREEN_SIZE.width, 0.0f);
}

// A point, the two flags and the expected result. HD doubles the point before the offset is added,
// and the offset itself is not doubled: x 10 becomes 20 + 40 = 60. The first flag adds the offset
// twice, 10 + 80 = 90, and makes the second one irrelevant.
struct PointCase {
    const char* name;
    int resolutionType;
    bool first, second;
    float x, y;
    float expectX, expectY;
};

// Prints the case by its name, as for the frame cases.
void PrintTo(const PointCase& c, std::ostream* os)
{
    *os << c.name;
}

// With DESIGN_OFFSET (40, 100).
const PointCase kPoints[] = {
    {"as_given", 0, false, false, 10, 20, 10, 20},
    {"first_adds_twice_the_offset", 0, true, false, 10, 20, 90, 220},
    {"first_wins_over_second", 0, true, true, 10, 20, 90, 220},
    {"second_adds_the_offset", 0, false, true, 10, 20, 50, 120},
    {"hd_doubles_first", 1, false, false, 10, 20, 20, 40},
    {"hd_doubles_then_offsets", 1, false, true, 10, 20, 60, 140},
};

class ScreenPoints : public ::testing::TestWithParam<PointCase> {
protected:
    void SetUp() override
    {
        resetGlobals();
        DESIGN_OFFSET = engine::Size(40, 100);
        // The flag cases do not depend on this; the strategy test needs the width, half of which
        // is 360.
        SCREEN_SIZE = engine::Size(720, 1160);
    }
    void TearDown() override { resetGlobals(); }
};

// The overload taking two floats and the one taking a point must give the same result for every
// case.
TEST_P(ScreenPoints, BothFlagOverloadsAgree)
{
    const PointCase& c = GetParam();
    RESOLUTION_TYPE = c.resolutionType;
    engine::Vec2 fromFloats = LFVec2(c.x, c.y, c.first, c.second);
    engine::Vec2 fromPoint = LFVec2(engine::Vec2(c.x, c.y), c.first, c.second);
    EXPECT_EQ(fromFloats.x, c.expectX);
    EXPECT_EQ(fromFloats.y, c.expectY);
    EXPECT_EQ(fromPoint.x, c.expectX);
    EXPECT_EQ(fromPoint.y, c.expectY);
}

INSTANTIATE_TEST_SUITE_P(Flags, ScreenPoints, ::testing::ValuesIn(kPoints),
                         [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

// Reuses the set-up of the parameterised fixture. The tests on it use TEST_F, which works as long
// as they do not call GetParam.
class ScreenStrategies : public ScreenPoints {};

// Centring adds half the screen's width to x, 10 + 360 = 370, but the plain offset to y, 20 + 100
// = 120. The value 7 names no strategy and moves nothing, though HD still doubles the point.
TEST_F(ScreenStrategies, EachStrategyMovesByItsRule)
{
    struct {
        LFFitStrategy strategy;
        int resolutionType;
        float expectX, expectY;
    } cases[] = {
        {LF_FIT_NONE, 0, 10, 20},       {LF_FIT_OFFSET, 0, 50, 120},
        {LF_FIT_CENTER_X, 0, 370, 120}, {static_cast<LFFitStrategy>(7), 0, 10, 20},
        {LF_FIT_OFFSET, 1, 60, 140},    {static_cast<LFFitStrategy>(7), 1, 20, 40},
    };
    for (const auto& c : cases) {
        RESOLUTION_TYPE = c.resolutionType;
        engine::Vec2 point = LFVec2(10.0f, 20.0f, c.strategy);
        EXPECT_EQ(point.x, c.expectX) << "strategy " << c.strategy << " HD " << c.resolutionType;
        EXPECT_EQ(point.y, c.expectY) << "strategy " << c.strategy << " HD " << c.resolutionType;
    }
}

// A size is scaled but gets no offset, although the fixture has set one.
TEST_F(ScreenStrategies, SizeDoublesOnlyInHD)
{
    engine::Size size(30, 45);
    EXPECT_EQ(LFSize(size).width, 30.0f);
    EXPECT_EQ(LFSize(size).height, 45.0f);
    RESOLUTION_TYPE = 1;
    EXPECT_EQ(LFSize(size).width, 60.0f);
    EXPECT_EQ(LFSize(size).height, 90.0f);
}

} // namespace
