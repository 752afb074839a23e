package com.lumo.salon.testing;

/** A share wrapper without shareWithImage, the one method the bridge looks up. */
public final class ShareMissingFirst {
    public void start() {
        nativeInit();
    }

    private native void nativeInit();
}
