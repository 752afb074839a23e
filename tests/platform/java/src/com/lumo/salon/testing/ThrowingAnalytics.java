package com.lumo.salon.testing;

import com.lumo.salon.CallRecord;

/** An analytics wrapper whose every method throws. */
public final class ThrowingAnalytics {
    public void start() {
        nativeInit();
    }

    public void sendEvent(String name, String value, String label) {
        CallRecord.add("sendEvent");
        throw new IllegalStateException("desktop failure in sendEvent");
    }

    public void sendEvent(String name, String value, java.util.HashMap<?, ?> params) {
        CallRecord.add("sendEvent");
        throw new IllegalStateException("desktop failure in sendEvent");
    }

    public void setDebugMode(boolean debug) {
        CallRecord.add("setDebugMode");
        throw new IllegalStateException("desktop failure in setDebugMode");
    }

    public void endSession() {
        CallRecord.add("endSession");
        throw new IllegalStateException("desktop failure in endSession");
    }

    public boolean getDebugMode() {
        CallRecord.add("getDebugMode");
        throw new IllegalStateException("desktop failure in getDebugMode");
    }

    private native void nativeInit();
}
