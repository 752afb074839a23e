#include "android/JavaRuntime.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"

namespace android {

namespace {

std::atomic<JavaVM*> g_vm{nullptr};
std::mutex g_createMutex;
bool g_attempted = false;

// What the VM printed. Never destroyed: the VM's threads go on printing while the process exits (say a
// warning about signal handlers that the exit changed), after static objects are gone.
struct VMOutput {
    std::mutex mutex;
    std::function<void(const std::string&)> observer;
    std::string pending;
    std::string last;
};

VMOutput& vmOutput()
{
    static VMOutput* output = new VMOutput;
    return *output;
}

using CreateJavaVM = jint(JNICALL*)(JavaVM**, void**, void*);

// While JNI_CreateJavaVM runs: the VM's exit and abort hooks jump back here instead of ending the
// process, so a VM that refuses its options (say -Xms above our -Xmx) leaves the game to play on.
std::atomic<bool> g_creating{false};
pthread_t g_creator;
sigjmp_buf g_creationExit;

// The VM prints through this hook: pass it on to standard error and hand whole lines to the observer.
jint JNICALL vmPrint(FILE* stream, const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int length = std::vsnprintf(small, sizeof(small), format, copy);
    va_end(copy);
    if (length < 0) return length;
    std::string text;
    if (static_cast<size_t>(length) < sizeof(small)) {
        text.assign(small, static_cast<size_t>(length));
    } else {
        std::vector<char> big(static_cast<size_t>(length) + 1);
        std::vsnprintf(big.data(), big.size(), format, args);
        text.assign(big.data(), static_cast<size_t>(length));
    }
    std::fwrite(text.data(), 1, text.size(), stream ? stream : stderr);

    VMOutput& output = vmOutput();
    std::lock_guard<std::mutex> lock(output.mutex);
    output.pending += text;
    size_t end;
    while ((end = output.pending.find('\n')) != std::string::npos) {
        std::string line = output.pending.substr(0, end);
        output.pending.erase(0, end + 1);
        if (!line.empty()) output.last = line;
        if (output.observer) output.observer(line);
    }
    return length;
}

// The last line the VM printed (or the line it is printing), the reason when it gives up.
std::string lastOutput()
{
    VMOutput& output = vmOutput();
    std::lock_guard<std::mutex> lock(output.mutex);
    return output.pending.empty() ? output.last : output.pending;
}

// Where the VM found options of its own, for the log line of a VM that would not start.
std::string outsideOptions()
{
    std::string found;
    for (const char* name : {"JAVA_TOOL_OPTIONS", "_JAVA_OPTIONS"}) {
        const char* value = std::getenv(name);
        if (value && *value) found += std::string(found.empty() ? " (" : ", ") + name + "=" + value;
    }
    return found.empty() ? found : found + ")";
}

// The VM ends the process after either hook returns: during creation, on the creating thread, it
// is stopped short; later the game's log at least says why.
void leaveCreation()
{
    if (g_creating && pthread_equal(pthread_self(), g_creator)) siglongjmp(g_creationExit, 1);
}

void JNICALL vmExit(jint code)
{
    leaveCreation();
    engine::logAt(engine::LogLevel::Warning, "the Java VM ends the program (exit code %d): %s", static_cast<int>(code),
                  lastOutput().c_str());
}

void JNICALL vmAbort()
{
    leaveCreation();
    engine::logAt(engine::LogLevel::Warning, "the Java VM aborts the program: %s", lastOutput().c_str());
}

// libjvm.so, loaded when the first VM is made: a machine without the JDK still plays, without Java.
CreateJavaVM loadJavaVM(std::string* why)
{
    const char* chosen = std::getenv("SALON_JVM_LIBRARY");
    std::string path = chosen && *chosen ? chosen : "";
#ifdef SALON_JVM_LIBRARY
    if (path.empty()) path = SALON_JVM_LIBRARY;
#endif
    if (path.empty()) path = "libjvm.so";
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = ::dlerror();
        *why = "cannot load " + path + " (" + (error ? error : "unknown error") + ")";
        return nullptr;
    }
    auto create = reinterpret_cast<CreateJavaVM>(::dlsym(library, "JNI_CreateJavaVM"));
    if (!create) *why = path + " has no JNI_CreateJavaVM";
    return create;
}

// Kept out of createJavaVM so that nothing the long jump skips has a destructor to run.
jint createWithin(CreateJavaVM create, JavaVM** vm, JNIEnv** env, JavaVMInitArgs* args, bool* exited)
{
    g_creator = pthread_self();
    g_creating = true;
    volatile jint result = JNI_ERR;
    if (sigsetjmp(g_creationExit, 1) == 0) {
        result = create(vm, reinterpret_cast<void**>(env), args);
    } else {
        *exited = true;
        *vm = nullptr;
    }
    g_creating = false;
    return result;
}

} // namespace

