#pragma once
// A horizontal scroll view whose items form an endless loop: the item that leaves one end is moved to
// the other, and every item shrinks with its distance from the screen's centre (down to 0.7), so the
// middle one looks largest. Items are added before the view comes on stage and are assumed to be equally
// wide; they are tagged 1..count in child order when it does.

#include <functional>

#include "engine/ui/ScrollView.h"

class CircleScrollView : public engine::ui::ScrollView {
public:
    using ScrollListener = std::function<void(engine::Ref*, engine::ui::ScrollView::EventType)>;

    // The inner container's width while the loop runs (points). Far wider and float positions would
    // swallow sub-point finger moves; half of it each way is hundreds of flings.
    static constexpr float kLoopWidth = 1000000.0f;

    static CircleScrollView* create(const engine::Size& size);

    // Hears every scroll event before the loop is updated (the view keeps its own handler).
    void addEventListener(const ScrollListener& listener) { m_fnListener = listener; }
    void onScrollViewEvent(engine::Ref* sender, engine::ui::ScrollView::EventType type);
    // Moves at most one item to the other end per direction and rescales every item.
    void udpateItemPositionAndScale();

    engine::Node* getHeadItem() const { return m_pHeadItem; }
    engine::Node* getTailItem() const { return m_pTailItem; }

    void onEnter() override;

protected:
    CircleScrollView();
    ~CircleScrollView() override;
    bool initWithSize(const engine::Size& size);

private:
    // Spreads the items over the middle of a very wide container.
    void startLoop();

    ScrollListener m_fnListener;
    // The leftmost and rightmost item of the loop; children of the inner container.
    engine::Node* m_pHeadItem = nullptr;
    engine::Node* m_pTailItem = nullptr;
    float m_fLastContainerX = 0.0f;
};
