/*
 * Builds one slot card from one of three layouts and turns touches on its buttons into animations,
 * sounds and reports to the owner. init loads the layout, adds the thumbnail of a stored design as
 * one more button, then hooks the buttons to onButtonClick, which looks the button's name up in a
 * table. The pending event is shared between touches: one touch may set it and a later one report
 * it, and doCallbackAction clears it as it reports. When an animation ends, the buttons' touch
 * state is worked out again from their opacity.
 */
#include "nail/StorageItem.h"

#include "Component/helper/LmHelper.h"
#include "LumoFramework/Localization.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "depends/component/data/GameData.h"
#include "editor/layout/LayoutReader.h"
#include "editor/layout/Timeline.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace {

const char* const kUnlockSound = "sounds/ui/pay_to_unlock.mp3";
const char* const kCloseSound = "sounds/ui/close.mp3";
const char* const kSaveSound = "sounds/ui/save.mp3";
const char* const kCommonSound = "sounds/ui/bt_common.mp3";
const char* const kDoneSound = "sounds/ui/done.mp3";

// What a touch on each button does: the event the next report carries, the choice reported, the
// animation and the sound; the delete button waits for its confirmation before reporting.
constexpr int kUnchanged = -1;
struct Touch {
    const char* button;
    // kUnchanged keeps the event an earlier touch left pending, so a confirming button can report
    // what it confirms.
    int event;
    StorageItem::NailEventChooseType choice;
    // Empty plays nothing, but playOnce still installs its last-frame callback.
    const char* animation;
    const char* sound;
    bool report;
};
// A deletion takes two rows: btn_delete sets DELETE and reports nothing, then btn_affirm leaves
// the event alone and reports DELETE with AFFIRM, or btn_cancle reports DELETE with CANCEL. The
// lock's own pair names VIDEO again because the report of btn_lock has already put the pending
// event back to NONE.
const Touch kTouches[] = {
    {"btn_lock", StorageItem::VIDEO, StorageItem::CHOOSE_NONE, "lock", kUnlockSound, true},
    {"btn_affirm_lock", StorageItem::VIDEO, StorageItem::AFFIRM, "", kUnlockSound, true},
    {"btn_cancle_lock", StorageItem::VIDEO, StorageItem::CANCEL, "lock_out", kCloseSound, true},
    {"btn_plus", StorageItem::STORE, StorageItem::CHOOSE_NONE, "", kSaveSound, true},
    {"btn_nail", kUnchanged, StorageItem::CHOOSE_NONE, "click", kCommonSound, true},
    {"btn_use", StorageItem::USE, StorageItem::CHOOSE_NONE, "", kDoneSound, true},
    {"btn_delete", StorageItem::DELETE, StorageItem::CHOOSE_NONE, "delete", kCommonSound, false},
    {"btn_affirm", kUnchanged, StorageItem::AFFIRM, "", kDoneSound, true},
    {"btn_cancle", kUnchanged, StorageItem::CANCEL, "cancle", kCloseSound, true},
};
// A button whose name is not in the table stays silent and still reports, with whatever event is
// pending.
const Touch kOtherTouch = {"", kUnchanged, StorageItem::CHOOSE_NONE, "", nullptr, true};

template <class T>
T* find(engine::Node* root, const std::string& name)
{
    return LmHelper::findViewByName<T>(root, name);
}

// The node and every button below it, in child order.
void forEachButton(engine::Node* node, const std::function<void(engine::ui::Button*)>& visit)
{
    if (!node) return;
    if (auto* button = dynamic_cast<engine::ui::Button*>(node)) visit(button);
    for (engine::Node* child : node->getChildren()) forEachButton(child, visit);
}

} // namespace

StorageItem* StorageItem::create(bool locked, const std::string& thumbnailName, std::string itemID)
{
    return engine::create(new StorageItem(), locked, thumbnailName, itemID);
}

StorageItem::~StorageItem()
{
    // Balances the retain in createBaseNode; null when the layout had no panel or no timeline.
    if (m_pTimeline) m_pTimeline->release();
}

