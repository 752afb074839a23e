package com.lumo.salon.switches;

import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

import com.lumo.salon.CallRecord;
import com.lumo.salon.JavaSide;

/**
 * The remote on/off switches and the rating-entrance switch. On the desktop every switch is off
 * (no video offers) and the rating entrance is on, unless set otherwise.
 */
public final class RemoteSwitches {
    private static volatile RemoteSwitches instance;
    private static final Map<String, Boolean> switches = new ConcurrentHashMap<>();
    private static volatile boolean ratingEntrance = true;

    public static void start() {
        instance = new RemoteSwitches();
        JavaSide.initNative("RemoteSwitches", instance::nativeInit);
    }

    public static RemoteSwitches getInstance() {
        return instance;
    }

    public static void setSwitch(String name, boolean on) {
        switches.put(name, on);
    }

    public static void setRatingEntrance(boolean on) {
        ratingEntrance = on;
    }

    public boolean getSwitchState(String name) {
        CallRecord.add("getSwitchState", name);
        return name != null && switches.getOrDefault(name, false);
    }

    public boolean showRatingntrance() {
        CallRecord.add("showRatingntrance");
        return ratingEntrance;
    }

    private native void nativeInit();
}
