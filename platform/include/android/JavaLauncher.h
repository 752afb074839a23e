#pragma once
// Starts the application's Java side on the desktop, as the phone's activity starts it.
//
//   android::startJavaSide(android::defaultJarPath(), engine::FileUtils::getInstance()->getWritablePath());
//
// starts the Java VM with the jar, binds the native methods of every Java class (the game's tables
// and the Java side's own), and has the Java launcher hand Java the writable folder and start every
// wrapper, each initialising its bridge. Call it once, on the thread that will run the game, before
// the start-up hook. Once it runs, JavaSide.h serves it.

#include <string>
#include <vector>

namespace android {

// jarPath may list several jars, separated by ':'. False (logged) when a jar is missing, the VM
// cannot start, it was started before, or the Java launcher fails; the bridges then stay inert
// and the game runs without a Java side. vmOptions go to the VM ("-Xcheck:jni" in tests).
bool startJavaSide(const std::string& jarPath, const std::string& writablePath,
                   const std::vector<std::string>& vmOptions = {});
bool isJavaSideStarted();

// $SALON_JAVA_JAR when set, else the jar this build made.
std::string defaultJarPath();

} // namespace android
