#pragma once
// The studios' foam makers and wipers.
//
//   MyLogic_1    random-scale bubbles (the rectangle and read-back at the bone's set-up scale), one per
//                move up to 200, then one per 0.02 s at most.
//   MyLogic_5    random-scale bubbles, one per move, without limit.
//   MyLogic_2    Logic_2's timed wipe of the canvas, and every 0.1 s up to 10 bubbles on the 45-degree
//                line (50 samples) ending at the finger.
//   MyLogic_e4   Logic_4 checking every 0.1 s.

#include "Component/runtimeLibs/tool_effect/FoamLogics.h"

class MyLogic_1 : public Logic_3 {
    DECLARE_RUNTIME_CLASS(MyLogic_1)

public:
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    virtual void createBubbles(const engine::Vec2& point);

    static constexpr int kFreeBubbles = 200;

protected:
    MyLogic_1() : Logic_3(ReadBack::ScaledFrame) {}
};

class MyLogic_5 : public Logic_3 {
    DECLARE_RUNTIME_CLASS(MyLogic_5)

public:
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    virtual void createBubbles(const engine::Vec2& point);

protected:
    MyLogic_5() : Logic_3(ReadBack::Frame) {}
};

class MyLogic_2 : public Logic_2 {
    DECLARE_RUNTIME_CLASS(MyLogic_2)

public:
    ~MyLogic_2() override;

    void dataRefresh() override;
    void touchDown(const engine::Vec2& position) override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    void touchEnd(const engine::Vec2& position) override;
    // The bubbles fade in 0.1 s and go.
    void clearResults() override;

    // Takes the list's bubbles, and empties the list.
    void addNode(engine::Vector<engine::Node*>& list);
    void checkBubbles(float dt);
    bool isCrossRect(engine::Node* bubble, const engine::Vec2& point) const;

    static constexpr foam::WipeRule kRule{0.1f, 0.2f, 10};

protected:
    MyLogic_2() = default;

    engine::Vec2 m_lastPoint;
};

class MyLogic_e4 : public Logic_4 {
    DECLARE_RUNTIME_CLASS(MyLogic_e4)

public:
    // The base's sound and particle (not Logic_4's timer), then checks every 0.1 s.
    void touchDown(const engine::Vec2& position) override;

    static constexpr float kCheckInterval = 0.1f;

protected:
    MyLogic_e4() = default;
};
