/*
 * Converts text between the engine's UTF-8 and the UTF-16 of Java strings. The two jstring
 * functions go through char16_t rather than JNI's own UTF calls, which use a modified UTF-8 that
 * writes characters above U+FFFF differently.
 */
#include "android/JniString.h"

#include <vector>

#include "engine/text/Utf8.h"

namespace android {

std::u16string utf8ToUtf16(const std::string& utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (char32_t c : engine::utf8ToUtf32(utf8)) {
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // Characters past 16 bits become a surrogate pair. U+1F600 less 0x10000 is 0xF600: the
            // top ten bits, 0x3D, give 0xD83D and the low ten, 0x200, give 0xDE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // The i + 1 test comes before the reads of the next unit, so a high surrogate at the very
        // end falls through to the next branch.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form, so it becomes the
            // replacement character U+FFFD.
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

jstring newJavaString(JNIEnv* env, const std::string& utf8)
{
    if (!env) return nullptr;
    std::u16string utf16 = utf8ToUtf16(utf8);
    jstring text = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    // Clears the exception of a failed NewString, so the caller has only the null result to check.
    if (!text && env->ExceptionCheck()) env->ExceptionClear();
    return text;
}

std::string toUtf8(JNIEnv* env, jstring text)
{
    if (!env || !text) return std::string();
    jsize length = env->GetStringLength(text);
    std::u16string utf16(static_cast<size_t>(length), u'\0');
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&utf16[0]));
    return utf16ToUtf8(utf16);
}

} // namespace android
