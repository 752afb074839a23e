package com.lumo.salon.systemfunction;

import java.io.File;
import java.io.IOException;
import java.net.NetworkInterface;
import java.net.SocketException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.Enumeration;

import com.lumo.salon.CallRecord;
import com.lumo.salon.JavaSide;

/**
 * The device and store services on the desktop: alerts and toasts through the desktop program, the
 * network state of this machine, an emulated SD card in the writable folder whose saved pictures
 * go into the game's album folder, and store, rating, privacy and web pages that are only logged.
 */
public final class RVSystemFunction {
    private static final String TAG = "RVSystemFunction";
    private static volatile RVSystemFunction instance;
    private static volatile Boolean networkOverride;
    private static volatile String sdCardOverride;
    private volatile boolean multipleTouch = true;

    public static void start() {
        instance = new RVSystemFunction();
        JavaSide.initNative("RVSystemFunction", instance::nativeInit);
    }

    public static RVSystemFunction getInstance() {
        return instance;
    }

    /** Ends the bridge, as the activity does when it is destroyed. */
    public static void destroy() {
        RVSystemFunction wrapper = instance;
        if (wrapper != null) JavaSide.initNative("RVSystemFunction", wrapper::nativeDestroy);
    }

    /** Makes checkNetworkAvailable answer this; null asks the machine again. */
    public static void setNetworkAvailable(Boolean available) {
        networkOverride = available;
    }

    /** Makes getSdCardPath answer this folder; null restores the one in the writable folder. */
    public static void setSdCardPath(String path) {
        sdCardOverride = path;
    }

    /** The rating result, delivered from a Java thread of its own (tests drive it). */
    public static void fireRatingResult() {
        RVSystemFunction wrapper = instance;
        if (wrapper != null) JavaSide.reportOnJavaThread("RatingResult", wrapper::nativeOnRatingResult);
    }

    public void sendMailByIntent(String subject, String body) {
        CallRecord.add("sendMailByIntent", subject, body);
        JavaSide.log(JavaSide.INFO, TAG, "e-mail requested: " + subject);
    }

    /**
     * A notice with OK; given a second text, the game's question whether to leave: OK leaves the game
     * (the activity finishes), the second text's button stays. OK is the system's word, in the device's
     * language.
     */
    public void popAlertDialog(String message, String second) {
        CallRecord.add("popAlertDialog", message, second);
        String ok = okWord(JavaSide.getSystemLanguage());
        if (second == null || second.isEmpty()) {
            JavaSide.showAlert(message, new String[] {ok}, new Runnable[] {null});
        } else {
            JavaSide.showAlert(message, new String[] {ok, second}, new Runnable[] {JavaSide::finishActivity, null});
        }
    }

    /** The alert's OK as the system words it in the language; English for a language it has no word in. */
    static String okWord(String language) {
        return "zh".equals(language) ? "\u786e\u5b9a" : "OK";
    }

    public void makeToast(String text) {
        CallRecord.add("makeToast", text);
        JavaSide.showToast(text);
    }

    public void showMoreGame() { page("showMoreGame", "more-games page"); }
    public void showPrivacy() { page("showPrivacy", "privacy page"); }
    public void showOfficalWebsite() { page("showOfficalWebsite", "official web site"); }
    public void rating() { page("rating", "rating page"); }
    public void contactUs() { page("contactUs", "contact page"); }
    public void newsBlast() { page("newsBlast", "news page"); }

    /** The store page; the player is taken to have come back from it, so the result follows. */
    public void go2MarketDetail() {
        page("go2MarketDetail", "store page");
        JavaSide.runOnMainThread(this::nativeOnRatingResult);
    }

    public void sendEmailAndAssetPic(String subject, String body, String asset) {
        CallRecord.add("sendEmailAndAssetPic", subject, body, asset);
        JavaSide.log(JavaSide.INFO, TAG, "e-mail with asset picture requested: " + asset);
    }

