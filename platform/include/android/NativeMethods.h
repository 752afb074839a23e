#pragma once
// The native methods of the Java classes, gathered in tables and bound with RegisterNatives, so they
// resolve whether the game is linked into the program or into a library.

#include <jni.h>

#include <string>
#include <vector>

namespace android {

struct NativeMethod {
    const char* name;
    const char* signature;
    void* function;
};

// Adds the natives of one Java class ("com/lumo/salon/share/SocialNetworkCenter"); a later table for
// the same class replaces the earlier one. Safe from static initialisers. Returns true, so a source
// file can register with `static const bool registered = addNativeMethods(...)`.
bool addNativeMethods(const std::string& className, const std::vector<NativeMethod>& methods);

// The table given for the class, empty when none was.
std::vector<NativeMethod> getNativeMethods(const std::string& className);

// Binds the table of the class through env: false (logged, the Java exception cleared) when the class
// or one of its natives is missing.
bool registerNativeMethods(JNIEnv* env, const std::string& className);
// The same for a class already at hand, with any table.
bool registerNativeMethods(JNIEnv* env, jclass javaClass, const std::string& className,
                           const std::vector<NativeMethod>& methods);

// Binds every table; the number of classes that failed.
int registerAllNativeMethods(JNIEnv* env);

} // namespace android
