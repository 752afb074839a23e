#pragma once
// Shader helpers of the smear canvases: a program per owner and uniforms set through a node's
// program state.

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
class GLProgram;
class Node;
class ProgramState;
class Texture2D;
} // namespace engine

class GLProgramUtility {
public:
    // "%s%p" of the name and the pointer: a cache key no other owner shares.
    static std::string generatedUniqueGLProgramKey(const std::string& name, const void* pointer);
    // Makes a new program (every call; the cache is never asked first, and the engine links each pair
    // of texts once), logs a GL
    // error left behind, and stores the program in the program cache under cacheName, replacing an older
    // entry. Null (logged) when the program cannot be made.
    static engine::GLProgram* loadGLProgram(const char* vertexSource, const char* fragmentSource,
                                            const std::string& cacheName);
    // The shared state of the node's program, or null when the node (or its program) is missing.
    static engine::ProgramState* getGLProgramState(engine::Node* node);

    // Set a uniform on the node's program state; nothing happens when the node has no program.
    static void bindUniformInt(engine::Node* node, const std::string& name, int value);
    static void bindUniformFloat(engine::Node* node, const std::string& name, float value);
    static void bindUniformVec2(engine::Node* node, const std::string& name, const engine::Vec2& value);
    static void bindUniformVec4(engine::Node* node, const std::string& name, const engine::Color4F& value);
    static void bindUniformTexture(engine::Node* node, const std::string& name, engine::Texture2D* texture);
};
