// Skeletons with 40 slots updated and drawn per second in a 640 x 960 frame on the headless stage
// (Mesa's software renderer): a whole frame per iteration (animation update and mixing, world
// transforms, vertex building and batching, GL draw, glFinish). A second figure poses the same
// skeleton without drawing, to tell the runtime's own cost from the pixels.
//
// The creature: a root with four limbs of ten bones, one slot per bone; per limb eight regions, a mesh
// and a weighted mesh over the last two bones, all on one 64 x 64 page. Its looping animation turns every
// bone and tints four slots; every skeleton starts at another time.

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/stage/HeadlessStage.h"
#include "skeleton/AnimationState.h"
#include "skeleton/AnimationStateData.h"
#include "skeleton/Atlas.h"
#include "skeleton/Bone.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonReader.h"

using namespace engine;
using namespace engine::skeleton;

namespace {

// Slots number kLimbs * kBonesPerLimb, since the root has none, and skeletonsPerSecond checks for
// that product. A limb needs at least six bones, because the code names bones ending in _3 and _5.
constexpr int kLimbs = 4;
constexpr int kBonesPerLimb = 10;
constexpr float kFrame = 1.0f / 60.0f;

// Regions run row by row, four to a row: r5 lands at 16,16. creaturePage numbers its tiles the
// same way.
std::string creatureAtlas()
{
    std::string text = "salon-atlas 1\npage creature.png size=64x64\n";
    for (int i = 0; i < 16; ++i)
        text += "region r" + std::to_string(i) + " at=" + std::to_string(i % 4 * 16) + "," +
                std::to_string(i / 4 * 16) + " size=16x16\n";
    return text;
}

// Builds one attachment whose name is also its slot's name. Only the weighted form uses bone and
// tip; the plain mesh ignores them.
std::string meshJson(const std::string& slot, const std::string& image, bool weighted, const std::string& bone,
                     const std::string& tip)
{
    // Two rows of four vertices along the bone.
    std::string uvs, vertices, weights, triangles;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Columns lie at x 0, 6, 12 and 18, with u going from 0 to 1. Row 0 holds vertices 0
            // to 3 at y 5, row 1 holds 4 to 7 at y -5.
            float u = column / 3.0f, v = static_cast<float>(row);
            float x = column * 6.0f, y = row ? -5.0f : 5.0f;
            uvs += (uvs.empty() ? "" : ", ") + std::to_string(u) + ", " + std::to_string(v);
            vertices += (vertices.empty() ? "" : ", ") + std::to_string(x) + ", " + std::to_string(y);
            // The pull passes from bone to tip along the strip: tip's share is 0, 1/3, 2/3, 1 and
            // bone gets the rest, so each pair adds up to one.
            float share = column / 3.0f;
            // Each position is relative to its own bone. The tip starts 12 units along its parent,
            // so x 18 on bone becomes 6 on tip.
            weights += std::string(weights.empty() ? "" : ", ") + "[{\"bone\": \"" + bone + "\", \"position\": [" +
                       std::to_string(x) + ", " + std::to_string(y) + "], \"weight\": " + std::to_string(1 - share) +
                       "}, {\"bone\": \"" + tip + "\", \"position\": [" + std::to_string(x - 12) + ", " +
                       std::to_string(y) + "], \"weight\": " + std::to_string(share) + "}]";
        }
    }
    for (int column = 0; column < 3; ++column) {
        // Each cell between two columns gives two triangles sharing the diagonal a-c. Column 1
        // yields 1, 2, 6 and 6, 5, 1.
        int a = column, b = column + 1, c = column + 5, d = column + 4;
        triangles += (triangles.empty() ? "" : ", ") + std::to_string(a) + ", " + std::to_string(b) + ", " +
                     std::to_string(c) + ", " + std::to_string(c) + ", " + std::to_string(d) + ", " + std::to_string(a);
    }
    // This shared head ends in a comma, so both returns below must add their own fields and the
    // closing brace.
    std::string json = "{\"slot\": \"" + slot + "\", \"name\": \"" + slot + "\", \"image\": \"" + image +
                       "\", \"uvs\": [" + uvs + "], \"triangles\": [" + triangles + "], ";
    if (weighted) return json + "\"type\": \"weightedMesh\", \"weights\": [" + weights + "]}";
    return json + "\"type\": \"mesh\", \"vertices\": [" + vertices + "]}";
}

