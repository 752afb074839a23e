/*
 * Builds a hand from an armature and lays up to five tappable nails over it, each stored under a
 * finger number from 1 to 5. A finished touch on a nail looks up its finger, marks the nail as
 * entered, takes away its tap hint and passes finger and nail to the stored callback. Taps count
 * only while eventEnable is on, and a delivered tap turns it off, so it must be set again before
 * the next one.
 */
#include "nail/NailHand.h"

#include "Component/helper/LmHelper.h"
#include "LumoFramework/ScreenGlobals.h"
#include "editor/armature/Armature.h"
#include "editor/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/renderer/TextureCache.h"
#include "nail/NailItem.h"

using engine::Vec2;

namespace {

// Width and height scale separately, so one nail shape can be fitted to fingers of different
// proportions.
struct NailPlacement {
    Vec2 position;
    float scaleX;
    float scaleY;
    // Degrees, clockwise.
    float rotation;
};

// Finger 1 to 5, left to right, in the hand's own points (not fitted to the screen).
const NailPlacement kPlacements[NailHand::kFingerCount] = {
    {Vec2(17.0f, 505.0f), 0.12f, 0.11f, -25.0f}, {Vec2(133.0f, 720.0f), 0.14f, 0.14f, -7.0f},
    {Vec2(291.0f, 770.0f), 0.16f, 0.15f, 4.0f},  {Vec2(454.0f, 705.0f), 0.15f, 0.15f, 16.0f},
    {Vec2(538.0f, 390.0f), 0.14f, 0.13f, 43.0f},
};

const Vec2 kArmaturePosition(320.0f, 350.0f);

constexpr int kTouchEnded = 2;

} // namespace

NailHand* NailHand::create()
{
    return engine::create(new NailHand());
}

NailHand::~NailHand()
{
    // The armature goes before the file data it was made from.
    removeAllChildrenWithCleanup(true);
    engine::armature::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kArmatureFile);
    // Comes last because a texture counts as unused only once the sprites holding it are gone.
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

bool NailHand::init()
{
    if (!Layer::init()) return false;
    if (engine::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(kArmatureFile))
        handArmature = engine::armature::Armature::create(kArmatureName);
    if (handArmature) {
        LmHelper::setBonesBlendFuncAlpha(handArmature);
        handArmature->setPosition(lumoFramework::LFVec2(kArmaturePosition.x, kArmaturePosition.y, false, false));
        addChild(handArmature);
        LmHelper::changeBoneSkin(handArmature, "hand", "content/Nail/hand.png");
        LmHelper::changeBoneSkin(handArmature, "shadow", "content/Nail/shadow.png");
    } else {
        engine::log("NailHand: no armature \"%s\" in %s", kArmatureName, kArmatureFile);
    }
    // Runs with or without the armature: a hand that fails to load is only logged, and init still
    // succeeds.
    createNails();
    return true;
}

void NailHand::createNails()
{
    for (int i = 0; i < kFingerCount; ++i) {
        NailItem* nail = NailItem::create();
        // A nail that can't be made leaves its number out of the map; the other fingers keep
        // theirs.
        if (!nail) continue;
        const NailPlacement& place = kPlacements[i];
        nail->setScaleX(place.scaleX);
        nail->setScaleY(place.scaleY);
        nail->setRotation(place.rotation);
        nail->setPosition(place.position);
        LmHelper::addNodeEvent(
            nail,
            [this](LmHelper::_EventParams params) {
                if (params.type == kTouchEnded) nailItemTouchCallback(params.ref);
            },
            true);
        addChild(nail);
        // Keys start at 1, which leaves 0 free for fingerOf to mean "no finger": i = 0 becomes
        // finger 1, placed at (17, 505).
        fingers[static_cast<FingerType>(i + 1)] = nail;
    }
}

NailHand::FingerType NailHand::getFingerType()
{
    return fingerType;
}

void NailHand::setFingerType(FingerType type)
{
    fingerType = type;
}

void NailHand::onEnter()
{
    Layer::onEnter();
}

void NailHand::onExit()
{
    Layer::onExit();
}

std::vector<NailItem*> NailHand::allFingers()
{
    std::vector<NailItem*> nails;
    for (const auto& entry : fingers) nails.push_back(entry.second);
    return nails;
}

NailItem* NailHand::getFingerLayerByType(FingerType type)
{
    // Uses find because indexing would insert an empty entry, which the loops over fingers would
    // then dereference.
    auto found = fingers.find(type);
    return found == fingers.end() ? nullptr : found->second;
}

NailItem* NailHand::getNailByIdentity(const std::string& identity)
{
    for (const auto& entry : fingers) {
        if (entry.second->getIdentity() == identity) return entry.second;
    }
    engine::log("NailHand: no nail of this hand is \"%s\"", identity.c_str());
    return nullptr;
}

int NailHand::fingerOf(engine::Ref* sender) const
{
    for (const auto& entry : fingers) {
        if (static_cast<engine::Ref*>(entry.second) == sender) return entry.first;
    }
    return 0;
}

void NailHand::setNailTouchCallback(const NailTouchCallback& callback)
{
    nailTouchCallback = callback;
}

void NailHand::setEventEnable(bool enable)
{
    eventEnable = enable;
}

void NailHand::nailItemTouchCallback(engine::Ref* sender)
{
    if (!eventEnable) return;
    const int finger = fingerOf(sender);
    if (finger == 0 || !nailTouchCallback) return;
    // A nonzero finger came from this map, so indexing can't add an entry here.
    NailItem* nail = fingers[static_cast<FingerType>(finger)];
    // Must precede removeClickPrompt, which clears hints only from nails already marked as
    // entered.
    nail->setEnteredDesign(true);
    removeClickPrompt();
    // One tap per enabling: the salon enables again when a finger may be picked.
    eventEnable = false;
    // Called after the flag is cleared, so a callback that enables taps again is not overruled.
    nailTouchCallback(static_cast<FingerType>(finger), nail);
}

void NailHand::setRing(const std::string& path)
{
    if (!handArmature) {
        engine::log("NailHand: no armature for the ring %s", path.c_str());
        return;
    }
    LmHelper::showBone(handArmature, kRingBone);
    LmHelper::changeBoneSkin(handArmature, kRingBone, path);
}

void NailHand::showClickPrompt()
{
    for (const auto& entry : fingers) {
        engine::Node* prompt = LmHelper::loadRunCSBAction(kClickPromptFile, kClickPromptAnimation, true, nullptr);
        if (!prompt) {
            engine::log("NailHand: no tap hint in %s", kClickPromptFile);
            // Gives up on the whole loop, since every finger loads the same file.
            return;
        }
        NailItem* nail = entry.second;
        const engine::Size& size = nail->getContentSize();
        // Takes the nail's centre through world space into the hand's, which accounts for its
        // scale and rotation. The hint is a child of the hand, so a nail scale such as 0.12 does
        // not shrink it.
        prompt->setPosition(convertToNodeSpace(nail->convertToWorldSpace(Vec2(size.width / 2, size.height / 2))));
        // The finger number in the tag lets removeClickPrompt find this nail's hint: finger 3 gets
        // kClickPromptTag + 3.
        addChild(prompt, 0, kClickPromptTag + entry.first);
    }
}

void NailHand::removeClickPrompt()
{
    for (const auto& entry : fingers) {
        // Nails not yet entered keep their hints.
        if (!entry.second->getEnteredDesign()) continue;
        if (engine::Node* prompt = getChildByTag(kClickPromptTag + entry.first)) prompt->removeFromParent();
    }
}
