// The renderer's batched quads and triangles (Renderer::drawQuads / drawTriangles).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/HeadlessGLView.h"
#include "support/DrawingStage.h"
#include "support/PictureFixtures.h"

namespace {

using engine::BlendFunc;
using engine::Color4B;
using engine::Director;
using engine::Renderer;
using engine::Sprite;
using engine::Texture2D;
using engine::TexturedQuad;
using engine::Vec2;
using testing_support::DrawingStage;
using testing_support::LogCapture;

// Makes a 2 x 2 texture of one colour. The picture callback ignores its coordinates, so it does
// not matter which part of the texture a quad samples.
Texture2D* solid(const Color4B& color)
{
    engine::Image* image = testing_support::makePicture(2, 2, [&](int, int) { return color; });
    // Kept by the texture cache (emptied with the context), so it outlives the frame's autorelease pool.
    static int made = 0;
    // The running number gives each call its own cache key, so two textures stay distinct even
    // when their colours are equal.
    Texture2D* texture = engine::TextureCache::getInstance()->addImage(image, "test picture " + std::to_string(made++));
    // Gives up this function's reference to the picture once the texture has been made from it.
    image->release();
    return texture;
}

// Puts a sprite into the scene with its bottom left corner at (x, y). Scaling the 2 x 2 texture by
// 4 makes it 8 x 8 points, the step the tests use to set sprites side by side.
Sprite* place(DrawingStage& s, Texture2D* texture, float x, float y)
{
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setScale(4);
    sprite->setPosition(x, y);
    s.scene()->addChild(sprite);
    return sprite;
}

// The renderer's counter keeps growing, so the calls of one frame are the difference across
// drawFrame.
uint64_t drawCallsOfOneFrame(DrawingStage& s)
{
    uint64_t before = Director::getInstance()->getRenderer()->getDrawCallCount();
    s.drawFrame();
    return Director::getInstance()->getRenderer()->getDrawCallCount() - before;
}

TEST(QuadBatch, ConsecutiveQuadsShareADrawCallUntilTextureBlendOrACommandChanges)
{
    DrawingStage s(64, 16);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    Texture2D* red = solid(Color4B(255, 0, 0, 255));
    Texture2D* blue = solid(Color4B(0, 0, 255, 255));
    for (int i = 0; i < 8; ++i) place(s, red, 8.0f * i, 0);
    EXPECT_EQ(drawCallsOfOneFrame(s), 1u) << "eight sprites of one texture";

    // The previous sprites have to go first, or their draw calls would be counted with the new
    // ones.
    s.scene()->removeAllChildren();
    for (int i = 0; i < 8; ++i) place(s, i % 2 ? blue : red, 8.0f * i, 0);
    EXPECT_EQ(drawCallsOfOneFrame(s), 8u) << "textures alternate";

    s.scene()->removeAllChildren();
    for (int i = 0; i < 6; ++i)
        place(s, red, 8.0f * i, 0)->setBlendFunc(i == 3 ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED);
    // Sprites 0 to 2 share a blend, 3 stands alone, and 4 and 5 form a new run: three draws
    // although the texture never changes.
    EXPECT_EQ(drawCallsOfOneFrame(s), 3u) << "a blend change splits the run";
}

TEST(QuadBatch, BatchingKeepsTheOrderOfDrawing)
{
    DrawingStage s(16, 16);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    Texture2D* red = solid(Color4B(255, 0, 0, 255));
    Texture2D* blue = solid(Color4B(0, 0, 255, 255));
    // red, blue, red again on top: the last red must cover the blue even though it could batch with the first.
    place(s, red, 0, 0);
    // The sprites overlap: red covers x 0 to 7, blue 4 to 11, and the second red 6 to 13.
    place(s, blue, 4, 0);
    place(s, red, 6, 0);
    engine::FramePixels frame = s.drawFrame();
    EXPECT_EQ(frame.at(1, 14), Color4B(255, 0, 0, 255));
    EXPECT_EQ(frame.at(5, 14), Color4B(0, 0, 255, 255));
    // This column lies in all three sprites. If the last red were merged into the first one's
    // draw, the blue would come out on top here.
    EXPECT_EQ(frame.at(7, 14), Color4B(255, 0, 0, 255));
    // A global z puts a sprite after the others whatever its place in the tree.
    place(s, blue, 0, 0)->setGlobalZOrder(-1);
    // Without its z of 1 or -1, a blue sprite added last would simply draw last, so the two orders
    // are checked at different places: x = 1 for the one underneath, x = 13 for the one above the
    // second red.
    Sprite* top = place(s, blue, 0, 0);
    top->setGlobalZOrder(1);
    top->setPosition(12, 0);
    frame = s.drawFrame();
    EXPECT_EQ(frame.at(1, 14), Color4B(255, 0, 0, 255)) << "z -1 drew first, under the red";
    EXPECT_EQ(frame.at(13, 14), Color4B(0, 0, 255, 255));
}

TEST(QuadBatch, AQueuedDrawIsSkippedWhenNoContextIsCurrent)
{
    DrawingStage s(8, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    engine::ProgramState* state = engine::ProgramState::getOrCreateWithGLProgramName(engine::GLProgram::kPositionColor);
    ASSERT_NE(state, nullptr);
    // A renderer of its own, so its counters start at zero and the director's frames do not touch
    // them.
    Renderer renderer;
    TexturedQuad quad;
    // Makes an 8 x 8 quad by setting only the coordinates that are not zero; the others keep the
    // defaults of TexturedQuad.
    quad.tr.x = quad.br.x = 8;
    quad.tl.y = quad.tr.y = 8;
    renderer.drawQuads(nullptr, state, BlendFunc::DISABLE, &quad, 1);
    ASSERT_EQ(renderer.getQueuedCommandCount(), 1u);
    // Released after queuing, so the missing context is met only when the queue runs.
    s.stage().getView()->getContext().releaseCurrent();
    ASSERT_FALSE(Renderer::isContextCurrent());
    renderer.executeQueuedCommands();
    EXPECT_EQ(renderer.getDrawCallCount(), 0u);
    // The queue is emptied even though nothing was drawn; a kept command would otherwise run
    // later, when its texture or program may be gone.
    EXPECT_EQ(renderer.getQueuedCommandCount(), 0u);
    s.stage().getView()->makeCurrent();
    // And a sprite visited without a context queues nothing at all.
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(engine::Rect(0, 0, 4, 4));
    s.stage().getView()->getContext().releaseCurrent();
    // Visiting the sprite directly with the local renderer leaves the scene and the director's
    // queue out of it.
    sprite->visit(&renderer, engine::Mat4::IDENTITY, 0);
    EXPECT_EQ(renderer.getQueuedCommandCount(), 0u);
    // The context is made current again before the stage goes out of scope.
    s.stage().getView()->makeCurrent();
}

TEST(QuadBatch, DrawsUseTheProjectionInForceWhenQueued)
{
    DrawingStage s(16, 16);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    Renderer* renderer = Director::getInstance()->getRenderer();
    engine::ProgramState* state = engine::ProgramState::getOrCreateWithGLProgramName(engine::GLProgram::kPositionColor);
    TexturedQuad quad;
    quad.tr.x = quad.br.x = 4;
    quad.tl.y = quad.tr.y = 4;
    // A projection of half the frame: one point covers two pixels.
    renderer->pushProjection(engine::Mat4::orthographic(0, 8, 0, 8, -1024, 1024));
    // Only queued here; the frame step below executes it, after the projection has been popped.
    // The quad can come out at the right size only if the command carries the projection with it.
    renderer->drawQuads(nullptr, state, BlendFunc::DISABLE, &quad, 1);
    renderer->popProjection();
    EXPECT_EQ(renderer->getProjection(), Director::getInstance()->getProjection());
    s.stage().step();
    engine::FramePixels frame = s.stage().readFrame();
    // Eight points span 16 pixels, so the 4 x 4 quad fills columns 0 to 7 and, with rows counted
    // from the top, rows 8 to 15. Under the stage's own projection it would cover 4 pixels and
    // leave this one black.
    EXPECT_EQ(frame.at(7, 8), Color4B::WHITE) << "4 points are 8 pixels under the pushed projection";
    EXPECT_EQ(frame.at(8, 8), Color4B(0, 0, 0, 255));
    LogCapture logs;
    // One pop more than there were pushes is reported in the log.
    renderer->popProjection();
    EXPECT_TRUE(logs.contains("empty"));
}

TEST(QuadBatch, TrianglesWithIndicesOutsideTheirVerticesAreRefused)
{
    DrawingStage s(8, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    engine::ProgramState* state = engine::ProgramState::getOrCreateWithGLProgramName(engine::GLProgram::kPositionColor);
    Renderer renderer;
    engine::TexturedVertex vertices[3];
    // Three vertices allow indices 0 to 2. A single index of 3 refuses the whole call, so no part
    // of it reaches the queue.
    const uint16_t bad[3] = {0, 1, 3};
    LogCapture logs;
    renderer.drawTriangles(nullptr, state, BlendFunc::DISABLE, vertices, 3, bad, 3);
    EXPECT_EQ(renderer.getQueuedCommandCount(), 0u);
    EXPECT_TRUE(logs.contains("outside"));
    // A missing state and missing quads are refused as well, even though the count claims one.
    renderer.drawQuads(nullptr, nullptr, BlendFunc::DISABLE, nullptr, 1);
    EXPECT_EQ(renderer.getQueuedCommandCount(), 0u);
}

// One way of declaring and marking the uniform, with what the four quads must then show.
struct PerStampCase {
    const char* name;
    const char* declaration; // of u_shade in the fragment shader
    bool marked;
    // Expected for the four quads together: 1 when they batch, 4 when each needs its own draw.
    uint64_t drawCalls;
    bool eachOwnShade; // else every quad shows the value set last
};
// GoogleTest finds this through the type's namespace and prints the case by name instead of as raw
// bytes.
void PrintTo(const PerStampCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuadBatchPerStamp : public ::testing::TestWithParam<PerStampCase> {};

// Four quads side by side, the state's u_shade set before each is queued.
TEST_P(QuadBatchPerStamp, EachQuadKeepsTheValueItWasQueuedWith)
{
    const PerStampCase& c = GetParam();
    DrawingStage s(16, 4);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    // Red shows u_shade.x, green u_shade.y and blue 1 - u_shade.x, so both components can be read
    // from the pixels.
    const std::string fragment = std::string("precision mediump float;\n") + c.declaration +
                                 "\nvoid main() { gl_FragColor = vec4(u_shade, 1.0 - u_shade.x, 1.0); }\n";
    engine::GLProgram* program =
        engine::GLProgram::createWithByteArrays(engine::GLProgram::getStandardVertexShader(), fragment.c_str());
    ASSERT_NE(program, nullptr);
    engine::ProgramState* state = program->getProgramState();
    Renderer* renderer = Director::getInstance()->getRenderer();
    // The four values give four different colours: red, cyan, yellow and blue. A quad drawn with
    // its neighbour's value is therefore always noticed.
    const Vec2 shades[4] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
    LogCapture logs;
    TexturedQuad whole;
    whole.br.x = whole.tr.x = 16;
    whole.tl.y = whole.tr.y = 4;
    // Drawn before the name is marked and before it has a value: what the state knew then must not stick.
    renderer->drawQuads(nullptr, state, BlendFunc::DISABLE, &whole, 1);
    renderer->executeQueuedCommands();
    state->setUniformPerStamp("u_shade", c.marked);
    EXPECT_EQ(state->isUniformPerStamp("u_shade"), c.marked);
    renderer->drawQuads(nullptr, state, BlendFunc::DISABLE, &whole, 1);
    renderer->executeQueuedCommands();
    // The four quads, each queued after its value is set; then the draw calls, triangles and pixels.
    auto fourQuads = [&](const char* when) {
        for (int i = 0; i < 4; ++i) {
            TexturedQuad quad;
            quad.bl.x = quad.tl.x = 4.0f * i;
            quad.br.x = quad.tr.x = 4.0f * i + 4;
            quad.tl.y = quad.tr.y = 4;
            // The same state is changed between the quads while the earlier ones still wait in the
            // queue, so a marked value has to be copied when a quad is queued.
            state->setUniformVec2("u_shade", shades[i]);
            renderer->drawQuads(nullptr, state, BlendFunc::DISABLE, &quad, 1);
        }
        // Reading the uniform gives the value set last, whatever the queued quads keep for
        // themselves.
        EXPECT_EQ(state->getUniformVec2("u_shade"), shades[3]) << "reads back as set, " << when;
        const uint64_t calls = renderer->getDrawCallCount();
        const uint64_t triangles = renderer->getDrawnTriangleCount();
        renderer->executeQueuedCommands();
        EXPECT_EQ(renderer->getDrawCallCount() - calls, c.drawCalls) << when;
        // Two triangles per quad, 4 x 2 = 8 in each case: splitting the batch changes the number
        // of calls but must neither lose nor repeat a quad.
        EXPECT_EQ(renderer->getDrawnTriangleCount() - triangles, 8u) << when;
        engine::FramePixels frame = s.stage().readFrame();
        for (int i = 0; i < 4; ++i) {
            const Vec2 v = c.eachOwnShade ? shades[i] : shades[3];
            // The inputs are only 0 or 1, so the result is exactly 0 or 255 and rounding plays no
            // part.
            const auto level = [](float f) { return static_cast<uint8_t>(f * 255); };
            // Samples one pixel inside the left edge of each quad: quad 2 covers columns 8 to 11
            // and is read at 9.
            EXPECT_EQ(frame.at(4 * i + 1, 1), Color4B(level(v.x), level(v.y), level(1 - v.x), 255))
                << "quad " << i << ", " << when;
        }
    };
    fourQuads("first");
    // The message is expected only when the name was marked but the quads still went out one by
    // one, which is the shared declaration case.
    EXPECT_EQ(logs.contains("no per-stamp variant"), c.marked && c.drawCalls > 1);

    // Set while marked, then unmarked: the next draw sends the value as the program's uniform.
    state->setUniformVec2("u_shade", Vec2(0, 1));
    // The value was set while the name was marked; it must not be lost when the name goes back to
    // being an ordinary uniform.
    state->setUniformPerStamp("u_shade", false);
    renderer->drawQuads(nullptr, state, BlendFunc::DISABLE, &whole, 1);
    renderer->executeQueuedCommands();
    engine::FramePixels frame = s.stage().readFrame();
    // One quad covers the whole width now, so the four columns must agree: (0, 1) gives no red,
    // full green and full blue.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(frame.at(4 * i + 1, 1), Color4B(0, 255, 255, 255)) << "unmarked, quad " << i;
    // Marked again (the value set already): each quad keeps its own again.
    state->setUniformPerStamp("u_shade", c.marked);
    // The second round shows that unmarking left nothing behind that would break batching or the
    // values queued with each quad.
    fourQuads("marked again");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuadBatchPerStamp,
    ::testing::Values(PerStampCase{"MarkedGoesInOneDraw", "uniform vec2 u_shade;", true, 1, true},
                      PerStampCase{"MarkedWithAPrecision", "uniform highp vec2 u_shade;", true, 1, true},
                      // A declaration the variant cannot be derived from: one draw per quad, values as uniforms.
                      PerStampCase{"SharedDeclarationDrawsQuadByQuad", "uniform vec2 u_other, u_shade;", true, 4, true},
                      // Unmarked, a uniform is sent once per draw: what is set when the queue runs.
                      PerStampCase{"UnmarkedTakesTheValueAtExecution", "uniform vec2 u_shade;", false, 1, false}),
    [](const ::testing::TestParamInfo<PerStampCase>& info) { return std::string(info.param.name); });

TEST(QuadBatch, PerStampNamesAreCappedAndTheVariantIsKeptUntilTheListChanges)
{
    DrawingStage s(8, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    const char* fragment =
        "precision mediump float;\nuniform vec2 u_a;\nuniform vec2 u_b;\n"
        "void main() { gl_FragColor = vec4(u_a, u_b); }\n";
    engine::GLProgram* program =
        engine::GLProgram::createWithByteArrays(engine::GLProgram::getStandardVertexShader(), fragment);
    ASSERT_NE(program, nullptr);
    // Asks for a version of the program that takes u_a with the vertices instead of as a uniform,
    // while u_b remains a uniform.
    engine::GLProgram* variant = program->getStampVariant({"u_a"});
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->findUniform("u_a"), nullptr) << "a varying in the variant";
    EXPECT_NE(variant->findUniform("u_b"), nullptr);
    // Asking again for the same names returns the same object rather than building a second
    // program; a different list, as below, gets its own.
    EXPECT_EQ(program->getStampVariant({"u_a"}), variant);
    engine::GLProgram* both = program->getStampVariant({"u_a", "u_b"});
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->findUniform("u_b"), nullptr);
    // A name the shader does not declare gives null, which callers must expect.
    EXPECT_EQ(program->getStampVariant({"u_missing"}), nullptr);
    EXPECT_EQ(program->getStampVariant({"u_a; uniform"}), nullptr) << "only names";

    engine::ProgramState* state = program->getProgramState();
    LogCapture logs;
    // Four names at most: the fifth is left out and logged. None of these is declared in the
    // shader, so marking accepts a name without checking it against the program.
    for (const char* name : {"n0", "n1", "n2", "n3", "n4"}) state->setUniformPerStamp(name);
    EXPECT_TRUE(logs.contains("\"n4\" ignored"));
    EXPECT_EQ(state->getPerStampUniforms(), (std::vector<std::string>{"n0", "n1", "n2", "n3"}));
    // Removing a name from the middle closes the gap and keeps the order of the others.
    state->setUniformPerStamp("n1", false);
    EXPECT_EQ(state->getPerStampUniforms(), (std::vector<std::string>{"n0", "n2", "n3"}));
}

TEST(RendererContextLoss, ListenersRunOnceEachAndOneRemovedByAnotherIsNotCalled)
{
    // Each removes the other, as a cache freeing a render texture would: whichever runs first must be
    // the only one called.
    int first = 0, second = 0, third = 0;
    Renderer::addContextLossListener(&first, [&] {
        ++first;
        Renderer::removeContextLossListener(&second);
    });
    Renderer::addContextLossListener(&second, [&] {
        ++second;
        Renderer::removeContextLossListener(&first);
    });
    Renderer::addContextLossListener(&third, [&] { ++third; });
    // Read before the notification, because the loss itself advances the generation by one.
    const uint64_t generation = Renderer::getContextGeneration();
    Renderer::notifyContextWillBeDestroyed();
    // The sum is compared because the running order is left open. If the notification worked
    // through a fixed copy without looking again, both would run and the sum would be 2.
    EXPECT_EQ(first + second, 1);
    EXPECT_EQ(third, 1);
    EXPECT_EQ(Renderer::getContextGeneration(), generation + 1);
    // The listeners are registered with the Renderer class and capture these local counters by
    // reference, so they have to be gone before the test returns. One of the first two was already
    // removed by the other, so removing an absent key has to be accepted.
    Renderer::removeContextLossListener(&first);
    Renderer::removeContextLossListener(&second);
    Renderer::removeContextLossListener(&third);
    Renderer::notifyContextWillBeDestroyed();
    EXPECT_EQ(third, 1) << "removed listeners stay quiet";
}

} // namespace
