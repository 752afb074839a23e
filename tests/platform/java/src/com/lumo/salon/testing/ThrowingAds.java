package com.lumo.salon.testing;

import com.lumo.salon.CallRecord;

/** An advertising wrapper whose every method throws. */
public final class ThrowingAds {
    public void start() {
        navtiveInit();
    }

    public void preloadAllAds() {
        CallRecord.add("preloadAllAds");
        throw new IllegalStateException("desktop failure in preloadAllAds");
    }

    public void show(int type) {
        CallRecord.add("show");
        throw new IllegalStateException("desktop failure in show");
    }

    public void showBannerAds() {
        CallRecord.add("showBannerAds");
        throw new IllegalStateException("desktop failure in showBannerAds");
    }

    public void showNative(int x, int y, int width, int height, String place) {
        CallRecord.add("showNative");
        throw new IllegalStateException("desktop failure in showNative");
    }

    public void hideNative() {
        CallRecord.add("hideNative");
        throw new IllegalStateException("desktop failure in hideNative");
    }

    public void showInterstitialAds(String place) {
        CallRecord.add("showInterstitialAds");
        throw new IllegalStateException("desktop failure in showInterstitialAds");
    }

    public void showCrosspromoAds() {
        CallRecord.add("showCrosspromoAds");
        throw new IllegalStateException("desktop failure in showCrosspromoAds");
    }

    public boolean showRewardedAds() {
        CallRecord.add("showRewardedAds");
        throw new IllegalStateException("desktop failure in showRewardedAds");
    }

    public void setBannerAdsVisibility(boolean visible) {
        CallRecord.add("setBannerAdsVisibility");
        throw new IllegalStateException("desktop failure in setBannerAdsVisibility");
    }

    public void removeBannerAds() {
        CallRecord.add("removeBannerAds");
        throw new IllegalStateException("desktop failure in removeBannerAds");
    }

    public void setLayout(int layout) {
        CallRecord.add("setLayout");
        throw new IllegalStateException("desktop failure in setLayout");
    }

    public void setDebugMode(boolean debug) {
        CallRecord.add("setDebugMode");
        throw new IllegalStateException("desktop failure in setDebugMode");
    }

    public void setAdsActive(boolean active) {
        CallRecord.add("setAdsActive");
        throw new IllegalStateException("desktop failure in setAdsActive");
    }

    public boolean isRewardAdsAvailable() {
        CallRecord.add("isRewardAdsAvailable");
        throw new IllegalStateException("desktop failure in isRewardAdsAvailable");
    }

    public boolean needShowAdsTips() {
        CallRecord.add("needShowAdsTips");
        throw new IllegalStateException("desktop failure in needShowAdsTips");
    }

    public boolean isAdsVersionPack() {
        CallRecord.add("isAdsVersionPack");
        throw new IllegalStateException("desktop failure in isAdsVersionPack");
    }

    public void showNativeIconAd(int a, int b, int c, int d) {
        CallRecord.add("showNativeIconAd");
        throw new IllegalStateException("desktop failure in showNativeIconAd");
    }

    public void hideNativeIconAd() {
        CallRecord.add("hideNativeIconAd");
        throw new IllegalStateException("desktop failure in hideNativeIconAd");
    }

    public boolean hasNativeAd(String place) {
        CallRecord.add("hasNativeAd");
        throw new IllegalStateException("desktop failure in hasNativeAd");
    }

    private native void navtiveInit();
}
