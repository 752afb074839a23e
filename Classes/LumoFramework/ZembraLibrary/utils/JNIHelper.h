#pragma once
// The Java VM and the JNI environment of the calling thread, shared by every Java bridge, with the
// steps of a bridge (JNIBridge) and of its calls: global references, method lookups, strings and
// one call into Java.
//
// Bridges log at Android ERROR level under the tag "from jni" (JNIHelper::log).

#include <jni.h>

#include <atomic>
#include <string>
#include <vector>

class JNIHelper {
public:
    static JNIHelper* getInstance();
    virtual ~JNIHelper();

    // Stores env's Java VM in stJavaVM ("get JavaVM Failed!" when env has none).
    virtual void init(JNIEnv* env);

    // The calling thread's environment; a thread Java never saw is attached as "NativeThread" and
    // stays attached while it runs. Null before init or when the VM refuses the thread.
    JNIEnv* getJNIEnv();

    // A global reference to obj (null gives null); the local reference obj is deleted.
    jobject makeGlobalRef(JNIEnv* env, jobject obj);
    jobject makeGlobalRef(jobject obj);
    void deleteGlobalRef(JNIEnv* env, jobject obj);
    void deleteGlobalRef(jobject obj);

    // A bridge's first step: the class of its Java object obj, kept in cls as a global reference. False,
    // with missingText logged and cls untouched, when env or obj is missing or Java gives no class.
    bool keepClassOf(JNIEnv* env, jobject obj, jclass& cls, const char* missingText);

    // Looks up a method of cls; when it is missing, logs missingText and answers null (Java's error cleared).
    static jmethodID getMethod(JNIEnv* env, jclass cls, const char* name, const char* signature,
                               const char* missingText);

    // Java strings from UTF-8 and back; a null Java string reads as "".
    static jstring newString(JNIEnv* env, const std::string& text);
    static std::string toString(JNIEnv* env, jstring text);

    // Clears an exception that Java left pending, logging it with the operation; true when there was one.
    static bool clearException(JNIEnv* env, const char* operation);
    // The same before a JNI call: an exception left pending by whatever ran before is cleared (logged).
    static bool clearPendingBefore(JNIEnv* env, const char* operation);

    // Android log, ERROR, tag "from jni".
    static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // The VM; written by the bridges' native init entries, read by every thread.
    static std::atomic<JavaVM*> stJavaVM;

    // One call into Java: the environment of the calling thread (any exception still pending on it
    // cleared first), the Java strings made for the call (deleted when the call ends) and the check
    // for an exception thrown by the Java method. The bridges' guarded calls are in JNIBridge.
    class JavaCall {
    public:
        explicit JavaCall(const char* operation);
        ~JavaCall();
        JavaCall(const JavaCall&) = delete;
        JavaCall& operator=(const JavaCall&) = delete;

        // False when there is no environment: the call answers its default.
        explicit operator bool() const { return _env != nullptr; }
        JNIEnv* env() const { return _env; }
        // A Java string for the call; a null C string is "".
        jstring string(const std::string& text);
        jstring string(const char* text) { return string(std::string(text ? text : "")); }
        // Deletes the local reference when the call ends.
        jobject keep(jobject local);
        // True (logged, cleared) when the Java method threw: the caller answers its default.
        bool failed();

        // Arguments as JNI passes them: numbers as they are, a bool as 1 or 0, texts as Java strings.
        jint arg(int value) { return value; }
        jboolean arg(bool value) { return value ? JNI_TRUE : JNI_FALSE; }
        jstring arg(const std::string& text) { return string(text); }
        jstring arg(const char* text) { return string(text); }

    private:
        const char* _operation;
        JNIEnv* _env;
        std::vector<jobject> _locals;
    };

private:
    JNIHelper() = default;
};
