/*
 * Builds shader programs, sets their uniforms and judges both by the pixels they draw. Most tests
 * open a DrawingStage, skip if it is not ready, join a fragment text to the standard vertex shader
 * and put the program on squares laid side by side. Uniform values go into the ProgramState that
 * belongs to the program, and drawFrame turns them into pixels that near compares with the
 * expected colour. New programs are held by an autorelease pool that a frame empties, so one that
 * must last longer needs a node, the cache or a retain. Programs and the cache's entries do not
 * outlast their context, which the tests with two stages check.
 */
#include "engine/renderer/GLProgram.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/renderer/Image.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/DrawingStage.h"
#include "support/PictureFixtures.h"

namespace {

using engine::Color4B;
using engine::GLProgram;
using engine::ProgramCache;
using engine::ProgramState;
using engine::Rect;
using engine::Sprite;
using engine::Texture2D;
using engine::Vec2;
using testing_support::DrawingStage;
using testing_support::LogCapture;

// GLSL ES gives fragment shaders no default precision for floats, so without the first line a text
// that declares a float or a vector would not compile. Declarations go before main, at global
// scope, as uniforms and varyings must.
std::string fragment(const std::string& declarations, const std::string& body)
{
    return "precision mediump float;\n" + declarations + "\nvoid main()\n{\n" + body + "\n}\n";
}

// The result is null when the text does not compile or link, so callers assert on it before they
// use it.
GLProgram* programWith(const std::string& fragmentShader)
{
    return GLProgram::createWithByteArrays(GLProgram::getStandardVertexShader(), fragmentShader.c_str());
}

// An untextured 8 x 8 square drawn with the program, its bottom-left corner at x points.
Sprite* square(DrawingStage& s, GLProgram* program, float x)
{
    Sprite* sprite = Sprite::create();
    // With no texture to take a size from, the rectangle gives the sprite its 8 x 8 extent.
    sprite->setTextureRect(Rect(0, 0, 8, 8));
    // With this anchor x is the left edge: a square at 8 covers columns 8 to 15, and the tests
    // sample it at 12, well away from its edges.
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setPosition(x, 0);
    sprite->setGLProgram(program);
    s.scene()->addChild(sprite);
    return sprite;
}

Texture2D* solidTexture(const Color4B& color)
{
    // All four pixels have the same colour, so the result does not depend on where or how the
    // texture is sampled.
    engine::Image* image = testing_support::makePicture(2, 2, [&](int, int) { return color; });
    // Kept by the texture cache (emptied with the context), so it outlives the frame's autorelease pool.
    static int made = 0;
    // The counter gives each call a key of its own, such as "test picture 0" and then "test
    // picture 1", so two colours never share a cache entry.
    Texture2D* texture = engine::TextureCache::getInstance()->addImage(image, "test picture " + std::to_string(made++));
    // Gives back the reference that came with the new image; the texture stays with the cache.
    image->release();
    return texture;
}

::testing::AssertionResult near(const Color4B& actual, const Color4B& expected)
{
    // Takes the largest difference over the four channels, so one wrong channel is enough to fail.
    // The subtraction is done in int, where a negative result does not wrap round.
    const int d = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                            std::abs(actual.b - expected.b), std::abs(actual.a - expected.a)});
    // One step of tolerance covers rounding: 0.5 of 255 is 127.5, which a driver may store as 127
    // or 128.
    if (d <= 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ", " << int(actual.a) << "), expected (" << int(expected.r) << ", "
                                         << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a)
                                         << ")";
}

TEST(GLProgram, LinksWithTheEngineAttributeSlotsAndListsItsUniforms)
{
    DrawingStage s(8, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    GLProgram* program = GLProgram::createWithByteArrays(GLProgram::getStandardVertexShader(),
                                                         GLProgram::getPositionTextureColorFragmentShader());
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->isValid());
    EXPECT_TRUE(glIsProgram(program->getProgram()));
    // A linker may place attributes where it likes, so equality with the constants shows that the
    // engine's own slots were in force at the link.
    EXPECT_EQ(program->getAttribLocation(GLProgram::kAttributeNamePosition), GLProgram::kVertexAttribPosition);
    EXPECT_EQ(program->getAttribLocation(GLProgram::kAttributeNameColor), GLProgram::kVertexAttribColor);
    EXPECT_EQ(program->getAttribLocation(GLProgram::kAttributeNameTexCoord), GLProgram::kVertexAttribTexCoord);
    const GLProgram::UniformInfo* texture = program->findUniform(GLProgram::kUniformNameTexture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->type, static_cast<unsigned>(GL_SAMPLER_2D));
    // The driver chooses uniform locations, so the test asks only for one that is not negative; -1
    // is the answer for a name the program does not have.
    EXPECT_GE(program->getUniformLocation(GLProgram::kUniformNameProjection), 0);
    EXPECT_EQ(program->getUniformLocation("u_absent"), -1);
}

