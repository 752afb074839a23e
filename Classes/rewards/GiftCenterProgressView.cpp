/*
 * Keeps a score that climbs to a target and turns the full bar into one gift. A score change is
 * counted at once, while the bar and its text follow when the candies land; at 100 percent the
 * gift animation plays, and only its last frame makes the gift available. The gift then leaves
 * either by a tap on its icon or through dealWithGetableGift on the way out, and both clear the
 * same flag before opening the gift room, so it is handed out once. The standby and taken flags
 * record which animation to restore later. Nearly all of this shares a single timeline, so playing
 * one animation replaces another.
 */
#include "rewards/GiftCenterProgressView.h"

#include <climits>
#include <cstdio>

#include "Component/helper/LmHelper.h"
#include "LumoFramework/ScreenGlobals.h"
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"
#include "depends/component/data/RoleManager.h"
#include "editor/layout/Timeline.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "rewards/GiftCenterDataManager.h"
#include "rewards/GiftCenterLayer.h"
#include "rewards/LoadingBarProgressTo.h"

namespace {

const char* const kCandyPicture = "assets_ld/public/currency/candies.png";
const char* const kCandyShowsSound = "sounds/ui/bt_folder.mp3";
const char* const kCandyArrivesSound = "collect_candy.mp3";
const char* const kGiftReadySound = "sounds/ui/effect sound1.mp3";
const char* const kClickSound = "sounds/ui/bt_common.mp3";
const int kCandies = 5;

void playEffect(const char* file)
{
    RVAudioUtil::getInstance()->playEffect(file, false);
}

std::string giftPicture(int id, const char* part)
{
    char path[96];
    std::snprintf(path, sizeof path, "assets_ld/giftsroom/gifts_%d/%s.png", id, part);
    return path;
}

} // namespace

GiftCenterProgressView::GiftCenterProgressView() = default;

GiftCenterProgressView::~GiftCenterProgressView() = default;

GiftCenterProgressView* GiftCenterProgressView::createWithTargetScore(int targetScore, bool currentGirlGift)
{
    return engine::createWith(new GiftCenterProgressView(), &GiftCenterProgressView::initWithTargetScore, targetScore,
                              currentGirlGift);
}

GiftCenterProgressView* GiftCenterProgressView::createForStudio()
{
    return createWithTargetScore(GiftCenterDataManager::getInstance()->getCurrentGiftTargetScore(), true);
}

// Standby is tested first, and taken is set only as standby is cleared, so at most one applies.
// Before the gift has appeared neither is set, and nothing is replayed.
void GiftCenterProgressView::showGiftStateAgain()
{
    if (m_bGiftStandby) {
        giftIsReady();
    } else if (m_bGiftTaken) {
        giftHasGet();
    }
}

// Lets a caller leave the same way with or without a bar. The function must not be empty when bar
// is null: it is called directly here, while dealWithGetableGift checks it.
void GiftCenterProgressView::handOutGiftThen(GiftCenterProgressView* bar, const std::function<void()>& leave)
{
    if (bar) {
        bar->dealWithGetableGift(leave);
    } else {
        leave();
    }
}

// A bar has no meaning without a target, so the plain init fails on purpose and
// initWithTargetScore is the way in.
bool GiftCenterProgressView::init()
{
    return false;
}

// A target of 0 is accepted: the score then equals it from the start, so increaseScore returns
// before dividing by it and the gift never appears.
bool GiftCenterProgressView::initWithTargetScore(int targetScore, bool currentGirlGift)
{
    if (!initWithCSBFile(kLayoutFile)) return false;
    m_nScore = 0;
    m_nTargetScore = targetScore;
    m_bCurrentGirlGift = currentGirlGift;
    if (auto* text = findViewByName<engine::ui::Text>(m_pRootNode, "Text_1")) text->setString("0");
    if (auto* text = findViewByName<engine::ui::Text>(m_pRootNode, "Text_2")) {
        text->setString(std::to_string(targetScore));
    }
    if (auto* bar = findViewByName<engine::ui::LoadingBar>(m_pRootNode, "LoadingBar")) bar->setPercent(0.0f);
    findViewByName<engine::ui::Widget>(
        m_pRootNode, "star",
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { uiClick(sender, type); });

    const int id = RoleManager::getInstance()->getLatestModel();
    if (auto* icon = findViewByName<engine::ui::Button>(m_pRootNode, "gifts_icon")) {
        icon->loadTextures(giftPicture(id, "main"), "", "");
    }
    if (auto* box = findViewByName<engine::Sprite>(m_pRootNode, "box_icon")) box->setTexture(giftPicture(id, "box"));
    if (lumoFramework::IPHONE_X && m_pRootNode) m_pRootNode->setPosition(0.0f, -50.0f);
    return true;
}

