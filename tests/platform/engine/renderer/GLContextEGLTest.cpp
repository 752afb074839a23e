/*
 * Runs an EGL-backed GL context through its life on the machine's own driver: init, resize,
 * readback, switching and destruction. Tests that need a working context skip when its first init
 * fails, so a machine without EGL reports skips, not failures. They draw with raw GL or through
 * Renderer and judge the result by the bytes of readPixels, four to a pixel. Which context is
 * current is state of the thread, not of one object, so the order of init, makeCurrent,
 * releaseCurrent and destroy decides what the later tests see.
 */
#include "engine/renderer/GLContextEGL.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "engine/renderer/Renderer.h"

namespace {

using engine::GLContextEGL;

// Clears the rows [fromBottom, fromBottom + rows) of the bound framebuffer to the colour, in GL's bottom-up rows.
void clearRows(int width, int fromBottom, int rows, float r, float g, float b)
{
    // glClear ignores the viewport but obeys the scissor box, so without this test a clear would
    // fill the whole framebuffer.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, fromBottom, width, rows);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Left enabled, the box would confine later clears and draws to these rows.
    glDisable(GL_SCISSOR_TEST);
}

TEST(GLContextEGL, FramebufferHasTheFrameSizeWithDepthAndStencil)
{
    GLContextEGL context;
    // The sides differ and are odd, so a swapped pair or a size rounded up to an even number would
    // fail the checks below.
    if (!context.init(33, 17)) GTEST_SKIP() << "no EGL: " << context.getFailureReason();
    EXPECT_TRUE(context.isReady());
    EXPECT_TRUE(context.isCurrent());
    EXPECT_EQ(context.getWidth(), 33);
    EXPECT_EQ(context.getHeight(), 17);
    EXPECT_FALSE(context.getRendererString().empty());
    GLint bound = 0, stencilBits = 0, depthBits = 0, viewport[4] = {};
    // The binding is asked of GL itself, which shows that init leaves its framebuffer bound, not
    // merely created.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(static_cast<unsigned>(bound), context.getFramebuffer());
    EXPECT_EQ(stencilBits, 8);
    EXPECT_EQ(depthBits, 24);
    // GL fills the viewport as x, y, width, height, so the size is in entries 2 and 3.
    EXPECT_EQ(viewport[2], 33);
    EXPECT_EQ(viewport[3], 17);
}

TEST(GLContextEGL, ReadPixelsGivesTheTopRowFirst)
{
    GLContextEGL context;
    if (!context.init(5, 4)) GTEST_SKIP() << "no EGL: " << context.getFailureReason();
    // The blue fill covers all four rows and must come first, or it would wipe out the red and
    // green ones.
    clearRows(5, 0, 4, 0, 0, 1);
    clearRows(5, 3, 1, 1, 0, 0); // GL's top row
    clearRows(5, 0, 1, 0, 1, 0); // GL's bottom row
    std::vector<uint8_t> pixels = context.readPixels();
    ASSERT_EQ(pixels.size(), 5u * 4u * 4u);
    // A row is 5 pixels of 4 bytes, 20 in all: byte 22 is the blue of the second row's first
    // pixel, and byte 61 the green of the last row's first pixel.
    const size_t row = 5 * 4;
    EXPECT_EQ(pixels[0], 255) << "first row read back should be the red top row";
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[row + 2], 255) << "middle rows blue";
    EXPECT_EQ(pixels[3 * row + 1], 255) << "last row read back should be the green bottom row";
    EXPECT_EQ(pixels[3 * row + 0], 0);
}

TEST(GLContextEGL, ResizeRebuildsTheFramebuffer)
{
    GLContextEGL context;
    if (!context.init(8, 8)) GTEST_SKIP() << "no EGL: " << context.getFailureReason();
    ASSERT_TRUE(context.resize(3, 2));
    engine::Renderer().clear(engine::Color4F(0, 1, 0, 1));
    std::vector<uint8_t> pixels = context.readPixels();
    ASSERT_EQ(pixels.size(), 3u * 2u * 4u);
    // The third byte from the end is the last pixel's green: byte 21 of 24, in the pixel at 20 to
    // 23.
    EXPECT_EQ(pixels[pixels.size() - 3], 255);
    // A refused size must leave the context as it was, so the width is still 3 afterwards.
    EXPECT_FALSE(context.resize(0, 2));
    EXPECT_EQ(context.getWidth(), 3);
}

