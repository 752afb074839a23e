package com.lumo.salon.testing;

import com.lumo.salon.CallRecord;

/** A share wrapper whose method throws. */
public final class ThrowingShare {
    public void start() {
        nativeInit();
    }

    public void shareWithImage(String path) {
        CallRecord.add("shareWithImage");
        throw new IllegalStateException("desktop failure in shareWithImage");
    }

    private native void nativeInit();
}
