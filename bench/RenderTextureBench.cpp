// Render-texture stamps per second: a 64 x 64 brush sprite stamped into a 512 x 512 render texture with
// a custom program (a brush revealing a target picture, as the smear canvases do), each stamp begun,
// drawn, ended and executed at once. Every batch of stamps ends with glFinish, so the figure counts the
// rasterising, not only the issuing.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/director/Director.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/HeadlessStage.h"

namespace {

const char* const kStampFragmentShader = R"(
precision highp float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D s_texture_target;
uniform vec2 v_texCoord_target;
uniform vec2 v_texSize_paint;
uniform vec2 v_texSize_target;
void main()
{
    vec4 brush = texture2D(u_texture, v_texCoord);
    if (brush.a <= 0.0) discard;
    vec2 at = (v_texCoord_target + v_texCoord * v_texSize_paint) / v_texSize_target;
    gl_FragColor = v_fragmentColor * texture2D(s_texture_target, at) * brush.a;
}
)";

constexpr int kCanvas = 512;
constexpr int kBrush = 64;
constexpr int kStampsPerBatch = 256;

engine::Texture2D* makeTexture(int size, bool disc)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned char* p = pixels.data() + (static_cast<size_t>(y) * size + x) * 4;
            float d = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f);
            p[0] = static_cast<unsigned char>(x * 255 / size);
            p[1] = static_cast<unsigned char>(y * 255 / size);
            p[2] = 180;
            p[3] = disc ? static_cast<unsigned char>(d < size / 2.0f ? 255 : 0) : 255;
        }
    }
    engine::Image image;
    image.initWithRawData(pixels.data(), pixels.size(), size, size, 8, false);
    return engine::Texture2D::createWithImage(&image);
}

struct StampScene {
    engine::RenderTexture* canvas = nullptr;
    engine::Sprite* brush = nullptr;
    engine::ProgramState* state = nullptr;
    int next = 0;

    bool init(bool customProgram)
    {
        canvas = engine::RenderTexture::create(kCanvas, kCanvas);
        engine::Texture2D* brushTexture = makeTexture(kBrush, true);
        engine::Texture2D* target = makeTexture(kCanvas, false);
        engine::GLProgram* program =
            engine::GLProgram::createWithByteArrays(engine::GLProgram::getStandardVertexShader(), kStampFragmentShader);
        if (!canvas || !brushTexture || !target || !program) return false;
        canvas->retain();
        brush = engine::Sprite::createWithTexture(brushTexture);
        brush->retain();
        // The built-in program ignores the extra uniforms: it tells the shader's cost from the engine's.
        brush->setGLProgram(customProgram ? program
                                          : engine::ProgramCache::getInstance()->getGLProgram(
                                                engine::GLProgram::kPositionTextureColor));
        state = brush->getGLProgramState();
        state->setUniformTexture("s_texture_target", target);
        state->setUniformVec2("v_texSize_paint", kBrush, kBrush);
        state->setUniformVec2("v_texSize_target", kCanvas, kCanvas);
        return true;
    }

    ~StampScene()
    {
        if (brush) brush->release();
        if (canvas) canvas->release();
    }

    // One stamp at the next point of a spiral over the canvas, visible before the next one is bound.
    void stamp(engine::Renderer* renderer)
    {
        float t = static_cast<float>(next++ % 4096);
        float x = kCanvas / 2.0f + std::cos(t * 0.05f) * (40.0f + t * 0.05f);
        float y = kCanvas / 2.0f + std::sin(t * 0.05f) * (40.0f + t * 0.05f);
        state->setUniformVec2("v_texCoord_target", x - kBrush / 2.0f, kCanvas - (y + kBrush / 2.0f));
        brush->setPosition(x, y);
        canvas->begin();
        brush->visit();
        canvas->end();
        renderer->executeQueuedCommands();
    }
};

void runStamps(benchmark::State& state, bool customProgram, bool flushEachStamp)
{
    engine::HeadlessStage stage(64, 64);
    if (!stage.isReady()) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    {
        StampScene scene;
        if (!scene.init(customProgram)) {
            state.SkipWithError("the stamp scene could not be made");
            return;
        }
        for (auto _ : state) {
            for (int i = 0; i < kStampsPerBatch; ++i) {
                scene.stamp(renderer);
                if (flushEachStamp) glFlush();
            }
            glFinish();
        }
        state.SetItemsProcessed(state.iterations() * kStampsPerBatch);
        state.counters["stamps/s"] =
            benchmark::Counter(static_cast<double>(state.iterations() * kStampsPerBatch), benchmark::Counter::kIsRate);
        state.SetLabel(stage.getRendererString());
    }
}

// What the smear canvases do: one immediate execution per stamp, nothing flushed.
void BM_RenderTextureStamp64Into512(benchmark::State& state)
{
    runStamps(state, true, false);
}
BENCHMARK(BM_RenderTextureStamp64Into512)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with glFlush after every stamp: the cost the renderer's execute-now avoids.
void BM_RenderTextureStamp64Into512FlushEach(benchmark::State& state)
{
    runStamps(state, true, true);
}
BENCHMARK(BM_RenderTextureStamp64Into512FlushEach)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same stamps with the built-in sprite program (one texture, no discard).
void BM_RenderTextureStamp64Into512BuiltInProgram(benchmark::State& state)
{
    runStamps(state, false, false);
}
BENCHMARK(BM_RenderTextureStamp64Into512BuiltInProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
