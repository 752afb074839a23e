// The stamps of one call are drawn together: every canvas kind must leave, byte for byte, what one draw per
// stamp with the brush place as a plain uniform leaves.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Component/smearnode/SmearBone.h"
#include "Component/smearnode/SmearClipping.h"
#include "Component/smearnode/SmearClippingBone.h"
#include "Component/smearnode/SmearSegment.h"
#include "Component/smearnode/support/GLProgramUtility.h"
#include "Component/smearnode/support/smearMath.h"
#include "SmearTestSupport.h"
#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureData.h"
#include "editor/armature/BoneData.h"
#include "engine/renderer/ProgramState.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Color4B;
using engine::Sprite;
using engine::Vec2;

constexpr int kCanvas = 48;
constexpr int kBrush = 12;

// A round brush with a soft rim, so that anti-aliased stamps composite partly covered pixels.
Color4B softDisc(int x, int y)
{
    float d = std::hypot(x + 0.5f - kBrush / 2.0f, y + 0.5f - kBrush / 2.0f);
    float a = std::min(std::max((kBrush / 2.0f - d) / 3.0f, 0.0f), 1.0f);
    return Color4B(255, 255, 255, static_cast<uint8_t>(a * 255));
}

// A stencil smaller than the canvas (so its brush corner differs from the target's): a ring.
Color4B ring(int x, int y)
{
    float d = std::hypot(x - 20.0f, y - 20.0f);
    return Color4B(255, 255, 255, d > 6 && d < 17 ? 255 : 0);
}

// The canvas holds, byte for byte, what the reference canvas holds, and the reference holds more than that
// many painted pixels.
void expectSamePaint(engine::RenderTexture* canvas, engine::RenderTexture* reference, int leastPainted)
{
    smear_test::CanvasPixels expected = smear_test::readCanvas(reference);
    smear_test::CanvasPixels actual = smear_test::readCanvas(canvas);
    int painted = 0;
    for (const Color4B& p : expected.pixels) painted += p.a > 0;
    EXPECT_GT(painted, leastPainted);
    EXPECT_TRUE(smear_test::pixelsMatch(actual, [&](int x, int y) { return expected.at(x, y); }));
}

// A segment map of three colour bands; the middle one is painted.
Color4B bands(int x, int)
{
    if (x < 16) return Color4B(255, 0, 0, 255);
    if (x < 32) return Color4B(0, 0, 255, 255);
    return Color4B(0, 255, 0, 255);
}

enum class Kind {
    Plain,
    Bone,
    Clipping,
    ClippingBone,
    Segment
};

struct BatchCase {
    const char* name;
    Kind kind;
    bool antiAliasing;
};
void PrintTo(const BatchCase& c, std::ostream* os)
{
    *os << c.name;
}

struct Stroke {
    Vec2 from;
    Vec2 to;
};
// Three overlapping strokes, then one erasing across them.
const std::vector<Stroke> kPaintStrokes = {{{4, 10}, {44, 30}}, {{6, 40}, {40, 6}}, {{24, 2}, {26, 46}}};
const Stroke kEraseStroke = {{2, 24}, {46, 22}};
constexpr float kEraseHardness = 0.4f;

class SmearBatch : public smear_test::SmearTest, public ::testing::WithParamInterface<BatchCase> {
protected:
    // An armature of one bare bone at the world origin: the bone canvas is centred on it.
    engine::armature::Bone* makeBone()
    {
        auto* data = engine::armature::ArmatureData::create("model");
        data->addBoneData(engine::armature::BoneData::create("bone"));
        engine::armature::Armature* armature = engine::armature::Armature::create(data);
        return armature ? armature->getBone("bone") : nullptr;
    }

