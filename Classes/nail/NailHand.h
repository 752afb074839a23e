#pragma once
// The hand of the nail salon: an editor armature of a hand with its shadow and a ring bone, and five
// nails laid over the finger tips. It reports one tapped finger per enabling, blinks a tap hint over the
// fingers not yet designed, puts a ring picture on the ring bone and hands out its nails in finger order.
//
//     NailHand* hand = NailHand::create();
//     hand->setNailTouchCallback([](NailHand::FingerType finger, NailItem* nail) { ... });
//     hand->setEventEnable(true);   // the next tap on a nail is reported, then reporting is off again
//     hand->showClickPrompt();

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
namespace armature {
class Armature;
}
} // namespace engine

class NailItem;

class NailHand : public engine::Layer {
public:
    // The fingers in placement order from left to right.
    enum FingerType : int {
        kFinger1 = 1,
        kFinger2,
        kFinger3,
        kFinger4,
        kFinger5,
    };
    using NailTouchCallback = std::function<void(FingerType, NailItem*)>;

    static constexpr int kFingerCount = 5;
    static constexpr const char* kArmatureFile = "animation/five_finger/hand.ExportJson";
    static constexpr const char* kArmatureName = "hand";
    static constexpr const char* kRingBone = "ring_1";
    static constexpr const char* kClickPromptFile = "hand_1.csb";
    static constexpr const char* kClickPromptAnimation = "hand_bling";
    // A tap hint is tagged kClickPromptTag + its finger.
    static constexpr int kClickPromptTag = 4700;

    // A new hand, or null when the layer cannot be made.
    static NailHand* create();
    // The armature (a missing file is logged and leaves the hand without one) and the five nails; false
    // only when the layer init fails.
    bool init() override;

    // A finger kept for the hand's users; the hand neither sets nor reads it.
    virtual FingerType getFingerType();
    virtual void setFingerType(FingerType type);

    void onEnter() override;
    void onExit() override;

    // The five nails, finger 1 first.
    std::vector<NailItem*> allFingers();
    // The nail of the finger; null outside 1 to 5.
    NailItem* getFingerLayerByType(FingerType type);
    // The nail of this hand whose identity text (NailItem::getIdentity) is the given one, e.g. the bone
    // name of a "logic_done"; null when none of the five has it.
    NailItem* getNailByIdentity(const std::string& identity);

    void setNailTouchCallback(const NailTouchCallback& callback);
    // Taps are reported only while enabled; a reported tap disables them again.
    void setEventEnable(bool enable);
    bool isEventEnable() const { return eventEnable; }
    // The tap handler wired to each nail: marks the nail entered, removes the entered fingers' hints,
    // disables taps and calls the callback; nothing while disabled, without a callback or for a stranger.
    void nailItemTouchCallback(engine::Ref* sender);

    // The ring bone shows the picture; a new ring replaces the old one.
    void setRing(const std::string& path);
    // A blinking hint over every finger (one more per call).
    void showClickPrompt();
    // Takes one hint off every finger already entered.
    void removeClickPrompt();

    engine::armature::Armature* getHandArmature() const { return handArmature; }

protected:
    NailHand() = default;
    // Releases the armature file, removes the children, lets the texture cache drop what nothing holds.
    ~NailHand() override;

    void createNails();
    // The finger of a nail of this hand, or 0.
    int fingerOf(engine::Ref* sender) const;

    // No start value is given to it; kFinger1 keeps it defined.
    FingerType fingerType = kFinger1;
    std::map<FingerType, NailItem*> fingers;
    bool eventEnable = false;
    engine::armature::Armature* handArmature = nullptr;
    NailTouchCallback nailTouchCallback;
};
