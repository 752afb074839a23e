#pragma once
// Names every screen shares: the node name the currency bar is found by and two notification names.
// Each source file that includes this has its own copy, built when the library is loaded.

#include <string>

// The node name of the on-screen diamond counter.
static const std::string VirtualCurrencyLayerCommonName = "VirtualCurrencyLayerCommonName";
// Notifications of a reward from the offer wall and from rating the game.
static const std::string IntegralWallRewardNotificationKey = "IntegralWallRewardNotificationKey";
static const std::string RatingRewardNotificationKey = "RatingRewardNotificationKey";
