package com.lumo.salon.testing;

import com.lumo.salon.CallRecord;

/** A more-games wrapper whose every method throws. */
public final class ThrowingMoreGame {
    public void start() {
        nativeInit();
    }

    public void showMoreGameIcon(int width, int height, int x, int y) {
        CallRecord.add("showMoreGameIcon");
        throw new IllegalStateException("desktop failure in showMoreGameIcon");
    }

    public boolean hasMoreGameIcon() {
        CallRecord.add("hasMoreGameIcon");
        throw new IllegalStateException("desktop failure in hasMoreGameIcon");
    }

    public void hideMoreGameIcon() {
        CallRecord.add("hideMoreGameIcon");
        throw new IllegalStateException("desktop failure in hideMoreGameIcon");
    }

    public void showMoreGame() {
        CallRecord.add("showMoreGame");
        throw new IllegalStateException("desktop failure in showMoreGame");
    }

    public boolean hasMoreGame() {
        CallRecord.add("hasMoreGame");
        throw new IllegalStateException("desktop failure in hasMoreGame");
    }

    public void showIntegralWall() {
        CallRecord.add("showIntegralWall");
        throw new IllegalStateException("desktop failure in showIntegralWall");
    }

    public boolean hasIntegralWall() {
        CallRecord.add("hasIntegralWall");
        throw new IllegalStateException("desktop failure in hasIntegralWall");
    }

    private native void nativeInit();
}
