/*
 * Checks the bridge between the engine and the application's Java side in a running VM: logging,
 * alerts and toasts, the asset folder, native method tables, and attaching threads. The included
 * support header registers the environment that starts the VM once for the program, so the tests
 * share one VM and one engine. Handlers, the asset root and the language override are therefore
 * put back by the tests that change them. Calls into Java go through JNI, and their effect is read
 * from the captured log, a handler or a returned value.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include "android/JniException.h"
#include "android/JniThread.h"
#include "engine/app/Application.h"
#include "platform/android/JavaTestSupport.h"

using namespace testing_support;

namespace {

const char* const kJavaSide = "com/lumo/salon/JavaSide";

// An alert whose buttons do nothing but close it.
void showAlert(const std::string& message, const std::vector<std::string>& buttons)
{
    JNIEnv* env = javaEnv();
    jclass text = env->FindClass("java/lang/String");
    jobjectArray texts = env->NewObjectArray(static_cast<jsize>(buttons.size()), text, nullptr);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The array keeps its own reference to the string, so the local one can be deleted at the
        // end of each pass.
        JavaString button(buttons[i]);
        env->SetObjectArrayElement(texts, static_cast<jsize>(i), static_cast<jstring>(button));
    }
    jclass runnable = env->FindClass("java/lang/Runnable");
    // The elements stay null: there is a slot for each button but no Runnable to run.
    jobjectArray actions = env->NewObjectArray(static_cast<jsize>(buttons.size()), runnable, nullptr);
    JavaString said(message);
    // callStatic takes its arguments by value and JavaString cannot be copied, so the plain
    // jstring is passed. The JavaString must outlive the call, as it deletes the reference.
    callStatic(kJavaSide, "showAlert", "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/Runnable;)V",
               static_cast<jstring>(said), texts, actions);
    // The main thread does not return to Java, which would free these, so each local reference is
    // deleted by hand.
    for (jobject local : {static_cast<jobject>(texts), static_cast<jobject>(actions), static_cast<jobject>(text),
                          static_cast<jobject>(runnable)})
        env->DeleteLocalRef(local);
}

} // namespace

TEST(JavaSide, JavasLogLinesUseTheAndroidFormat)
{
    LogCapture log;
    JavaString tag("RVSystemFunction"), text("store page requested");
    callStatic(kJavaSide, "log", "(ILjava/lang/String;Ljava/lang/String;)V", 4, static_cast<jstring>(tag),
               static_cast<jstring>(text));
    // A null text must give an empty message after the tag, not an exception.
    callStatic(kJavaSide, "log", "(ILjava/lang/String;Ljava/lang/String;)V", 6, static_cast<jstring>(tag),
               static_cast<jstring>(nullptr));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"I/RVSystemFunction: store page requested", "E/RVSystemFunction: "}));
}

TEST(JavaSide, AlertsAndToastsGoToTheDesktopProgramOrToTheLog)
{
    {
        // No handler is set in this block, so both calls must end up in the log. The alert is
        // written as its message and then its buttons, separated by bars.
        LogCapture log;
        showAlert("确认退出游戏吗？", {"OK", "取消"});
        // The temporary JavaString lives until the end of the whole statement, so its reference is
        // valid throughout the call.
        callStatic(kJavaSide, "showToast", "(Ljava/lang/String;)V", static_cast<jstring>(JavaString("saved")));
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"I/alert: 确认退出游戏吗？ | OK | 取消", "I/toast: saved"}));
    }
    std::vector<std::string> shown;
    android::setAlertHandler([&](const std::string& message, const std::vector<std::string>& buttons,
                                 const android::AlertAnswer&) { shown.push_back(message + "/" + buttons.at(0)); });
    android::setToastHandler([&](const std::string& text) { shown.push_back("toast " + text); });
    // This capture starts after the handlers are set and must stay empty: a handler replaces the
    // log line, it does not add to it.
    LogCapture log;
    showAlert("message", {"OK"});
    JavaString toast("saved");
    callStatic(kJavaSide, "showToast", "(Ljava/lang/String;)V", static_cast<jstring>(toast));
    // The handlers hold references to the local list, so they are removed before it goes out of
    // scope.
    android::setAlertHandler({});
    android::setToastHandler({});
    EXPECT_EQ(shown, (std::vector<std::string>{"message/OK", "toast saved"}));
    EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

TEST(JavaSide, JavaReadsTheAssetFolderTheEngineUsesNow)
{
    const std::string previous = engine::FileUtils::getInstance()->getAssetRoot();
    // The root is changed after the VM has started, so a value that Java had kept from its start
    // would fail the comparison.
    engine::FileUtils::getInstance()->setAssetRoot("/tmp/salon-assets-elsewhere/");
    JNIEnv* env = javaEnv();
    jclass cls = env->FindClass(kJavaSide);
    auto root = static_cast<jstring>(
        env->CallStaticObjectMethod(cls, env->GetStaticMethodID(cls, "getAssetRoot", "()Ljava/lang/String;")));
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(android::toUtf8(env, root), "/tmp/salon-assets-elsewhere/");
    env->DeleteLocalRef(root);
    env->DeleteLocalRef(cls);
    engine::FileUtils::getInstance()->setAssetRoot(previous);
}

// The class archive the JDK would map (and rewrite whole, at a random address) stays unmapped: the VM
// says "sharing" in its info when it uses one.
TEST(JavaSide, TheVMRunsWithoutTheJDKsClassArchive)
{
    JNIEnv* env = javaEnv();
    jclass system = env->FindClass("java/lang/System");
    jmethodID getProperty = env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
    JavaString key("java.vm.info");
    auto info = static_cast<jstring>(env->CallStaticObjectMethod(system, getProperty, static_cast<jstring>(key)));
    ASSERT_FALSE(env->ExceptionCheck());
    ASSERT_NE(info, nullptr);
    const std::string text = android::toUtf8(env, info);
    // An empty text would pass the search below without proving anything.
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find("sharing"), std::string::npos) << text;
    env->DeleteLocalRef(info);
    env->DeleteLocalRef(system);
}

// A phone words its alert buttons in the device's language: the stand-in's OK follows the language the
// engine reports, also beside the game's own second button.
TEST(JavaSide, AnAlertsOkIsTheSystemsWordInTheDevicesLanguage)
{
    // Both spellings of Chinese, with an underscore and a region or a hyphen and a script, must
    // give the same word. German has no word of its own here and gets "OK".
    const struct {
        const char* device;
        std::string ok;
    } cases[] = {{"en_US", "OK"}, {"zh_CN", "确定"}, {"zh-Hans", "确定"}, {"de_DE", "OK"}};
    JNIEnv* env = javaEnv();
    jclass cls = env->FindClass("com/lumo/salon/systemfunction/RVSystemFunction");
    ASSERT_NE(cls, nullptr);
    jobject system = env->NewObject(cls, env->GetMethodID(cls, "<init>", "()V"));
    ASSERT_EQ(android::takePendingException(env), "");
    jmethodID pop = env->GetMethodID(cls, "popAlertDialog", "(Ljava/lang/String;Ljava/lang/String;)V");
    std::vector<std::vector<std::string>> shown;
    android::setAlertHandler([&](const std::string&, const std::vector<std::string>& buttons,
                                 const android::AlertAnswer&) { shown.push_back(buttons); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        engine::Application::setLanguageOverride(c.device);
        // Each language is compared with its own two alerts only.
        shown.clear();
        JavaString message("Save Successfully!"), none(""), cancel("取消");
        env->CallVoidMethod(system, pop, static_cast<jstring>(message), static_cast<jstring>(none));
        ASSERT_EQ(android::takePendingException(env), "");
        env->CallVoidMethod(system, pop, static_cast<jstring>(message), static_cast<jstring>(cancel));
        ASSERT_EQ(android::takePendingException(env), "");
        // The first alert shows the system's word alone. The second shows it before the game's
        // button, whose text stays as given in every language.
        EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{c.ok}, {c.ok, "取消"}}));
    }
    // The override and the handler belong to the whole program, and the handler refers to the
    // local list, so neither may outlast this test.
    engine::Application::setLanguageOverride("");
    android::setAlertHandler({});
    env->DeleteLocalRef(system);
    env->DeleteLocalRef(cls);
}

TEST(JavaSide, TablesForMissingClassesOrMethodsAreRefusedWithoutCrashing)
{
    JNIEnv* env = javaEnv();
    LogCapture log;
    // The class lookup fails first, so the null function pointer is never bound.
    android::addNativeMethods("com/lumo/salon/NoSuchWrapper", {{"nativeInit", "()V", nullptr}});
    EXPECT_FALSE(android::registerNativeMethods(env, "com/lumo/salon/NoSuchWrapper"));
    // CallRecord declares no natives at all.
    android::addNativeMethods("com/lumo/salon/CallRecord",
                              {{"nativeInit", "()V", reinterpret_cast<void*>(+[](JNIEnv*, jobject) {})}});
    // This class exists, so the refusal comes from the binding step and has a different log line
    // from the missing class.
    EXPECT_FALSE(android::registerNativeMethods(env, "com/lumo/salon/CallRecord"));
    // Both failures raise a Java exception inside the VM. It must be cleared before returning,
    // because most JNI calls are not allowed while one is pending.
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"E/JavaSide: Java class com/lumo/salon/NoSuchWrapper not found",
                                        "E/JavaSide: cannot bind the natives of com/lumo/salon/CallRecord"}));
    // The 2 are the tables added above, which are refused again without stopping the rest.
    EXPECT_EQ(android::registerAllNativeMethods(env), 2) << "the others bind again";
}

TEST(JavaSide, ASecondStartIsRefusedAndTheRunningOneKept)
{
    LogCapture log;
    // The program's environment has already started the VM, and a process can hold only one.
    EXPECT_FALSE(android::startJavaSide(android::defaultJarPath(), JavaSideEnvironment::writablePath()));
    EXPECT_TRUE(android::isJavaSideStarted());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"E/JavaSide: the Java side is running already"});
}

TEST(JavaSide, AThreadAttachedHereIsDetachedWhenItEnds)
{
    JavaVM* vm = android::getJavaVM();
    JNIEnv* seen = nullptr;
    // Both results start as the opposite of what is expected, so a worker that never set them
    // would fail the test.
    jint whileAttached = JNI_EDETACHED;
    jint afterDetach = JNI_OK;
    std::thread worker([&] {
        seen = android::attachCurrentThread(vm, "Worker");
        JNIEnv* env = nullptr;
        // GetEnv attaches nothing itself; it only reports whether the calling thread is attached,
        // which makes it a fair check before and after the detach.
        whileAttached = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        android::detachCurrentThread();
        afterDetach = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        // Detaching a thread that is no longer attached must do no harm.
        android::detachCurrentThread();
    });
    // The worker writes to these locals by reference, so they are read only after it has ended.
    worker.join();
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(whileAttached, JNI_OK);
    EXPECT_EQ(afterDetach, JNI_EDETACHED);
    // Without a VM there is nothing to attach to, and the answer is null.
    EXPECT_EQ(android::attachCurrentThread(nullptr, "x"), nullptr);
}