bool StorageItem::init(bool locked, const std::string& thumbnailName, std::string itemID)
{
    if (!Widget::init()) return false;
    m_sThumbnailName = thumbnailName;
    m_sItemID = itemID;
    m_bLocked = locked;
    // Both the name and the id are needed for the stored layout, and it wins over the other two: a
    // locked card given both would still show as stored.
    const bool stored = !m_sThumbnailName.empty() && !m_sItemID.empty();
    m_sLayoutFile = kLockedLayout;
    if (!m_bLocked) m_sLayoutFile = kFreeLayout;
    if (stored) m_sLayoutFile = kStoredLayout;
    createBaseNode();
    // The thumbnail must exist before the two button walks below, otherwise btn_nail would get no
    // handler.
    if (stored) createNails();
    if (m_pTimeline) m_pTimeline->play("default", true);
    setClickForBtns(m_pRoot, [this](engine::Ref* sender, TouchEventType type) { onButtonClick(sender, type); });
    setBtnsEnable(m_pRoot);
    return true;
}

void StorageItem::createBaseNode()
{
    engine::Node* tree = engine::editor::LayoutReader::createNode(m_sLayoutFile);
    m_pRoot = find<engine::ui::Layout>(tree, "Panel_1");
    // A layout without the panel leaves an empty card, not a failed one: init still returns true,
    // and the button walks accept a null root.
    if (!m_pRoot) {
        engine::log("StorageItem: no \"Panel_1\" in %s", m_sLayoutFile.c_str());
        return;
    }
    m_pTimeline = engine::editor::LayoutReader::createTimeline(m_sLayoutFile);
    if (m_pTimeline) {
        // Held by the card itself, because playOnce and the owner use the timeline long after this
        // call.
        m_pTimeline->retain();
        m_pRoot->runAction(m_pTimeline);
    }
    // Taking the panel out of its tree could drop its last reference, so it is held until addChild
    // has taken it over. The removal does no cleanup, since that would stop the timeline action
    // started just above.
    m_pRoot->retain();
    m_pRoot->removeFromParentAndCleanup(false);
    setContentSize(m_pRoot->getContentSize());
    // Reads the size set one line earlier: a 200 by 300 panel is placed at (100, 150), the middle
    // of the card.
    m_pRoot->setPosition(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
    if (auto* select = find<engine::Node>(m_pRoot, "icon_select")) select->setVisible(false);
    addChild(m_pRoot);
    m_pRoot->release();
}

void StorageItem::createNails()
{
    if (!m_pRoot) return;
    const std::string path = engine::FileUtils::getInstance()->getWritablePathOfName(m_sThumbnailName);
    // An empty path counts as a thumbnail that does not load; the card then keeps its other
    // buttons and has no btn_nail.
    engine::ui::Button* thumbnail =
        path.empty() ? nullptr : engine::ui::Button::create(path, "", "", TextureResType::LOCAL);
    if (!thumbnail) {
        engine::log("StorageItem: the thumbnail %s does not load", path.c_str());
        return;
    }
    thumbnail->setName("btn_nail");
    thumbnail->setPosition(getNailThumbnailPosition());
    m_pRoot->addChild(thumbnail);
}

engine::Vec2 StorageItem::getNailThumbnailPosition()
{
    engine::Node* place = find<engine::Node>(m_pRoot, "icon_bg");
    // Also the landing point of the thumbnail that StorageLayer flies to a free card.
    return place ? place->getPosition() : engine::Vec2::ZERO;
}

void StorageItem::setBtnsEnable(engine::Node* node)
{
    // At the limit itself a button is dead: opacity 10 disables it, 11 enables it.
    forEachButton(
        node, [](engine::ui::Button* button) { button->setTouchEnabled(button->getOpacity() > kTouchableOpacity); });
}

void StorageItem::setClickForBtns(engine::Node* node, const engine::ui::Widget::TouchCallback& callback)
{
    if (!callback) return;
    forEachButton(node, [&callback](engine::ui::Button* button) { button->addTouchEventListener(callback); });
}

void StorageItem::showConfirmation(int textId)
{
    auto* text = find<engine::ui::Text>(find<engine::Node>(m_pRoot, "Panel_2"), "Text");
    if (!text) return;
    lumoFramework::Localization* strings = lumoFramework::Localization::getInstance();
    text->setFontName(GameData::getInstance()->getLanguageFont());
    text->setString(strings->getString(textId));
    // Other languages keep the size set in the layout.
    if (strings->isChinese()) text->setFontSize(kChineseTextSize);
}

void StorageItem::onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    // The owner switches events off while it stores or deletes, so a second touch cannot start the
    // same work twice.
    if (type != TouchEventType::ENDED || !m_bEventEnable) return;
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (!button) return;
    const std::string name = button->getName();
    if (auto* select = find<engine::Node>(m_pRoot, "icon_select")) select->setVisible(true);

    const Touch* touch = &kOtherTouch;
    for (const Touch& known : kTouches) {
        if (name == known.button) touch = &known;
    }
    if (touch->event != kUnchanged) m_ePendingEvent = static_cast<NailEventType>(touch->event);
    if (name == "btn_lock") {
        // Stops a second touch from opening the confirmation again; this holds until
        // btn_cancle_lock or the end of an animation, when opacity decides.
        button->setTouchEnabled(false);
        showConfirmation(kUnlockTextId);
    } else if (name == "btn_cancle_lock") {
        if (auto* lock = find<engine::ui::Widget>(m_pRoot, "btn_lock")) lock->setTouchEnabled(true);
    } else if (name == "btn_delete") {
        showConfirmation(kDeleteTextId);
    }
    if (touch->sound) RVAudioUtil::getInstance()->playEffect(touch->sound, false);
    playOnce(touch->animation);
    // The owner may destroy this card in the report: nothing of it is touched afterwards.
    if (touch->report) doCallbackAction(touch->choice);
}

