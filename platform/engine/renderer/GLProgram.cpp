/*
 * Compiles, links and describes GL ES programs, and keeps one linked GL program per pair of shader
 * texts, shared by the GLProgram objects that use the pair. initWithByteArrays() looks the pair up
 * in a process-wide table, calls link() when no usable entry is found, then records the active
 * uniforms. Because uniform values live in the shared GL program, Linked also remembers which
 * ProgramState last sent its values. The two variant getters build further GLPrograms through the
 * same route and keep them, failures included. A program belongs to one context generation and
 * stops being valid when the renderer's generation moves on.
 */
#include "engine/renderer/GLProgram.h"

#include <GLES2/gl2.h>

#include <map>
#include <regex>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/Renderer.h"

namespace engine {

namespace {

// Pairs with the fragment texts below that read the varyings it writes. It declares them lowp and
// highp while those fragments default to mediump, which GLSL ES allows: type and name must agree
// between the stages, precision need not.
const char* const kStandardVertexShader = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying lowp vec4 v_fragmentColor;
varying highp vec2 v_texCoord;
void main()
{
    gl_Position = u_projection * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kPositionTextureColorFragment = R"(
precision mediump float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

// The texture-times-colour program with the colour left out: where every vertex colour is opaque white the
// product is the texel itself, and the software rasteriser shades a fragment that reads no colour for less.
const char* const kPositionTextureVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying highp vec2 v_texCoord;
void main()
{
    gl_Position = u_projection * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const kPositionTextureFragment = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// The test looks at the texel's own alpha, before the vertex colour is multiplied in, so fading a
// node through its vertex colour does not change which fragments survive. The limit itself is
// discarded too: with u_alphaValue 0.5, a texel of alpha 0.5 is dropped.
const char* const kPositionTextureColorAlphaTestFragment = R"(
precision mediump float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
void main()
{
    vec4 color = texture2D(u_texture, v_texCoord);
    if (color.a <= u_alphaValue) discard;
    gl_FragColor = v_fragmentColor * color;
}
)";

const char* const kPositionColorFragment = R"(
precision mediump float;
varying vec4 v_fragmentColor;
void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

std::string shaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating zero, so a length of 1 is an empty log.
    if (length <= 1) return "";
    std::vector<char> text(static_cast<size_t>(length));
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return std::string(text.data());
}

std::string programLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) return "";
    std::vector<char> text(static_cast<size_t>(length));
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return std::string(text.data());
}

bool isIdentifier(const std::string& name)
{
    // The name is pasted unescaped into regular expressions and shader text, so nothing but a
    // plain identifier may pass. Static because compiling a regex is costly.
    static const std::regex identifier("[A-Za-z_][A-Za-z0-9_]*");
    return std::regex_match(name, identifier);
}

// The texts of the per-stamp variant: in the fragment text each "uniform [precision] vec2 name;" becomes a
// varying of the same precision; the vertex text declares the attribute and the varying and copies one into
// the other first thing in main. False when a text does not have that form.
bool deriveStampTexts(const std::vector<std::string>& names, std::string& vertex, std::string& fragment)
{
    // The match ends just behind the opening brace of main, which is where the copies have to go.
    static const std::regex vertexMain(R"(\bvoid\s+main\s*\(\s*(void)?\s*\)\s*\{)");
    std::string declarations;
    std::string copies;
    // Position i in names decides the attribute, so the caller has to feed its values in the same
    // order. For "uniform mediump vec2 u_shift;" as the first name, the fragment gets "varying
    // mediump vec2 u_shift;", the vertex text declares attribute number 0 and that varying, and
    // main starts with u_shift taking the attribute's value. A name listed twice finds its
    // declaration already turned into a varying.
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (!isIdentifier(name)) return false;
        const std::regex uniform(R"(\buniform\s+((lowp|mediump|highp)\s+)?vec2\s+)" + name + R"(\s*;)");
        std::smatch found;
        if (!std::regex_search(fragment, found, uniform)) return false;
        // Holds the precision word with its trailing space, or nothing when the uniform names
        // none, so it can be put straight in front of "vec2".
        const std::string precision = found[1].str();
        fragment.replace(static_cast<size_t>(found.position(0)), static_cast<size_t>(found.length(0)),
                         "varying " + precision + "vec2 " + name + ";");
        // The vertex text must not know the name already.
        if (std::regex_search(vertex, std::regex("\\b" + name + "\\b"))) return false;
        const std::string attribute = GLProgram::kAttributeNameStampPrefix + std::to_string(i);
        declarations += "attribute vec2 " + attribute + ";\nvarying " + precision + "vec2 " + name + ";\n";
        copies += "\n    " + name + " = " + attribute + ";";
    }
    std::smatch main;
    if (!std::regex_search(vertex, main, vertexMain)) return false;
    const auto at = static_cast<size_t>(main.position(0));
    const auto body = at + static_cast<size_t>(main.length(0));
    // The vertex text is rebuilt only here, after the loop, so the name checks above run against
    // the text as it was passed in. The declarations go in front of main and the copies behind its
    // brace. The fragment, in contrast, may be partly rewritten when false is returned, so callers
    // pass copies.
    vertex = vertex.substr(0, at) + declarations + vertex.substr(at, body - at) + copies + vertex.substr(body);
    return true;
}

