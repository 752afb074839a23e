/*
 * Draws one uncollected gift when the room is built, then either shows the room plainly or hands
 * the gift out in steps: a box over the scene, a tap on it, the room's "in", the sprite's flight,
 * the caller's callback. Each step starts the next from a last-frame handler, a touch listener or
 * the end of an action, so the room, the box and the sprite have to stay alive between them. The
 * slot tags set by the status refresh are what the flight later uses to find its goal. The drawn
 * id, the in-flight flag and the callback are shared by the steps. Collected flags live in the
 * data manager, which is told of the gift when the box opens, not when the flight ends.
 */
#include "rewards/GiftCenterLayer.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "Component/helper/LmHelper.h"
#include "Component/ui/PopupRegistry.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ZembraLibrary/ads/NoBannerNode.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "depends/component/data/GameData.h"
#include "depends/component/data/RoleManager.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "rewards/GiftCenterDataManager.h"

namespace {

// These are panel names in the layout, and they run parallel to kRoleNameIds: index 1 pairs "lisa"
// with string 12014. A new girl needs an entry in both arrays and a higher bound in init's loop.
const char* const kRoles[] = {"emma", "lisa", "sara", "ann"};
const int kRoleNameIds[] = {12012, 12014, 12016, 12018};
const int kIntroduceId = 12026;

const char* const kPopSound = "sounds/ui/bt_pop.mp3";
const char* const kCloseSound = "sounds/ui/bt_common.mp3";
const char* const kBoxOpensSound = "sounds/ui/magic_zing.mp3";
const char* const kBoxOpenSound = "sounds/ui/hd_fx_sys_newrecord.mp3";
const char* const kGiftFliesSound = "sounds/ui/appear_gift.mp3";
const char* const kBoxOpensParticle = "particle/boxopen3.plist";
const char* const kBoxOpenParticle = "particle/boxopen4.plist";

// The variable exists for its initialiser, which registers the popup by name before main's work
// begins. The lambda reports true even when show() could not build a room.
const bool g_registered = PopupRegistry::add("GiftCenterLayer", [](engine::Node* parent) {
    GiftCenterLayer::show(parent);
    return true;
});

// May be null, so callers test the result before adding anything to it.
engine::Node* runningScene()
{
    return engine::Director::getInstance()->getRunningScene();
}

void playEffect(const char* file)
{
    RVAudioUtil::getInstance()->playEffect(file, false);
}

// The current model picks the folder: model 3 with part "lid" gives
// "assets_ld/giftsroom/gifts_3/lid.png". A path longer than 95 characters would be cut by
// snprintf, not overflow the buffer.
std::string boxPicture(const char* part)
{
    char path[96];
    std::snprintf(path, sizeof path, "assets_ld/giftsroom/gifts_%d/%s.png",
                  RoleManager::getInstance()->getLatestModel(), part);
    return path;
}

// A missing node or particle file costs only the effect, so callers can pass a lookup result
// unchecked. The position is in the node's own space: a 200 by 100 node gets its particle at (100,
// 50).
void addParticle(engine::Node* node, const char* file)
{
    if (!node) return;
    engine::ParticleSystem* particle = engine::ParticleSystem::create(file);
    if (!particle) {
        engine::log("GiftCenterLayer: no particle %s", file);
        return;
    }
    const engine::Size& size = node->getContentSize();
    particle->setPosition(size.width * 0.5f, size.height * 0.5f);
    node->addChild(particle);
}

// The box's icon, the slots and the flying sprite hang under different parents, so positions are
// exchanged in world space. The node must not be null.
engine::Vec2 worldCentre(engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

} // namespace

GiftCenterLayer::GiftCenterLayer() = default;

// The box is a child of the scene, not of this layer, so destroying the layer would not take it
// down by itself. It is detached first, and only then is the member's own reference given up.
GiftCenterLayer::~GiftCenterLayer()
{
    engine::safeRelease(m_pGiftBoxTimeline);
    // The box's handlers call back into the room: it goes with the room.
    if (m_pGiftBoxNode) m_pGiftBoxNode->removeFromParent();
    engine::safeRelease(m_pGiftBoxNode);
}

GiftCenterLayer* GiftCenterLayer::create(bool allRoles, bool withGetAnimation)
{
    return engine::createWith(
        new GiftCenterLayer(), [](GiftCenterLayer& layer, bool all, bool get) { return layer.init(all, get); },
        allRoles, withGetAnimation);
}

void GiftCenterLayer::show(engine::Node* parent)
{
    if (!parent) parent = runningScene();
    GiftCenterLayer* layer = create(false, false);
    if (!layer || !parent) return;
    parent->addChild(layer);
    playEffect(kPopSound);
}

// The callback is stored after create(), although init has already opened the box by then. That is
// early enough, because it can run only after a tap or after the "in" started by onEnter; it must
// be in place before addChild, which may trigger onEnter.
void GiftCenterLayer::showWithGetAnimation(bool allRoles, std::function<void()> callback, engine::Node* parent)
{
    if (!parent) parent = runningScene();
    GiftCenterLayer* layer = create(allRoles, true);
    if (!layer || !parent) {
        // No room to show: the caller must still move on.
        engine::log("GiftCenterLayer: no room to open, moving on");
        if (callback) callback();
        return;
    }
    layer->setGetAnimationCallback(std::move(callback));
    parent->addChild(layer);
}

// The order matters: the gift is drawn first, the slots are refreshed next, and only then does the
// box mark the gift collected. So the new gift's slot keeps its uncollected look while the room
// comes in, and its picture appears with the refresh after the flight.
bool GiftCenterLayer::init(bool allRoles, bool withGetAnimation)
{
    if (!initWithCSBFile(kLayoutFile)) return false;
    m_bShowGetAnimation = withGetAnimation;
    GiftCenterDataManager* gifts = GiftCenterDataManager::getInstance();
    m_sNextGiftId = allRoles ? gifts->randomNextGift() : gifts->randomNextRoleGift();
    // Done over the whole tree, so the close button and the gift slots share one handler that
    // tells them apart by name. The box is a separate tree and gets its own listener.
    setClickForWidgets(m_pRootNode, [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        onButtonClick(sender, type);
    });
    updateGiftStatus();
    if (m_bShowGetAnimation) {
        if (m_sNextGiftId.empty()) {
            // Nothing left to hand out: the room opens plainly and the caller moves on after "in".
            engine::log("GiftCenterLayer: no gift left to hand out");
        } else if (m_pRootNode) {
            // Hidden until the box is tapped, otherwise the room would be visible behind the box
            // before its "in" has played.
            m_pRootNode->setVisible(false);
            showGiftGetAnimation();
        }
    }

    const std::string font = GameData::getInstance()->getLanguageFont();
    lumoFramework::Localization* strings = lumoFramework::Localization::getInstance();
    if (auto* introduce = findViewByName<engine::ui::Text>(m_pRootNode, "introduce")) {
        introduce->setFontName(font);
        introduce->setString(strings->getString(kIntroduceId));
    }
    for (int i = 0; i < 4; ++i) {
        engine::Node* panel = findViewByName<engine::Node>(m_pRootNode, kRoles[i]);
        if (auto* name = findViewByName<engine::ui::Text>(panel, "name")) {
            name->setFontName(font);
            name->setString(strings->getString(kRoleNameIds[i]));
        }
    }
    return true;
}

std::function<void()> GiftCenterLayer::getGetAnimationCallback() const
{
    return m_getAnimationCallback;
}

void GiftCenterLayer::setGetAnimationCallback(std::function<void()> callback)
{
    m_getAnimationCallback = std::move(callback);
}

void GiftCenterLayer::onEnter()
{
    PopLayerBase::onEnter();
    // With a gift to hand out, "in" is not played here: onGiftNodeClick starts it after the tap.
    // With the get animation asked for but nothing left to draw, "in" plays at once and its last
    // frame releases the waiting caller.
    if (m_pActionTimeLine && (!m_bShowGetAnimation || m_sNextGiftId.empty())) {
        if (m_bShowGetAnimation) {
            m_pActionTimeLine->setLastFrameCallFunc([this] {
                m_pActionTimeLine->clearLastFrameCallFunc();
                finishGetAnimation();
            });
        }
        m_pActionTimeLine->play("in", false);
    }
    addChild(NoBannerNode::create());
}

void GiftCenterLayer::onExit()
{
    PopLayerBase::onExit();
}

// Fills the slots by position: the third record of "emma" goes to "gifts_1_3" in the panel "emma".
// It runs in init and again after the flight, and it may be repeated freely, as it only sets tags
// and loads pictures.
void GiftCenterLayer::updateGiftStatus()
{
    GiftCenterDataManager* gifts = GiftCenterDataManager::getInstance();
    for (auto& role : gifts->getAllGiftDatas()) {
        engine::Node* panel = findViewByName<engine::Node>(m_pRootNode, role.first);
        if (!panel) {
            engine::log("GiftCenterLayer: no panel for %s", role.first.c_str());
            continue;
        }
        int number = 0;
        for (GiftItemData* item : role.second) {
            char name[32];
            // The number grows before the slot is looked up, so a slot missing from the layout
            // does not shift the gifts after it.
            std::snprintf(name, sizeof name, "gifts_1_%d", ++number);
            auto* slot = findViewByName<engine::ui::ImageView>(panel, name);
            if (!slot) {
                engine::log("GiftCenterLayer: %s has no slot %s", role.first.c_str(), name);
                continue;
            }
            std::string id = item->getGiftID();
            // findGiftSlot searches by this tag, using the same atoi conversion. Ids therefore
            // have to be numeric and distinct within a panel; text without leading digits would
            // become 0.
            slot->setTag(std::atoi(id.c_str()));
            if (gifts->isGiftCollected(id)) slot->loadTexture(item->getGiftImageFile());
        }
    }
}

void GiftCenterLayer::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "btn_close") {
        // The sound plays even when dismiss() ignores the tap because a gift is still in flight.
        dismiss();
        playEffect(kCloseSound);
    } else if (name.find("gifts_") != std::string::npos) {
        widget->runAction(engine::Sequence::create(engine::RotateTo::create(0.1f, 15.0f),
                                                   engine::RotateTo::create(0.2f, -15.0f),
                                                   engine::RotateTo::create(0.1f, 0.0f), nullptr));
    }
}

