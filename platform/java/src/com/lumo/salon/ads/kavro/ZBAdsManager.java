package com.lumo.salon.ads.kavro;

import com.lumo.salon.JavaSide;
import com.lumo.salon.ads.DesktopAds;

/** The advertising wrapper of the Kavro service-library line. */
public final class ZBAdsManager extends DesktopAds {
    private static volatile ZBAdsManager instance;

    public static void start() {
        instance = new ZBAdsManager();
        instance.startBridge();
    }

    private ZBAdsManager() {
        super("Kavro");
    }

    public static ZBAdsManager getInstance() {
        return instance;
    }

    public static void fireExitCallback(boolean leave) {
        ZBAdsManager ads = instance;
        if (ads != null) JavaSide.reportOnJavaThread("AdsCallback", () -> ads.onExitCallback(leave));
    }

    @Override protected native void navtiveInit();
    @Override protected native void onAdsLoaded(int type);
    @Override protected native void onAdsFailed(int type, String message);
    @Override protected native void onAdsClicked(int type);
    @Override protected native void onAdsExpanded(int type);
    @Override protected native void onAdsCollapsed(int type);
    @Override protected native void onAdsRewarded(String name, int amount, boolean skipped);
    private native void onExitCallback(boolean leave);
}