void GiftCenterProgressView::onEnter()
{
    StudioLayer::onEnter();
    if (!m_pActionTimeLine) return;
    m_pActionTimeLine->setLastFrameCallFunc([this] { m_pActionTimeLine->clearLastFrameCallFunc(); });
    m_pActionTimeLine->play("in", false);
}

void GiftCenterProgressView::onExit()
{
    StudioLayer::onExit();
}

// The point from is in this view's own coordinates, as the candies become its children. The score
// is capped: 25 plus 10 with a target of 30 gives 30. Once full, further calls do nothing, even
// while candies are still falling.
void GiftCenterProgressView::increaseScore(int amount, bool withCandies, const engine::Vec2& from)
{
    if (m_nScore == m_nTargetScore) return;
    m_nScore += amount;
    if (m_nScore > m_nTargetScore) m_nScore = m_nTargetScore;
    // Equal scores divide to exactly 1, so comparing with 100.0f is reliable here and in
    // afterBarMoved; 29 of 30 gives about 96.7.
    const float percent = static_cast<float>(m_nScore) / static_cast<float>(m_nTargetScore) * 100.0f;
    auto* star = findViewByName<engine::ui::Widget>(m_pRootNode, "star");
    // A tap on the star plays "click" on the shared timeline and would cut off the gift's
    // animation, so the star goes dead as soon as the bar is bound to fill.
    if (percent == 100.0f && star) star->setTouchEnabled(false);

    if (!withCandies) {
        moveBar(percent);
        return;
    }
    engine::Vec2 target = from;
    if (star) {
        const engine::Size& size = star->getContentSize();
        // The star lies deeper in the layout, so its centre goes through world space into this
        // view's space, where the candies move.
        target = convertToNodeSpace(star->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f)));
    }
    for (int i = 0; i < kCandies; ++i) {
        engine::Sprite* candy = engine::Sprite::create(kCandyPicture);
        if (!candy) continue;
        const engine::Vec2 start = from + engine::Vec2(static_cast<float>(LmHelper::randomI(-100, 100)), 0.0f);
        candy->setPosition(start);
        // Invisible until its delay is over, since all five candies are added at once but start
        // 0.1 s apart.
        candy->setOpacity(0);
        candy->setScale(0.4f);
        addChild(candy, 65534);
        candy->runAction(engine::Sequence::create(
            engine::DelayTime::create(i * 0.1f), engine::CallFunc::create([candy] {
                candy->setOpacity(255);
                playEffect(kCandyShowsSound);
            }),
            engine::EaseBounceOut::create(engine::MoveTo::create(0.5f, start + engine::Vec2(0.0f, -150.0f))),
            engine::Spawn::create(engine::MoveTo::create(0.75f, target), engine::RotateBy::create(0.75f, 360.0f),
                                  engine::ScaleTo::create(0.75f, 1.0f), nullptr),
            engine::FadeOut::create(0.25f), engine::CallFunc::create([this, percent] {
                moveBar(percent);
                playEffect(kCandyArrivesSound);
            }),
            engine::RemoveSelf::create(), nullptr));
    }
}

// Without a bar in the layout, the follow-up runs at once, so the text and the gift do not depend
// on it.
void GiftCenterProgressView::moveBar(float percent)
{
    auto* bar = findViewByName<engine::ui::LoadingBar>(m_pRootNode, "LoadingBar");
    if (!bar) {
        afterBarMoved(percent);
        return;
    }
    bar->runAction(engine::Sequence::create(LoadingBarProgressTo::create(0.5f, percent),
                                            engine::CallFunc::create([this, percent] { afterBarMoved(percent); }),
                                            nullptr));
}

