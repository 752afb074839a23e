#pragma once
// The loading controller.

class SceneManager {
public:
    // The result of a rewarded video throughout the game (listeners also take 5 as rewarded).
    enum RewardCode {
        REWARD_SUCCEED = 1,
        REWARD_FAILED = 2,
        REWARD_NO_NETWORK = 3,
    };
};