// Counts successful links over the whole process. It does not go down when a program is deleted.
uint64_t gLinkedPrograms = 0;

} // namespace

// One linked GL program of a context; deleted with the last GLProgram that uses it.
struct GLProgram::Linked {
    unsigned int name = 0;
    // The context generation the name was created in; the name means nothing in another one.
    uint64_t generation = 0;
    std::string infoLog;
    // Serial of the ProgramState that last claimed the program through takeUniformsFor(); 0 while
    // none has. It sits here and not in GLProgram because objects sharing the link overwrite each
    // other's uniforms.
    uint64_t lastStateSerial = 0;
    // The changes of that state's values its last send included (0: nothing sent yet).
    uint64_t lastStateChanges = 0;

    ~Linked()
    {
        // After a context change the old program is gone and the same number may name a new one,
        // so a name of another generation must not be deleted. GL calls also need a current
        // context.
        if (name && generation == Renderer::getContextGeneration() && Renderer::isContextCurrent())
            glDeleteProgram(name);
    }
};

namespace {

using LinkedKey = std::pair<std::string, std::string>;

// Keyed by the full text of both shaders. The values are weak_ptr<void>, so a reader has to cast
// the locked pointer back to Linked. Entries outlive their program until the next new link sweeps
// them out.
std::map<LinkedKey, std::weak_ptr<void>>& linkedPrograms()
{
    static std::map<LinkedKey, std::weak_ptr<void>> programs;
    return programs;
}

} // namespace

const char* GLProgram::getStandardVertexShader()
{
    return kStandardVertexShader;
}

const char* GLProgram::getPositionTextureColorFragmentShader()
{
    return kPositionTextureColorFragment;
}

const char* GLProgram::getPositionTextureColorAlphaTestFragmentShader()
{
    return kPositionTextureColorAlphaTestFragment;
}

const char* GLProgram::getPositionColorFragmentShader()
{
    return kPositionColorFragment;
}

const char* GLProgram::getPositionTextureVertexShader()
{
    return kPositionTextureVertex;
}

const char* GLProgram::getPositionTextureFragmentShader()
{
    return kPositionTextureFragment;
}

GLProgram::GLProgram() = default;

GLProgram::~GLProgram()
{
    safeRelease(_stampVariant);
    safeRelease(_textureOnlyVariant);
    if (_state) {
        // The state was built with a pointer to this program. It is detached before the release
        // because another holder may keep the state alive after the program is gone.
        _state->detachProgram();
        _state->release();
        _state = nullptr;
    }
    _linked.reset();
}

GLProgram* GLProgram::createWithByteArrays(const char* vertexShader, const char* fragmentShader)
{
    return engine::createWith(new GLProgram(), &GLProgram::initWithByteArrays, vertexShader, fragmentShader);
}

