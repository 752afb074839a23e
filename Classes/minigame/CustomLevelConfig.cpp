/*
 * Holds the defaulted special members of the challenge settings; a copy duplicates level, picture
 * path and callback.
 */
#include "minigame/CustomLevelConfig.h"

CustomLevelConfig::CustomLevelConfig() = default;

CustomLevelConfig::CustomLevelConfig(const CustomLevelConfig& other) = default;

CustomLevelConfig& CustomLevelConfig::operator=(const CustomLevelConfig& other) = default;

CustomLevelConfig::~CustomLevelConfig() = default;
