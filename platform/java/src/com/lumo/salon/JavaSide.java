package com.lumo.salon;

import java.io.File;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * The application's Java side on the desktop, as the wrappers use it: where it keeps its files, the
 * thread its SDK reports come from, its log, alerts and toasts, and the native init of each wrapper.
 * {@link Launcher} starts the wrappers.
 */
public final class JavaSide {
    public static final int VERBOSE = 2, DEBUG = 3, INFO = 4, WARN = 5, ERROR = 6;

    private static volatile String writablePath = "";
    private static volatile String picturesFolder;

    // Plays the phone's UI thread: later reports (share and rating results) come from here.
    private static final ExecutorService mainThread = Executors.newSingleThreadExecutor(task -> {
        Thread thread = new Thread(task, "JavaMain");
        thread.setDaemon(true);
        return thread;
    });

    // The alerts on screen: the actions of their buttons, by the number the native side answers with.
    private static final Map<Integer, Runnable[]> alerts = new ConcurrentHashMap<>();
    private static final AtomicInteger nextAlert = new AtomicInteger();

    private JavaSide() {}

    /** Keeps the writable folder (made when missing); the launcher sets it before any wrapper starts. */
    static void setWritablePath(String writable) {
        writablePath = withSlash(writable == null ? "" : writable);
        if (!writablePath.isEmpty()) new File(writablePath).mkdirs();
        log(INFO, "JavaSide", "starting, writable folder " + writablePath);
    }

    /** The game's writable folder, ending with "/" ("" before start). */
    public static String getWritablePath() {
        return writablePath;
    }

    /** The album: a folder of the game under the user's pictures, unless one was set. */
    public static File getPicturesFolder() {
        String chosen = picturesFolder;
        if (chosen != null) return new File(chosen);
        String property = System.getProperty("salon.pictures");
        if (property != null && !property.isEmpty()) return new File(property);
        return new File(new File(System.getProperty("user.home"), "Pictures"), "BeautySalon");
    }

    /** Points the album elsewhere (tests give it a folder of their own); null restores the default. */
    public static void setPicturesFolder(String folder) {
        picturesFolder = folder;
    }

    /** Shared pictures are written beside the album pictures. */
    public static File getSharesFolder() {
        return new File(getPicturesFolder(), "Shares");
    }

    /** The folder the game reads its assets from, as the engine has it now. */
    public static String getAssetRoot() {
        try {
            String root = nativeAssetRoot();
            return root == null ? "" : root;
        } catch (UnsatisfiedLinkError e) {
            return "";
        }
    }

    /** The device's language code ("en", "zh"...), as the engine reports it; the JVM's without the natives. */
    public static String getSystemLanguage() {
        try {
            String code = nativeSystemLanguage();
            if (code != null && !code.isEmpty()) return code;
        } catch (UnsatisfiedLinkError e) {
            // Plain Java tests: no engine beside them.
        }
        return java.util.Locale.getDefault().getLanguage();
    }

    /** The Android log: standard error and the game's log file, "E/tag: text". */
    public static void log(int priority, String tag, String text) {
        try {
            nativeLog(priority, tag, text);
        } catch (UnsatisfiedLinkError e) {
            String letters = "??VDIWEF";
            char letter = priority >= 2 && priority <= 7 ? letters.charAt(priority) : 'D';
            System.err.println(letter + "/" + tag + ": " + text);
        }
    }

    /**
     * An alert dialog with its buttons, drawn in the game's window; the action of the button pressed
     * (null: the dialog only closes) runs on the main thread, as a click listener does. The back key
     * cancels it: nothing runs.
     */
    public static void showAlert(String message, String[] buttons, Runnable[] actions) {
        int id = nextAlert.incrementAndGet();
        alerts.put(id, actions);
        try {
            nativeShowAlert(id, message, buttons);
        } catch (UnsatisfiedLinkError e) {
            alerts.remove(id);
            log(INFO, "alert", message + " | " + String.join(" | ", buttons));
        }
    }

    /** The native side reports the button pressed in an alert (-1: cancelled). */
    static void alertAnswered(int id, int button) {
        Runnable[] actions = alerts.remove(id);
        if (actions == null || button < 0 || button >= actions.length || actions[button] == null) return;
        runOnMainThread(actions[button]);
    }

    /** The activity finishes: the game flushes its saves and ends. */
    public static void finishActivity() {
        try {
            nativeFinish();
        } catch (UnsatisfiedLinkError e) {
            log(WARN, "JavaSide", "no native side to finish");
        }
    }

    /** A short notice: shown by the desktop program, or logged. */
    public static void showToast(String text) {
        try {
            nativeShowToast(text);
        } catch (UnsatisfiedLinkError e) {
            log(INFO, "toast", text);
        }
    }

    /** Runs the task later on the Java side's main thread. */
    public static void runOnMainThread(Runnable task) {
        mainThread.execute(task);
    }

    /** Waits until every task handed to the main thread so far has run; false after the timeout. */
    public static boolean awaitIdle(long timeoutMillis) {
        try {
            Future<?> marker = mainThread.submit(() -> {});
            marker.get(timeoutMillis, TimeUnit.MILLISECONDS);
            return true;
        } catch (Exception e) {
            return false;
        }
    }

    /** Runs an SDK report on a Java thread of its own and waits for it (tests drive callbacks so). */
    public static void reportOnJavaThread(String name, Runnable report) {
        Thread thread = new Thread(() -> {
            try {
                report.run();
            } catch (Throwable t) {
                log(ERROR, "JavaSide", name + " failed: " + t);
            }
        }, name);
        thread.start();
        try {
            thread.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /** Calls a wrapper's native init; a wrapper whose natives are missing stays without a bridge. */
    public static void initNative(String wrapper, Runnable nativeInit) {
        try {
            nativeInit.run();
        } catch (UnsatisfiedLinkError e) {
            log(WARN, "JavaSide", wrapper + ": no native side (" + e.getMessage() + ")");
        }
    }

    private static String withSlash(String path) {
        return path.isEmpty() || path.endsWith("/") ? path : path + "/";
    }

    private static native void nativeLog(int priority, String tag, String text);
    private static native void nativeShowAlert(int id, String message, String[] buttons);
    private static native void nativeFinish();
    private static native void nativeShowToast(String text);
    private static native String nativeAssetRoot();
    private static native String nativeSystemLanguage();
}
