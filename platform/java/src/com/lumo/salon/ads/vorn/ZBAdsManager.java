package com.lumo.salon.ads.vorn;

import com.lumo.salon.JavaSide;
import com.lumo.salon.ads.DesktopAds;

/** The advertising wrapper of the Vorn service-library line, which also reports native icon ads. */
public final class ZBAdsManager extends DesktopAds {
    private static volatile ZBAdsManager instance;

    public static void start() {
        instance = new ZBAdsManager();
        instance.startBridge();
    }

    private ZBAdsManager() {
        super("Vorn");
    }

    public static ZBAdsManager getInstance() {
        return instance;
    }

    public static void fireNativeIconAdShow(String first, String second) {
        ZBAdsManager ads = instance;
        if (ads != null) JavaSide.reportOnJavaThread("AdsCallback", () -> ads.onNativeIconAdShow(first, second));
    }

    public static void fireNativeIconAdError(int code, String message) {
        ZBAdsManager ads = instance;
        if (ads != null) JavaSide.reportOnJavaThread("AdsCallback", () -> ads.onNativeIconAdError(code, message));
    }

    @Override protected native void navtiveInit();
    @Override protected native void onAdsLoaded(int type);
    @Override protected native void onAdsFailed(int type, String message);
    @Override protected native void onAdsClicked(int type);
    @Override protected native void onAdsExpanded(int type);
    @Override protected native void onAdsCollapsed(int type);
    @Override protected native void onAdsRewarded(String name, int amount, boolean skipped);
    private native void onNativeIconAdShow(String first, String second);
    private native void onNativeIconAdError(int code, String message);
}
