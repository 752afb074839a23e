#pragma once
// A tool held as a child holds it: picked up where it shows, the finger waiting until the tool has settled
// in the hand (turned or not), then carried so that the tip as the tool's picture draws it follows a path.
// What the canvas changed is then compared with that path: paint (or an erasure) belongs under the drawn tip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Classes/Component/ScreenTestStage.h"
#include "Classes/Scene/StudioStrokes.h"
#include "Component/runtimeLibs/tool_core/Tool.h"
#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Sprite.h"

namespace studio_test {

// The world place of a point of the tool's picture in the hand, given as a fraction of the picture.
inline engine::Vec2 drawnPoint(Tool* tool, const engine::Vec2& fraction)
{
    engine::Sprite* use = tool->getUseSprite();
    const engine::Size& size = use->getContentSize();
    return use->convertToWorldSpace(engine::Vec2(size.width * fraction.x, size.height * fraction.y));
}

// Where the drawn tip went and where the finger was, frame by frame.
struct TipStroke {
    std::vector<engine::Vec2> tip;
    std::vector<engine::Vec2> finger;
};

// Picks the tool up where it shows, holds it still until it has settled, then carries it so that the drawn
// tip (a fraction of the picture in the hand) follows the points, a few points a frame, and lets go.
inline TipStroke strokeWithDrawnTip(engine::HeadlessStage& stage, screens_test::TestClock& clock, Tool* tool,
                                    const engine::Vec2& tip, const std::vector<engine::Vec2>& points)
{
    using engine::Vec2;
    TipStroke done;
    if (points.empty()) return done;
    engine::Sprite* shown = shownSprite(tool);
    if (!shown) {
        ADD_FAILURE() << "the tool " << tool->getToolTag() << " shows nowhere to be picked up";
        return done;
    }
    // Where lift() leaves the finger.
    Vec2 finger = centreOf(shown) + Vec2(0, 60);
    lift(stage, clock, tool);
    // A little wiggle keeps the tool in use while its pick-up animation ends.
    for (int i = 0; i < 40; ++i) {
        stage.touchMove(1, stage.designToScreen(finger + Vec2(i % 2 ? 0.5f : 0.0f, 0)));
        clock.run(stage, 1);
    }
    const Vec2 offset = drawnPoint(tool, tip) - finger;
    // The path a few points a frame.
    std::vector<Vec2> path;
    Vec2 at = points.front();
    path.push_back(at);
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec2 to = points[i];
        const float length = to.distance(at);
        const int steps = std::max(1, static_cast<int>(std::ceil(length / 6.0f)));
        for (int s = 1; s <= steps; ++s) path.push_back(at + (to - at) * (static_cast<float>(s) / steps));
        at = to;
    }
    // Over to the path's start, from the shelf below the zone.
    const Vec2 start = path.front() - offset;
    for (int s = 1; s <= 10; ++s) {
        stage.touchMove(1, stage.designToScreen(finger + (start - finger) * (s / 10.0f)));
        clock.run(stage, 1);
    }
    for (const Vec2& p : path) {
        stage.touchMove(1, stage.designToScreen(p - offset));
        clock.run(stage, 1);
        done.tip.push_back(drawnPoint(tool, tip));
        done.finger.push_back(p - offset);
    }
    stage.touchUp(1, stage.designToScreen(path.back() - offset));
    clock.run(stage, 40);
    return done;
}

// The canvas's pixels as they are now (bottom row first).
inline engine::Image* canvasPixels(engine::RenderTexture* canvas)
{
    engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
    return canvas ? canvas->newImage(false) : nullptr;
}

// Distance from a point to a polyline.
inline float distanceToPath(const engine::Vec2& p, const std::vector<engine::Vec2>& path)
{
    float best = 1e9f;
    for (size_t i = 0; i < path.size(); ++i) {
        const engine::Vec2 a = path[i];
        const engine::Vec2 b = i + 1 < path.size() ? path[i + 1] : path[i];
        const engine::Vec2 ab = b - a;
        const float len2 = ab.x * ab.x + ab.y * ab.y;
        float t = len2 > 0 ? ((p - a).x * ab.x + (p - a).y * ab.y) / len2 : 0;
        t = std::min(1.0f, std::max(0.0f, t));
        best = std::min(best, p.distance(a + ab * t));
    }
    return best;
}

// The canvas's pixels whose opacity changed by more than a shade, and how many of them lie within `reach`
// points (on the screen) of the path.
struct Changes {
    int changed = 0;
    int nearPath = 0;
    engine::Vec2 sum;
    engine::Vec2 centre() const { return changed ? sum * (1.0f / changed) : engine::Vec2(); }
};

// `toWorld` takes the canvas's own points to the screen (a bone's display is placed by its bone).
inline Changes changesAlong(engine::RenderTexture* canvas, const engine::Mat4& toWorld, engine::Image* before,
                            engine::Image* after, const std::vector<engine::Vec2>& path, float reach)
{
    Changes found;
    if (!canvas || !before || !after || before->getDataLen() != after->getDataLen()) return found;
    const int w = before->getWidth();
    const int h = before->getHeight();
    // The canvas shows its picture on a sprite of its own, bottom row at the bottom.
    engine::Sprite* shown = canvas->getSprite();
    const engine::Size size = shown->getContentSize();
    const engine::Mat4 pictureToWorld = toWorld * shown->getNodeToParentTransform();
    const unsigned char* a = before->getData();
    const unsigned char* b = after->getData();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 4 + 3;
            if (std::abs(a[i] - b[i]) <= 40) continue;
            const engine::Vec2 local((x + 0.5f) * size.width / w, (y + 0.5f) * size.height / h);
            const engine::Vec2 world = pictureToWorld.transformPoint(local);
            ++found.changed;
            found.sum += world;
            if (distanceToPath(world, path) <= reach) ++found.nearPath;
        }
    }
    return found;
}

} // namespace studio_test
