// The frame loop with many animated nodes: the scheduler, the actions and the draw traversal.

#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Every node moves and turns every frame, so each visit recomputes its transform.
Action* wander(int i)
{
    const float dx = static_cast<float>(10 + i % 40);
    return RepeatForever::create(Sequence::create(MoveBy::create(1.0f, Vec2(dx, 5)), RotateBy::create(0.5f, 45),
                                                  MoveBy::create(1.0f, Vec2(-dx, -5)), RotateBy::create(0.5f, -45),
                                                  nullptr));
}

Scene* animatedScene(int nodes)
{
    Scene* scene = Scene::create();
    for (int i = 0; i < nodes; ++i) {
        Node* node = Node::create();
        node->setContentSize(Size(32, 32));
        node->setPosition(static_cast<float>(i % 100) * 10, static_cast<float>(i / 100) * 10);
        scene->addChild(node);
        node->runAction(wander(i));
    }
    return scene;
}

void setCounters(benchmark::State& state, int nodes)
{
    const double frames = static_cast<double>(state.iterations());
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["node updates/s"] = benchmark::Counter(frames * nodes, benchmark::Counter::kIsRate);
}

// Director::mainLoop without a GL view: GL-thread queue, schedules, actions, visit, autorelease pool.
void BM_FrameLoop(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    Director* director = Director::getInstance();
    director->reset();
    director->runWithScene(animatedScene(nodes));
    director->mainLoop(kFrame); // the scene comes on stage
    for (auto _ : state) director->mainLoop(kFrame);
    // Every frame moves or turns every node; if one frame does not, the figure was of an idle scene.
    Node* probe = director->getRunningScene()->getChildren().front();
    const Vec2 position = probe->getPosition();
    const float rotation = probe->getRotation();
    director->mainLoop(kFrame);
    if (probe->getPosition() == position && probe->getRotation() == rotation) {
        state.SkipWithError("the nodes did not move");
    }
    setCounters(state, nodes);
    state.counters["transforms/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * nodes, benchmark::Counter::kIsRate);
    director->reset();
}
BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMillisecond);

// The action manager's pass alone, on the same nodes.
void BM_ActionPass(benchmark::State& state)
{
    const int nodes = static_cast<int>(state.range(0));
    Director* director = Director::getInstance();
    director->reset();
    director->runWithScene(animatedScene(nodes));
    director->mainLoop(kFrame);
    ActionManager* actions = director->getActionManager();
    for (auto _ : state) actions->update(kFrame);
    setCounters(state, nodes);
    director->reset();
}
BENCHMARK(BM_ActionPass)->Arg(10000)->Unit(benchmark::kMillisecond);

// The scheduler's pass alone: one per-frame update and one 0.25 s keyed timer per target.
void BM_SchedulerPass(benchmark::State& state)
{
    const int targets = static_cast<int>(state.range(0));
    Scheduler scheduler;
    std::vector<int> owners(static_cast<size_t>(targets));
    long calls = 0;
    for (int& owner : owners) {
        scheduler.scheduleUpdate(&owner, 0, false, [&calls](float) { ++calls; });
        scheduler.schedule([&calls](float) { ++calls; }, &owner, 0.25f, false, "tick");
    }
    for (auto _ : state) scheduler.update(kFrame);
    benchmark::DoNotOptimize(calls);
    setCounters(state, targets);
}
BENCHMARK(BM_SchedulerPass)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