unsigned int GLProgram::compileShader(unsigned int type, const char* source)
{
    GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    std::string text = shaderLog(shader);
    // The log is kept for shaders that compile as well, so warnings reach _infoLog.
    if (!text.empty()) _infoLog += text;
    if (compiled != GL_TRUE) {
        log("GLProgram: the %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
            text.empty() ? "(no log)" : text.c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// May be called again on the same object. When it fails, the program, texts and variants it held
// stay in place; only _infoLog has been replaced.
bool GLProgram::initWithByteArrays(const char* vertexShader, const char* fragmentShader)
{
    _infoLog.clear();
    if (!vertexShader || !fragmentShader) {
        log("GLProgram::initWithByteArrays: a shader text is missing");
        return false;
    }
    // Checked before the table lookup, so even an already linked pair is refused without a current
    // context: reading the uniforms below needs GL.
    if (!Renderer::isContextCurrent()) {
        log("GLProgram::initWithByteArrays: no GL context is current");
        return false;
    }
    const LinkedKey key(vertexShader, fragmentShader);
    auto& programs = linkedPrograms();
    std::shared_ptr<Linked> linked;
    auto found = programs.find(key);
    if (found != programs.end()) {
        linked = std::static_pointer_cast<Linked>(found->second.lock());
        // An entry can be alive yet belong to an earlier context, held by a GLProgram that was not
        // built again. It is let go here, and the fresh link replaces it in the table.
        if (linked && linked->generation != Renderer::getContextGeneration()) linked.reset();
    }
    if (!linked) {
        if (!link(vertexShader, fragmentShader)) return false;
        linked = _linked;
        programs[key] = linked;
        // Entries of programs gone are dropped as new ones come.
        for (auto it = programs.begin(); it != programs.end();) it = it->second.expired() ? programs.erase(it) : ++it;
    }
    _linked = linked;
    _program = linked->name;
    _contextGeneration = linked->generation;
    // Restores the log of the original link, so an object that found its program in the table
    // reports the same text as the one that linked it.
    _infoLog = linked->infoLog;
    _vertexSource = vertexShader;
    _fragmentSource = fragmentShader;
    _output = Output::Other;
    // These compare the characters, not the addresses, so a caller's own copy of a built-in text
    // is recognised too. The alpha-test program stays Other, and so does the texture-only pair,
    // which therefore offers no texture-only variant of its own.
    if (_vertexSource == kStandardVertexShader) {
        if (_fragmentSource == kPositionTextureColorFragment) _output = Output::TextureTimesColor;
        if (_fragmentSource == kPositionColorFragment) _output = Output::Color;
    }
    // The variants were derived from the previous texts or context, and a remembered failure says
    // nothing about the new ones.
    safeRelease(_stampVariant);
    safeRelease(_textureOnlyVariant);
    _textureOnlyVariantFailed = false;
    _stampVariantNames.clear();
    _stampVariantFailed = false;
    readActiveUniforms();
    return true;
}

// Sets _linked on success and leaves it untouched otherwise. The caller registers the result in
// the table.
bool GLProgram::link(const char* vertexShader, const char* fragmentShader)
{
    GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexShader);
    // With no vertex shader the fragment shader is not compiled, so the log tells of the first
    // failure alone.
    GLuint fragment = vertex ? compileShader(GL_FRAGMENT_SHADER, fragmentShader) : 0;
    GLuint program = 0;
    bool linked = false;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Fixed slots: the renderer feeds every program the same way.
        glBindAttribLocation(program, kVertexAttribPosition, kAttributeNamePosition);
        glBindAttribLocation(program, kVertexAttribColor, kAttributeNameColor);
        glBindAttribLocation(program, kVertexAttribTexCoord, kAttributeNameTexCoord);
        for (int i = 0; i < kMaxStampValues; ++i)
            glBindAttribLocation(program, static_cast<GLuint>(kVertexAttribStamp0 + i),
                                 (kAttributeNameStampPrefix + std::to_string(i)).c_str());
        glLinkProgram(program);
        GLint status = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &status);
        linked = status == GL_TRUE;
        std::string text = programLog(program);
        if (!text.empty()) _infoLog += text;
        if (!linked) log("GLProgram: the program does not link: %s", text.empty() ? "(no log)" : text.c_str());
    }
    // Attached shaders are only marked here; GL frees them when the program goes. When nothing was
    // linked they are freed at once.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);

    // Reports an error left in GL's queue without deciding the result, which rests on the link
    // status alone.
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) log("OpenGL error 0x%04X in GLProgram::initWithByteArrays", error);

    if (!linked) {
        if (program) glDeleteProgram(program);
        return false;
    }
    ++gLinkedPrograms;
    auto made = std::make_shared<Linked>();
    made->name = program;
    made->generation = Renderer::getContextGeneration();
    made->infoLog = _infoLog;
    _linked = std::move(made);
    return true;
}

// Claims the shared program for a state and tells whether another state's values may be in it.
// With serials 3, 3, 5 on a new program the answers are false, false, true: the first claim finds
// the program untouched, the second finds its own values.
bool GLProgram::takeUniformsFor(uint64_t stateSerial)
{
    if (!_linked || _linked->lastStateSerial == stateSerial) return false;
    const bool other = _linked->lastStateSerial != 0;
    _linked->lastStateSerial = stateSerial;
    return other;
}

// Tells whether sending can be skipped. A change count of 0 stands for nothing sent, so it never
// matches.
bool GLProgram::holdsUniformsOf(uint64_t stateSerial, uint64_t stateChanges) const
{
    return _linked && stateChanges != 0 && _linked->lastStateSerial == stateSerial &&
           _linked->lastStateChanges == stateChanges;
}

// Ignored unless the state is the last one that claimed the program, so takeUniformsFor() has to
// come first.
void GLProgram::noteUniformsOf(uint64_t stateSerial, uint64_t stateChanges)
{
    if (!_linked || _linked->lastStateSerial != stateSerial) return;
    _linked->lastStateChanges = stateChanges;
}

