// What one 640 x 960 textured quad costs this GL under the conditions the renderer can choose: texture
// stored RGBA or BGRA, blending, the stencil test, a depth/stencil buffer attached and cleared, the
// scissor, point or linear sampling, the texture-times-colour program or the texture alone or a uniform
// colour, a white or grey vertex colour, a power-of-two texture, and a 1280 x 1800 picture minified onto
// the screen. Each frame is a clear, the quad and glFinish; "same_bytes" says whether the frame equals the
// first variant's of its picture (the BGRA uploads hold the same picture, swizzled). Run it alone, pinned
// to free cores, at LP_NUM_THREADS=2.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/renderer/GLContextEGL.h"
#include "engine/renderer/GLProgram.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;

// Beside the renderer's own programs (GLProgram): a texture times a uniform colour.
const char* const kTextureTimesUniform = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform lowp vec4 u_color;
void main()
{
    gl_FragColor = u_color * texture2D(u_texture, v_texCoord);
}
)";

enum class Program {
    TextureTimesColor,
    TextureAlone,
    TextureTimesUniform
};

enum class Picture {
    Screen, // 640 x 960, texel for pixel
    PowerOfTwo, // 1024 x 1024, its 640 x 960 corner texel for pixel
    Minified // 1280 x 1800 onto the screen
};

struct Variant {
    const char* name;
    bool bgraTexture = false;
    bool bgraTarget = false;
    bool depthStencil = true;
    bool blend = false;
    bool stencilTest = false;
    bool clearDepthStencil = true;
    bool scissor = false;
    bool linear = false;
    Program program = Program::TextureTimesColor;
    bool greyColor = false;
    Picture picture = Picture::Screen;
};

// The first variant of each picture is the renderer's draw today (the stage's framebuffer: RGBA colour,
// a depth/stencil buffer cleared every frame); the rest change one or two things.
const Variant kVariants[] = {
    {"today"},
    {"bgra_texture", true},
    {"bgra_texture_and_target", true, true},
    {"no_depth_stencil_buffer", false, false, false},
    {"depth_stencil_not_cleared", false, false, true, false, false, false},
    {"blend", false, false, true, true},
    {"stencil_test", false, false, true, false, true},
    {"scissor", false, false, true, false, false, true, true},
    {"linear", false, false, true, false, false, true, false, true},
    {"texture_alone", false, false, true, false, false, true, false, false, Program::TextureAlone},
    {"texture_alone_not_cleared", false, false, true, false, false, false, false, false, Program::TextureAlone},
    {"texture_alone_bgra_no_buffer", true, true, false, false, false, true, false, false, Program::TextureAlone},
    {"uniform_colour", false, false, true, false, false, true, false, false, Program::TextureTimesUniform},
    {"grey_vertex_colour", false, false, true, false, false, true, false, false, Program::TextureTimesColor, true},
    {"power_of_two", false, false, true, false, false, true, false, false, Program::TextureTimesColor, false,
     Picture::PowerOfTwo},
    {"minified_blend_linear", false, false, true, true, false, true, false, true, Program::TextureTimesColor, false,
     Picture::Minified},
    {"minified_blend_linear_texture_alone", false, false, true, true, false, true, false, true, Program::TextureAlone,
     false, Picture::Minified},
};

struct Vertex {
    float x, y, z;
    uint8_t color[4];
    float u, v;
};

GLuint compile(GLenum type, const char* text)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint link(const char* vertex, const char* fragment)
{
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment));
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE ? program : 0;
}

