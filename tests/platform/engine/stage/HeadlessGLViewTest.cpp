/*
 * Checks that an offscreen GL view draws into a framebuffer of its own, keeps it at the frame's
 * size and gives up its context when ended. The tests that need a live view skip themselves with
 * the view's own reason when none can be created, and drain the autorelease pool last so that no
 * view is left to the next test.
 */
#include "engine/stage/HeadlessGLView.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Renderer.h"

namespace {

using engine::HeadlessGLView;

TEST(HeadlessGLView, DefaultFramebufferIsTheFrameSizedTarget)
{
    HeadlessGLView* view = HeadlessGLView::create("test", 40, 30);
    if (!view) GTEST_SKIP() << HeadlessGLView::getLastFailure();
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_EQ(view->getFrameSize(), engine::Size(40, 30));
    EXPECT_NE(view->getDefaultFramebuffer(), 0u);
    // Unbinding first makes the check count: makeCurrent has to bind the view's framebuffer again,
    // not just find it bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    view->makeCurrent();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), view->getDefaultFramebuffer());
    EXPECT_EQ(view->readPixels().size(), 40u * 30u * 4u);
    engine::AutoreleasePool::getInstance().drain();
}

TEST(HeadlessGLView, FrameSizeChangeResizesTheFramebufferAndRefitsTheDesign)
{
    HeadlessGLView* view = HeadlessGLView::create("test", 100, 100);
    if (!view) GTEST_SKIP() << HeadlessGLView::getLastFailure();
    view->retain();
    view->setDesignResolutionSize(100, 100, engine::ResolutionPolicy::NO_BORDER);
    view->setFrameSize(200, 50);
    EXPECT_EQ(view->getFrameSize(), engine::Size(200, 50));
    // NO_BORDER takes the larger of 200 / 100 = 2 and 50 / 100 = 0.5.
    EXPECT_FLOAT_EQ(view->getScaleX(), 2.0f);
    EXPECT_EQ(view->readPixels().size(), 200u * 50u * 4u);
    // A zero width is refused and the former size stays.
    view->setFrameSize(0, 50);
    EXPECT_EQ(view->getFrameSize(), engine::Size(200, 50));
    view->release();
    engine::AutoreleasePool::getInstance().drain();
}

TEST(HeadlessGLView, EndLeavesNothingToDrawInto)
{
    HeadlessGLView* view = HeadlessGLView::create("test", 8, 8);
    if (!view) GTEST_SKIP() << HeadlessGLView::getLastFailure();
    view->end();
    EXPECT_FALSE(view->isOpenGLReady());
    EXPECT_FALSE(engine::Renderer::isContextCurrent());
    EXPECT_TRUE(view->readPixels().empty());
    // Once ended, the view cannot be made current again.
    view->makeCurrent();
    EXPECT_FALSE(engine::Renderer::isContextCurrent());
    engine::AutoreleasePool::getInstance().drain();
}

TEST(HeadlessGLView, RefusedSizeGivesNullAndAReason)
{
    EXPECT_EQ(HeadlessGLView::create("test", -1, 8), nullptr);
    EXPECT_FALSE(HeadlessGLView::getLastFailure().empty());
}

} // namespace
