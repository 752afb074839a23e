/*
 * Uniform values are kept here by name and reach GL only when a draw applies them. The setters
 * write through slot(), which counts changes; applyTo() compares that count and the state's serial
 * with what the GL program last noted, and sends only texture bindings when both match. Values
 * marked per stamp are copied out by getPerStampValues() as each draw is queued, so that setting
 * them does not count as a change. The slots found for marked names are reused until a name is
 * added or the marks change.
 */
#include "engine/renderer/ProgramState.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {

bool isFloatType(GLenum type)
{
    return type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4;
}

} // namespace

ProgramState::ProgramState(GLProgram* program) : _program(program)
{
    static uint64_t made = 0;
    // Serials start at 1 and are not reused, so a new state at a deleted one's address is not
    // taken for the state whose uniforms a program holds.
    _serial = ++made;
}

ProgramState::~ProgramState()
{
    for (auto& entry : _values) safeRelease(entry.second.texture);
}

ProgramState* ProgramState::getOrCreateWithGLProgram(GLProgram* program)
{
    return program ? program->getProgramState() : nullptr;
}

ProgramState* ProgramState::getOrCreateWithGLProgramName(const std::string& name)
{
    GLProgram* program = ProgramCache::getInstance()->getGLProgram(name);
    if (!program) {
        log("ProgramState: no program named \"%s\"", name.c_str());
        return nullptr;
    }
    return program->getProgramState();
}

ProgramState* ProgramState::resolveForDrawing(ProgramState* nodeState, const char* builtInProgramName)
{
    // The node's own state wins while its program is valid. Otherwise the built-in's state is used
    // whole, without the node's values, and null means that nothing can be drawn.
    if (nodeState && nodeState->_program && nodeState->_program->isValid()) return nodeState;
    // A missing built-in could not be compiled now, so the draw is given up before the cache is
    // touched.
    if (!Renderer::isContextCurrent()) return nullptr;
    GLProgram* program = ProgramCache::getInstance()->getGLProgram(builtInProgramName);
    return program ? program->getProgramState() : nullptr;
}

// Finds or makes the place for a value of this kind; the setter fills it right after. For an
// unmarked name the count rises even when the new value equals the old one.
ProgramState::Value& ProgramState::slot(const std::string& name, Kind kind)
{
    const auto marked = std::find(_perStamp.begin(), _perStamp.end(), name);
    if (marked == _perStamp.end()) {
        ++_changes;
    } else if (_perStampSlotsFound) {
        // A per-stamp value travels with each draw, not as the program's uniform, and is set once per stamp:
        // where it lives is known.
        const Value* kept = _perStampSlots[static_cast<size_t>(marked - _perStamp.begin())];
        // The pointer came from find() on this object's own values, so const may be cast away. A
        // marked name without a value yet, or with another kind, takes the longer way below.
        if (kept && kept->kind == kind) return const_cast<Value&>(*kept);
    }
    const size_t known = _values.size();
    Value& value = _values[name];
    // The size tells whether the lookup added the name. A null found earlier for a marked name
    // would otherwise go on reading as zeros after its first value is set.
    if (_values.size() != known) _perStampSlotsFound = false;
    if (value.kind != kind) {
        // A name set again with another kind starts over (a texture keeps its unit).
        int unit = value.unit;
        // Released first: the assignment below would overwrite the pointer and lose its reference.
        safeRelease(value.texture);
        value = Value();
        value.kind = kind;
        value.unit = unit;
    }
    return value;
}

const ProgramState::Value* ProgramState::find(const std::string& name) const
{
    auto it = _values.find(name);
    return it == _values.end() ? nullptr : &it->second;
}

void ProgramState::setUniformInt(const std::string& name, int value)
{
    slot(name, Kind::Int).i = value;
}

void ProgramState::setUniformFloat(const std::string& name, float value)
{
    slot(name, Kind::Float).f[0] = value;
}

void ProgramState::setUniformVec2(const std::string& name, const Vec2& value)
{
    Value& v = slot(name, Kind::Vec2);
    v.f[0] = value.x;
    v.f[1] = value.y;
}

void ProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w)
{
    Value& v = slot(name, Kind::Vec4);
    v.f[0] = x;
    v.f[1] = y;
    v.f[2] = z;
    v.f[3] = w;
}

void ProgramState::setUniformMat4(const std::string& name, const Mat4& value)
{
    Value& v = slot(name, Kind::Mat4);
    for (int i = 0; i < 16; ++i) v.f[i] = value.m[i];
}

