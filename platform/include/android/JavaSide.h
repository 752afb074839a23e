#pragma once
// The application's Java side on the desktop, as native code uses it once it runs (JavaLauncher.h
// starts it): the JNI environment of a thread, who shows the Java side's alerts and toasts, and
// waiting for its main thread. The natives of the Java class JavaSide (log, alert, toast, asset
// root) are here too.

#include <jni.h>

#include <functional>
#include <string>

namespace android {

// The JNI environment of the calling thread, attached as "NativeThread" when Java never saw it;
// null without a VM. The environment startJavaSide's thread hands to the start-up hook.
JNIEnv* getJavaEnv();

// Who shows the Java side's alert dialogs and toasts (the desktop program's window). They are called
// on the thread that asked Java for the alert; without a handler the text is logged.
using AlertHandler = std::function<void(const std::string& message, const std::string& second)>;
using ToastHandler = std::function<void(const std::string& text)>;
void setAlertHandler(AlertHandler handler);
void setToastHandler(ToastHandler handler);

// Waits until the Java side's main thread has run the work it was handed so far (results that Java
// reports later, such as a share's); false after the timeout or without a Java side.
bool waitForJavaSide(int timeoutMillis);

} // namespace android
