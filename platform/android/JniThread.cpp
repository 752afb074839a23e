/*
 * Gives native threads a JNIEnv and detaches them again when they end, through a thread-local
 * record of the attachment.
 */
#include "android/JniThread.h"

namespace android {

namespace {

// Detaches the thread when it ends, if it was attached here.
struct AttachedThread {
    JavaVM* vm = nullptr;

    ~AttachedThread() { detach(); }

    void detach()
    {
        if (vm) vm->DetachCurrentThread();
        vm = nullptr;
    }
};

thread_local AttachedThread t_attached;

} // namespace

JNIEnv* attachCurrentThread(JavaVM* vm, const char* threadName)
{
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // A thread that is already attached, by Java or by an earlier call, gets its env back and no
    // new record.
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) return nullptr;

    JavaVMAttachArgs args{};
    args.version = JNI_VERSION_1_6;
    args.name = const_cast<char*>(threadName);
    args.group = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    // Recorded only after attaching here, so that threads Java started are not detached by this
    // code.
    t_attached.vm = vm;
    return env;
}

void detachCurrentThread()
{
    t_attached.detach();
}

} // namespace android
