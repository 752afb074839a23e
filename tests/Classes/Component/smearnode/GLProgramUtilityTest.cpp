/*
 * Checks three jobs of the shader helpers: making a cache key from a name and a pointer, building
 * a program into the shared ProgramCache, and setting uniforms through the ProgramState of a node.
 * The cache is reached through one global instance, so a test that loads a program under a fixed
 * key removes it at its end. The uniform test first loads a program, then attaches it to a node,
 * and only then has a state to write to and read back from.
 */
#include "Component/smearnode/support/GLProgramUtility.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "SmearTestSupport.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ProgramState.h"
#include "engine/scene/Node.h"

namespace {

using engine::GLProgram;
using engine::ProgramCache;

// Declares only f_value. The names i, v2, v4 and s, bound further down, are not in this source;
// the tests read them back from the program state and draw nothing with them.
const char* const kFragment =
    "precision mediump float;\nuniform float f_value;\nvoid main() { gl_FragColor = vec4(f_value); }\n";

class GLProgramUtilityTest : public smear_test::SmearTest {};

TEST(GLProgramUtilityKey, IsTheNameFollowedByThePointer)
{
    int owner = 0;
    char expected[64];
    // The text of %p depends on the platform, so the expected key is formatted here and not
    // written out. With a 64-bit address such as 0x and 16 digits it takes 15 + 18 characters and
    // the terminator, well within 64.
    std::snprintf(expected, sizeof(expected), "SmearShaderName%p", static_cast<void*>(&owner));
    EXPECT_EQ(GLProgramUtility::generatedUniqueGLProgramKey("SmearShaderName", &owner), expected);
    // Same name, two addresses: the pointer alone must be enough to tell the keys apart.
    EXPECT_NE(GLProgramUtility::generatedUniqueGLProgramKey("A", &owner),
              GLProgramUtility::generatedUniqueGLProgramKey("A", &expected));
}

TEST_F(GLProgramUtilityTest, EveryLoadCompilesAndReplacesTheCachedEntry)
{
    const char* vertex = GLProgram::getStandardVertexShader();
    GLProgram* first = GLProgramUtility::loadGLProgram(vertex, kFragment, "utility.test");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ProgramCache::getInstance()->getGLProgram("utility.test"), first);
    GLProgram* second = GLProgramUtility::loadGLProgram(vertex, kFragment, "utility.test");
    ASSERT_NE(second, nullptr);
    // The cache now holds second in place of first, so first is used only as an address from here
    // on.
    EXPECT_NE(first, second);
    EXPECT_EQ(ProgramCache::getInstance()->getGLProgram("utility.test"), second);
    ProgramCache::getInstance()->removeGLProgram("utility.test");
}

TEST_F(GLProgramUtilityTest, ProgramThatDoesNotBuildIsNullAndNotCached)
{
    GLProgram* broken =
        GLProgramUtility::loadGLProgram(GLProgram::getStandardVertexShader(), "not a shader", "utility.broken");
    EXPECT_EQ(broken, nullptr);
    EXPECT_EQ(ProgramCache::getInstance()->getGLProgram("utility.broken"), nullptr);
    EXPECT_FALSE(_log->lines().empty()) << "the compile failure is logged";
}

TEST_F(GLProgramUtilityTest, UniformsGoToTheNodesProgramState)
{
    GLProgram* program = GLProgramUtility::loadGLProgram(GLProgram::getStandardVertexShader(), kFragment, "utility.u");
    ASSERT_NE(program, nullptr);
    engine::Node* node = engine::Node::create();
    engine::Node* bare = engine::Node::create();
    EXPECT_EQ(GLProgramUtility::getGLProgramState(bare), nullptr);
    EXPECT_EQ(GLProgramUtility::getGLProgramState(nullptr), nullptr);
    // Nothing to set them on: nothing happens.
    GLProgramUtility::bindUniformFloat(bare, "f_value", 1);
    GLProgramUtility::bindUniformInt(nullptr, "i", 1);

    node->setGLProgram(program);
    engine::ProgramState* state = GLProgramUtility::getGLProgramState(node);
    // The node hands out the state object of the program itself, so what is bound through the node
    // can be read from this pointer.
    ASSERT_EQ(state, program->getProgramState());
    engine::Texture2D* texture = smear_test::makeTexture(2, 2, smear_test::solid(engine::Color4B(1, 2, 3, 4)));
    GLProgramUtility::bindUniformInt(node, "i", 3);
    GLProgramUtility::bindUniformFloat(node, "f_value", 0.5f);
    GLProgramUtility::bindUniformVec2(node, "v2", engine::Vec2(1, 2));
    GLProgramUtility::bindUniformVec4(node, "v4", engine::Color4F(0.1f, 0.2f, 0.3f, 0.4f));
    GLProgramUtility::bindUniformTexture(node, "s", texture);
    EXPECT_EQ(state->getUniformInt("i"), 3);
    EXPECT_FLOAT_EQ(state->getUniformFloat("f_value"), 0.5f);
    EXPECT_EQ(state->getUniformVec2("v2"), engine::Vec2(1, 2));
    EXPECT_FLOAT_EQ(state->getUniformVec4("v4").b, 0.3f);
    EXPECT_EQ(state->getUniformTexture("s"), texture);
    ProgramCache::getInstance()->removeGLProgram("utility.u");
}

} // namespace
