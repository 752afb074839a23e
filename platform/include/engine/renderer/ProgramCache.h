#pragma once
// The program cache: programs by name. The built-in programs (GLProgram::kPositionTextureColor...) are
// compiled on first ask in the current context; a new entry under a name replaces the old one.
// When the GL context is destroyed every cached program goes with it (built-ins are made again later).

#include <string>

#include "engine/base/Map.h"
#include "engine/renderer/GLProgram.h"

namespace engine {

class ProgramCache {
public:
    static ProgramCache* getInstance();

    // Stores (retains) the program under the key, releasing an older one; null is ignored.
    void addGLProgram(GLProgram* program, const std::string& key);
    // The program under the key; a built-in name compiles its program on first ask. Null when unknown.
    GLProgram* getGLProgram(const std::string& key);
    void removeGLProgram(const std::string& key);
    void removeAllGLPrograms();
    size_t getProgramCount() const { return _programs.size(); }

    // Compiles every built-in program now (with a context).
    void loadDefaultGLPrograms();

private:
    ProgramCache();
    ~ProgramCache();
    GLProgram* buildDefault(const std::string& key);

    Map<std::string, GLProgram*> _programs;
};

} // namespace engine