std::string creatureJson()
{
    // Root is already in the list, so later bones can always start with a comma; the other lists
    // test for empty first. Parents are written before their children.
    std::string bones = "{\"name\": \"root\"}";
    std::string slots, attachments, timelines, colours;
    for (int limb = 0; limb < kLimbs; ++limb) {
        for (int i = 0; i < kBonesPerLimb; ++i) {
            std::string name = "b" + std::to_string(limb) + "_" + std::to_string(i);
            std::string parent = i == 0 ? "root" : "b" + std::to_string(limb) + "_" + std::to_string(i - 1);
            // Limbs leave the root at 45, 135, 225 and 315 degrees. Each further bone turns 8
            // degrees from its parent, so a limb curls even at rest.
            float turn = i == 0 ? limb * 90.0f + 45.0f : 8.0f;
            bones += ", {\"name\": \"" + name + "\", \"parent\": \"" + parent + "\", \"position\": [" +
                     std::to_string(i == 0 ? 0 : 12) + ", 0], \"rotation\": " + std::to_string(turn) + "}";
            slots += std::string(slots.empty() ? "" : ", ") + "{\"name\": \"" + name + "\", \"bone\": \"" + name +
                     "\", \"attachment\": \"" + name + "\"}";
            // Forty slots share sixteen regions, so the index wraps: limb 1, bone 6 gives 16 and
            // takes r0 again.
            std::string image = "r" + std::to_string((limb * kBonesPerLimb + i) % 16);
            std::string attachment;
            if (i == kBonesPerLimb - 2) {
                attachment = meshJson(name, image, false, name, name);
            } else if (i == kBonesPerLimb - 1) {
                std::string before = "b" + std::to_string(limb) + "_" + std::to_string(i - 1);
                attachment = meshJson(name, image, true, before, name);
            } else {
                attachment = "{\"slot\": \"" + name + "\", \"name\": \"" + name + "\", \"image\": \"" + image +
                             "\", \"position\": [6, 0], \"size\": [14, 14]}";
            }
            attachments += (attachments.empty() ? "" : ", ") + attachment;
            // The turn peaks at half a second, from 10 degrees on a limb's first bone to 19 on its
            // last. First and last keys are equal, so the loop closes without a jump.
            timelines +=
                std::string(timelines.empty() ? "" : ", ") + "{\"bone\": \"" + name +
                "\", \"rotation\": [{\"time\": 0, \"value\": 0}, {\"time\": 0.5, \"value\": " + std::to_string(10 + i) +
                ", \"curve\": [0.25, 0, 0.75, 1]}, {\"time\": 1, \"value\": 0}]}";
        }
        std::string tinted = "b" + std::to_string(limb) + "_3";
        colours += std::string(colours.empty() ? "" : ", ") + "{\"slot\": \"" + tinted +
                   "\", \"color\": [{\"time\": 0, \"value\": \"ffffffff\"}, {\"time\": 0.5, \"value\": "
                   "\"ff8080c0\"}, {\"time\": 1, \"value\": \"ffffffff\"}]}";
    }
    return "{\"salonSkeleton\": 1, \"bones\": [" + bones + "], \"slots\": [" + slots +
           "], \"skins\": [{\"name\": \"default\", \"attachments\": [" + attachments +
           "]}], \"animations\": [{\"name\": \"sway\", \"bones\": [" + timelines + "], \"slots\": [" + colours + "]}]}";
}

// A 64 x 64 page of sixteen soft-edged tiles in different colours.
Texture2D* creaturePage()
{
    std::vector<unsigned char> pixels(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            unsigned char* p = pixels.data() + (y * 64 + x) * 4;
            // Gives the index of the atlas region covering the pixel: x 20, y 35 is tile 9, and r9
            // starts at 16,32.
            int tile = y / 16 * 4 + x / 16;
            // Doubling the offset puts the centre between the two middle pixels, so dx and dy take
            // odd values from -15 to 15. Pixels inside the circle are opaque, the corners get
            // alpha 96.
            int dx = x % 16 * 2 - 15, dy = y % 16 * 2 - 15;
            // The colour sums stay within a byte up to tile 15, which gives 240 here and 80 in the
            // next channel.
            p[0] = static_cast<unsigned char>(60 + tile * 12);
            p[1] = static_cast<unsigned char>(200 - tile * 8);
            p[2] = static_cast<unsigned char>(90 + (tile * 37) % 150);
            p[3] = dx * dx + dy * dy < 15 * 15 ? 255 : 96;
        }
    }
    Image image;
    image.initWithRawData(pixels.data(), pixels.size(), 64, 64, 8);
    return TextureCache::getInstance()->addImage(&image, "bench creature page");
}

