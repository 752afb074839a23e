/*
 * Binds one Java object to a table of its methods and guards the calls made on it. Initialisation
 * fills the global references and the ids of required methods; each call then passes through
 * readyMethod before it reaches Java. m_jObject being non-null is the sign that the bridge is
 * usable, so reset clears it along with the ids that belong to the old class.
 */
#include "LumoFramework/ZembraLibrary/utils/JNIBridge.h"

// Only the pointer to the table is stored, so the table must outlive the bridge; it needs at least
// count rows.
JNIBridge::JNIBridge(const Setup& setup, const Method* methods, size_t count)
    : _setup(setup), _methods(methods), _ids(count, nullptr)
{}

bool JNIBridge::initBridge(JNIEnv* env, jobject obj)
{
    // Whatever ran before may have left an exception; no JNI call may follow it uncleared.
    JNIHelper::clearPendingBefore(env, "init");
    JNIHelper* helper = JNIHelper::getInstance();
    helper->init(env);
    // A second initialisation (another Java class of the same bridge) replaces the first.
    reset(env);
    if (!helper->keepClassOf(env, obj, m_jClass, _setup.missingClassText)) return false;

    auto keepObject = [&] {
        // makeGlobalRef deletes the local reference obj, so this must run after keepClassOf has
        // read the class from it.
        m_jObject = helper->makeGlobalRef(env, obj);
        if (!m_jObject) {
            JNIHelper::log("%s", _setup.missingObjectText);
            return false;
        }
        if (_setup.objectKeptTrace) JNIHelper::log("%s", _setup.objectKeptTrace);
        return true;
    };
    auto lookUpMethods = [&] {
        for (size_t i = 0; i < _ids.size(); ++i) {
            const Method& method = _methods[i];
            if (!method.missingText) continue;
            _ids[i] = JNIHelper::getMethod(env, m_jClass, method.name, method.signature, method.missingText);
            if (!_ids[i]) return false;
        }
        return true;
    };
    // The && stops at the first failure, so only that step's text is logged.
    bool kept = _setup.keepObjectFirst ? keepObject() && lookUpMethods() : lookUpMethods() && keepObject();
    if (!kept) reset(env);
    return kept;
}

void JNIBridge::reset(JNIEnv* env)
{
    JNIHelper* helper = JNIHelper::getInstance();
    helper->deleteGlobalRef(env, m_jObject);
    helper->deleteGlobalRef(env, m_jClass);
    // With both pointers null, a repeated reset deletes nothing twice.
    m_jObject = nullptr;
    m_jClass = nullptr;
    for (jmethodID& id : _ids) id = nullptr;
}

jmethodID JNIBridge::readyMethod(size_t method)
{
    const Method& row = _methods[method];
    jmethodID id = m_jObject ? _ids[method] : nullptr;
    // Optional methods only. A found id is cached in _ids; a missing one stays null and is looked
    // up again at the next call.
    if (!id && m_jObject && !row.missingText) {
        JNIHelper::JavaCall call(row.name);
        if (call) {
            id = call.env()->GetMethodID(m_jClass, row.name, row.signature);
            // A Java side without the method leaves its NoSuchMethodError pending: cleared here.
            call.failed();
            _ids[method] = id;
        }
    }
    if (!id && row.notReadyText) JNIHelper::log("%s", row.notReadyText);
    return id;
}

float JNIBridge::callFloat(size_t method)
{
    return guardedCall(method, 0.0f, [&](JNIHelper::JavaCall& call, jmethodID id) {
        return static_cast<float>(call.env()->CallFloatMethod(m_jObject, id));
    });
}

std::string JNIBridge::callString(size_t method)
{
    return guardedCall(method, std::string(), [&](JNIHelper::JavaCall& call, jmethodID id) {
        // keep has the Java string deleted when the call ends, by which time its text is already
        // in a std::string.
        auto answer = static_cast<jstring>(call.keep(call.env()->CallObjectMethod(m_jObject, id)));
        // An exception is cleared before the answer is read.
        return call.failed() ? std::string() : JNIHelper::toString(call.env(), answer);
    });
}
