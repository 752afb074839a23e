#pragma once
// The maker's logo: the layout "Zembra.csb" plays its animation "in" once, then the completion
// function runs.

#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
namespace editor {
class Timeline;
}
} // namespace engine

class ZembraLoadingScene : public engine::Layer {
public:
    static const char* const kLayoutFile;

    // A new scene holding the logo layer, or null.
    static engine::Scene* create(std::function<void()> done);
    virtual bool initWithDone(std::function<void()> done);

protected:
    ZembraLoadingScene();
    ~ZembraLoadingScene() override;

    // Runs the completion function once.
    void finish();

    engine::Node* m_pLayout = nullptr;
    engine::editor::Timeline* m_pTimeline = nullptr;
    std::function<void()> m_done;
};
