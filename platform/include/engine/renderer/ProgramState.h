#pragma once
// The uniform values of one program, set by name: int, float, vec2, vec4, mat4 and textures on several
// units. There is exactly one state per program (GLProgram::getProgramState), shared by every node that
// draws with that program; two programs, even from the same shader texts, keep separate values.
//
// Values are kept here and sent to GL each time a draw with the program executes. A uniform never set
// reads 0, also when the compiled program is shared with programs of the same texts whose states did set
// it. Textures set here go to units 1, 2, ... in the order their names were first set; unit 0 belongs to
// the draw's own texture (u_texture).
//
// A vec2 marked per stamp (a brush stamp's place) is the exception: each queued draw takes the value it
// has when it is queued, so that draws differing only in it still go in one GL draw call (the renderer
// feeds it per vertex to a variant of the program, GLProgram::getStampVariant). It reads back as set.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class GLProgram;
class Texture2D;

class ProgramState : public Ref {
public:
    // The shared state of the program (null program: null).
    static ProgramState* getOrCreateWithGLProgram(GLProgram* program);
    // The shared state of a program in the program cache (null, logged, when there is none).
    static ProgramState* getOrCreateWithGLProgramName(const std::string& name);

    // What a drawing node draws with: its own state while that state's program is alive, else the state
    // of the built-in program of that name (null without a context).
    static ProgramState* resolveForDrawing(ProgramState* nodeState, const char* builtInProgramName);

    // The program; null once the program is gone.
    GLProgram* getGLProgram() const { return _program; }

    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec2(const std::string& name, float x, float y) { setUniformVec2(name, Vec2(x, y)); }
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    void setUniformVec4(const std::string& name, const Color4F& color)
    {
        setUniformVec4(name, color.r, color.g, color.b, color.a);
    }
    void setUniformMat4(const std::string& name, const Mat4& value);
    // The texture is retained while set; null clears the name's unit (samples read 0).
    void setUniformTexture(const std::string& name, Texture2D* texture);

    // The values as set (0 for a name never set): what the next draw sends to GL.
    int getUniformInt(const std::string& name) const;
    float getUniformFloat(const std::string& name) const;
    Vec2 getUniformVec2(const std::string& name) const;
    Color4F getUniformVec4(const std::string& name) const;
    Texture2D* getUniformTexture(const std::string& name) const;
    // The unit a texture name was given, or -1.
    int getTextureUnit(const std::string& name) const;
    bool hasUniform(const std::string& name) const { return _values.count(name) != 0; }

    // Marks (or unmarks) a vec2 uniform as per stamp; at most GLProgram::kMaxStampValues names (more are
    // logged and ignored).
    void setUniformPerStamp(const std::string& name, bool perStamp = true);
    bool isUniformPerStamp(const std::string& name) const;
    // The marked names in the order they were marked.
    const std::vector<std::string>& getPerStampUniforms() const { return _perStamp; }
    // Their values as getUniformVec2 reads them, x then y of each in that order, into out (room for
    // 2 * GLProgram::kMaxStampValues floats); the number of floats written. The renderer takes them per quad.
    int getPerStampValues(float* out) const;

    // Uses the program (its own, or a per-stamp variant of the same texts) and sends every value and
    // texture; the renderer calls it before a draw. Names the program does not have as uniforms are not sent.
    void applyTo(GLProgram* program);
    // A draw with this state is queued in the renderer's frame: its textures note it, and one set aside
    // comes back (Texture2D::restore).
    void noteTexturesQueued(uint64_t frame);

    ~ProgramState() override;

private:
    friend class GLProgram;
    explicit ProgramState(GLProgram* program);
    void detachProgram() { _program = nullptr; }
    // Sends 0 to the program's uniforms this state never set.
    void resetUnsetUniforms(GLProgram* program) const;

    enum class Kind {
        Int,
        Float,
        Vec2,
        Vec4,
        Mat4,
        Texture
    };
    struct Value {
        Kind kind = Kind::Float;
        float f[16] = {};
        int i = 0;
        Texture2D* texture = nullptr;
        int unit = -1;
    };
    Value& slot(const std::string& name, Kind kind);
    const Value* find(const std::string& name) const;

    GLProgram* _program = nullptr;
    std::map<std::string, Value> _values;
    std::vector<std::string> _perStamp;
    int _nextTextureUnit = 1;
    // Tells states apart on a shared GL program (an address may be reused).
    uint64_t _serial = 0;
    // Where the marked names' values live, in the order marked (null: never set); found again when the
    // names change or a value is added (a map keeps its values in place).
    mutable std::vector<const Value*> _perStampSlots;
    mutable bool _perStampSlotsFound = false;
    // Counts the changes of what applyTo sends (per-stamp values are not sent): a program that holds
    // this state's values after the same count is sent nothing again.
    uint64_t _changes = 1;
};

} // namespace engine