void GiftCenterLayer::dismiss()
{
    // Closing now would drop the flight's end, leaving the gift's sprite on the scene and the
    // caller waiting.
    if (m_bGiftInFlight) return;
    removeAfterAnimation("out");
}

// Called from init, before this layer has a parent, so the box is put on the running scene
// instead. The room's members keep a reference to both box and timeline until the tap or the
// destructor lets them go.
void GiftCenterLayer::showGiftGetAnimation()
{
    engine::Node* scene = runningScene();
    engine::Node* box = engine::editor::LayoutReader::createNode(kGiftBoxLayoutFile);
    if (!scene || !box) {
        engine::log("GiftCenterLayer: no gift box %s", kGiftBoxLayoutFile);
        GiftCenterDataManager::getInstance()->markGiftCollected(m_sNextGiftId);
        if (m_pRootNode) m_pRootNode->setVisible(true);
        return;
    }
    engine::safeAssign(m_pGiftBoxNode, box);
    box->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::ui::Helper::doLayout(box);
    // The highest z order keeps the box above the room, which is added to its parent only after
    // this returns.
    scene->addChild(box, INT_MAX);

    if (auto* main = findViewByName<engine::Sprite>(box, "main")) main->setTexture(boxPicture("main"));
    if (auto* body = findViewByName<engine::Sprite>(box, "box_1")) body->setTexture(boxPicture("box"));
    if (auto* lid = findViewByName<engine::Sprite>(box, "lid")) lid->setTexture(boxPicture("lid"));
    GiftItemData* gift = GiftCenterDataManager::getInstance()->getDataItemByID(m_sNextGiftId);
    if (auto* icon = findViewByName<engine::Sprite>(box, "icon"); icon && gift) {
        icon->setTexture(gift->getGiftImageFile());
    }

    engine::editor::Timeline* timeline = engine::editor::LayoutReader::createTimeline(kGiftBoxLayoutFile);
    if (timeline) {
        engine::safeAssign(m_pGiftBoxTimeline, timeline);
        box->runAction(timeline);
    }

    // Nothing under the box may be touched while it is shown.
    engine::Layer* guard = engine::Layer::create();
    guard->setName("layer");
    guard->setContentSize(engine::Director::getInstance()->getVisibleSize());
    // Order -1 places the guard behind the box's own nodes, leaving "bg" in front of it for the
    // tap.
    box->addChild(guard, -1);
    LmHelper::addNodeEvent(
        guard, [](LmHelper::_EventParams) {}, true);

    auto* bg = findViewByName<engine::ui::Widget>(box, "bg");
    if (bg) {
        // The tap is accepted only once the box has finished opening. The last-frame handler below
        // enables it; with no timeline there is nothing to wait for and it is enabled at once.
        bg->setTouchEnabled(false);
        bg->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { onGiftNodeClick(sender, type); });
    }
    if (m_pGiftBoxTimeline) {
        m_pGiftBoxTimeline->setLastFrameCallFunc([this, bg, box] {
            playEffect(kBoxOpenSound);
            if (bg) bg->setTouchEnabled(true);
            // The handler is removed before "standby" starts, so the endless loop does not carry
            // the opening sound and particle along.
            m_pGiftBoxTimeline->clearLastFrameCallFunc();
            m_pGiftBoxTimeline->play("standby", true);
            addParticle(findViewByName<engine::Node>(box, "Sprite_3"), kBoxOpenParticle);
        });
        m_pGiftBoxTimeline->play("in", false);
    } else if (bg) {
        bg->setTouchEnabled(true);
    }
    addParticle(findViewByName<engine::Node>(box, "main"), kBoxOpensParticle);
    playEffect(kBoxOpensSound);
    // Collected from this moment: leaving the game while the box is open keeps the gift.
    GiftCenterDataManager::getInstance()->markGiftCollected(m_sNextGiftId);
}