    SmearNode* makeCanvas(Kind kind)
    {
        Sprite* target = smear_test::makeSprite(kCanvas, kCanvas, smear_test::gradientPixel);
        Sprite* brush = smear_test::makeSprite(kBrush, kBrush, softDisc);
        SmearNode* canvas = nullptr;
        switch (kind) {
        case Kind::Plain:
            canvas = SmearNode::create(target, brush);
            break;
        case Kind::Bone:
            canvas = SmearBone::createWithBone(makeBone(), target, brush);
            break;
        case Kind::Clipping:
            canvas = SmearClipping::create(target, smear_test::makeSprite(40, 40, ring));
            break;
        case Kind::ClippingBone:
            canvas = SmearClippingBone::create(makeBone(), target, smear_test::makeSprite(40, 40, ring));
            break;
        case Kind::Segment: {
            auto* segment = SmearSegment::createWithSegment(
                writePicture("segment.png", kCanvas, kCanvas, bands),
                writePicture("target.png", kCanvas, kCanvas, smear_test::gradientPixel));
            if (segment) segment->setSegmentColor(engine::Color4F(0, 0, 1, 1));
            canvas = segment;
            break;
        }
        }
        if (!canvas) return nullptr;
        if (kind != Kind::Bone && kind != Kind::ClippingBone) smear_test::placeAtOrigin(canvas);
        if (!canvas->getPaint()->getTexture()) canvas->setPaint(brush->getTexture(), SmearNode::PAINT);
        return canvas;
    }

    // The strokes through draw(from, to), or stamp by stamp at the same points with the places as uniforms.
    static void paint(SmearNode* canvas, Kind kind, bool antiAliasing, bool stampByStamp)
    {
        const bool onBone = kind == Kind::Bone || kind == Kind::ClippingBone;
        const Vec2 offset = onBone ? Vec2(-kCanvas / 2.0f, -kCanvas / 2.0f) : Vec2::ZERO;
        engine::ProgramState* state = GLProgramUtility::getGLProgramState(canvas->getPaint());
        if (stampByStamp)
            for (const char* name : {"v_texCoord_target", "v_texCoord_stencil"}) state->setUniformPerStamp(name, false);
        canvas->setAntiAliasingPaint(antiAliasing);
        canvas->setPaintType(SmearNode::PAINT);
        auto stroke = [&](const Stroke& s) {
            if (!stampByStamp) return canvas->draw(s.from + offset, s.to + offset);
            for (const Vec2& p : smearMath::interpolate(s.from + offset, s.to + offset, kBrush / 4)) canvas->draw(p);
        };
        for (const Stroke& s : kPaintStrokes) stroke(s);
        canvas->setPaintType(SmearNode::ERASE);
        canvas->setPaintHardness(kEraseHardness);
        stroke(kEraseStroke);
    }
};