// The creature's data, its page through loader (null: no texture).
SkeletonData* readCreature(const Atlas::TextureLoader& loader)
{
    Atlas* atlas = Atlas::createWithText(creatureAtlas(), "", loader);
    SkeletonReader reader(atlas);
    return reader.readText(creatureJson(), "creature");
}

void skeletonsPerSecond(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    HeadlessStage stage(640, 960);
    if (!stage.isReady()) {
        // SkipWithError only marks the run as failed, so the function has to return by itself.
        state.SkipWithError(("no headless stage: " + stage.getFailureReason()).c_str());
        return;
    }
    Texture2D* page = creaturePage();
    SkeletonData* data = readCreature([page](const std::string&) { return page; });
    if (!data || data->getSlots().size() != kLimbs * kBonesPerLimb) {
        state.SkipWithError("the creature did not read");
        return;
    }
    Scene* scene = Scene::create();
    // The fixed seed repeats the same scene from run to run, keeping the figures comparable. The
    // shift below drops the low bits, which repeat soonest in such a generator.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::vector<SkeletonAnimation*> creatures;
    for (int i = 0; i < count; ++i) {
        SkeletonAnimation* creature = SkeletonAnimation::createWithData(data);
        // Keeps positions at least 60 units inside the frame: x from 60 to 579, y from 60 to 899.
        creature->setPosition(static_cast<float>(60 + next() % 520), static_cast<float>(60 + next() % 840));
        creature->setScale(0.6f + static_cast<float>(next() % 50) / 100.0f);
        creature->setAnimation(0, "sway", true)->setTime(static_cast<float>(next() % 1000) / 1000.0f);
        scene->addChild(creature);
        creatures.push_back(creature);
    }
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    // One untimed frame with a glFinish gets first-frame work and queued GL commands out of the
    // way before the clock starts.
    stage.step();
    glFinish();

    uint64_t drawCalls = director->getRenderer()->getDrawCallCount();
    for (auto _ : state) {
        stage.step(1, kFrame);
        glFinish();
    }
    // Read before the extra step below, so the difference covers the timed frames alone.
    drawCalls = director->getRenderer()->getDrawCallCount() - drawCalls;
    // If the creatures stood still the figure would be of a frozen scene.
    float before = creatures.front()->findBone("b0_5")->getRotation();
    stage.step(1, kFrame);
    if (creatures.front()->findBone("b0_5")->getRotation() == before) state.SkipWithError("the skeletons did not move");
    state.counters["skeletons/s"] = benchmark::Counter(
        static_cast<double>(count) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw calls/frame"] =
        static_cast<double>(drawCalls) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

// The same skeleton posed (animation update, apply, world transforms) with nothing drawn.
void skeletonPosesPerSecond(benchmark::State& state)
{
    SkeletonData* data = readCreature({});
    if (!data) {
        state.SkipWithError("the creature did not read");
        return;
    }
    data->retain();
    {
        // The inner block destroys the skeleton and its animation state before the data they were
        // built from is released.
        Skeleton skeleton(data);
        AnimationState animation(AnimationStateData::create(data));
        animation.setAnimation(0, "sway", true);
        for (auto _ : state) {
            // The order matters: update advances the time, apply poses the bones for that time,
            // and the world transforms are then worked out from that pose.
            animation.update(kFrame);
            animation.apply(skeleton);
            skeleton.updateWorldTransform();
            // Using a result of the pose keeps the compiler from dropping the work as unused.
            benchmark::DoNotOptimize(skeleton.getBones().back()->getWorldX());
        }
    }
    data->release();
    state.counters["poses/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// Each Arg arrives as state.range(0). Wall-clock time is needed because the software renderer may
// rasterise on other threads, whose work the main thread's CPU time would miss.
BENCHMARK(skeletonsPerSecond)
    ->ArgNames({"skeletons"})
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(skeletonPosesPerSecond)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
