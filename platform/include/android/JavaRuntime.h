#pragma once
// The process's one Java VM (OpenJDK through the JNI invocation interface).

#include <jni.h>

#include <functional>
#include <string>
#include <vector>

namespace android {

// Creates the VM with the class path and extra options ("-Xcheck:jni", "-Dname=value", ...). The
// calling thread becomes a Java thread. libjvm.so is loaded here: $SALON_JVM_LIBRARY when set, else
// the JDK's the build found. Null (logged) when it cannot be loaded, when the VM refuses to start or
// would end the process at start (options from JAVA_TOOL_OPTIONS it cannot take), or when it was
// tried before: a process gets one attempt (a VM made after a failed one comes up broken) and one VM.
JavaVM* createJavaVM(const std::string& classPath, const std::vector<std::string>& options = {});

// The VM made by createJavaVM, or null.
JavaVM* getJavaVM();

// Sees every line the VM prints itself (its warnings, the -Xcheck:jni reports), besides standard
// error; an empty function stops. Tests use it.
void setJavaVMOutputObserver(std::function<void(const std::string&)> observer);

} // namespace android