void StorageItem::doCallbackAction(NailEventChooseType choice)
{
    if (!m_eventCallback) return;
    // Taken and cleared before the call, because no member may be written once the callback has
    // run. With no callback set, the function has already returned and the event stays pending.
    const NailEventType event = m_ePendingEvent;
    m_ePendingEvent = NONE;
    // A copy: the callback may destroy the card and with it the member.
    EventCallback callback = m_eventCallback;
    callback(this, event, choice);
}

void StorageItem::playOnce(const std::string& animation)
{
    if (!m_pTimeline) return;
    // Set before play, so this run's last frame finds it. Fades change the opacity, so which
    // buttons take touches is settled only at the end.
    m_pTimeline->setLastFrameCallFunc([this] { setBtnsEnable(m_pRoot); });
    if (!animation.empty()) m_pTimeline->play(animation, false);
}

void StorageItem::resetItemStatus()
{
    if (auto* select = find<engine::Node>(m_pRoot, "icon_select")) select->setVisible(false);
    std::string animation;
    if (m_bLocked) {
        animation = "lock_out";
    } else if (!m_sThumbnailName.empty()) {
        auto* use = find<engine::ui::Widget>(m_pRoot, "btn_use");
        // Whether btn_use takes touches decides which closing animation fits. A free card keeps
        // the empty name and only loses its selection mark.
        animation = use && use->isTouchEnabled() ? "out" : "out_1";
    }
    playOnce(animation);
}

void StorageItem::updateVideoCount(int watched, int target)
{
    engine::Node* currency = find<engine::Node>(m_pRoot, "currency");
    if (!currency) return;
    if (auto* text = find<engine::ui::Text>(currency, "Text_1")) text->setString(std::to_string(watched));
    if (auto* text = find<engine::ui::Text>(currency, "Text_2")) text->setString(std::to_string(target));
    if (auto* bar = find<engine::ui::LoadingBar>(currency, "LoadingBar")) {
        // A target of 0 never comes from the store; it shows a full bar rather than dividing by zero.
        const double percent = target > 0 ? static_cast<double>(watched) / target * 100.0 : 100.0;
        // The division is done in double: 3 of 5 gives 60, where whole numbers would give 0.
        bar->setPercent(static_cast<float>(percent));
    }
}
