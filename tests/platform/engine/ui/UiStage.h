#pragma once
// The widget tests' stage: a 320 x 480 headless frame with a running scene, fingers put down at design
// points (origin bottom-left) and a recorder of widget touch phases.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "support/DrawingStage.h"

namespace ui_test {

using engine::Vec2;
using engine::ui::TouchEventType;

class UiStageTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 480;

    void SetUp() override
    {
        _stage = std::make_unique<testing_support::DrawingStage>(kWidth, kHeight);
        if (!_stage->isReady()) GTEST_SKIP() << _stage->failureReason();
        // The wall clock moves with the frames, so timed finger moves depend on frame steps alone.
        engine::setTimeOverrideMillis(static_cast<int64_t>(_clockMillis));
        // The scene comes on stage at the first frame.
        step();
    }
    void TearDown() override
    {
        _stage.reset();
        engine::setTimeOverrideMillis(-1);
    }

    engine::Scene* scene() const { return _stage->scene(); }
    engine::HeadlessStage& stage() { return _stage->stage(); }
    // Frames of 1/60 s; the wall clock advances with each.
    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            stage().step(1);
            _clockMillis += 1000.0 / 60.0;
            engine::setTimeOverrideMillis(static_cast<int64_t>(_clockMillis));
        }
    }

    void down(const Vec2& p, intptr_t id = 1) { stage().touchDown(id, stage().designToScreen(p)); }
    void move(const Vec2& p, intptr_t id = 1) { stage().touchMove(id, stage().designToScreen(p)); }
    void up(const Vec2& p, intptr_t id = 1) { stage().touchUp(id, stage().designToScreen(p)); }
    void cancel(const Vec2& p, intptr_t id = 1) { stage().touchCancel(id, stage().designToScreen(p)); }
    void tap(const Vec2& p)
    {
        down(p);
        up(p);
    }
    // Down at from, one move per frame in equal steps to to, up at to.
    void drag(const Vec2& from, const Vec2& to, int moves)
    {
        down(from);
        step();
        for (int i = 1; i <= moves; ++i) {
            move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
            step();
        }
        up(to);
    }

    std::unique_ptr<testing_support::DrawingStage> _stage;
    double _clockMillis = 1.0e12;
};

// The phases a widget's touch callback heard, in order, as text ("began moved ended").
class PhaseRecorder {
public:
    void attach(engine::ui::Widget* widget)
    {
        widget->addTouchEventListener([this](engine::Ref*, TouchEventType type) { _phases.push_back(type); });
    }
    std::string text() const
    {
        static const char* const names[] = {"began", "moved", "ended", "cancelled"};
        std::string out;
        for (TouchEventType type : _phases) {
            if (!out.empty()) out += " ";
            out += names[static_cast<int>(type)];
        }
        return out;
    }
    void clear() { _phases.clear(); }

private:
    std::vector<TouchEventType> _phases;
};

} // namespace ui_test