void GiftCenterProgressView::afterBarMoved(float percent)
{
    // Shows the score as it is now, not the one the percent was worked out from, so it may already
    // include a later increase.
    if (auto* text = findViewByName<engine::ui::Text>(m_pRootNode, "Text_1")) text->setString(std::to_string(m_nScore));
    if (percent == 100.0f && m_pActionTimeLine) {
        m_pActionTimeLine->setLastFrameCallFunc([this] { onGiftInAnimationFinished(); });
        m_pActionTimeLine->play("gifts_in", false);
    }
}

// Takes an absolute score, not an amount: from 12, a call with 20 adds 8. A score at or below the
// present one is ignored, so the bar never runs backwards.
void GiftCenterProgressView::increaseToScore(int score, const engine::Vec2& from)
{
    if (m_nScore < score) increaseScore(score - m_nScore, true, from);
}

// The icon gets its listener only here, so taps during "gifts_in" have no effect, and leaving
// before this point hands out no gift.
void GiftCenterProgressView::onGiftInAnimationFinished()
{
    playEffect(kGiftReadySound);
    m_bGiftStandby = true;
    m_bGiftGetable = true;
    findViewByName<engine::ui::Widget>(
        m_pRootNode, "gifts_icon",
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { uiClick(sender, type); });
    if (!m_pActionTimeLine) return;
    m_pActionTimeLine->clearLastFrameCallFunc();
    m_pActionTimeLine->play("gifts_standby", true);
}

void GiftCenterProgressView::uiClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type)
{
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    if (widget->getName() == "star") {
        if (m_pActionTimeLine) m_pActionTimeLine->play("click", false);
        playEffect(kClickSound);
    } else if (widget->getName() == "gifts_icon") {
        // Cleared before the room opens, so a later dealWithGetableGift sees no gift and simply
        // runs its callback.
        m_bGiftGetable = false;
        GiftCenterLayer::showWithGetAnimation(!m_bCurrentGirlGift, std::function<void()>(), nullptr);
        if (m_pActionTimeLine) {
            // "gifts_standby" runs once more without looping, and its last frame switches the
            // state from standby to taken. Until then showGiftStateAgain still treats the gift as
            // waiting.
            m_pActionTimeLine->setLastFrameCallFunc([this] {
                m_pActionTimeLine->clearLastFrameCallFunc();
                m_bGiftStandby = false;
                m_bGiftTaken = true;
                m_pActionTimeLine->play("gifis_past", false);
            });
            m_pActionTimeLine->play("gifts_standby", false);
        }
        widget->setTouchEnabled(false);
        playEffect(kClickSound);
    }
}

// The callback runs at once when no gift is waiting; otherwise it travels with the gift room and
// runs when that has finished handing out. The icon is disabled so that a tap cannot open a second
// room.
void GiftCenterProgressView::dealWithGetableGift(std::function<void()> callback)
{
    if (!m_bGiftGetable) {
        if (callback) callback();
        return;
    }
    m_bGiftGetable = false;
    GiftCenterLayer::showWithGetAnimation(!m_bCurrentGirlGift, std::move(callback), nullptr);
    if (auto* icon = findViewByName<engine::ui::Widget>(m_pRootNode, "gifts_icon")) icon->setTouchEnabled(false);
}

// Any leftover last-frame handler is dropped first, so it cannot fire at the end of the looping
// animation.
void GiftCenterProgressView::giftIsReady()
{
    if (!m_pActionTimeLine) return;
    m_pActionTimeLine->clearLastFrameCallFunc();
    m_pActionTimeLine->play("gifts_standby", true);
}

void GiftCenterProgressView::giftHasGet()
{
    if (!m_pActionTimeLine) return;
    m_pActionTimeLine->clearLastFrameCallFunc();
    m_pActionTimeLine->play("gifis_past", false);
}

// Reads the bar itself, so during the 0.5 s move or the candies' flight it lags behind the score;
// 0 without a bar.
float GiftCenterProgressView::getProgressPercent()
{
    auto* bar = findViewByName<engine::ui::LoadingBar>(m_pRootNode, "LoadingBar");
    return bar ? bar->getPercent() : 0.0f;
}
