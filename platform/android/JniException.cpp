/*
 * Turns the Java exception pending on the current thread into text and clears it, so that the
 * caller can go on making JNI calls.
 */
#include "android/JniException.h"

#include "android/JniString.h"

namespace android {

std::string takePendingException(JNIEnv* env)
{
    if (!env || !env->ExceptionCheck()) return std::string();
    jthrowable thrown = env->ExceptionOccurred();
    // Must come before FindClass and the calls after it: JNI permits hardly any calls while an
    // exception is pending.
    env->ExceptionClear();
    std::string text = "java.lang.Throwable";
    jclass throwableClass = env->FindClass("java/lang/Throwable");
    jmethodID toString =
        throwableClass ? env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;") : nullptr;
    if (thrown && toString) {
        auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // toString() is Java code and may throw as well; the general class name then stays as the
        // text.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (description) {
            text = toUtf8(env, description);
        }
        if (description) env->DeleteLocalRef(description);
    } else if (env->ExceptionCheck()) {
        env->ExceptionClear();
    }
    if (throwableClass) env->DeleteLocalRef(throwableClass);
    if (thrown) env->DeleteLocalRef(thrown);
    return text;
}

} // namespace android