    public void sendEmailAndFilePic(String subject, String body, String file) {
        CallRecord.add("sendEmailAndFilePic", subject, body, file);
        JavaSide.log(JavaSide.INFO, TAG, "e-mail with picture requested: " + file);
    }

    public String getSdCardPath() {
        CallRecord.add("getSdCardPath");
        String chosen = sdCardOverride;
        if (chosen != null) return chosen;
        String writable = JavaSide.getWritablePath();
        if (writable.isEmpty()) return null;
        File card = new File(writable, "sdcard");
        card.mkdirs();
        return card.getPath();
    }

    public boolean checkNetworkAvailable() {
        CallRecord.add("checkNetworkAvailable");
        Boolean chosen = networkOverride;
        return chosen != null ? chosen : machineHasNetwork();
    }

    public boolean isTabletAvailable() {
        CallRecord.add("isTabletAvailable");
        return false;
    }

    public float densityScale() {
        CallRecord.add("densityScale");
        return 1.0f;
    }

    /** The gallery refresh: copies the saved picture into the album and says so. */
    public void refreshDCIM(String path) {
        CallRecord.add("refreshDCIM", path);
        File picture = path == null ? null : new File(path);
        if (picture == null || !picture.isFile()) {
            JavaSide.log(JavaSide.WARN, TAG, "no picture to add to the album: " + path);
            return;
        }
        File album = JavaSide.getPicturesFolder();
        try {
            Files.createDirectories(album.toPath());
            // Only the file's own name is kept, so no path can lead out of the album.
            Path target = album.toPath().resolve(picture.getName());
            Files.copy(picture.toPath(), target, StandardCopyOption.REPLACE_EXISTING);
            JavaSide.showToast("Saved to the album: " + target);
        } catch (IOException e) {
            JavaSide.log(JavaSide.ERROR, TAG, "cannot save to the album: " + e.getMessage());
            JavaSide.showToast("Could not save the picture to the album");
        }
    }

    /** Counts the files (not folders, not hidden ones) of an asset folder. */
    public int listAssetFiles(String folder) {
        CallRecord.add("listAssetFiles", folder);
        String root = JavaSide.getAssetRoot();
        if (folder == null || root.isEmpty()) return 0;
        Path base, dir;
        try {
            base = Paths.get(root).toAbsolutePath().normalize();
            dir = base.resolve(folder).normalize();
            // An asset name never leaves the asset folder.
            if (Paths.get(folder).isAbsolute() || !dir.startsWith(base)) return 0;
        } catch (InvalidPathException e) {
            return 0;
        }
        File[] entries = dir.toFile().listFiles();
        if (entries == null) return 0;
        int count = 0;
        for (File entry : entries) {
            if (entry.isFile() && !entry.getName().startsWith(".")) count++;
        }
        return count;
    }

    public void setMultipleTouchEnabled(boolean enabled) {
        CallRecord.add("setMultipleTouchEnabled", enabled);
        multipleTouch = enabled;
    }

    public boolean isMultipleTouchEnabled() {
        CallRecord.add("isMultipleTouchEnabled");
        return multipleTouch;
    }

    public String getAppVersionString() {
        CallRecord.add("getAppVersionString");
        return "1.0.0";
    }

    private void page(String method, String what) {
        CallRecord.add(method);
        JavaSide.log(JavaSide.INFO, TAG, what + " requested");
    }

    private static boolean machineHasNetwork() {
        try {
            Enumeration<NetworkInterface> all = NetworkInterface.getNetworkInterfaces();
            while (all != null && all.hasMoreElements()) {
                NetworkInterface nic = all.nextElement();
                if (nic.isUp() && !nic.isLoopback() && nic.getInetAddresses().hasMoreElements()) return true;
            }
        } catch (SocketException e) {
            JavaSide.log(JavaSide.WARN, TAG, "cannot read the network interfaces: " + e.getMessage());
        }
        return false;
    }

    private native void nativeInit();
    private native void nativeDestroy();
    private native void nativeOnRatingResult();
}
