// Cost of one finger's began and ended as the scene grows: the dispatcher ranks the scene graph afresh
// for every event instead of caching the draw order.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/TouchInput.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// A scene of `nodes` nodes, eight children to a parent, every `listenerEvery`-th node with a listener
// that refuses the touch (so every listener is asked).
void touchDispatch(benchmark::State& state)
{
    const int nodeCount = static_cast<int>(state.range(0));
    const int listenerEvery = static_cast<int>(state.range(1));
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60.0f); // the scene comes on stage at the next frame
    long asked = 0;
    std::vector<Node*> nodes{scene};
    for (int i = 0; i < nodeCount; ++i) {
        Node* node = Node::create();
        nodes[static_cast<size_t>(i) / 8]->addChild(node, i % 3 - 1);
        nodes.push_back(node);
        if (i % listenerEvery == 0) {
            auto* listener = EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [&asked](Touch*, Event*) {
                ++asked;
                return false;
            };
            director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        }
    }
    AutoreleasePool::getInstance().drain();

    const intptr_t id = 1;
    const Vec2 at(10, 10);
    for (auto _ : state) {
        dispatchTouches(EventTouch::EventCode::BEGAN, 1, &id, &at);
        dispatchTouches(EventTouch::EventCode::ENDED, 1, &id, &at);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    // Proves the listeners were on stage and heard: listeners asked per began.
    state.counters["asked"] = static_cast<double>(asked) / static_cast<double>(state.iterations());
    director->reset();
    AutoreleasePool::getInstance().drain();
}

} // namespace

BENCHMARK(touchDispatch)->ArgsProduct({{64, 512, 4096}, {1, 16}});

BENCHMARK_MAIN();