// Replaces the box with a free sprite at the icon's place, then brings the room in beneath it. The
// box member doubles as the guard against a second tap: once it is null, further calls return
// early.
void GiftCenterLayer::onGiftNodeClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget || widget->getName() != "bg" || !m_pGiftBoxNode) return;
    if (m_pRootNode) m_pRootNode->setVisible(true);

    engine::Node* scene = runningScene();
    GiftItemData* gift = GiftCenterDataManager::getInstance()->getDataItemByID(m_sNextGiftId);
    engine::Sprite* flying = gift ? engine::Sprite::create(gift->getGiftImageFile()) : nullptr;
    if (flying && scene) {
        engine::Node* icon = findViewByName<engine::Node>(m_pGiftBoxNode, "icon");
        // The icon's position has to be read while the box is still in the scene; after
        // removeFromParent below, its world position would no longer be the one on screen.
        flying->setPosition(icon ? worldCentre(icon) : engine::Vec2::ZERO);
        scene->addChild(flying, INT_MAX);
    }
    // The tap is still being delivered to "bg": the box is let go at the end of the frame.
    m_pGiftBoxNode->removeFromParent();
    // Gives up the reference held by the member, but later, at the pool's next drain, so the
    // widget whose listener is running is not destroyed under it.
    m_pGiftBoxNode->autorelease();
    m_pGiftBoxNode = nullptr;
    engine::safeRelease(m_pGiftBoxTimeline);

    engine::Node* slot = findGiftSlot(std::atoi(m_sNextGiftId.c_str()));
    // From here until finishGetAnimation, dismiss() refuses to close. It is set before the "in"
    // and not at take-off, so the wait for the room to appear is covered too.
    m_bGiftInFlight = true;
    auto fly = [this, flying, slot] { doCollectionGiftAction(flying, slot); };
    if (!m_pActionTimeLine) {
        fly();
        return;
    }
    // The sprite waits on the scene (which holds it) until the room's "in" ends.
    m_pActionTimeLine->setLastFrameCallFunc([this, fly] {
        m_pActionTimeLine->clearLastFrameCallFunc();
        fly();
    });
    m_pActionTimeLine->play("in", false);
}

