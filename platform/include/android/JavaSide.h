#pragma once
// The application's Java side on the desktop, as native code uses it once it runs (JavaLauncher.h
// starts it): the JNI environment of a thread, who shows the Java side's alerts and toasts, and
// waiting for its main thread. The natives of the Java class JavaSide (log, alert, toast, asset
// root) are here too.

#include <jni.h>

#include <functional>
#include <string>
#include <vector>

namespace android {

// The JNI environment of the calling thread, attached as "NativeThread" when Java never saw it;
// null without a VM. The environment startJavaSide's thread hands to the start-up hook.
JNIEnv* getJavaEnv();

// Who shows the Java side's alert dialogs and toasts instead of the game's window (tests). They are
// called on the thread that asked Java for the alert. Without a handler an alert is logged and drawn
// in the game's window (AlertDialog.h) and a toast is logged. The answer takes the index of the button
// pressed (-1: cancelled) back to the Java side.
using AlertAnswer = std::function<void(int button)>;
using AlertHandler = std::function<void(const std::string& message, const std::vector<std::string>& buttons,
                                        const AlertAnswer& answer)>;
using ToastHandler = std::function<void(const std::string& text)>;
void setAlertHandler(AlertHandler handler);
void setToastHandler(ToastHandler handler);

// The activity finishes (the Java side asks when the player confirms leaving): the settings are
// flushed and the director ends on the GL thread, so the program quits after the frame.
void finishActivity();

// Waits until the Java side's main thread has run the work it was handed so far (results that Java
// reports later, such as a share's); false after the timeout or without a Java side.
bool waitForJavaSide(int timeoutMillis);

} // namespace android