JavaVM* createJavaVM(const std::string& classPath, const std::vector<std::string>& options)
{
    std::lock_guard<std::mutex> lock(g_createMutex);
    if (g_attempted) {
        engine::logAt(engine::LogLevel::Warning,
                      "createJavaVM: a Java VM was %s in this process already; a second one cannot start",
                      g_vm.load() ? "created" : "tried");
        return nullptr;
    }

    std::vector<std::string> texts;
    texts.push_back("-Djava.class.path=" + classPath);
    // Android decodes text as UTF-8 whatever the locale; so does our Java side.
    texts.push_back("-Dfile.encoding=UTF-8");
    texts.push_back("-Djava.awt.headless=true");
    // The desktop program keeps SIGINT, SIGTERM and SIGHUP for itself.
    texts.push_back("-Xrs");
    texts.push_back("-XX:+UseSerialGC");
    texts.push_back("-Xmx128m");
    // The Java side is a few small classes called now and then: the interpreter runs them without a
    // compiler thread, whose code and arenas would cost the game some 3 MB resident; a small code cache
    // and no performance-data file are all it needs.
    texts.push_back("-Xint");
    texts.push_back("-XX:ReservedCodeCacheSize=16m");
    texts.push_back("-XX:-UsePerfData");
    // The JDK maps its class archive at a random address and rewrites every pointer in it, so all of it
    // becomes private memory (some 12 MB); the few classes we use cost less loaded from the modules.
    texts.push_back("-Xshare:off");
    texts.insert(texts.end(), options.begin(), options.end());

    std::vector<JavaVMOption> vmOptions;
    for (const std::string& text : texts) vmOptions.push_back({const_cast<char*>(text.c_str()), nullptr});
    vmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&vmPrint)});
    vmOptions.push_back({const_cast<char*>("exit"), reinterpret_cast<void*>(&vmExit)});
    vmOptions.push_back({const_cast<char*>("abort"), reinterpret_cast<void*>(&vmAbort)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;

    // Final either way: a VM created after a failed attempt comes up without its class path.
    g_attempted = true;
    std::string why;
    CreateJavaVM create = loadJavaVM(&why);
    if (!create) {
        engine::logAt(engine::LogLevel::Warning, "createJavaVM: no Java VM, the game plays without its Java side: %s",
                      why.c_str());
        return nullptr;
    }
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    bool exited = false;
    jint result = createWithin(create, &vm, &env, &args, &exited);
    if (exited) {
        engine::logAt(engine::LogLevel::Warning,
                      "createJavaVM: the Java VM would end the program at start, the game plays without its Java "
                      "side: %s%s",
                      lastOutput().c_str(), outsideOptions().c_str());
        return nullptr;
    }
    if (result != JNI_OK || !vm) {
        engine::logAt(engine::LogLevel::Warning, "createJavaVM: the Java VM did not start (JNI error %d)",
                      static_cast<int>(result));
        return nullptr;
    }
    g_vm = vm;
    return vm;
}

JavaVM* getJavaVM()
{
    return g_vm.load();
}

void setJavaVMOutputObserver(std::function<void(const std::string&)> observer)
{
    VMOutput& output = vmOutput();
    std::lock_guard<std::mutex> lock(output.mutex);
    output.observer = std::move(observer);
}

} // namespace android