// Either pointer may be null, from a missing picture or slot. The flight is then skipped, but the
// refresh and the callback still happen, so the caller is not left waiting.
void GiftCenterLayer::doCollectionGiftAction(engine::Sprite* flyingGift, engine::Node* slot)
{
    if (!flyingGift || !slot) {
        engine::log("GiftCenterLayer: gift %s has nowhere to fly", m_sNextGiftId.c_str());
        if (flyingGift) flyingGift->removeFromParent();
        updateGiftStatus();
        finishGetAnimation();
        return;
    }
    // The room must outlive the flight that ends in it.
    retain();
    playEffect(kGiftFliesSound);
    flyingGift->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.3f, worldCentre(slot)),
                              engine::ScaleTo::create(0.3f, slot->getScaleX(), slot->getScaleY()), nullptr),
        engine::CallFunc::create([this] {
            updateGiftStatus();
            finishGetAnimation();
            release();
        }),
        engine::RemoveSelf::create(), nullptr));
}

// The callback is swapped into a local before it runs. The member is then empty, so a second call
// does nothing, and the callback may remove this layer or set a new callback without disturbing
// the one running.
void GiftCenterLayer::finishGetAnimation()
{
    m_bGiftInFlight = false;
    std::function<void()> callback;
    callback.swap(m_getAnimationCallback);
    if (callback) callback();
}

// Visits a node before its children. Plain nodes get no listener but are still descended into,
// since widgets may sit below them; an empty handler changes nothing.
void GiftCenterLayer::setClickForWidgets(engine::Node* node, const ButtonCallback& handler)
{
    if (!node) return;
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node); widget && handler) {
        widget->addTouchEventListener(handler);
    }
    for (engine::Node* child : node->getChildren()) setClickForWidgets(child, handler);
}

// Depends on updateGiftStatus having tagged the slots, and asks each panel's "gifts" node for the
// tag. The current girl comes first, so her slot wins if another panel has the same tag.
engine::Node* GiftCenterLayer::findGiftSlot(int tag)
{
    engine::Node* current = findViewByName<engine::Node>(m_pRootNode, RoleManager::getInstance()->getLatestModelName());
    engine::Node* gifts = findViewByName<engine::Node>(current, "gifts");
    if (engine::Node* slot = gifts ? gifts->getChildByTag(tag) : nullptr) return slot;
    // A gift of another girl (drawn among all of them) flies to her own panel.
    for (const char* role : kRoles) {
        engine::Node* panel = findViewByName<engine::Node>(m_pRootNode, role);
        engine::Node* other = findViewByName<engine::Node>(panel, "gifts");
        if (engine::Node* slot = other ? other->getChildByTag(tag) : nullptr) return slot;
    }
    return nullptr;
}
