package com.lumo.salon.testing;

import com.lumo.salon.CallRecord;

/** A system-function wrapper whose every method throws. */
public final class ThrowingSystemFunction {
    public void start() {
        nativeInit();
    }

    public void sendMailByIntent(String subject, String body) {
        CallRecord.add("sendMailByIntent");
        throw new IllegalStateException("desktop failure in sendMailByIntent");
    }

    public void popAlertDialog(String message, String second) {
        CallRecord.add("popAlertDialog");
        throw new IllegalStateException("desktop failure in popAlertDialog");
    }

    public void makeToast(String text) {
        CallRecord.add("makeToast");
        throw new IllegalStateException("desktop failure in makeToast");
    }

    public void showMoreGame() {
        CallRecord.add("showMoreGame");
        throw new IllegalStateException("desktop failure in showMoreGame");
    }

    public void showPrivacy() {
        CallRecord.add("showPrivacy");
        throw new IllegalStateException("desktop failure in showPrivacy");
    }

    public void showOfficalWebsite() {
        CallRecord.add("showOfficalWebsite");
        throw new IllegalStateException("desktop failure in showOfficalWebsite");
    }

    public void go2MarketDetail() {
        CallRecord.add("go2MarketDetail");
        throw new IllegalStateException("desktop failure in go2MarketDetail");
    }

    public void rating() {
        CallRecord.add("rating");
        throw new IllegalStateException("desktop failure in rating");
    }

    public void contactUs() {
        CallRecord.add("contactUs");
        throw new IllegalStateException("desktop failure in contactUs");
    }

    public void sendEmailAndAssetPic(String a, String b, String c) {
        CallRecord.add("sendEmailAndAssetPic");
        throw new IllegalStateException("desktop failure in sendEmailAndAssetPic");
    }

    public void sendEmailAndFilePic(String a, String b, String c) {
        CallRecord.add("sendEmailAndFilePic");
        throw new IllegalStateException("desktop failure in sendEmailAndFilePic");
    }

    public String getSdCardPath() {
        CallRecord.add("getSdCardPath");
        throw new IllegalStateException("desktop failure in getSdCardPath");
    }

    public boolean checkNetworkAvailable() {
        CallRecord.add("checkNetworkAvailable");
        throw new IllegalStateException("desktop failure in checkNetworkAvailable");
    }

    public boolean isTabletAvailable() {
        CallRecord.add("isTabletAvailable");
        throw new IllegalStateException("desktop failure in isTabletAvailable");
    }

    public float densityScale() {
        CallRecord.add("densityScale");
        throw new IllegalStateException("desktop failure in densityScale");
    }

    public void newsBlast() {
        CallRecord.add("newsBlast");
        throw new IllegalStateException("desktop failure in newsBlast");
    }

    public void refreshDCIM(String path) {
        CallRecord.add("refreshDCIM");
        throw new IllegalStateException("desktop failure in refreshDCIM");
    }

    public int listAssetFiles(String folder) {
        CallRecord.add("listAssetFiles");
        throw new IllegalStateException("desktop failure in listAssetFiles");
    }

    public void setMultipleTouchEnabled(boolean enabled) {
        CallRecord.add("setMultipleTouchEnabled");
        throw new IllegalStateException("desktop failure in setMultipleTouchEnabled");
    }

    public boolean isMultipleTouchEnabled() {
        CallRecord.add("isMultipleTouchEnabled");
        throw new IllegalStateException("desktop failure in isMultipleTouchEnabled");
    }

    public String getAppVersionString() {
        CallRecord.add("getAppVersionString");
        throw new IllegalStateException("desktop failure in getAppVersionString");
    }

    private native void nativeInit();
}