uint64_t GLProgram::getLinkedProgramCount()
{
    return gLinkedPrograms;
}

void GLProgram::readActiveUniforms()
{
    _uniforms.clear();
    GLint count = 0, maxLength = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::vector<char> name(static_cast<size_t>(maxLength > 0 ? maxLength : 1) + 1);
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(_program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &size, &type,
                           name.data());
        UniformInfo info;
        // The length GL returns leaves out the terminating zero, so exactly the name is copied.
        info.name.assign(name.data(), static_cast<size_t>(length));
        // Arrays are reported as "name[0]"; they are set by their plain name.
        if (info.name.size() > 3 && info.name.compare(info.name.size() - 3, 3, "[0]") == 0)
            info.name.resize(info.name.size() - 3);
        info.type = type;
        info.size = size;
        // Asked with the shortened name: for an array, GL answers with the location of its first
        // element.
        info.location = glGetUniformLocation(_program, info.name.c_str());
        _uniforms.push_back(info);
    }
}

// Gives 0 once the context generation has changed, so a stale name does not reach GL.
unsigned int GLProgram::getProgram() const
{
    return isValid() ? _program : 0;
}

bool GLProgram::isValid() const
{
    return _program != 0 && _contextGeneration == Renderer::getContextGeneration();
}

// Does nothing for a stale program or without a current context; the program used before then
// stays in use.
void GLProgram::use()
{
    if (isValid() && Renderer::isContextCurrent()) glUseProgram(_program);
}

const GLProgram::UniformInfo* GLProgram::findUniform(const std::string& name) const
{
    for (const UniformInfo& info : _uniforms)
        if (info.name == name) return &info;
    return nullptr;
}

// Answered from the list read after linking, so it needs no current context. Unknown names give
// -1, which glUniform calls ignore.
int GLProgram::getUniformLocation(const std::string& name) const
{
    const UniformInfo* info = findUniform(name);
    return info ? info->location : -1;
}

int GLProgram::getAttribLocation(const std::string& name) const
{
    if (!isValid() || !Renderer::isContextCurrent()) return -1;
    return glGetAttribLocation(_program, name.c_str());
}

// Created at the first request and owned by this program; a caller that keeps it must retain it.
ProgramState* GLProgram::getProgramState()
{
    if (!_state) _state = new ProgramState(this);
    return _state;
}

bool GLProgram::hasStandardVertexShader() const
{
    return _vertexSource == kStandardVertexShader;
}

// Returns null unless this is exactly the standard texture-times-colour program. The variant
// belongs to this object, but since its texts are constants, the table gives all such variants of
// a context one GL program. A failed build is remembered until the next initWithByteArrays(), so a
// draw loop does not compile again every frame.
GLProgram* GLProgram::getTextureOnlyVariant()
{
    if (_output != Output::TextureTimesColor || !isValid()) return nullptr;
    if (_textureOnlyVariant && _textureOnlyVariant->isValid()) return _textureOnlyVariant;
    if (_textureOnlyVariantFailed) return nullptr;
    safeRelease(_textureOnlyVariant);
    auto* variant = new GLProgram();
    if (!variant->initWithByteArrays(kPositionTextureVertex, kPositionTextureFragment)) {
        delete variant;
        _textureOnlyVariantFailed = true;
        return nullptr;
    }
    _textureOnlyVariant = variant;
    return _textureOnlyVariant;
}

GLProgram* GLProgram::getStampVariant(const std::vector<std::string>& names)
{
    if (!isValid() || names.empty() || names.size() > static_cast<size_t>(kMaxStampValues)) return nullptr;
    // The order counts: the same names in another order give other attribute slots and so another
    // variant.
    if (names == _stampVariantNames) {
        if (_stampVariant && _stampVariant->isValid()) return _stampVariant;
        if (_stampVariantFailed) return nullptr;
    }
    // One variant is kept at a time, so asking for other names releases the one returned before.
    // The failure mark is set ahead of the work and lifted at the end, which makes each early
    // return below count as a remembered failure.
    safeRelease(_stampVariant);
    _stampVariantNames = names;
    _stampVariantFailed = true;
    std::string vertex = _vertexSource;
    std::string fragment = _fragmentSource;
    if (!deriveStampTexts(names, vertex, fragment)) {
        log("GLProgram: no per-stamp variant for \"%s\": a name is not a plain vec2 uniform of the texts",
            names.front().c_str());
        return nullptr;
    }
    auto* variant = new GLProgram();
    if (!variant->initWithByteArrays(vertex.c_str(), fragment.c_str())) {
        delete variant;
        return nullptr;
    }
    _stampVariant = variant;
    _stampVariantFailed = false;
    return _stampVariant;
}

} // namespace engine
