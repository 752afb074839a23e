package com.lumo.salon.share;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;

import com.lumo.salon.CallRecord;
import com.lumo.salon.JavaSide;

/** Image sharing on the desktop: the picture is written out to the shares folder and the share reported. */
public final class SocialNetworkCenter {
    /** Result numbers reported to the game. */
    public static final int SHARED = 1, FAILED = 0;

    private static volatile SocialNetworkCenter instance;

    public static void start() {
        instance = new SocialNetworkCenter();
        JavaSide.initNative("SocialNetworkCenter", instance::nativeInit);
    }

    public static SocialNetworkCenter getInstance() {
        return instance;
    }

    /** A share result, delivered from a Java thread of its own (tests drive it). */
    public static void fireShareResult(int result) {
        SocialNetworkCenter wrapper = instance;
        if (wrapper != null) JavaSide.reportOnJavaThread("ShareResult", () -> wrapper.nativeNetworkResult(result));
    }

    public void shareWithImage(String path) {
        CallRecord.add("shareWithImage", path);
        int result = FAILED;
        File picture = path == null ? null : new File(path);
        if (picture != null && picture.isFile()) {
            File shares = JavaSide.getSharesFolder();
            try {
                Files.createDirectories(shares.toPath());
                File target = new File(shares, picture.getName());
                Files.copy(picture.toPath(), target.toPath(), StandardCopyOption.REPLACE_EXISTING);
                JavaSide.log(JavaSide.INFO, "SocialNetworkCenter", "shared " + target);
                result = SHARED;
            } catch (IOException e) {
                JavaSide.log(JavaSide.ERROR, "SocialNetworkCenter", "cannot share: " + e.getMessage());
            }
        } else {
            JavaSide.log(JavaSide.WARN, "SocialNetworkCenter", "no picture to share: " + path);
        }
        final int reported = result;
        // The share sheet answers later, from the main thread.
        JavaSide.runOnMainThread(() -> nativeNetworkResult(reported));
    }

    private native void nativeInit();
    private native void nativeNetworkResult(int result);
}
