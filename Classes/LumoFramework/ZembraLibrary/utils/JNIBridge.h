#pragma once
// What every Java bridge shares: the global references to its Java object and that object's class,
// its table of Java methods (name and signature, looked up into ids), the reset that leaves it inert,
// and the one guarded call into Java. A bridge adds only its method table and its calls:
//
//   enum Method : size_t { kShow, kIsReady, kMethodCount };
//   const JNIBridge::Method kMethods[] = {{"show", "(I)V", "JNI get Java method show Failed!"}, ...};
//   void show(int type) { callVoid(kShow, type); }
//
// Calls may come from any thread; each takes the environment of its own (JNIHelper::JavaCall).

#include <jni.h>

#include <cstddef>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/JNIHelper.h"

class JNIBridge {
public:
    // One Java method of the bridge's class.
    struct Method {
        const char* name;
        const char* signature;
        // Logged when the method is missing at initialisation, which then fails. Null: the method is
        // optional, looked up when first called and never at initialisation.
        const char* missingText;
        // Logged when a call finds the bridge inert or the method missing; null logs nothing.
        const char* notReadyText = nullptr;
    };

    // How a bridge initialises: its failure texts, and whether it keeps the Java object before the
    // method lookups or after the last one.
    struct Setup {
        const char* missingClassText;
        const char* missingObjectText;
        bool keepObjectFirst;
        // Logged once the object is kept, when not null.
        const char* objectKeptTrace = nullptr;
    };

    // The Java object's native init succeeded, and no reset came after it.
    bool isInitialised() const { return m_jObject != nullptr; }

protected:
    template <size_t N>
    JNIBridge(const Setup& setup, const Method (&methods)[N]) : JNIBridge(setup, methods, N)
    {}
    JNIBridge(const Setup& setup, const Method* methods, size_t count);
    ~JNIBridge() = default;
    JNIBridge(const JNIBridge&) = delete;
    JNIBridge& operator=(const JNIBridge&) = delete;

    // The common initialisation from the Java object obj whose native init is running: stores the VM,
    // replaces what an earlier initialisation kept, keeps the class and the object as global
    // references and looks up every method that is not optional, in table order. At the first
    // failure its text is logged and the bridge is reset: inert, false.
    bool initBridge(JNIEnv* env, jobject obj);
    // Drops the references and every method id: the bridge is inert again.
    void reset(JNIEnv* env);

    // The guard of every call: the method's id when the bridge is initialised and has it (an optional
    // method is looked up now); otherwise its not-ready text is logged and the answer is null.
    jmethodID readyMethod(size_t method);
    bool ready(size_t method) { return readyMethod(method) != nullptr; }

    // The guarded call: nothing and the default when the guard fails or the thread has no
    // environment; otherwise the call, its Java strings deleted, and an exception it threw cleared,
    // logged and answered with the default. A Java boolean is true only when it is 1; a null string
    // answers "".
    template <class... Args>
    void callVoid(size_t method, const Args&... args)
    {
        guardedCall(method, false, [&](JNIHelper::JavaCall& call, jmethodID id) {
            call.env()->CallVoidMethod(m_jObject, id, call.arg(args)...);
            return false;
        });
    }
    template <class... Args>
    bool callBoolean(size_t method, bool fallback, const Args&... args)
    {
        return guardedCall(method, fallback, [&](JNIHelper::JavaCall& call, jmethodID id) {
            return call.env()->CallBooleanMethod(m_jObject, id, call.arg(args)...) == JNI_TRUE;
        });
    }
    template <class... Args>
    int callInt(size_t method, const Args&... args)
    {
        return guardedCall(method, 0, [&](JNIHelper::JavaCall& call, jmethodID id) {
            return static_cast<int>(call.env()->CallIntMethod(m_jObject, id, call.arg(args)...));
        });
    }
    float callFloat(size_t method);
    std::string callString(size_t method);

    // What the bridge keeps. A call of a shape of its own (a map argument) guards with readyMethod,
    // then makes one JNIHelper::JavaCall on m_jObject.
    jclass m_jClass = nullptr;
    jobject m_jObject = nullptr;

private:
    template <class Answer, class Call>
    Answer guardedCall(size_t method, Answer fallback, Call&& call)
    {
        jmethodID id = readyMethod(method);
        if (!id) return fallback;
        JNIHelper::JavaCall javaCall(_methods[method].name);
        if (!javaCall) return fallback;
        Answer answer = call(javaCall, id);
        return javaCall.failed() ? fallback : answer;
    }

    Setup _setup;
    const Method* _methods;
    // One id per row of the table, null until looked up.
    std::vector<jmethodID> _ids;
};
