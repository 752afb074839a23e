/*
 * Pins down when and in what order a Renderer runs the closures queued on it, which projection it
 * reports, and what its clear does to real pixels. Each test builds its own Renderer, queues
 * lambdas that write to locals captured by reference, and drains the queue with render() or
 * executeQueuedCommands(). Only the last test creates a GL context, so the queue and projection
 * tests must work without one.
 */
#include "engine/renderer/Renderer.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/renderer/GLContextEGL.h"

namespace {

using engine::Renderer;

TEST(Renderer, RunsCommandsByGlobalZThenByOrderOfAddition)
{
    Renderer renderer;
    std::string order;
    renderer.addCommand([&] { order += "a"; }, 0.0f);
    renderer.addCommand([&] { order += "b"; }, 1.0f);
    renderer.addCommand([&] { order += "c"; }, -1.0f);
    renderer.addCommand([&] { order += "d"; }, 0.0f);
    renderer.addCommand([&] { order += "e"; }, 1.0f);
    renderer.addCommand([&] { order += "f"; }, -1.0f);
    renderer.render();
    // Ascending z gives c, f at -1, then a, d at 0, then b, e at 1; an unstable sort could swap
    // the letters within a pair.
    EXPECT_EQ(order, "cfadbe");
}

TEST(Renderer, DrawsUseTheBaseProjectionItWasHandedUnderWhatIsPushed)
{
    Renderer renderer;
    EXPECT_EQ(renderer.getProjection(), engine::Mat4::IDENTITY);
    const engine::Mat4 screen = engine::Mat4::orthographic(0, 320, 0, 480, -1024, 1024);
    const engine::Mat4 target = engine::Mat4::orthographic(0, 16, 0, 16, -1024, 1024);
    renderer.setBaseProjection(screen);
    EXPECT_EQ(renderer.getProjection(), screen);
    renderer.pushProjection(target);
    EXPECT_EQ(renderer.getProjection(), target);
    renderer.popProjection();
    // Popping the last pushed projection falls back to the base, not to identity.
    EXPECT_EQ(renderer.getProjection(), screen);
}

TEST(Renderer, RunsEachCommandOnceAndEmptiesTheQueue)
{
    Renderer renderer;
    int runs = 0;
    renderer.addCommand([&] { ++runs; });
    renderer.addCommand([&] { ++runs; });
    EXPECT_EQ(renderer.getQueuedCommandCount(), 2u);
    renderer.render();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(renderer.getQueuedCommandCount(), 0u);
    renderer.render();
    // Draining an empty queue by either call must neither rerun old commands nor change the
    // executed count, which stays at 2.
    renderer.executeQueuedCommands();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(renderer.getExecutedCommandCount(), 2u);
}

TEST(Renderer, ExecuteNowRunsWhatIsQueuedBeforeTheFrameEnds)
{
    Renderer renderer;
    std::vector<std::string> seen;
    renderer.addCommand([&] { seen.push_back("stamp 1"); });
    renderer.addCommand([&] { seen.push_back("stamp 2"); });
    renderer.executeQueuedCommands();
    ASSERT_EQ(seen, (std::vector<std::string>{"stamp 1", "stamp 2"}));
    renderer.addCommand([&] { seen.push_back("frame"); });
    // Pushed directly rather than queued, so its place in the list proves both stamps had already
    // run before render().
    seen.push_back("between");
    renderer.render();
    EXPECT_EQ(seen, (std::vector<std::string>{"stamp 1", "stamp 2", "between", "frame"}));
}

TEST(Renderer, CommandsQueuedWhileExecutingWaitForTheNextExecution)
{
    Renderer renderer;
    std::string order;
    renderer.addCommand([&] {
        order += "a";
        // At z -5 this would sort ahead of "b" if it joined the running batch, giving "acb".
        renderer.addCommand([&] { order += "c"; }, -5.0f);
    });
    renderer.addCommand([&] { order += "b"; });
    renderer.render();
    EXPECT_EQ(order, "ab");
    EXPECT_EQ(renderer.getQueuedCommandCount(), 1u);
    renderer.render();
    EXPECT_EQ(order, "abc");
}

TEST(Renderer, EmptyCommandIsIgnored)
{
    Renderer renderer;
    // Invoking an empty std::function throws, so it has to be dropped on being added.
    renderer.addCommand(std::function<void()>());
    EXPECT_EQ(renderer.getQueuedCommandCount(), 0u);
    renderer.render();
}

TEST(Renderer, ClearFillsTheBoundFramebufferEvenAfterMasksWereLeftOff)
{
    engine::GLContextEGL context;
    if (!context.init(4, 3)) GTEST_SKIP() << "no EGL: " << context.getFailureReason();
    ASSERT_TRUE(Renderer::isContextCurrent());
    Renderer renderer;
    // A draw that wrote only alpha left the colour mask half off.
    renderer.addCommand([] { glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE); });
    renderer.render();
    // glClear obeys the colour mask, so unless clear() re-enables it, red would never be written.
    renderer.clear(engine::Color4F(1.0f, 0.0f, 0.0f, 1.0f));
    std::vector<uint8_t> pixels = context.readPixels();
    // 4 x 3 pixels of four RGBA bytes make 48, so i / 4 below is the pixel's index.
    ASSERT_EQ(pixels.size(), 4u * 3u * 4u);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        EXPECT_EQ(pixels[i], 255) << "pixel " << i / 4 << " on " << context.getRendererString();
        EXPECT_EQ(pixels[i + 1], 0);
        EXPECT_EQ(pixels[i + 2], 0);
        EXPECT_EQ(pixels[i + 3], 255);
    }
}

} // namespace