uint64_t hashOf(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

// The frame the first variant drew of the screen picture (the power-of-two one's corner is the same) and
// of the minified one.
uint64_t gReference[2] = {0, 0};

void BM_TexturedQuad(benchmark::State& state, const Variant& variant)
{
    engine::GLContextEGL context;
    if (!context.init(kWidth, kHeight)) return state.SkipWithError(context.getFailureReason().c_str());
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool hasBgra = extensions && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888");
    if ((variant.bgraTexture || variant.bgraTarget) && !hasBgra)
        return state.SkipWithError("no GL_EXT_texture_format_BGRA8888");

    // A framebuffer of the variant's own.
    GLuint target = 0, buffer = 0, framebuffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    const GLenum targetFormat = variant.bgraTarget ? GL_BGRA_EXT : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, targetFormat, kWidth, kHeight, 0, targetFormat, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    if (variant.depthStencil) {
        glGenRenderbuffers(1, &buffer);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffer);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return state.SkipWithError("the variant's framebuffer is incomplete");
    glViewport(0, 0, kWidth, kHeight);

    // A busy opaque picture, the same one whatever the byte order it is stored in.
    const int width = variant.picture == Picture::Minified ? 1280 : variant.picture == Picture::PowerOfTwo ? 1024 : kWidth;
    const int height = variant.picture == Picture::Minified ? 1800 : variant.picture == Picture::PowerOfTwo ? 1024 : kHeight;
    std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 4);
    // Texel (x, y) the same in the screen picture and the power-of-two one's corner.
    const int rowLength = variant.picture == Picture::Minified ? width : kWidth;
    for (int i = 0; i < width * height; ++i) {
        const int texel = (i / width) * rowLength + i % width;
        uint8_t* p = &texels[static_cast<size_t>(i) * 4];
        p[0] = static_cast<uint8_t>(texel * 7), p[1] = static_cast<uint8_t>(texel * 13);
        p[2] = static_cast<uint8_t>(texel >> 3);
        p[3] = 255;
        if (variant.bgraTexture) std::swap(p[0], p[2]);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLenum format = variant.bgraTexture ? GL_BGRA_EXT : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, texels.data());
    const GLint filter = variant.linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    const char* vertexText = variant.program == Program::TextureTimesColor
                                 ? engine::GLProgram::getStandardVertexShader()
                                 : engine::GLProgram::getPositionTextureVertexShader();
    const char* fragmentText = variant.program == Program::TextureTimesColor
                                   ? engine::GLProgram::getPositionTextureColorFragmentShader()
                               : variant.program == Program::TextureAlone
                                   ? engine::GLProgram::getPositionTextureFragmentShader()
                                   : kTextureTimesUniform;
    GLuint program = link(vertexText, fragmentText);
    if (!program) return state.SkipWithError("the variant's program does not link");
    glUseProgram(program);
    const float projection[16] = {2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "u_projection"), 1, GL_FALSE, projection);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    const GLint color = glGetUniformLocation(program, "u_color");
    if (color >= 0) glUniform4f(color, 1, 1, 1, 1);

    const uint8_t shade = variant.greyColor ? 200 : 255;
    const float maxU = variant.picture == Picture::PowerOfTwo ? float(kWidth) / width : 1.0f;
    const float maxV = variant.picture == Picture::PowerOfTwo ? float(kHeight) / height : 1.0f;
    const Vertex quad[4] = {
        {0, 0, 0, {shade, shade, shade, 255}, 0, 0},
        {kWidth, 0, 0, {shade, shade, shade, 255}, maxU, 0},
        {0, kHeight, 0, {shade, shade, shade, 255}, 0, maxV},
        {kWidth, kHeight, 0, {shade, shade, shade, 255}, maxU, maxV},
    };
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), &quad[0].x);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), &quad[0].color);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &quad[0].u);
    if (variant.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (variant.stencilTest) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
    if (variant.scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, kWidth, kHeight);
    }
    const GLbitfield clear =
        GL_COLOR_BUFFER_BIT |
        (variant.depthStencil && variant.clearDepthStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0);
    auto frame = [&] {
        glClearColor(0, 0, 0, 1);
        glClear(clear);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
        glFinish();
    };
    frame();
    frame();
    for (auto _ : state) frame();

    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const uint64_t hash = hashOf(pixels);
    uint64_t& reference = gReference[variant.picture == Picture::Minified ? 1 : 0];
    if (!reference) reference = hash;
    state.counters["same_bytes"] = hash == reference ? 1 : 0;
    state.counters["Mpx/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);

    glDeleteProgram(program);
    glDeleteTextures(1, &texture);
    glDeleteTextures(1, &target);
    if (buffer) glDeleteRenderbuffers(1, &buffer);
    glDeleteFramebuffers(1, &framebuffer);
}

} // namespace

int main(int argc, char** argv)
{
    for (const Variant& variant : kVariants) {
        benchmark::RegisterBenchmark((std::string("BM_TexturedQuad/") + variant.name).c_str(),
                                     [&variant](benchmark::State& state) { BM_TexturedQuad(state, variant); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(0.5);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
