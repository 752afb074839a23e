/*
 * Keeps compiled programs under string keys in one shared cache and builds the three built-in ones
 * on demand. A lookup returns the kept program while it is valid; otherwise the entry is dropped
 * and a built-in of that key is compiled in its place. A context loss empties the whole cache, and
 * programs added by callers have to be added again, as only the built-ins can be rebuilt here.
 */
#include "engine/renderer/ProgramCache.h"

#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"

namespace engine {

ProgramCache* ProgramCache::getInstance()
{
    static ProgramCache* instance = new ProgramCache();
    return instance;
}

ProgramCache::ProgramCache()
{
    // Programs die with their context; the built-ins are compiled again in the next one.
    Renderer::addContextLossListener(this, [this]() { removeAllGLPrograms(); });
}

ProgramCache::~ProgramCache()
{
    Renderer::removeContextLossListener(this);
}

void ProgramCache::addGLProgram(GLProgram* program, const std::string& key)
{
    if (!program) {
        log("ProgramCache::addGLProgram: null program for \"%s\" ignored", key.c_str());
        return;
    }
    _programs.insert(key, program);
}

GLProgram* ProgramCache::getGLProgram(const std::string& key)
{
    GLProgram* program = _programs.at(key);
    if (program && program->isValid()) return program;
    // Under a caller's own key nothing replaces it: buildDefault() then returns null.
    if (program) _programs.erase(key);
    return buildDefault(key);
}

GLProgram* ProgramCache::buildDefault(const std::string& key)
{
    const char* fragment = nullptr;
    if (key == GLProgram::kPositionTextureColor)
        fragment = GLProgram::getPositionTextureColorFragmentShader();
    else if (key == GLProgram::kPositionTextureColorAlphaTest)
        fragment = GLProgram::getPositionTextureColorAlphaTestFragmentShader();
    else if (key == GLProgram::kPositionColor)
        fragment = GLProgram::getPositionColorFragmentShader();
    if (!fragment) return nullptr;
    // Nothing is stored on this path, so a later lookup with a context current tries again.
    if (!Renderer::isContextCurrent()) return nullptr;
    GLProgram* program = GLProgram::createWithByteArrays(GLProgram::getStandardVertexShader(), fragment);
    if (!program) {
        log("ProgramCache: the built-in program \"%s\" cannot be made", key.c_str());
        return nullptr;
    }
    _programs.insert(key, program);
    return program;
}

void ProgramCache::removeGLProgram(const std::string& key)
{
    _programs.erase(key);
}

void ProgramCache::removeAllGLPrograms()
{
    _programs.clear();
}

void ProgramCache::loadDefaultGLPrograms()
{
    // Results are ignored: a program that fails here is tried again at its next lookup.
    getGLProgram(GLProgram::kPositionTextureColor);
    getGLProgram(GLProgram::kPositionTextureColorAlphaTest);
    getGLProgram(GLProgram::kPositionColor);
}

} // namespace engine
