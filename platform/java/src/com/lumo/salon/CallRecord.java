package com.lumo.salon;

import java.util.ArrayList;
import java.util.List;

/** What the game asked of the Java side, in order, so that tests and tools can see it. */
public final class CallRecord {
    private static final List<String> calls = new ArrayList<>();
    private static final List<String> threads = new ArrayList<>();

    private CallRecord() {}

    /** Notes one call as "method(arg, arg)", with the name of the thread that made it. */
    public static void add(String method, Object... args) {
        StringBuilder text = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) text.append(", ");
            text.append(args[i]);
        }
        text.append(')');
        synchronized (calls) {
            calls.add(text.toString());
            threads.add(Thread.currentThread().getName());
        }
    }

    /** The calls noted since the last drain, oldest first; the record is emptied. */
    public static String[] drain() {
        synchronized (calls) {
            String[] out = calls.toArray(new String[0]);
            calls.clear();
            threads.clear();
            return out;
        }
    }

    /** The same calls as "thread: method(args)"; the record is emptied. */
    public static String[] drainWithThreads() {
        synchronized (calls) {
            String[] out = new String[calls.size()];
            for (int i = 0; i < out.length; i++) out[i] = threads.get(i) + ": " + calls.get(i);
            calls.clear();
            threads.clear();
            return out;
        }
    }
}