void ProgramState::setUniformTexture(const std::string& name, Texture2D* texture)
{
    Value& v = slot(name, Kind::Texture);
    // Units are handed out from 1 in the order names first get a texture; unit 0 belongs to the
    // draw's own texture. A name keeps its unit when its texture is replaced or set to null.
    if (v.unit < 0) v.unit = _nextTextureUnit++;
    safeAssign(v.texture, texture);
}

int ProgramState::getUniformInt(const std::string& name) const
{
    const Value* v = find(name);
    if (!v) return 0;
    if (v->kind == Kind::Int) return v->i;
    // A texture answers its unit, the number its sampler uniform gets. Floats, vectors and
    // matrices below give their first element truncated: -2.7 reads as -2.
    if (v->kind == Kind::Texture) return v->unit;
    return static_cast<int>(v->f[0]);
}

float ProgramState::getUniformFloat(const std::string& name) const
{
    const Value* v = find(name);
    if (!v) return 0.0f;
    return v->kind == Kind::Int ? static_cast<float>(v->i) : v->f[0];
}

Vec2 ProgramState::getUniformVec2(const std::string& name) const
{
    const Value* v = find(name);
    // Width is not checked among the float kinds: a vec4 gives its first two components, a matrix
    // its first two elements.
    if (!v || v->kind == Kind::Int || v->kind == Kind::Texture) return Vec2();
    return Vec2(v->f[0], v->f[1]);
}

Color4F ProgramState::getUniformVec4(const std::string& name) const
{
    const Value* v = find(name);
    if (!v || v->kind == Kind::Int || v->kind == Kind::Texture) return Color4F();
    return Color4F(v->f[0], v->f[1], v->f[2], v->f[3]);
}

Texture2D* ProgramState::getUniformTexture(const std::string& name) const
{
    const Value* v = find(name);
    return v && v->kind == Kind::Texture ? v->texture : nullptr;
}

int ProgramState::getTextureUnit(const std::string& name) const
{
    const Value* v = find(name);
    return v && v->kind == Kind::Texture ? v->unit : -1;
}

void ProgramState::setUniformPerStamp(const std::string& name, bool perStamp)
{
    auto it = std::find(_perStamp.begin(), _perStamp.end(), name);
    if (!perStamp) {
        if (it != _perStamp.end()) {
            _perStamp.erase(it);
            // Erasing moves later names one place down, so slots kept by position no longer match
            // them.
            _perStampSlotsFound = false;
            // Its value is the program's uniform again.
            ++_changes;
        }
        return;
    }
    if (it != _perStamp.end()) return;
    // Tested after the duplicate check, so marking a name again is accepted quietly even when the
    // list is full. The limit also bounds what getPerStampValues() writes.
    if (_perStamp.size() >= static_cast<size_t>(GLProgram::kMaxStampValues)) {
        log("ProgramState::setUniformPerStamp: \"%s\" ignored; %d names are marked already", name.c_str(),
            GLProgram::kMaxStampValues);
        return;
    }
    // The order of marking is the order of the pairs in getPerStampValues().
    _perStamp.push_back(name);
    _perStampSlotsFound = false;
    ++_changes;
}

// Writes two floats for each marked name and returns their number, so two names give 4. The array
// must hold 2 * kMaxStampValues floats. A name with no value, an int or a texture gives 0, 0
// rather than being left out, which keeps later pairs in place.
int ProgramState::getPerStampValues(float* out) const
{
    if (!_perStampSlotsFound) {
        _perStampSlots.clear();
        for (const std::string& name : _perStamp) _perStampSlots.push_back(find(name));
        _perStampSlotsFound = true;
    }
    int n = 0;
    for (const Value* v : _perStampSlots) {
        const bool pair = v && v->kind != Kind::Int && v->kind != Kind::Texture;
        out[n++] = pair ? v->f[0] : 0.0f;
        out[n++] = pair ? v->f[1] : 0.0f;
    }
    return n;
}

bool ProgramState::isUniformPerStamp(const std::string& name) const
{
    return std::find(_perStamp.begin(), _perStamp.end(), name) != _perStamp.end();
}

void ProgramState::noteTexturesQueued(uint64_t frame)
{
    // The next unit is still 1 until a first texture is set, so a state without textures skips the
    // walk.
    if (_nextTextureUnit == 1) return;
    for (auto& entry : _values) {
        Texture2D* texture = entry.second.texture;
        if (entry.second.kind == Kind::Texture && texture) texture->noteQueuedInFrame(frame);
    }
}

