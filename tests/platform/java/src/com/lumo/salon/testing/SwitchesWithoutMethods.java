package com.lumo.salon.testing;

/** A remote-switch wrapper that has neither switch method: the bridge must say which is missing. */
public final class SwitchesWithoutMethods {
    public void start() {
        nativeInit();
    }

    private native void nativeInit();
}
