package com.lumo.salon.testing;

import com.lumo.salon.CallRecord;

/** A system-function wrapper that answers null texts. */
public final class NullSystemFunction {
    public void start() {
        nativeInit();
    }

    public void sendMailByIntent(String subject, String body) {
        CallRecord.add("sendMailByIntent");
    }

    public void popAlertDialog(String message, String second) {
        CallRecord.add("popAlertDialog");
    }

    public void makeToast(String text) {
        CallRecord.add("makeToast");
    }

    public void showMoreGame() {
        CallRecord.add("showMoreGame");
    }

    public void showPrivacy() {
        CallRecord.add("showPrivacy");
    }

    public void showOfficalWebsite() {
        CallRecord.add("showOfficalWebsite");
    }

    public void go2MarketDetail() {
        CallRecord.add("go2MarketDetail");
    }

    public void rating() {
        CallRecord.add("rating");
    }

    public void contactUs() {
        CallRecord.add("contactUs");
    }

    public void sendEmailAndAssetPic(String a, String b, String c) {
        CallRecord.add("sendEmailAndAssetPic");
    }

    public void sendEmailAndFilePic(String a, String b, String c) {
        CallRecord.add("sendEmailAndFilePic");
    }

    public String getSdCardPath() {
        CallRecord.add("getSdCardPath");
        return null;
    }

    public boolean checkNetworkAvailable() {
        CallRecord.add("checkNetworkAvailable");
        return false;
    }

    public boolean isTabletAvailable() {
        CallRecord.add("isTabletAvailable");
        return false;
    }

    public float densityScale() {
        CallRecord.add("densityScale");
        return 0f;
    }

    public void newsBlast() {
        CallRecord.add("newsBlast");
    }

    public void refreshDCIM(String path) {
        CallRecord.add("refreshDCIM");
    }

    public int listAssetFiles(String folder) {
        CallRecord.add("listAssetFiles");
        return 0;
    }

    public void setMultipleTouchEnabled(boolean enabled) {
        CallRecord.add("setMultipleTouchEnabled");
    }

    public boolean isMultipleTouchEnabled() {
        CallRecord.add("isMultipleTouchEnabled");
        return false;
    }

    public String getAppVersionString() {
        CallRecord.add("getAppVersionString");
        return null;
    }

    private native void nativeInit();
}
