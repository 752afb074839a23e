#pragma once
// The rate-us prompt the hub offers: shown only a day after installing, until the rating reward has
// been given, not again in this run once closed, and only while the remote rating switch is on. Rating
// through its store button earns a reward item, shown by the reward popup.

#include "Component/ui/PopLayerBase.h"

class RatingGuideLayer : public PopLayerBase {
public:
    static constexpr const char* kLayoutFile = "reputation.csb";
    static constexpr int kZOrder = 100;
    // True until the rating reward has been given (settings store).
    static constexpr const char* kRatedFlagKey = "KEY_RATED_FLAG";

    // The prompt in parent at z 100 when the rules allow, else null; the int is not used.
    static RatingGuideLayer* showInNode(engine::Node* parent, int unused);
    static RatingGuideLayer* create(engine::Node* parent, int unused);
    using PopLayerBase::init;
    virtual bool init(engine::Node* parent, int unused);

    ~RatingGuideLayer() override;
    void onEnter() override;
    void onExit() override;
    // The back key goes on to the screen below.
    bool onBackKeyDown() override;
    void onButtonClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

    // More than a day since the first install (a missing time counts as now).
    static bool isShowRateCountTime();
    // "in", then "standby" looped.
    void showRatingGuideLayer();
    // "out", then gone.
    void removeRatingBag();
    // The store page's rating result (any thread).
    static void showRatingReward();
    // GL thread: the reward item shown over the running scene and the flag cleared, the first time only
    // (a second rating result, from here or the settings, gives nothing); true when it was given.
    static bool giveRatingReward();

    // Closed by the player in this run: not offered again until the next start.
    static bool s_bClosedThisRun;

protected:
    RatingGuideLayer();

private:
    // The prompt on stage, if any: a late rating result only touches a prompt still there.
    static RatingGuideLayer* s_pOnStage;
};
