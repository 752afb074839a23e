#pragma once
// What SmearBench and FillRateBench share: the stroke over a 512 x 512 canvas, its stamp points for a brush
// width (the sampler's spacing, a quarter of the width), the pictures, and the fill-rate ceiling: every
// stamp of the stroke in one raw GL draw into a 512 x 512 target, with the canvas's shader (the per-stamp
// variant the engine draws it with) or a plain textured one, the canvas's blend, glFinish per pass.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Component/smearnode/support/SmearShaders.h"
#include "Component/smearnode/support/smearMath.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/stage/HeadlessStage.h"

namespace smear_stroke {

constexpr int kCanvas = 512;

// A stroke as touch moves deliver it: segments of about 24 points along a spiral over the canvas.
inline std::vector<engine::Vec2> strokeTouches()
{
    std::vector<engine::Vec2> touches;
    float angle = 0;
    for (int i = 0; i < 160; ++i) {
        float radius = 40.0f + i * 1.25f;
        touches.emplace_back(kCanvas / 2.0f + std::cos(angle) * radius, kCanvas / 2.0f + std::sin(angle) * radius);
        angle += 24.0f / radius;
    }
    return touches;
}

// The stamp points the canvas's sampler gives for the stroke, segment by segment.
inline std::vector<std::vector<engine::Vec2>> strokeSegments(int brushWidth)
{
    const std::vector<engine::Vec2> touches = strokeTouches();
    std::vector<std::vector<engine::Vec2>> segments;
    for (size_t i = 1; i < touches.size(); ++i)
        segments.push_back(smearMath::interpolate(touches[i - 1], touches[i], static_cast<float>(brushWidth / 4)));
    return segments;
}

inline size_t stampCount(int brushWidth)
{
    size_t count = 0;
    for (const auto& segment : strokeSegments(brushWidth)) count += segment.size();
    return count;
}

// The target (opaque gradient) or a round brush with a one-pixel soft edge.
inline engine::Texture2D* makeTexture(int size, bool disc)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned char* p = pixels.data() + (static_cast<size_t>(y) * size + x) * 4;
            float d = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f);
            p[0] = static_cast<unsigned char>(x * 255 / size);
            p[1] = static_cast<unsigned char>(y * 255 / size);
            p[2] = 180;
            float edge = size / 2.0f - d;
            p[3] = disc ? static_cast<unsigned char>(edge >= 1 ? 255 : edge <= 0 ? 0 : edge * 255) : 255;
        }
    }
    engine::Image image;
    image.initWithRawData(pixels.data(), pixels.size(), size, size, 8, false);
    return engine::Texture2D::createWithImage(&image);
}

