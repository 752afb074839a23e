#pragma once
// The application's Java side on the desktop, started as the phone's activity starts it.
//
//   android::startJavaSide(android::defaultJarPath(), engine::FileUtils::getInstance()->getWritablePath());
//
// starts the Java VM with the jar, binds the native methods of every Java class (the game's tables
// and the Java side's own), hands Java the writable folder and lets each wrapper initialise its
// bridge. Call it once, on the thread that will run the game, before the start-up hook.

#include <jni.h>

#include <functional>
#include <string>
#include <vector>

namespace android {

// jarPath may list several jars, separated by ':'. False (logged) when a jar is missing, the VM
// cannot start, it was started before, or the Java side's entry fails; the bridges then stay inert
// and the game runs without a Java side. vmOptions go to the VM ("-Xcheck:jni" in tests).
bool startJavaSide(const std::string& jarPath, const std::string& writablePath,
                   const std::vector<std::string>& vmOptions = {});
bool isJavaSideStarted();

// $SALON_JAVA_JAR when set, else the jar this build made.
std::string defaultJarPath();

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
