#include "android/JavaRuntime.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"

namespace android {

namespace {

std::atomic<JavaVM*> g_vm{nullptr};
std::mutex g_createMutex;
bool g_attempted = false;

std::mutex g_outputMutex;
std::function<void(const std::string&)> g_outputObserver;
std::string g_pendingOutput;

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

    std::lock_guard<std::mutex> lock(g_outputMutex);
    g_pendingOutput += text;
    size_t end;
    while ((end = g_pendingOutput.find('\n')) != std::string::npos) {
        std::string line = g_pendingOutput.substr(0, end);
        g_pendingOutput.erase(0, end + 1);
        if (g_outputObserver) g_outputObserver(line);
    }
    return length;
}

} // namespace

JavaVM* createJavaVM(const std::string& classPath, const std::vector<std::string>& options)
{
    std::lock_guard<std::mutex> lock(g_createMutex);
    if (g_attempted) {
        engine::log("createJavaVM: a Java VM was %s in this process already; a second one cannot start",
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
    // The Java side is a few small classes called now and then: one compiler thread of the quick tier,
    // a small code cache and no performance-data file are all it needs.
    texts.push_back("-XX:TieredStopAtLevel=1");
    texts.push_back("-XX:CICompilerCount=1");
    texts.push_back("-XX:ReservedCodeCacheSize=16m");
    texts.push_back("-XX:-UsePerfData");
    texts.insert(texts.end(), options.begin(), options.end());

    std::vector<JavaVMOption> vmOptions;
    for (const std::string& text : texts) vmOptions.push_back({const_cast<char*>(text.c_str()), nullptr});
    vmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&vmPrint)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint result = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    // Final either way: a VM created after a failed attempt comes up without its class path.
    g_attempted = true;
    if (result != JNI_OK || !vm) {
        engine::log("createJavaVM: the Java VM did not start (JNI error %d)", static_cast<int>(result));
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
    std::lock_guard<std::mutex> lock(g_outputMutex);
    g_outputObserver = std::move(observer);
}

} // namespace android
