#pragma once
// A GL program compiled and linked from two shader texts, with the engine's fixed attribute slots.
//
// Vertex attributes (bound before linking, so every program reads the renderer's vertices the same way):
//   a_position (vec4, slot 0), a_color (vec4, slot 1, premultiplied, 0-1), a_texCoord (vec2, slot 2).
// Uniforms the renderer sets on every draw when the program has them:
//   u_projection (mat4: scene space to clip space), u_texture (sampler2D: the draw's texture, unit 0).
// The standard vertex shader takes vertices already transformed into scene space and passes on
// "v_fragmentColor" and "v_texCoord", so any fragment shader reading those two varyings pairs with it.
//
// Per-stamp variant: for vec2 uniforms that change from one quad to the next (a brush stamp's place), the
// renderer draws with a program derived from the same two texts in which each such uniform is a varying
// fed by the vertex attribute a_stamp<i> (slot 3 + i). A value constant over a quad interpolates exactly,
// so the variant draws what the uniform would, and many quads go in one draw call.
//
// Programs made from the same two texts in one context share one compiled GL program: each GLProgram
// keeps its own state (values), and a uniform its state never set still reads 0 (see ProgramState).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class ProgramState;

class GLProgram : public Ref {
public:
    enum VertexAttrib {
        kVertexAttribPosition = 0,
        kVertexAttribColor = 1,
        kVertexAttribTexCoord = 2,
        // Per-stamp values of a variant (see above): slots kVertexAttribStamp0 + i.
        kVertexAttribStamp0 = 3
    };
    // Per-stamp vec2 uniforms one variant carries at most.
    static constexpr int kMaxStampValues = 4;

    static constexpr const char* kAttributeNamePosition = "a_position";
    static constexpr const char* kAttributeNameColor = "a_color";
    static constexpr const char* kAttributeNameTexCoord = "a_texCoord";
    static constexpr const char* kAttributeNameStampPrefix = "a_stamp";
    static constexpr const char* kUniformNameProjection = "u_projection";
    static constexpr const char* kUniformNameTexture = "u_texture";

    // Names of the built-in programs in the program cache.
    // Texture times vertex colour: sprites, labels, particles.
    static constexpr const char* kPositionTextureColor = "engine.positionTextureColor";
    // As above, dropping fragments whose alpha is not above the float uniform "u_alphaValue" (stencils).
    static constexpr const char* kPositionTextureColorAlphaTest = "engine.positionTextureColorAlphaTest";
    // Vertex colour only: colour layers and line drawing.
    static constexpr const char* kPositionColor = "engine.positionColor";

    // The standard vertex shader for already-transformed vertices, and the fragment shaders of the
    // built-in programs.
    static const char* getStandardVertexShader();
    static const char* getPositionTextureColorFragmentShader();
    static const char* getPositionTextureColorAlphaTestFragmentShader();
    static const char* getPositionColorFragmentShader();
    // The texture-only variant's pair (getTextureOnlyVariant).
    static const char* getPositionTextureVertexShader();
    static const char* getPositionTextureFragmentShader();

    // An autoreleased program, or null when a shader does not compile or the program does not link (the
    // GL info log is logged) or no context is current. The GL error state is read and logged afterwards.
    static GLProgram* createWithByteArrays(const char* vertexShader, const char* fragmentShader);
    bool initWithByteArrays(const char* vertexShader, const char* fragmentShader);

    // The GL program name (0 when not valid).
    unsigned int getProgram() const;
    // Whether the program was linked in the GL context that is alive now.
    bool isValid() const;
    // Makes the program current (with a context).
    void use();

    // The location of an active uniform or attribute, or -1.
    int getUniformLocation(const std::string& name) const;
    int getAttribLocation(const std::string& name) const;

    // An active uniform as GL reports it: type (GL_FLOAT_VEC2, GL_SAMPLER_2D...) and array size.
    struct UniformInfo {
        std::string name;
        unsigned int type = 0;
        int size = 0;
        int location = -1;
    };
    const std::vector<UniformInfo>& getUniforms() const { return _uniforms; }
    const UniformInfo* findUniform(const std::string& name) const;

    // What a program built from the standard vertex shader and a built-in fragment text writes: the
    // texture times the vertex colour, the vertex colour alone, or anything else (every other text).
    // The renderer leaves out draws of the first two that cannot change a pixel.
    enum class Output {
        Other,
        TextureTimesColor,
        Color
    };
    Output getOutput() const { return _output; }
    // Whether vertices go through the standard vertex shader (the renderer's projection, nothing else).
    bool hasStandardVertexShader() const;

    // The compile or link log of the last init ("" after success without warnings).
    const std::string& getInfoLog() const { return _infoLog; }

    // The one program state of this program (made on first ask, lives as long as the program).
    ProgramState* getProgramState();

    // Records that the state (by its serial) is about to send its values; true when another state sent
    // the last ones to the shared GL program, whose uniforms the new state did not set must then be reset.
    bool takeUniformsFor(uint64_t stateSerial);
    // Whether the shared GL program holds what the state (serial) sent after that many changes of its
    // values, so that nothing needs sending again; and the record of a state having sent them.
    bool holdsUniformsOf(uint64_t stateSerial, uint64_t stateChanges) const;
    void noteUniformsOf(uint64_t stateSerial, uint64_t stateChanges);
    // GL programs compiled and linked since start (shared ones once).
    static uint64_t getLinkedProgramCount();

    // The variant in which the named vec2 uniforms (at most kMaxStampValues, in this order) are per-stamp
    // attributes. Compiled on first ask and kept with the program (a new list replaces it); null when the
    // texts do not declare each name as a plain "uniform vec2 name;" or the variant does not build.
    GLProgram* getStampVariant(const std::vector<std::string>& names);
    // For a texture-times-colour program: the one that writes the texture alone, which draws the same
    // pixels where every vertex colour is opaque white. Compiled on first ask and kept with the program;
    // null for any other program or when it does not build.
    GLProgram* getTextureOnlyVariant();

    GLProgram();
    ~GLProgram() override;

private:
    struct Linked;
    unsigned int compileShader(unsigned int type, const char* source);
    bool link(const char* vertexShader, const char* fragmentShader);
    void readActiveUniforms();

    // The compiled program, shared with the other programs of the same texts.
    std::shared_ptr<Linked> _linked;
    unsigned int _program = 0;
    uint64_t _contextGeneration = 0;
    std::string _vertexSource;
    std::string _fragmentSource;
    Output _output = Output::Other;
    GLProgram* _stampVariant = nullptr;
    GLProgram* _textureOnlyVariant = nullptr;
    bool _textureOnlyVariantFailed = false;
    std::vector<std::string> _stampVariantNames;
    // Set when the variant for _stampVariantNames cannot be made, so that it is not tried every draw.
    bool _stampVariantFailed = false;
    std::vector<UniformInfo> _uniforms;
    std::string _infoLog;
    ProgramState* _state = nullptr;
};

} // namespace engine
