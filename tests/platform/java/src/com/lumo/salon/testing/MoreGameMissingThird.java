package com.lumo.salon.testing;

import com.lumo.salon.CallRecord;

/** A more-games wrapper without hideMoreGameIcon, the third method the bridge looks up. */
public final class MoreGameMissingThird {
    public void start() {
        nativeInit();
    }

    public void showMoreGameIcon(int width, int height, int x, int y) {
        CallRecord.add("showMoreGameIcon");
    }

    public boolean hasMoreGameIcon() {
        CallRecord.add("hasMoreGameIcon");
        return false;
    }

    private native void nativeInit();
}
