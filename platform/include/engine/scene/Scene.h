#pragma once
// The root of a tree the director runs: sized to the design resolution, placed by its corner.

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    // A scene of the given size instead of the director's window size.
    static Scene* createWithSize(const Size& size);
    bool init() override;
    virtual bool initWithSize(const Size& size);

protected:
    Scene();
    ~Scene() override;
};

} // namespace engine
