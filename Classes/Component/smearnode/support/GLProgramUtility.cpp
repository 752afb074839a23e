/*
 * Builds shader programs, files them in the program cache and sets uniforms on them by way of a
 * node. The uniform setters all go through getGLProgramState, which finds the state from the
 * node's program, so nodes sharing a program share its values too. That is why each canvas needs a
 * cache key and a program of its own.
 */
#include "Component/smearnode/support/GLProgramUtility.h"

#include <GLES2/gl2.h>

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Node.h"

using engine::GLProgram;
using engine::Node;
using engine::ProgramState;

std::string GLProgramUtility::generatedUniqueGLProgramKey(const std::string& name, const void* pointer)
{
    char key[512];
    // The key is cut at 511 characters and the pointer comes last, so names must stay well below
    // that length for keys to remain distinct.
    std::snprintf(key, sizeof(key), "%s%p", name.c_str(), pointer);
    return key;
}

GLProgram* GLProgramUtility::loadGLProgram(const char* vertexSource, const char* fragmentSource,
                                           const std::string& cacheName)
{
    GLProgram* program = GLProgram::createWithByteArrays(vertexSource, fragmentSource);
    // Without a context there is no error state to read (and nothing was made).
    if (engine::Renderer::isContextCurrent()) {
        // Reading the error also clears it; it may stem from an earlier GL call, so it is logged
        // but does not reject the program.
        GLenum error = glGetError();
        if (error != GL_NO_ERROR)
            engine::log("OpenGL error 0x%04X in %s %s %d", error, __FILE__, "loadGLProgram", __LINE__);
    }
    // Leaving before the cache is touched keeps an older entry under cacheName.
    if (!program) return nullptr;
    engine::ProgramCache::getInstance()->addGLProgram(program, cacheName);
    return program;
}

ProgramState* GLProgramUtility::getGLProgramState(Node* node)
{
    GLProgram* program = node ? node->getGLProgram() : nullptr;
    return program ? ProgramState::getOrCreateWithGLProgram(program) : nullptr;
}

void GLProgramUtility::bindUniformInt(Node* node, const std::string& name, int value)
{
    // With no program the value is dropped, not kept for later, so install the program before
    // binding.
    if (ProgramState* state = getGLProgramState(node)) state->setUniformInt(name, value);
}

void GLProgramUtility::bindUniformFloat(Node* node, const std::string& name, float value)
{
    if (ProgramState* state = getGLProgramState(node)) state->setUniformFloat(name, value);
}

void GLProgramUtility::bindUniformVec2(Node* node, const std::string& name, const engine::Vec2& value)
{
    if (ProgramState* state = getGLProgramState(node)) state->setUniformVec2(name, value);
}

void GLProgramUtility::bindUniformVec4(Node* node, const std::string& name, const engine::Color4F& value)
{
    if (ProgramState* state = getGLProgramState(node)) state->setUniformVec4(name, value);
}

void GLProgramUtility::bindUniformTexture(Node* node, const std::string& name, engine::Texture2D* texture)
{
    if (ProgramState* state = getGLProgramState(node)) state->setUniformTexture(name, texture);
}
