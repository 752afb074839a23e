#pragma once
// The gift room: every girl's panel with her gifts, the collected ones showing their pictures. Opened
// plainly from the hub, or with the get animation from a full candy bar: a gift box with the current
// girl's pictures opens above everything, the player taps it, the room comes in and the drawn gift
// flies into its slot. The drawn gift is collected as soon as the box starts to open.

#include <functional>
#include <string>

#include "Component/ui/PopLayerBase.h"

namespace engine {
class Sprite;
namespace editor {
class Timeline;
}
} // namespace engine

class GiftCenterLayer : public PopLayerBase {
public:
    static constexpr const char* kLayoutFile = "giftsroom.csb";
    static constexpr const char* kGiftBoxLayoutFile = "gifts.csb";

    // A room (allRoles: the next gift is drawn among every girl's), or null.
    static GiftCenterLayer* create(bool allRoles, bool withGetAnimation);
    // The plain room in parent (null: the running scene), with its pop sound.
    static void show(engine::Node* parent);
    // The room with the get animation in parent (null: the running scene); the callback runs once,
    // after the gift's flight.
    static void showWithGetAnimation(bool allRoles, std::function<void()> callback, engine::Node* parent);

    void onEnter() override;
    void onExit() override;
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    using PopLayerBase::init;
    virtual bool init(bool allRoles, bool withGetAnimation);
    virtual std::function<void()> getGetAnimationCallback() const;
    virtual void setGetAnimationCallback(std::function<void()> callback);

    // Each slot gets its gift's id as tag; collected gifts show their pictures.
    void updateGiftStatus();
    // Plays "out" and leaves; waits while a gift is on its way to its slot.
    void dismiss();
    // The gift box over the running scene: it opens, and the drawn gift is marked collected.
    void showGiftGetAnimation();
    // The tap on the open box: the room comes in and the gift starts its flight.
    void onGiftNodeClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The flight into the slot, then the refresh and the callback.
    void doCollectionGiftAction(engine::Sprite* flyingGift, engine::Node* slot);
    // The handler goes to every widget of the tree, node included.
    void setClickForWidgets(engine::Node* node, const ButtonCallback& handler);

    // The gift this opening hands out; "" when there is none.
    const std::string& getNextGiftId() const { return m_sNextGiftId; }
    // The box while it is shown, else null.
    engine::Node* getGiftBoxNode() const { return m_pGiftBoxNode; }

protected:
    GiftCenterLayer();
    ~GiftCenterLayer() override;

private:
    // The slot of the gift: in the current girl's panel first, then in any panel; null when none.
    engine::Node* findGiftSlot(int tag);
    // Runs the get-animation callback once.
    void finishGetAnimation();

    std::string m_sNextGiftId;
    bool m_bShowGetAnimation = false;
    // The gift is between the box tap and the end of its flight: closing waits for it.
    bool m_bGiftInFlight = false;
    engine::Node* m_pGiftBoxNode = nullptr;
    engine::editor::Timeline* m_pGiftBoxTimeline = nullptr;
    std::function<void()> m_getAnimationCallback;
};