// Back and forth between two sizes (the tour's small wait frames and its full ones): the framebuffer of
// each is kept, not built again, and is bound with its own viewport; a third size replaces the older.
TEST(GLContextEGL, ResizingBackAndForthKeepsBothFramebuffers)
{
    GLContextEGL context;
    if (!context.init(8, 8)) GTEST_SKIP() << "no EGL: " << context.getFailureReason();
    engine::Renderer().clear(engine::Color4F(1, 0, 0, 1));
    const unsigned int large = context.getFramebuffer();
    ASSERT_TRUE(context.resize(3, 2));
    engine::Renderer().clear(engine::Color4F(0, 1, 0, 1));
    const unsigned int small = context.getFramebuffer();
    EXPECT_NE(small, large);
    // Nothing is cleared inside the loop, so the colours read can come only from the drawing done
    // before it. The second round shows that going back does not use a kept framebuffer up.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(context.resize(8, 8));
        EXPECT_EQ(context.getFramebuffer(), large);
        GLint bound = 0, viewport[4] = {};
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(static_cast<unsigned>(bound), large);
        EXPECT_EQ(viewport[2], 8);
        EXPECT_EQ(viewport[3], 8);
        std::vector<uint8_t> pixels = context.readPixels();
        ASSERT_EQ(pixels.size(), 8u * 8u * 4u);
        EXPECT_EQ(pixels[0], 255) << "the red drawn before: not built again";
        EXPECT_EQ(pixels[pixels.size() - 3], 0);

        ASSERT_TRUE(context.resize(3, 2));
        EXPECT_EQ(context.getFramebuffer(), small);
        pixels = context.readPixels();
        ASSERT_EQ(pixels.size(), 3u * 2u * 4u);
        EXPECT_EQ(pixels[1], 255) << "the green drawn before";
    }
    // At this point 3 x 2 is in use and 8 x 8 is the older of the two kept, so 5 x 5 takes the
    // place of 8 x 8.
    ASSERT_TRUE(context.resize(5, 5));
    engine::Renderer().clear(engine::Color4F(0, 0, 1, 1));
    ASSERT_TRUE(context.resize(3, 2));
    EXPECT_EQ(context.getFramebuffer(), small) << "the one before the third size is kept";
    EXPECT_EQ(context.readPixels()[1], 255);
    ASSERT_TRUE(context.resize(5, 5));
    EXPECT_EQ(context.readPixels()[2], 255) << "and the third size's own";
    // The framebuffer name is not compared here, since GL may give a deleted name out again; the
    // lost red is the proof.
    ASSERT_TRUE(context.resize(8, 8));
    EXPECT_EQ(context.readPixels()[0], 0) << "the first size was let go and built again, cleared";
}

TEST(GLContextEGL, TwoContextsLiveSideBySide)
{
    GLContextEGL first;
    if (!first.init(2, 2)) GTEST_SKIP() << "no EGL: " << first.getFailureReason();
    {
        // The inner block ends this context while the first is still alive, which is the case
        // under test.
        GLContextEGL second;
        ASSERT_TRUE(second.init(3, 3));
        EXPECT_TRUE(second.isCurrent());
        EXPECT_FALSE(first.isCurrent());
    }
    // The second's teardown must not end the display the first still uses.
    ASSERT_TRUE(first.makeCurrent());
    engine::Renderer().clear(engine::Color4F(1, 1, 1, 1));
    std::vector<uint8_t> pixels = first.readPixels();
    ASSERT_EQ(pixels.size(), 2u * 2u * 4u);
    EXPECT_EQ(pixels[0], 255);
}