TEST(GLProgram, ShadersThatDoNotBuildAreLoggedAndGiveNull)
{
    DrawingStage s(8, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    // One pair of texts that must fail, with the part of the log message that tells at which stage
    // it failed.
    struct Case {
        const char* what;
        std::string vertex;
        std::string fragment;
        const char* logged;
    };
    const Case cases[] = {
        {"fragment syntax", GLProgram::getStandardVertexShader(), fragment("", "gl_FragColor = vec4(1.0"),
         "fragment shader does not compile"},
        {"vertex syntax", "void main() { gl_Position = undefinedThing; }", GLProgram::getPositionColorFragmentShader(),
         "vertex shader does not compile"},
        // Compiles alone, but reads a varying the vertex shader never writes.
        {"link", GLProgram::getStandardVertexShader(),
         fragment("varying vec3 v_missing;", "gl_FragColor = vec4(v_missing, 1.0);"), "does not link"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message logged by an earlier one cannot satisfy this
        // check.
        LogCapture logs;
        EXPECT_EQ(GLProgram::createWithByteArrays(c.vertex.c_str(), c.fragment.c_str()), nullptr) << c.what;
        EXPECT_TRUE(logs.contains(c.logged)) << c.what;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the error state was read and cleared";
    LogCapture logs;
    // A missing text is refused with a message of its own, separate from the compile errors above.
    EXPECT_EQ(GLProgram::createWithByteArrays(nullptr, GLProgram::getPositionColorFragmentShader()), nullptr);
    EXPECT_TRUE(logs.contains("missing"));
}

TEST(GLProgram, NothingIsCompiledWithoutAContext)
{
    // No stage is opened here. A context left current by another test would let the shaders
    // compile, so the test stops at once if there is one.
    ASSERT_FALSE(engine::Renderer::isContextCurrent());
    LogCapture logs;
    EXPECT_EQ(GLProgram::createWithByteArrays(GLProgram::getStandardVertexShader(),
                                              GLProgram::getPositionColorFragmentShader()),
              nullptr);
    EXPECT_TRUE(logs.contains("no GL context"));
    // Built-in programs are made when first asked for, so without a context the cache has none to
    // give either.
    EXPECT_EQ(ProgramCache::getInstance()->getGLProgram(GLProgram::kPositionColor), nullptr);
}

TEST(ProgramState, UniformsOfEveryKindReachTheShaderByName)
{
    // Each case takes 8 columns, so the eight cases need 64 of the 96. A table grown beyond twelve
    // would draw and sample outside the frame.
    DrawingStage s(96, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    Texture2D* red = solidTexture(Color4B(255, 0, 0, 255));
    Texture2D* blue = solidTexture(Color4B(0, 0, 255, 255));
    ASSERT_TRUE(red && blue);
    struct Case {
        const char* what;
        std::string shader;
        // Some setters capture the matrix or the textures by reference; they run in the loop
        // below, while those locals still live.
        std::function<void(ProgramState*)> set;
        Color4B expected;
    };
    engine::Mat4 columns;
    // Column 0 holds what a matrix times (1, 0, 0, 0) gives: it shows the column-major order.
    columns.m[0] = 0.2f, columns.m[1] = 0.4f, columns.m[2] = 0.6f, columns.m[3] = 0.0f;
    // Each shader turns its uniform into a colour, so a value that arrives wrong shows as a wrong
    // pixel. The inputs are picked to give whole bytes: 0.2 of 255 is 51, 0.4 is 102 and 0.6 is
    // 153.
    const Case cases[] = {
        {"int", fragment("uniform int u_value;", "gl_FragColor = vec4(float(u_value) / 255.0, 0.0, 0.0, 1.0);"),
         [](ProgramState* p) { p->setUniformInt("u_value", 51); }, Color4B(51, 0, 0, 255)},
        {"float", fragment("uniform float u_value;", "gl_FragColor = vec4(0.0, u_value, 0.0, 1.0);"),
         [](ProgramState* p) { p->setUniformFloat("u_value", 0.4f); }, Color4B(0, 102, 0, 255)},
        {"int into a float", fragment("uniform float u_value;", "gl_FragColor = vec4(0.0, u_value, 0.0, 1.0);"),
         [](ProgramState* p) { p->setUniformInt("u_value", 1); }, Color4B(0, 255, 0, 255)},
        {"vec2", fragment("uniform vec2 u_value;", "gl_FragColor = vec4(u_value, 0.0, 1.0);"),
         [](ProgramState* p) { p->setUniformVec2("u_value", 0.2f, 0.6f); }, Color4B(51, 153, 0, 255)},
        // Marked per stamp and read once as an int: set again as a vec2, it is a vec2.
        {"vec2 per stamp after an int", fragment("uniform vec2 u_value;", "gl_FragColor = vec4(u_value, 0.0, 1.0);"),
         [](ProgramState* p) {
             p->setUniformPerStamp("u_value");
             p->setUniformInt("u_value", 1);
             float read[2 * GLProgram::kMaxStampValues];
             // The values read are not checked. The call matters because it happens while the
             // uniform is still an int, so a type remembered from here would spoil the vec2 set
             // next.
             p->getPerStampValues(read);
             p->setUniformVec2("u_value", 0.2f, 0.6f);
         },
         Color4B(51, 153, 0, 255)},
        {"vec4", fragment("uniform vec4 u_value;", "gl_FragColor = u_value;"),
         [](ProgramState* p) { p->setUniformVec4("u_value", 0.2f, 0.4f, 0.6f, 1.0f); }, Color4B(51, 102, 153, 255)},
        {"mat4",
         fragment("uniform mat4 u_value;",
                  "gl_FragColor = u_value * vec4(1.0, 0.0, 0.0, 0.0) + vec4(0.0, 0.0, 0.0, 1.0);"),
         [&](ProgramState* p) { p->setUniformMat4("u_value", columns); }, Color4B(51, 102, 153, 255)},
        {"two textures",
         fragment("uniform sampler2D u_first; uniform sampler2D u_second;",
                  "gl_FragColor = texture2D(u_first, vec2(0.5)) + texture2D(u_second, vec2(0.5));"),
         [&](ProgramState* p) {
             // Each sampler needs a unit of its own: red plus blue gives (255, 0, 255), while both
             // reading one texture would give plain red or plain blue. The alphas add up to 2 and
             // are clamped to 1.
             p->setUniformTexture("u_first", red);
             p->setUniformTexture("u_second", blue);
         },
         Color4B(255, 0, 255, 255)},
    };
    int index = 0;
    for (const Case& c : cases) {
        GLProgram* program = programWith(c.shader);
        ASSERT_NE(program, nullptr) << c.what;
        // Case n covers columns 8n to 8n + 7 and is sampled at 8n + 4 below; both loops must count
        // in the same order.
        square(s, program, 8.0f * index);
        c.set(ProgramState::getOrCreateWithGLProgram(program));
        ++index;
    }
    // One frame draws all the cases. Several programs use the name u_value for different types and
    // values, so a mix-up between their states would show as well.
    engine::FramePixels frame = s.drawFrame();
    index = 0;
    for (const Case& c : cases) {
        EXPECT_TRUE(near(frame.at(8 * index + 4, 4), c.expected)) << c.what;
        ++index;
    }
}

TEST(ProgramState, TexturesGetUnitsFromOneInOrderAndTheDrawTextureKeepsUnitZero)
{
    DrawingStage s(16, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    // The shader reads v_texCoord, which the standard vertex shader must write for the program to
    // link.
    GLProgram* program = programWith(
        fragment("varying vec2 v_texCoord; uniform sampler2D u_texture; uniform sampler2D u_extra;",
                 "gl_FragColor = texture2D(u_texture, v_texCoord) * 0.5 + texture2D(u_extra, vec2(0.5)) * 0.5;"));
    ASSERT_NE(program, nullptr);
    ProgramState* state = ProgramState::getOrCreateWithGLProgram(program);
    Texture2D* green = solidTexture(Color4B(0, 255, 0, 255));
    Texture2D* red = solidTexture(Color4B(255, 0, 0, 255));
    state->setUniformTexture("u_extra", green);
    EXPECT_EQ(state->getTextureUnit("u_extra"), 1);
    // The shader has no u_later, yet the name gets the next unit: units are given out by the state
    // as textures are set, not by what the program declares.
    state->setUniformTexture("u_later", red);
    EXPECT_EQ(state->getTextureUnit("u_later"), 2);
    state->setUniformTexture("u_extra", green);
    EXPECT_EQ(state->getTextureUnit("u_extra"), 1) << "setting again keeps the unit";
    EXPECT_EQ(state->getUniformTexture("u_extra"), green);

    Sprite* sprite = Sprite::createWithTexture(red);
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // The 2 x 2 texture is scaled to 8 x 8, so the sample at (4, 4) falls inside the sprite.
    sprite->setScale(4);
    sprite->setGLProgram(program);
    s.scene()->addChild(sprite);
    // Half of the sprite's red and half of the extra green give about 127.5 in each. u_texture is
    // never set on the state, so the red shows that the sprite's own texture reached it.
    EXPECT_TRUE(near(s.drawFrame().at(4, 4), Color4B(128, 128, 0, 255)));
}

TEST(ProgramState, AUniformNeverSetReadsZero)
{
    DrawingStage s(8, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    GLProgram* program = programWith(fragment("uniform float u_float; uniform int u_int; uniform vec4 u_vec4;",
                                              "gl_FragColor = vec4(u_float, 0.5, float(u_int) + u_vec4.z, 1.0);"));
    ASSERT_NE(program, nullptr);
    ProgramState* state = ProgramState::getOrCreateWithGLProgram(program);
    EXPECT_EQ(state->getUniformFloat("u_float"), 0.0f);
    EXPECT_EQ(state->getUniformInt("u_int"), 0);
    EXPECT_EQ(state->getUniformVec4("u_vec4"), engine::Color4F(0, 0, 0, 0));
    // This name and the next are not in the shader at all; the getters still answer with zero,
    // null or -1.
    EXPECT_EQ(state->getUniformVec2("u_vec2"), Vec2::ZERO);
    EXPECT_EQ(state->getUniformTexture("u_texture_never"), nullptr);
    EXPECT_EQ(state->getTextureUnit("u_texture_never"), -1);
    // Asked after the getters above, so it also shows that reading a uniform does not make it
    // count as set.
    EXPECT_FALSE(state->hasUniform("u_float"));
    square(s, program, 0);
    // The unset uniforms add nothing to red and blue, which leaves the constant green of 0.5.
    EXPECT_TRUE(near(s.drawFrame().at(4, 4), Color4B(0, 128, 0, 255)));
}

TEST(ProgramState, TwoProgramsFromTheSameTextsKeepSeparateValues)
{
    DrawingStage s(16, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    const std::string shader = fragment("uniform vec4 u_color;", "gl_FragColor = u_color;");
    GLProgram* first = programWith(shader);
    GLProgram* second = programWith(shader);
    ASSERT_TRUE(first && second);
    ProgramState* a = ProgramState::getOrCreateWithGLProgram(first);
    ProgramState* b = ProgramState::getOrCreateWithGLProgram(second);
    // The texts are the same, but the state goes with the program object, so the two must differ.
    ASSERT_NE(a, b);
    a->setUniformVec4("u_color", 1, 0, 0, 1);
    b->setUniformVec4("u_color", 0, 1, 0, 1);
    square(s, first, 0);
    square(s, second, 8);
    engine::FramePixels frame = s.drawFrame();
    EXPECT_TRUE(near(frame.at(4, 4), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(near(frame.at(12, 4), Color4B(0, 255, 0, 255)));
    // Asked after the frame, to show that drawing the second program did not change the value kept
    // for the first.
    EXPECT_EQ(a->getUniformVec4("u_color"), engine::Color4F(1, 0, 0, 1));
}

// The texts are compiled once; a uniform one state set never leaks into another that did not set it,
// whichever order they draw in.
TEST(ProgramState, ProgramsOfTheSameTextsShareOneCompileAndStillReadZeroForWhatTheyNeverSet)
{
    DrawingStage s(24, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    const std::string shader = fragment("uniform vec4 u_color; uniform float u_green; uniform int u_blue;",
                                        "gl_FragColor = vec4(u_color.r, u_green, float(u_blue), 1.0);");
    // The counter also holds links made earlier, so the tests compare differences and not the
    // count itself.
    const uint64_t linkedBefore = GLProgram::getLinkedProgramCount();
    GLProgram* first = programWith(shader);
    GLProgram* second = programWith(shader);
    GLProgram* third = programWith(shader);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(GLProgram::getLinkedProgramCount() - linkedBefore, 1u);
    // The two objects share one GL program name, while the values set on them stay in separate
    // states.
    EXPECT_EQ(first->getProgram(), second->getProgram());
    EXPECT_NE(first->getProgramState(), second->getProgramState());
    first->getProgramState()->setUniformVec4("u_color", 1, 0, 0, 1);
    first->getProgramState()->setUniformFloat("u_green", 1);
    first->getProgramState()->setUniformInt("u_blue", 1);
    // GL keeps uniform values in the program object, which all three share here. After the first
    // square has set everything to 1, the second must get zero for red and blue, and the third for
    // all three, or they would show what the first left behind.
    second->getProgramState()->setUniformFloat("u_green", 1);
    square(s, first, 0);
    square(s, second, 8);
    square(s, third, 16);
    engine::FramePixels frame = s.drawFrame();
    EXPECT_TRUE(near(frame.at(4, 4), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(near(frame.at(12, 4), Color4B(0, 255, 0, 255))) << "red and blue were set only by the first";
    EXPECT_TRUE(near(frame.at(20, 4), Color4B(0, 0, 0, 255))) << "nothing set";

    // Once every program of the texts is gone, the next one compiles them again.
    s.scene()->removeAllChildren();
    // Removing the sprites is not enough, as the pool still holds the programs; the frame empties
    // it and the last references go.
    s.drawFrame();
    const uint64_t linkedAgain = GLProgram::getLinkedProgramCount();
    ASSERT_NE(programWith(shader), nullptr);
    EXPECT_EQ(GLProgram::getLinkedProgramCount(), linkedAgain + 1);
}

// A program kept past its context does not lend its dead compile to a program of the next context.
TEST(ProgramState, AProgramOfTheNextContextCompilesItsTextsAgain)
{
    const std::string shader = fragment("uniform vec4 u_color;", "gl_FragColor = u_color;");
    // Declared outside the block, so the pointer is still at hand once the first stage has taken
    // its context away.
    GLProgram* kept = nullptr;
    {
        DrawingStage s(8, 8);
        if (!s.isReady()) GTEST_SKIP() << s.failureReason();
        kept = programWith(shader);
        ASSERT_NE(kept, nullptr);
        // Without this reference the program could be freed with the first stage, and the check on
        // it below would read a dead object.
        kept->retain();
    }
    DrawingStage s(8, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    // The object is still alive but its GL program went with the context, so it must report itself
    // as not valid.
    EXPECT_FALSE(kept->isValid());
    // The kept program has the same texts and is still alive, which is what makes a wrongly shared
    // compile possible here.
    GLProgram* fresh = programWith(shader);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isValid());
    fresh->getProgramState()->setUniformVec4("u_color", 0, 0, 1, 1);
    square(s, fresh, 0);
    EXPECT_TRUE(near(s.drawFrame().at(4, 4), Color4B(0, 0, 255, 255)));
    // Balances the retain above, and comes after the new program has been built and drawn beside
    // the old one.
    kept->release();
}

TEST(ProgramState, OneStatePerProgramIsSharedByEveryNodeThatUsesIt)
{
    DrawingStage s(16, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    GLProgram* program = programWith(fragment("uniform vec4 u_color;", "gl_FragColor = u_color;"));
    ASSERT_NE(program, nullptr);
    Sprite* left = square(s, program, 0);
    Sprite* right = square(s, program, 8);
    EXPECT_EQ(left->getGLProgramState(), right->getGLProgramState());
    EXPECT_EQ(left->getGLProgramState(), ProgramState::getOrCreateWithGLProgram(program));
    EXPECT_EQ(left->getGLProgram(), program);
    // Set through one node, seen by both: and the last value set before the frame is what draws.
    left->getGLProgramState()->setUniformVec4("u_color", 1, 0, 0, 1);
    // Both nodes lead to the same state, so this blue overwrites the red and both squares draw
    // blue.
    right->getGLProgramState()->setUniformVec4("u_color", 0, 0, 1, 1);
    engine::FramePixels frame = s.drawFrame();
    EXPECT_TRUE(near(frame.at(4, 4), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(near(frame.at(12, 4), Color4B(0, 0, 255, 255)));

    // The state lives as long as its program, whoever dropped it: values survive nodes going.
    program->retain();
    left->removeFromParent();
    right->removeFromParent();
    // This frame lets the pool go, so the test's own reference is what keeps the program, and with
    // it the state, alive.
    s.drawFrame();
    // Asking for the state again finds the existing one: a newly made state would answer zero, not
    // the blue set before.
    EXPECT_EQ(ProgramState::getOrCreateWithGLProgram(program)->getUniformVec4("u_color"), engine::Color4F(0, 0, 1, 1));
    program->release();
}

TEST(ProgramCache, ANewEntryReplacesTheOldOneAndBuiltInsAreMadeOnFirstAsk)
{
    DrawingStage s(8, 8);
    if (!s.isReady()) GTEST_SKIP() << s.failureReason();
    ProgramCache* cache = ProgramCache::getInstance();
    GLProgram* builtIn = cache->getGLProgram(GLProgram::kPositionTextureColor);
    ASSERT_NE(builtIn, nullptr);
    EXPECT_EQ(cache->getGLProgram(GLProgram::kPositionTextureColor), builtIn) << "made once";
    cache->loadDefaultGLPrograms();
    EXPECT_NE(cache->getGLProgram(GLProgram::kPositionColor), nullptr);
    EXPECT_NE(cache->getGLProgram(GLProgram::kPositionTextureColorAlphaTest), nullptr);
    // Built-in names are made on demand, but an unknown name gives null.
    EXPECT_EQ(cache->getGLProgram("nobody's program"), nullptr);

    const std::string shader = fragment("uniform vec4 u_color;", "gl_FragColor = u_color;");
    GLProgram* old = programWith(shader);
    GLProgram* replacement = programWith(shader);
    // The extra reference keeps the old program alive after the cache drops it, so its count can
    // still be read.
    old->retain();
    cache->addGLProgram(old, "brush");
    // One reference is the pool's from creation, one the retain above and one the cache's, which
    // makes three.
    EXPECT_EQ(old->getReferenceCount(), 3u) << "the test, the pool and the cache";
    cache->addGLProgram(replacement, "brush");
    EXPECT_EQ(cache->getGLProgram("brush"), replacement);
    // Replacing the entry takes off the cache's reference and no other, so the count goes from 3
    // to 2.
    EXPECT_EQ(old->getReferenceCount(), 2u) << "the cache let the old one go";
    old->release();
    // Adding null must not act as a removal: the entry stays until removeGLProgram is called.
    cache->addGLProgram(nullptr, "brush");
    EXPECT_EQ(cache->getGLProgram("brush"), replacement) << "a null program is ignored";
    cache->removeGLProgram("brush");
    EXPECT_EQ(cache->getGLProgram("brush"), nullptr);
}

TEST(ProgramCache, ProgramsGoWithTheirContextAndBuiltInsComeBackInTheNext)
{
    {
        DrawingStage s(8, 8);
        if (!s.isReady()) GTEST_SKIP() << s.failureReason();
        ProgramCache::getInstance()->loadDefaultGLPrograms();
        ProgramCache::getInstance()->addGLProgram(programWith(fragment("", "gl_FragColor = vec4(1.0);")), "mine");
        // Four is a lower bound, the program added here and at least three built-ins, so more
        // built-ins would not break the test.
        EXPECT_GE(ProgramCache::getInstance()->getProgramCount(), 4u);
    }
    // The test does not clear the cache itself; the end of the stage and its context has to empty
    // it.
    EXPECT_EQ(ProgramCache::getInstance()->getProgramCount(), 0u);
    DrawingStage s(8, 8);
    // An assertion, not a skip: the first stage has already shown that drawing works on this
    // machine.
    ASSERT_TRUE(s.isReady());
    // A program added by hand is not made again in the new context, unlike the built-in asked for
    // next.
    EXPECT_EQ(ProgramCache::getInstance()->getGLProgram("mine"), nullptr);
    GLProgram* builtIn = ProgramCache::getInstance()->getGLProgram(GLProgram::kPositionColor);
    ASSERT_NE(builtIn, nullptr);
    EXPECT_TRUE(builtIn->isValid());
}

} // namespace
