package com.lumo.salon.moregame;

import com.lumo.salon.CallRecord;
import com.lumo.salon.JavaSide;

/** The more-games wrapper: the desktop has no more-games icon, page or offer wall. */
public final class ZBMoreGame {
    private static volatile ZBMoreGame instance;

    public static void start() {
        instance = new ZBMoreGame();
        JavaSide.initNative("ZBMoreGame", instance::nativeInit);
    }

    public static ZBMoreGame getInstance() {
        return instance;
    }

    /** An offer-wall reward, delivered from a Java thread of its own (tests drive it). */
    public static void fireIntegralWallReward(int amount) {
        ZBMoreGame wrapper = instance;
        if (wrapper != null) JavaSide.reportOnJavaThread("OfferWall", () -> wrapper.integralWallReward(amount));
    }

    public void showMoreGameIcon(int width, int height, int x, int y) {
        CallRecord.add("showMoreGameIcon", width, height, x, y);
    }

    public boolean hasMoreGameIcon() {
        CallRecord.add("hasMoreGameIcon");
        return false;
    }

    public void hideMoreGameIcon() { CallRecord.add("hideMoreGameIcon"); }

    public void showMoreGame() {
        CallRecord.add("showMoreGame");
        JavaSide.log(JavaSide.INFO, "ZBMoreGame", "more-games page requested");
    }

    public boolean hasMoreGame() {
        CallRecord.add("hasMoreGame");
        return false;
    }

    public void showIntegralWall() {
        CallRecord.add("showIntegralWall");
        JavaSide.log(JavaSide.INFO, "ZBMoreGame", "offer wall requested");
    }

    public boolean hasIntegralWall() {
        CallRecord.add("hasIntegralWall");
        return false;
    }

    private native void nativeInit();
    private native void integralWallReward(int amount);
}
