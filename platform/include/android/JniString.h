#pragma once
// Text across the JNI border: UTF-8 on the native side, UTF-16 on the Java side.
//
// JNI's own "UTF" calls speak modified UTF-8, which differs from UTF-8 for characters past U+FFFF
// and for NUL, and takes no malformed input; converting through UTF-16 here keeps every text
// intact and never hands the VM bytes it could misread.

#include <jni.h>

#include <string>

namespace android {

// A new local Java string holding the text; malformed UTF-8 becomes U+FFFD. Null when the VM is out
// of memory (its exception is cleared).
jstring newJavaString(JNIEnv* env, const std::string& utf8);

// The text of a Java string as UTF-8; a null string is empty, an unpaired surrogate becomes U+FFFD.
std::string toUtf8(JNIEnv* env, jstring text);

// The conversions themselves.
std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::u16string& utf16);

} // namespace android