TEST(GLContextEGL, RefusesAnEmptyFrameAndReleasesTheContext)
{
    GLContextEGL context;
    // No skip is needed, because init has to fail here with or without EGL on the machine.
    EXPECT_FALSE(context.init(0, 10));
    EXPECT_FALSE(context.isReady());
    EXPECT_FALSE(context.getFailureReason().empty());
    EXPECT_TRUE(context.readPixels().empty());
    EXPECT_FALSE(context.makeCurrent());
}

TEST(GLContextEGL, ReleaseCurrentLeavesNoContext)
{
    GLContextEGL context;
    if (!context.init(2, 2)) GTEST_SKIP() << "no EGL: " << context.getFailureReason();
    context.releaseCurrent();
    EXPECT_FALSE(engine::Renderer::isContextCurrent());
}

// Outside a scope the answer is remembered between the platform's switches of the current context, and
// every switch (made current, released, destroyed, another context made current) is seen at the next ask.
TEST(GLContextEGL, EverySwitchOfTheCurrentContextIsSeenOutsideAScope)
{
    GLContextEGL first;
    if (!first.init(2, 2)) GTEST_SKIP() << "no EGL: " << first.getFailureReason();
    EXPECT_TRUE(engine::Renderer::isContextCurrent()) << "made current by init";
    // The first ask leaves a remembered yes, which the release below has to overturn.
    EXPECT_TRUE(engine::Renderer::isContextCurrent()) << "asked again";
    first.releaseCurrent();
    EXPECT_FALSE(engine::Renderer::isContextCurrent()) << "released";
    ASSERT_TRUE(first.makeCurrent());
    EXPECT_TRUE(engine::Renderer::isContextCurrent()) << "made current again";
    {
        GLContextEGL second;
        // An assertion, not a skip: the first context has already shown that EGL works here.
        ASSERT_TRUE(second.init(2, 2)) << second.getFailureReason();
        EXPECT_TRUE(engine::Renderer::isContextCurrent()) << "the second one";
        second.releaseCurrent();
        EXPECT_FALSE(engine::Renderer::isContextCurrent()) << "the second one released, the first not current";
        ASSERT_TRUE(second.makeCurrent());
        // What owns GL names asks while the context goes, as a render texture deleting its framebuffer does.
        int owner = 0;
        // Starts false, so a listener that is never called fails the check as well.
        bool askedWhileGoing = false;
        // The address of owner is the key for removal. The lambda refers to a local, so the
        // listener must be removed before this block ends.
        engine::Renderer::addContextLossListener(&owner,
                                                 [&] { askedWhileGoing = engine::Renderer::isContextCurrent(); });
        // Destroyed by hand, not by leaving the block, so that the listener runs while its
        // captured local lives and the answer can still be checked.
        second.destroy();
        engine::Renderer::removeContextLossListener(&owner);
        EXPECT_TRUE(askedWhileGoing);
    }
    // Destroying the current context does not bring the first one back; it has to be made current
    // again.
    EXPECT_FALSE(engine::Renderer::isContextCurrent()) << "the current one destroyed";
    ASSERT_TRUE(first.makeCurrent());
    first.destroy();
    EXPECT_FALSE(engine::Renderer::isContextCurrent()) << "destroyed";
}

// A context scope remembers the context current when it began, and only while it lives.
TEST(GLContextEGL, AContextScopeHoldsOnlyTheContextItBeganWith)
{
    GLContextEGL context;
    if (!context.init(2, 2)) GTEST_SKIP() << "no EGL: " << context.getFailureReason();
    context.releaseCurrent();
    {
        // This scope begins with no context, so what it holds for its lifetime is the answer no.
        const engine::Renderer::ContextScope none;
        EXPECT_FALSE(engine::Renderer::isContextCurrent()) << "begun without one";
    }
    ASSERT_TRUE(context.makeCurrent());
    {
        const engine::Renderer::ContextScope held;
        // The inner scope ends first, while the outer one still lives. Once both are gone, the
        // release below must show at the next ask.
        const engine::Renderer::ContextScope nested;
        EXPECT_TRUE(engine::Renderer::isContextCurrent());
    }
    context.releaseCurrent();
    EXPECT_FALSE(engine::Renderer::isContextCurrent()) << "asked again once the scopes are gone";
}

} // namespace
