package com.lumo.salon.analytics;

import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.util.HashMap;
import java.util.Map;
import java.util.TreeMap;

import com.lumo.salon.CallRecord;
import com.lumo.salon.JavaSide;

/** The analytics wrapper: on the desktop every event is appended to "analytics.log", one JSON object a line. */
public final class RVAnalytics {
    private static volatile RVAnalytics instance;
    private volatile boolean debugMode = false;

    public static void start() {
        instance = new RVAnalytics();
        JavaSide.initNative("RVAnalytics", instance::nativeInit);
    }

    public static RVAnalytics getInstance() {
        return instance;
    }

    public void sendEvent(String name, String value, String label) {
        CallRecord.add("sendEvent", name, value, label);
        append("{\"time\":" + System.currentTimeMillis() + ",\"event\":" + quote(name) + ",\"value\":" + quote(value)
                + ",\"label\":" + quote(label) + "}");
    }

    public void sendEvent(String name, String value, HashMap<?, ?> params) {
        // Key order, so the same parameters always read the same.
        Map<String, String> sorted = new TreeMap<>();
        if (params != null) {
            for (Map.Entry<?, ?> entry : params.entrySet()) {
                sorted.put(String.valueOf(entry.getKey()), String.valueOf(entry.getValue()));
            }
        }
        CallRecord.add("sendEvent", name, value, sorted);
        StringBuilder line = new StringBuilder("{\"time\":").append(System.currentTimeMillis())
                .append(",\"event\":").append(quote(name)).append(",\"value\":").append(quote(value))
                .append(",\"params\":{");
        boolean first = true;
        for (Map.Entry<String, String> entry : sorted.entrySet()) {
            if (!first) line.append(',');
            first = false;
            line.append(quote(entry.getKey())).append(':').append(quote(entry.getValue()));
        }
        append(line.append("}}").toString());
    }

    public void setDebugMode(boolean debug) {
        CallRecord.add("setDebugMode", debug);
        debugMode = debug;
    }

    public boolean getDebugMode() {
        CallRecord.add("getDebugMode");
        return debugMode;
    }

    public void endSession() {
        CallRecord.add("endSession");
        append("{\"time\":" + System.currentTimeMillis() + ",\"session\":\"end\"}");
    }

    private static synchronized void append(String line) {
        String folder = JavaSide.getWritablePath();
        if (folder.isEmpty()) return;
        try (Writer out = new OutputStreamWriter(new FileOutputStream(folder + "analytics.log", true),
                StandardCharsets.UTF_8)) {
            out.write(line);
            out.write('\n');
        } catch (IOException e) {
            JavaSide.log(JavaSide.ERROR, "RVAnalytics", "cannot append to analytics.log: " + e.getMessage());
        }
    }

    static String quote(String text) {
        if (text == null) return "null";
        StringBuilder out = new StringBuilder("\"");
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            switch (c) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\t': out.append("\\t"); break;
                default:
                    if (c < 0x20) out.append(String.format("\\u%04x", (int) c));
                    else out.append(c);
            }
        }
        return out.append('"').toString();
    }

    private native void nativeInit();
}
