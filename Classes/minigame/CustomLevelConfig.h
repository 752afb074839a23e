#pragma once
// A challenge: another screen starts the candy board at a fixed level and hears whether the player won.

#include <functional>
#include <string>

class CustomLevelConfig {
public:
    CustomLevelConfig();
    CustomLevelConfig(const CustomLevelConfig& other);
    CustomLevelConfig& operator=(const CustomLevelConfig& other);
    ~CustomLevelConfig();

    // The challenge level; 0 when there is no challenge.
    int level = 0;
    // A picture shown on the board and in the end popup during the challenge.
    std::string imagePath;
    // Called with true when the player finishes the level, false when she gives up.
    std::function<void(bool)> resultCallback;
};
