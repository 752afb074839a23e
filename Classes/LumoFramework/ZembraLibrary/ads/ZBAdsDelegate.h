#pragma once
// The advertising listener; every operation does nothing unless overridden. Called on the GL thread.

#include <string>

#include "LumoFramework/ZembraLibrary/ads/AdsType.h"

class ZBAdsDelegate {
public:
    virtual void onAdsLoaded(int type) {}
    virtual void onAdsLoadFailed(int type, std::string message) {}
    virtual void onAdsClicked(int type) {}
    virtual void onAdsExpanded(int type) {}
    virtual void onAdsCollapsed(int type) {}
    virtual void onAdsRewarded(int type, std::string name, int amount, bool skipped) {}
    virtual void onNativeIconAdShow(std::string first, std::string second) {}
    virtual void onNativeIconAdError(int code, std::string message) {}

protected:
    // Listeners are not deleted through this interface.
    ~ZBAdsDelegate() = default;
};
