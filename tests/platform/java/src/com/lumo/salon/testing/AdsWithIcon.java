package com.lumo.salon.testing;

import com.lumo.salon.CallRecord;

/** An advertising wrapper that has a native ad for the places it is given: the icon-ad tests. */
public final class AdsWithIcon {
    private static volatile String loadedPlace = "icon";

    /** The one place hasNativeAd answers true for (null: none). */
    public static void setLoadedPlace(String place) {
        loadedPlace = place;
    }

    public void start() {
        navtiveInit();
    }

    public void preloadAllAds() { CallRecord.add("preloadAllAds"); }
    public void show(int type) { CallRecord.add("show", type); }
    public void showBannerAds() { CallRecord.add("showBannerAds"); }
    public void showNative(int x, int y, int width, int height, String place) {
        CallRecord.add("showNative", x, y, width, height, place);
    }
    public void hideNative() { CallRecord.add("hideNative"); }
    public void showInterstitialAds(String place) { CallRecord.add("showInterstitialAds", place); }
    public void showCrosspromoAds() { CallRecord.add("showCrosspromoAds"); }
    public boolean showRewardedAds() {
        CallRecord.add("showRewardedAds");
        return false;
    }
    public void setBannerAdsVisibility(boolean visible) { CallRecord.add("setBannerAdsVisibility", visible); }
    public void removeBannerAds() { CallRecord.add("removeBannerAds"); }
    public void setLayout(int layout) { CallRecord.add("setLayout", layout); }
    public void setDebugMode(boolean debug) { CallRecord.add("setDebugMode", debug); }
    public void setAdsActive(boolean active) { CallRecord.add("setAdsActive", active); }
    public boolean isRewardAdsAvailable() {
        CallRecord.add("isRewardAdsAvailable");
        return false;
    }
    public boolean needShowAdsTips() {
        CallRecord.add("needShowAdsTips");
        return false;
    }
    public boolean isAdsVersionPack() {
        CallRecord.add("isAdsVersionPack");
        return false;
    }
    public void showNativeIconAd(int a, int b, int c, int d) { CallRecord.add("showNativeIconAd", a, b, c, d); }
    public void hideNativeIconAd() { CallRecord.add("hideNativeIconAd"); }
    public boolean hasNativeAd(String place) {
        CallRecord.add("hasNativeAd", place);
        return place.equals(loadedPlace);
    }

    private native void navtiveInit();
}
