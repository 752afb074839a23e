package com.lumo.salon.ads;

import com.lumo.salon.CallRecord;
import com.lumo.salon.JavaSide;

/**
 * The advertising SDK wrapper on the desktop, shared by both service-library lines: it shows no
 * advertising of any kind and never has a rewarded video to play. What it was asked is recorded.
 */
public abstract class DesktopAds {
    private static volatile boolean rewardAvailable = false;
    private static volatile DesktopAds lastStarted;
    private static volatile String lastCalledLine = "";

    private final String line;

    protected DesktopAds(String line) {
        this.line = line;
    }

    /** Makes isRewardAdsAvailable answer this (tests); no video plays either way. */
    public static void setRewardAvailable(boolean available) {
        rewardAvailable = available;
    }

    /** The wrapper that initialised the bridge last: the one the game calls. */
    public static DesktopAds lastStarted() {
        return lastStarted;
    }

    /** The service-library line of the wrapper the game called last ("Kavro" or "Vorn"). */
    public static String lastCalledLine() {
        return lastCalledLine;
    }

    protected void startBridge() {
        lastStarted = this;
        JavaSide.initNative(line + " ZBAdsManager", this::navtiveInit);
    }

    private void record(String method, Object... args) {
        lastCalledLine = line;
        CallRecord.add(method, args);
    }

    protected abstract void navtiveInit();
    protected abstract void onAdsLoaded(int type);
    protected abstract void onAdsFailed(int type, String message);
    protected abstract void onAdsClicked(int type);
    protected abstract void onAdsExpanded(int type);
    protected abstract void onAdsCollapsed(int type);
    protected abstract void onAdsRewarded(String name, int amount, boolean skipped);

    // SDK reports, delivered from a Java thread of their own as an SDK would (tests drive them).
    public static void fireAdsLoaded(int type) {
        DesktopAds ads = lastStarted;
        if (ads != null) JavaSide.reportOnJavaThread("AdsCallback", () -> ads.onAdsLoaded(type));
    }

    public static void fireAdsFailed(int type, String message) {
        DesktopAds ads = lastStarted;
        if (ads != null) JavaSide.reportOnJavaThread("AdsCallback", () -> ads.onAdsFailed(type, message));
    }

    public static void fireAdsClicked(int type) {
        DesktopAds ads = lastStarted;
        if (ads != null) JavaSide.reportOnJavaThread("AdsCallback", () -> ads.onAdsClicked(type));
    }

    public static void fireAdsExpanded(int type) {
        DesktopAds ads = lastStarted;
        if (ads != null) JavaSide.reportOnJavaThread("AdsCallback", () -> ads.onAdsExpanded(type));
    }

    public static void fireAdsCollapsed(int type) {
        DesktopAds ads = lastStarted;
        if (ads != null) JavaSide.reportOnJavaThread("AdsCallback", () -> ads.onAdsCollapsed(type));
    }

    public static void fireAdsRewarded(String name, int amount, boolean skipped) {
        DesktopAds ads = lastStarted;
        if (ads != null) JavaSide.reportOnJavaThread("AdsCallback", () -> ads.onAdsRewarded(name, amount, skipped));
    }

    // What the bridge calls.
    public void preloadAllAds() { record("preloadAllAds"); }
    public void show(int type) { record("show", type); }
    public void showBannerAds() { record("showBannerAds"); }
    public void showNative(int x, int y, int width, int height, String place) {
        record("showNative", x, y, width, height, place);
    }
    public void hideNative() { record("hideNative"); }
    public void showInterstitialAds(String place) { record("showInterstitialAds", place); }
    public void showCrosspromoAds() { record("showCrosspromoAds"); }
    public boolean showRewardedAds() {
        record("showRewardedAds");
        return false;
    }
    public void setBannerAdsVisibility(boolean visible) { record("setBannerAdsVisibility", visible); }
    public void removeBannerAds() { record("removeBannerAds"); }
    public void setLayout(int layout) { record("setLayout", layout); }
    public void setDebugMode(boolean debug) { record("setDebugMode", debug); }
    public void setAdsActive(boolean active) { record("setAdsActive", active); }
    public boolean isRewardAdsAvailable() {
        record("isRewardAdsAvailable");
        return rewardAvailable;
    }
    public boolean needShowAdsTips() {
        record("needShowAdsTips");
        return false;
    }
    public boolean isAdsVersionPack() {
        record("isAdsVersionPack");
        return false;
    }
    public void showNativeIconAd(int a, int b, int c, int d) { record("showNativeIconAd", a, b, c, d); }
    public void hideNativeIconAd() { record("hideNativeIconAd"); }
    public boolean hasNativeAd(String place) {
        record("hasNativeAd", place);
        return false;
    }
    /** The exit prompt: the desktop has none, so nothing is reported. */
    public void showExitPrompt() { record("showExitPrompt"); }
}