// The ceiling; state.range(0) is the brush width, smearShader picks the canvas's shader over the plain one;
// perSegment draws each touch segment's stamps with a call of its own (the driver's own cost per call, with
// nothing changed between the calls).
inline void fillRate(benchmark::State& state, bool smearShader, bool perSegment = false)
{
    const int width = static_cast<int>(state.range(0));
    engine::HeadlessStage stage(64, 64);
    if (!stage.isReady()) {
        state.SkipWithError("no GL context");
        return;
    }
    engine::Texture2D* target = makeTexture(kCanvas, false);
    engine::Texture2D* brush = makeTexture(width, true);
    // The engine only compiles the texts; everything else is plain GL.
    engine::GLProgram* base = engine::GLProgram::createWithByteArrays(
        engine::GLProgram::getStandardVertexShader(),
        smearShader ? smearPositonTextureColor_frag : engine::GLProgram::getPositionTextureColorFragmentShader());
    engine::GLProgram* program = base && smearShader ? base->getStampVariant({"v_texCoord_target"}) : base;
    if (!target || !brush || !program) {
        state.SkipWithError("the pictures or the program could not be made");
        return;
    }

    GLuint canvas = 0, framebuffer = 0;
    glGenTextures(1, &canvas);
    glBindTexture(GL_TEXTURE_2D, canvas);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kCanvas, kCanvas, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, canvas, 0);
    glViewport(0, 0, kCanvas, kCanvas);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);

    const GLuint name = program->getProgram();
    glUseProgram(name);
    const engine::Mat4 projection = engine::Mat4::orthographic(0, kCanvas, 0, kCanvas, -1024, 1024);
    glUniformMatrix4fv(glGetUniformLocation(name, "u_projection"), 1, GL_FALSE, projection.m);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, brush->getName());
    glUniform1i(glGetUniformLocation(name, "u_texture"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, brush->getName());
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, target->getName());
    glActiveTexture(GL_TEXTURE0);
    // As the canvas sets them: anti-aliased painting of the target picture.
    glUniform1i(glGetUniformLocation(name, "s_texture_paint"), 1);
    glUniform1i(glGetUniformLocation(name, "s_texture_target"), 2);
    glUniform2f(glGetUniformLocation(name, "v_texSize_paint"), static_cast<float>(width), static_cast<float>(width));
    glUniform2f(glGetUniformLocation(name, "v_texSize_target"), kCanvas, kCanvas);
    glUniform1i(glGetUniformLocation(name, "b_solid_enable"), 1);
    glUniform1i(glGetUniformLocation(name, "b_paint_anti_aliasing"), 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Position (x, y), colour (white), texture coordinate, and the brush corner in the target per vertex.
    struct Vertex {
        float x, y, z;
        uint8_t color[4];
        float u, v;
        float cornerX, cornerY;
    };
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    // Where each segment's indices end.
    std::vector<size_t> segmentEnds;
    const float half = width / 2.0f;
    for (const auto& segment : strokeSegments(width)) {
        if (!segment.empty()) segmentEnds.push_back(indices.size() + segment.size() * 6);
        for (const engine::Vec2& p : segment) {
            const float cx = p.x - half, cy = kCanvas - (p.y + half);
            const auto base = static_cast<uint16_t>(vertices.size());
            vertices.push_back({p.x - half, p.y - half, 0, {255, 255, 255, 255}, 0, 1, cx, cy});
            vertices.push_back({p.x + half, p.y - half, 0, {255, 255, 255, 255}, 1, 1, cx, cy});
            vertices.push_back({p.x - half, p.y + half, 0, {255, 255, 255, 255}, 0, 0, cx, cy});
            vertices.push_back({p.x + half, p.y + half, 0, {255, 255, 255, 255}, 1, 0, cx, cy});
            for (uint16_t o : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<uint16_t>(base + o));
        }
    }
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(engine::GLProgram::kVertexAttribPosition);
    glEnableVertexAttribArray(engine::GLProgram::kVertexAttribColor);
    glEnableVertexAttribArray(engine::GLProgram::kVertexAttribTexCoord);
    glVertexAttribPointer(engine::GLProgram::kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, &vertices[0].x);
    glVertexAttribPointer(engine::GLProgram::kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          &vertices[0].color);
    glVertexAttribPointer(engine::GLProgram::kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride, &vertices[0].u);
    if (smearShader) {
        glEnableVertexAttribArray(engine::GLProgram::kVertexAttribStamp0);
        glVertexAttribPointer(engine::GLProgram::kVertexAttribStamp0, 2, GL_FLOAT, GL_FALSE, stride,
                              &vertices[0].cornerX);
    }

    for (auto _ : state) {
        if (perSegment) {
            size_t first = 0;
            for (size_t end : segmentEnds) {
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_SHORT,
                               indices.data() + first);
                first = end;
            }
        } else {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, indices.data());
        }
        glFinish();
    }
    const auto stamps = static_cast<double>(indices.size() / 6);
    state.counters["stamps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * stamps, benchmark::Counter::kIsRate);
    state.counters["Mpixels/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * stamps * width * width / 1e6, benchmark::Counter::kIsRate);
    state.SetLabel(stage.getRendererString());

    glDisableVertexAttribArray(engine::GLProgram::kVertexAttribStamp0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &canvas);
    engine::AutoreleasePool::getInstance().drain();
}

inline void BM_FillRateSmearShader(benchmark::State& state)
{
    fillRate(state, true);
}

inline void BM_FillRateSmearShaderPerSegment(benchmark::State& state)
{
    fillRate(state, true, true);
}

inline void BM_FillRatePlainShader(benchmark::State& state)
{
    fillRate(state, false);
}

} // namespace smear_stroke
