package com.lumo.salon.testing;

import com.lumo.salon.CallRecord;

/** A system-function wrapper without makeToast, the third method the bridge looks up. */
public final class SystemFunctionMissingThird {
    public void start() {
        nativeInit();
    }

    public void sendMailByIntent(String subject, String body) {
        CallRecord.add("sendMailByIntent");
    }

    public void popAlertDialog(String message, String second) {
        CallRecord.add("popAlertDialog");
    }

    private native void nativeInit();
}
