#pragma once
// The candy bar toward the next gift, shown by every studio and the hub: a score out of a target, a
// star the candies fly into, and a gift icon that stands ready once the bar is full. Tapping the ready
// icon, or leaving the screen with a gift ready, opens the gift room with its box animation.

#include <functional>

#include "Component/ui/StudioLayer.h"

class GiftCenterProgressView : public StudioLayer {
public:
    static constexpr const char* kLayoutFile = "currency.csb";

    // A bar toward targetScore (currentGirlGift: the gift is the current girl's), or null.
    static GiftCenterProgressView* createWithTargetScore(int targetScore, bool currentGirlGift);
    // The studios' bar: the gift room's current target, the current girl's gift.
    static GiftCenterProgressView* createForStudio();
    // Every way out of a studio first hands out a ready gift: through the bar when there is one.
    static void handOutGiftThen(GiftCenterProgressView* bar, const std::function<void()>& leave);

    ~GiftCenterProgressView() override;
    void onEnter() override;
    void onExit() override;
    // The bar is only built with a target.
    bool init() override;
    virtual bool initWithTargetScore(int targetScore, bool currentGirlGift);

    // Adds to the score (never above the target) and moves the bar, with five candies flying from
    // `from` (the view's coordinates) into the star, or with a plain 0.5 s move.
    void increaseScore(int amount, bool withCandies, const engine::Vec2& from);
    // Raises the score to `score` with the candies; nothing when it is there already.
    void increaseToScore(int score, const engine::Vec2& from);
    // Before leaving: with a gift ready, opens the gift room, which runs the callback after the gift's
    // flight; otherwise runs it at once.
    void dealWithGetableGift(std::function<void()> callback);
    // Shows the ready state again / the taken state again, for a screen entering the stage again.
    void giftIsReady();
    void giftHasGet();
    // Whichever of the two the bar is in, for a studio entering the stage.
    void showGiftStateAgain();
    // The bar's percent now (it trails the score while it moves).
    float getProgressPercent();
    // The touch handler of the star and, once a gift is ready, of the gift icon.
    void uiClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The end of "gifts_in": the gift stands ready.
    void onGiftInAnimationFinished();

    int getScore() const { return m_nScore; }
    int getTargetScore() const { return m_nTargetScore; }
    bool isGiftGetable() const { return m_bGiftGetable; }

    // Read by the screens entering the stage again.
    bool m_bGiftStandby = false;
    bool m_bGiftTaken = false;

protected:
    GiftCenterProgressView();

private:
    // After the bar's move: the score text, and "gifts_in" once the bar is full.
    void afterBarMoved(float percent);
    void moveBar(float percent);

    int m_nTargetScore = 0;
    int m_nScore = 0;
    bool m_bGiftGetable = false;
    bool m_bCurrentGirlGift = true;
};
