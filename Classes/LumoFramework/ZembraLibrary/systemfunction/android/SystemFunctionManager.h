#pragma once
// The system-function bridge: calls the Java class RVSystemFunction. The Java class may destroy it
// (nativeDestroy); the next getInstance() then makes a fresh, inert one.

#include <jni.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LumoFramework/ZembraLibrary/utils/JNIBridge.h"
#include "android/NativeMethods.h"

class SystemFunctionManager : public JNIBridge {
public:
    static constexpr const char* kJavaClass = "com/lumo/salon/systemfunction/RVSystemFunction";

    // The bridge; valid until Java destroys it.
    static SystemFunctionManager* getInstance();
    // The bridge, kept alive for as long as the caller holds it even if Java destroys it meanwhile:
    // every call goes through this, so a destroy on the Java thread never frees a bridge in use.
    static std::shared_ptr<SystemFunctionManager> acquire();
    static void destroy();
    ~SystemFunctionManager();

    // From the native init entry "nativeInit" of RVSystemFunction; true when every lookup succeeded.
    bool init(JNIEnv* env, jobject obj);

    void sendEmail(const char* subject, const char* body);
    void sendEmailAndAssetPic(std::string subject, std::string body, std::string asset);
    void sendEmailAndFilePic(std::string subject, std::string body, std::string file);
    void popAlertDialog(const char* message, const char* second);
    void makeToast(const char* text);
    // True when not initialised: a caller goes on as if online and on a tablet.
    bool checkNetworkAvailable();
    bool isTabletAvailable();
    void showMoreGame();
    void showPrivacy();
    void showOfficalWebsite();
    void doNewsBlast();
    void refreshDCIM(const std::string& path);
    int listAssetFiles(const std::string& path);
    void rateUs();
    void rating();
    // Opens the store page; Java reports the visit later through OnRatingResult. An empty function
    // keeps the one stored before.
    void go2MarketDetail(std::function<void()> onResult);
    void contactUs();
    float densityScale();
    void setMultipleTouchEnabled(bool enabled);
    bool isMultipleTouchEnabled();
    std::string getAppVersionString();
    std::string getSdCardPath();
    // Runs the stored rating function, on the Java thread that reported.
    void OnRatingResult();

    static std::vector<android::NativeMethod> nativeMethods();

private:
    SystemFunctionManager();

    std::mutex m_ratingMutex;
    std::function<void()> m_ratingCallback;
};
