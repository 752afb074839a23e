#pragma once
// The loading controller: puts a loading scene on stage, checks four times a second until at least
// the minimum time (whole wall-clock seconds) has passed and every loading condition is met, and only
// then builds the next scene. After the maximum time the load and advertising conditions count as
// met; the pictures to preload never do.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Layer;
class Scene;
class TransitionScene;
} // namespace engine

class SceneManager : public engine::Ref {
public:
    // The result of a rewarded video throughout the game (listeners also take 5 as rewarded).
    enum RewardCode {
        REWARD_SUCCEED = 1,
        REWARD_FAILED = 2,
        REWARD_NO_NETWORK = 3,
    };

    using SceneFunc = std::function<engine::Scene*()>;

    // Seconds between two checks.
    static constexpr float kCheckInterval = 0.25f;

    // Made on first use, never freed.
    static SceneManager* getInstance();
    ~SceneManager() override;

    // The layer in a new loading scene behind a 0.5 s fade through white, pushed or put in place.
    virtual void pushLoaing(engine::Layer* layer);
    virtual void replaceLoaing(engine::Layer* layer);
    // A new loading scene holding the layer.
    virtual engine::Scene* getLoadingScene(engine::Layer* layer);
    // Pushes the loading scene and starts the checks; nothing while a transition or a loading runs.
    virtual void pushLoaing(engine::Scene* loading);
    // Replaces the running scene with the loading scene, remembers the pictures to preload and starts
    // the checks; a loading that runs already starts over.
    virtual void replaceLoaing(engine::Scene* loading, const std::vector<std::string>& pictures);
    // Loads the remembered pictures in the background; done runs when all have come back.
    virtual void asynLoadRes(const std::function<void()>& done);

    // The scene the next-scene function makes, or null.
    virtual engine::Scene* getNextScene();
    virtual void setNextScene(const SceneFunc& next);
    // When set, the loading ends by running this instead of changing the scene.
    virtual void setLoadingCloseCall(const std::function<void()>& close);

    virtual void timeCheckSchedule(float dt);
    virtual float getLoadingMaxTime();
    virtual void setLoadingMaxTime(float seconds);
    virtual float getLoadingMinTime();
    virtual void setLoadingMinTime(float seconds);
    // Leaves the loading scene for the next one; false while a transition still runs.
    virtual bool gotoNextScene();
    virtual void checkGotoNext();

    // A 1 s fade to the scene; a ready transition; each replaces (pushes) when a scene runs, else runs.
    void replaceWithDefaultTransition(engine::Scene* scene);
    void pushWithDefaultTransition(engine::Scene* scene);
    void replaceWithTransition(engine::TransitionScene* transition);
    void pushWithTransition(engine::TransitionScene* transition);
    void popScene();

    // The loading conditions and states.
    void loadingComplete() { m_bLoadDone = true; }
    void resLoading() { m_bLoadDone = false; }
    bool isLoadDone() const { return m_bLoadDone; }
    bool isImgsReady() const { return m_bImgsReady; }
    bool isMinTimeReached() const { return m_bMinReached; }
    void setAdClose(bool closed) { m_bAdClosed = closed; }
    bool isAdClose() const { return m_bAdClosed; }
    void setAdsShow(bool shown) { m_bAdShown = shown; }
    bool isAdsShow() const { return m_bAdShown; }
    bool isEnterBackground() const { return m_bEnterBackground; }
    void enterForeground() { m_bEnterBackground = false; }
    void enterLoading() { m_bInLoading = true; }
    void exitLoading() { m_bInLoading = false; }
    bool isInloading() const { return m_bInLoading; }
    void setShowRewardingAds(bool showing) { m_bShowRewardingAds = showing; }
    bool isShowRewardingAds() const { return m_bShowRewardingAds; }

private:
    SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Clears the conditions a new loading waits for and starts the clock and the checks.
    void startLoading();
    void scheduleChecks();
    void unscheduleChecks();

    float m_fLoadingMaxTime = 5.0f;
    float m_fLoadingMinTime = 3.0f;
    SceneFunc m_nextSceneFunc;
    std::function<void()> m_loadingCloseCall;
    std::vector<std::string> m_vPreloadImgs;

    bool m_bImgsReady = false;
    bool m_bLoadDone = false;
    bool m_bMinReached = false;
    bool m_bAdClosed = false;
    bool m_bAdShown = false;
    bool m_bEnterBackground = false;
    bool m_bInLoading = false;
    bool m_bShowRewardingAds = false;

    // Wall clock at the start of the loading.
    int64_t m_iStartSeconds = 0;
    int64_t m_iStartMicroseconds = 0;
    // Counts picture requests, so a request of an earlier loading cannot mark a later one's pictures ready.
    unsigned int m_uPictureRequest = 0;
};
