package com.lumo.salon.testing;

import com.lumo.salon.CallRecord;

/** An analytics wrapper without setDebugMode, the third method the bridge looks up. */
public final class AnalyticsMissingThird {
    public void start() {
        nativeInit();
    }

    public void sendEvent(String name, String value, String label) {
        CallRecord.add("sendEvent");
    }

    public void sendEvent(String name, String value, java.util.HashMap<?, ?> params) {
        CallRecord.add("sendEvent");
    }

    private native void nativeInit();
}
