package com.lumo.salon.testing;

import com.lumo.salon.CallRecord;

/** An advertising wrapper without showBannerAds, the third method the bridge looks up. */
public final class AdsMissingThird {
    public void start() {
        navtiveInit();
    }

    public void preloadAllAds() {
        CallRecord.add("preloadAllAds");
    }

    public void show(int type) {
        CallRecord.add("show");
    }

    private native void navtiveInit();
}