TEST_P(SmearBatch, StrokesLeaveWhatOneDrawPerStampLeaves)
{
    const BatchCase& c = GetParam();
    SmearNode* batched = makeCanvas(c.kind);
    SmearNode* single = makeCanvas(c.kind);
    ASSERT_NE(batched, nullptr);
    ASSERT_NE(single, nullptr);

    uint64_t before = renderer()->getDrawCallCount();
    paint(batched, c.kind, c.antiAliasing, false);
    const uint64_t batchedCalls = renderer()->getDrawCallCount() - before;
    before = renderer()->getDrawCallCount();
    paint(single, c.kind, c.antiAliasing, true);
    const uint64_t singleCalls = renderer()->getDrawCallCount() - before;

    size_t stamps = 0;
    for (const Stroke& s : kPaintStrokes) stamps += smearMath::interpolate(s.from, s.to, kBrush / 4).size();
    stamps += smearMath::interpolate(kEraseStroke.from, kEraseStroke.to, kBrush / 4).size();
    EXPECT_EQ(singleCalls, stamps);
    EXPECT_EQ(batchedCalls, kPaintStrokes.size() + 1) << "one draw call per stroke";

    smear_test::CanvasPixels expected = smear_test::readCanvas(single);
    smear_test::CanvasPixels actual = smear_test::readCanvas(batched);
    ASSERT_EQ(actual.pixels.size(), static_cast<size_t>(kCanvas * kCanvas));
    ASSERT_EQ(expected.pixels.size(), actual.pixels.size());
    int painted = 0, erased = 0;
    for (const Color4B& p : expected.pixels) {
        if (p.a == 255) ++painted;
        if (p.a > 0 && p.a < 255) ++erased;
    }
    // The comparison means something only where the strokes left paint and the erasing scaled some of it
    // (the segment shader's alpha is the region's, so only an anti-aliased brush erases there).
    EXPECT_GT(painted, 20);
    if (c.kind != Kind::Segment || c.antiAliasing) {
        EXPECT_GT(erased, 20);
    }
    EXPECT_TRUE(smear_test::pixelsMatch(actual, [&](int x, int y) { return expected.at(x, y); }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SmearBatch,
    ::testing::Values(BatchCase{"Plain", Kind::Plain, false}, BatchCase{"PlainAntiAliased", Kind::Plain, true},
                      BatchCase{"Bone", Kind::Bone, false}, BatchCase{"BoneAntiAliased", Kind::Bone, true},
                      BatchCase{"Clipping", Kind::Clipping, false},
                      BatchCase{"ClippingAntiAliased", Kind::Clipping, true},
                      BatchCase{"ClippingBone", Kind::ClippingBone, false},
                      BatchCase{"ClippingBoneAntiAliased", Kind::ClippingBone, true},
                      BatchCase{"Segment", Kind::Segment, false}, BatchCase{"SegmentAntiAliased", Kind::Segment, true}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

// A stroke comes one touch segment at a time. Segments stamped one right after another (as a burst of touch
// moves arrives) leave, byte for byte, what the same segments leave with a frame drawn between each, one
// draw call a segment either way; and the screen, showing the target picture enlarged, draws it filtered
// right after the stroke as before it.
class SmearSegments : public smear_test::SmearTest {};

TEST_F(SmearSegments, OneRightAfterAnotherLeaveWhatAFrameBetweenThemLeaves)
{
    Sprite* target = smear_test::makeSprite(kCanvas, kCanvas, smear_test::gradientPixel);
    auto canvasOn = [&] {
        SmearNode* canvas = SmearNode::create(target, smear_test::makeSprite(kBrush, kBrush, softDisc));
        if (!canvas) return canvas;
        smear_test::placeAtOrigin(canvas);
        canvas->setAntiAliasingPaint(true);
        canvas->setPaintType(SmearNode::PAINT);
        return canvas;
    };
    SmearNode* burst = canvasOn();
    SmearNode* framed = canvasOn();
    ASSERT_TRUE(burst && framed);
    // Frames drain the autorelease pool.
    burst->retain();
    framed->retain();
    // The target picture on the screen, twice its size: filtered between its texels.
    Sprite* shown = Sprite::createWithTexture(target->getTexture());
    shown->setAnchorPoint(Vec2::ZERO);
    shown->setScale(2.0f);
    _stage->scene()->addChild(shown);
    const engine::FramePixels before = _stage->drawFrame();

    std::vector<Vec2> touches;
    for (int i = 0; i < 12; ++i) touches.emplace_back(6.0f + i * 3.2f, 8.0f + std::sin(i * 0.7f) * 14.0f + i * 1.5f);
    size_t segments = 0;
    for (size_t i = 1; i < touches.size(); ++i)
        if (!smearMath::interpolate(touches[i - 1], touches[i], kBrush / 4).empty()) ++segments;
    ASSERT_GE(segments, 10u);

    uint64_t calls = renderer()->getDrawCallCount();
    for (size_t i = 1; i < touches.size(); ++i) burst->draw(touches[i - 1], touches[i]);
    EXPECT_EQ(renderer()->getDrawCallCount() - calls, segments) << "one draw call per segment";
    const engine::FramePixels after = _stage->drawFrame();
    for (size_t i = 1; i < touches.size(); ++i) {
        calls = renderer()->getDrawCallCount();
        framed->draw(touches[i - 1], touches[i]);
        const uint64_t segmentCalls = renderer()->getDrawCallCount() - calls;
        EXPECT_LE(segmentCalls, 1u) << "segment " << i;
        _stage->drawFrame();
    }

    EXPECT_EQ(after.rgba, before.rgba) << "the target picture on the screen, right after the stroke";
    expectSamePaint(burst, framed, 200);
    burst->release();
    framed->release();
}

// Two canvases of different kinds painted in turn, a touch segment each (two fingers on two nails): each
// leaves, byte for byte, what it leaves painted alone. Their programs differ while their brush and target
// pictures use the same texture units, so each draw must find its own pictures bound.
class SmearCanvasesInTurn : public smear_test::SmearTest {};

TEST_F(SmearCanvasesInTurn, EachLeavesWhatItLeavesPaintedAlone)
{
    auto plain = [&] {
        SmearNode* canvas = SmearNode::create(smear_test::makeSprite(kCanvas, kCanvas, smear_test::gradientPixel),
                                              smear_test::makeSprite(kBrush, kBrush, softDisc));
        if (!canvas) return canvas;
        smear_test::placeAtOrigin(canvas);
        canvas->setAntiAliasingPaint(true);
        canvas->setPaintType(SmearNode::PAINT);
        return canvas;
    };
    auto clipping = [&] {
        SmearNode* canvas = SmearClipping::create(smear_test::makeSprite(kCanvas, kCanvas, bands),
                                                  smear_test::makeSprite(40, 40, ring));
        if (!canvas) return canvas;
        smear_test::placeAtOrigin(canvas);
        canvas->setPaint(smear_test::makeTexture(6, 6, smear_test::solid(Color4B::WHITE)), SmearNode::PAINT);
        return canvas;
    };
    SmearNode* first = plain();
    SmearNode* second = clipping();
    SmearNode* firstAlone = plain();
    SmearNode* secondAlone = clipping();
    ASSERT_TRUE(first && second && firstAlone && secondAlone);

    std::vector<Vec2> touches;
    for (int i = 0; i < 10; ++i) touches.emplace_back(5.0f + i * 4.0f, 10.0f + std::cos(i * 0.9f) * 8.0f + i * 2.0f);
    auto mirrored = [](const Vec2& p) { return Vec2(kCanvas - p.x, p.y); };
    for (size_t i = 1; i < touches.size(); ++i) {
        first->draw(touches[i - 1], touches[i]);
        second->draw(mirrored(touches[i - 1]), mirrored(touches[i]));
    }
    for (size_t i = 1; i < touches.size(); ++i) firstAlone->draw(touches[i - 1], touches[i]);
    for (size_t i = 1; i < touches.size(); ++i) secondAlone->draw(mirrored(touches[i - 1]), mirrored(touches[i]));

    for (auto [inTurn, alone] : {std::pair{first, firstAlone}, std::pair{second, secondAlone}}) {
        SCOPED_TRACE(inTurn == first ? "first" : "second");
        expectSamePaint(inTurn, alone, 100);
    }
}

// The delegate runs where it ran when every stamp was its own draw: after the stamps before the one that
// marks a new cell are in the canvas (nothing of the call waits in the queue), before that one is, and what
// it changes applies from that one on.
class SmearDelegate : public smear_test::SmearTest {};

TEST_F(SmearDelegate, RunsBetweenTheStampsAndWhatItChangesAppliesToTheRest)
{
    SmearNode* canvas = SmearNode::create(smear_test::makeSprite(50, 50, smear_test::gradientPixel),
                                          smear_test::makeSprite(2, 2, smear_test::solid(Color4B::WHITE)));
    ASSERT_NE(canvas, nullptr);
    smear_test::placeAtOrigin(canvas);
    canvas->setPrecentEnable(true);
    // Cells of 10 x 10: the first and third points mark new cells.
    const std::vector<Vec2> points = {{5, 45}, {7, 45}, {15, 45}, {17, 45}};
    const Color4B colours[2] = {Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255)};
    std::vector<size_t> queued;
    canvas->setPercentDelegate([&](float) {
        queued.push_back(renderer()->getQueuedCommandCount());
        canvas->setTarget(colours[queued.size() - 1]);
    });
    canvas->draw(points);
    EXPECT_EQ(queued, (std::vector<size_t>{0, 0}));
    smear_test::CanvasPixels pixels = smear_test::readCanvas(canvas);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_TRUE(smear_test::sameColor(pixels.at(static_cast<int>(points[i].x), 50 - static_cast<int>(points[i].y)),
                                          colours[i / 2]))
            << "stamp " << i;
}

} // namespace
