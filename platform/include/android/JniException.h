#pragma once
// Java exceptions seen from native code.

#include <jni.h>

#include <string>

namespace android {

// Clears the exception pending on env and returns its text ("java.lang.X: message"); "" when none
// was pending. A native caller must do this before its next JNI call.
std::string takePendingException(JNIEnv* env);

} // namespace android