// The program may be a variant of the state's own, so what is held is asked of the program passed
// in.
void ProgramState::applyTo(GLProgram* program)
{
    if (!program || !program->isValid() || !Renderer::isContextCurrent()) return;
    // The uniform calls act on the program in use, so this comes before the reset and the sends.
    program->use();
    // The GL program keeps its uniforms: when it holds these values already (the same state sent them and
    // nothing changed since), only the textures are bound again, as other draws may have rebound the units.
    const bool held = program->holdsUniformsOf(_serial, _changes);
    // Uniforms belong to the program: a value left by another state under a name this one never
    // set would still be in force, so such names are zeroed.
    if (program->takeUniformsFor(_serial)) resetUnsetUniforms(program);
    for (const auto& entry : _values) {
        const Value& v = entry.second;
        if (held && v.kind != Kind::Texture) continue;
        const GLProgram::UniformInfo* info = program->findUniform(entry.first);
        // Names the shader does not use (or the compiler removed) are kept but not sent.
        if (!info || info->location < 0) continue;
        const GLint loc = info->location;
        if (held) {
            // The sampler uniform still holds this unit, so only the binding is renewed.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(v.unit));
            glBindTexture(GL_TEXTURE_2D, v.texture ? v.texture->getName() : 0);
            continue;
        }
        switch (v.kind) {
        case Kind::Int:
            // Shaders declare switches as bool, int or float; send what the declaration takes.
            if (isFloatType(info->type))
                glUniform1f(loc, static_cast<float>(v.i));
            else
                glUniform1i(loc, v.i);
            break;
        case Kind::Float:
            // An int or bool declaration gets the value truncated, so 0.5 arrives as 0.
            if (isFloatType(info->type))
                glUniform1f(loc, v.f[0]);
            else
                glUniform1i(loc, static_cast<int>(v.f[0]));
            break;
        case Kind::Vec2:
            // Vectors and matrices are sent in the setter's size. If the shader declares another,
            // GL raises an error and keeps the old value.
            glUniform2f(loc, v.f[0], v.f[1]);
            break;
        case Kind::Vec4:
            glUniform4f(loc, v.f[0], v.f[1], v.f[2], v.f[3]);
            break;
        case Kind::Mat4:
            // ES 2.0 does not transpose on upload, so the sixteen floats must already run column
            // by column.
            glUniformMatrix4fv(loc, 1, GL_FALSE, v.f);
            break;
        case Kind::Texture:
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(v.unit));
            glBindTexture(GL_TEXTURE_2D, v.texture ? v.texture->getName() : 0);
            glUniform1i(loc, v.unit);
            break;
        }
    }
    // Noted after the sends. If the count noted is 5, the next apply of this state is short; one
    // setter call makes it 6 and everything is sent again.
    program->noteUniformsOf(_serial, _changes);
    // Code that binds a texture without choosing a unit would otherwise replace one of this
    // state's.
    glActiveTexture(GL_TEXTURE0);
}

// Zero is what GL gives a uniform at linking, so unset names read as in a fresh program. This
// covers the projection too, which the renderer therefore sends after applyTo().
void ProgramState::resetUnsetUniforms(GLProgram* program) const
{
    static const float zeros[16] = {};
    static const GLint intZeros[4] = {};
    for (const GLProgram::UniformInfo& info : program->getUniforms()) {
        if (info.location < 0 || _values.count(info.name)) continue;
        const GLint loc = info.location;
        // Arrays are reset in their first element only: the engine's shaders declare none.
        switch (info.type) {
        case GL_FLOAT:
            glUniform1fv(loc, 1, zeros);
            break;
        case GL_FLOAT_VEC2:
            glUniform2fv(loc, 1, zeros);
            break;
        case GL_FLOAT_VEC3:
            glUniform3fv(loc, 1, zeros);
            break;
        case GL_FLOAT_VEC4:
            glUniform4fv(loc, 1, zeros);
            break;
        case GL_FLOAT_MAT2:
            glUniformMatrix2fv(loc, 1, GL_FALSE, zeros);
            break;
        case GL_FLOAT_MAT3:
            glUniformMatrix3fv(loc, 1, GL_FALSE, zeros);
            break;
        case GL_FLOAT_MAT4:
            glUniformMatrix4fv(loc, 1, GL_FALSE, zeros);
            break;
        case GL_INT_VEC2:
        case GL_BOOL_VEC2:
            glUniform2iv(loc, 1, intZeros);
            break;
        case GL_INT_VEC3:
        case GL_BOOL_VEC3:
            glUniform3iv(loc, 1, intZeros);
            break;
        case GL_INT_VEC4:
        case GL_BOOL_VEC4:
            glUniform4iv(loc, 1, intZeros);
            break;
        default: // int, bool, samplers
            // Samplers take only the integer calls; zero points them at unit 0.
            glUniform1i(loc, 0);
            break;
        }
    }
}

} // namespace engine
