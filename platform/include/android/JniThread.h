#pragma once
// JNI environments per thread: attaching threads that Java never saw, and detaching them.

#include <jni.h>

namespace android {

// The JNI environment of the calling thread. A thread that is not attached to vm yet is attached
// under the name (JNI 1.6, no thread group) and stays attached until it ends, when it is detached:
// a thread that ends attached would leave the VM waiting for it. Null without a VM or when the VM
// refuses the thread.
JNIEnv* attachCurrentThread(JavaVM* vm, const char* threadName);

// Detaches the calling thread now, if attachCurrentThread attached it; threads that Java started,
// or that attached themselves, are left alone.
void detachCurrentThread();

} // namespace android
