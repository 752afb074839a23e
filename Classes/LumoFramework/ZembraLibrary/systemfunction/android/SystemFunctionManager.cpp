#include "LumoFramework/ZembraLibrary/systemfunction/android/SystemFunctionManager.h"

#include "LumoFramework/ZembraLibrary/utils/JNIHelper.h"

namespace {

using Lookup = JNIHelper::MethodLookup<SystemFunctionManager>;

std::mutex g_instanceMutex;
// Never freed itself: a bridge still alive at exit is not torn down while the VM shuts down.
std::shared_ptr<SystemFunctionManager>& instanceSlot()
{
    static auto* slot = new std::shared_ptr<SystemFunctionManager>();
    return *slot;
}

} // namespace

std::shared_ptr<SystemFunctionManager> SystemFunctionManager::acquire()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    std::shared_ptr<SystemFunctionManager>& slot = instanceSlot();
    if (!slot) slot.reset(new SystemFunctionManager());
    return slot;
}

SystemFunctionManager* SystemFunctionManager::getInstance()
{
    return acquire().get();
}

void SystemFunctionManager::destroy()
{
    std::shared_ptr<SystemFunctionManager> old;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        old.swap(instanceSlot());
    }
    // The last holder deletes it: here, or the call that is still using it.
}

SystemFunctionManager::~SystemFunctionManager()
{
    reset(JNIHelper::getInstance()->getJNIEnv());
}

void SystemFunctionManager::reset(JNIEnv* env)
{
    JNIHelper* helper = JNIHelper::getInstance();
    helper->deleteGlobalRef(env, m_jObject);
    helper->deleteGlobalRef(env, m_jClass);
    m_jObject = nullptr;
    m_jClass = nullptr;
    for (jmethodID* id : {&m_methodSendEmail,
                          &m_methodPopAlertDialog,
                          &m_methodMakeToast,
                          &m_methodShowMoreGame,
                          &m_methodShowPrivacy,
                          &m_methodShowOfficalWebsite,
                          &m_methodGo2MarketDetail,
                          &m_methodRating,
                          &m_methodContactUs,
                          &m_methodSendEmailAndAssetPic,
                          &m_methodSendEmailAndFilePic,
                          &m_methodGetSdCardPath,
                          &m_methodCheckNetworkAvailable,
                          &m_methodIsTabletAvailable,
                          &m_methodDensityScale,
                          &m_methodRateUs,
                          &m_methodNewsBlast,
                          &m_methodRefreshDCIM,
                          &m_methodListAssetFiles,
                          &m_methodSetMultipleTouchEnabled,
                          &m_methodIsMultipleTouchEnabled,
                          &m_methodGetAppVersionString}) {
        *id = nullptr;
    }
}

bool SystemFunctionManager::init(JNIEnv* env, jobject obj)
{
    static const Lookup kLookups[] = {
        {&SystemFunctionManager::m_methodSendEmail, "sendMailByIntent", "(Ljava/lang/String;Ljava/lang/String;)V",
         "get Method SendEmail id Failed!"},
        {&SystemFunctionManager::m_methodPopAlertDialog, "popAlertDialog", "(Ljava/lang/String;Ljava/lang/String;)V",
         "get Method popAlertDialog id Failed!"},
        {&SystemFunctionManager::m_methodMakeToast, "makeToast", "(Ljava/lang/String;)V",
         "get Method makeToast id Failed!"},
        {&SystemFunctionManager::m_methodShowMoreGame, "showMoreGame", "()V", "get Method ShowMoreGame id Failed!"},
        {&SystemFunctionManager::m_methodShowPrivacy, "showPrivacy", "()V", "get Method showPrivacy id Failed!"},
        {&SystemFunctionManager::m_methodShowOfficalWebsite, "showOfficalWebsite", "()V",
         "get Method showOfficalWebsite id Failed!"},
        {&SystemFunctionManager::m_methodGo2MarketDetail, "go2MarketDetail", "()V",
         "get MethodGo2MarketDetail id Failed!"},
        {&SystemFunctionManager::m_methodRating, "rating", "()V", "get MethodRating id Failed!"},
        {&SystemFunctionManager::m_methodContactUs, "contactUs", "()V", "get MethodContactUs id Failed!"},
        {&SystemFunctionManager::m_methodSendEmailAndAssetPic, "sendEmailAndAssetPic",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "get MethodSendEmailAndAssetPic id Failed!"},
        {&SystemFunctionManager::m_methodSendEmailAndFilePic, "sendEmailAndFilePic",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "get MethodSendEmailAndFilePic id Failed!"},
        {&SystemFunctionManager::m_methodGetSdCardPath, "getSdCardPath", "()Ljava/lang/String;",
         "get MethodGetSdCardPath id Failed!"},
        {&SystemFunctionManager::m_methodCheckNetworkAvailable, "checkNetworkAvailable", "()Z",
         "get MethodCheckNetworkAvailable id Failed!"},
        {&SystemFunctionManager::m_methodIsTabletAvailable, "isTabletAvailable", "()Z",
         "get MethodIsTableAvailable id Failed!"},
        {&SystemFunctionManager::m_methodDensityScale, "densityScale", "()F", "get MethodDensityScale id Failed!"},
        {&SystemFunctionManager::m_methodRateUs, "rating", "()V", "get MethodRateUs id Failed!"},
        {&SystemFunctionManager::m_methodNewsBlast, "newsBlast", "()V", "get MethodNewsBlast id Failed!"},
        {&SystemFunctionManager::m_methodRefreshDCIM, "refreshDCIM", "(Ljava/lang/String;)V",
         "get MethodRefreshDCIM id Failed!"},
        {&SystemFunctionManager::m_methodListAssetFiles, "listAssetFiles", "(Ljava/lang/String;)I",
         "get MethodListAsset id Failed!"},
        {&SystemFunctionManager::m_methodSetMultipleTouchEnabled, "setMultipleTouchEnabled", "(Z)V",
         "get MethodSetMultipleTouchEnabled id Failed!"},
        {&SystemFunctionManager::m_methodIsMultipleTouchEnabled, "isMultipleTouchEnabled", "()Z",
         "get MethodIsMultipleTouchEnabled id Failed!"},
        {&SystemFunctionManager::m_methodGetAppVersionString, "getAppVersionString", "()Ljava/lang/String;",
         "get MethodGetAppVersionString id Failed!"},
    };

    JNIHelper::log("%s", "bool SystemFunctionManager::init(JNIEnv*, jobject)");
    JNIHelper* helper = JNIHelper::getInstance();
    reset(env);
    if (!helper->keepClassOf(env, obj, m_jClass, "get KWSystemFunction class Failed!")) return false;
    if (!JNIHelper::lookupMethods(env, m_jClass, this, kLookups)) {
        reset(env);
        return false;
    }
    m_jObject = helper->makeGlobalRef(env, obj);
    if (!m_jObject) {
        JNIHelper::log("Cache kwSFJava Failed!");
        reset(env);
        return false;
    }
    return true;
}

void SystemFunctionManager::sendEmail(const char* subject, const char* body)
{
    if (!m_jObject) return JNIHelper::log("SystemFunctionManager::sendEmail() failed!");
    JNIHelper::callVoidMethod(m_jObject, m_methodSendEmail, "sendMailByIntent", subject, body);
}

void SystemFunctionManager::sendEmailAndAssetPic(std::string subject, std::string body, std::string asset)
{
    JNIHelper::callVoidMethod(m_jObject, m_methodSendEmailAndAssetPic, "sendEmailAndAssetPic", subject, body, asset);
}

void SystemFunctionManager::sendEmailAndFilePic(std::string subject, std::string body, std::string file)
{
    if (!m_jObject) return JNIHelper::log("SystemFunctionManager::sendEmailAndFilePic() failed!");
    JNIHelper::callVoidMethod(m_jObject, m_methodSendEmailAndFilePic, "sendEmailAndFilePic", subject, body, file);
}

void SystemFunctionManager::popAlertDialog(const char* message, const char* second)
{
    if (!m_jObject) return JNIHelper::log("SystemFunctionManager::popAlertDialog() failed!");
    JNIHelper::callVoidMethod(m_jObject, m_methodPopAlertDialog, "popAlertDialog", message, second);
}

void SystemFunctionManager::makeToast(const char* text)
{
    JNIHelper::callVoidMethod(m_jObject, m_methodMakeToast, "makeToast", text);
}

bool SystemFunctionManager::checkNetworkAvailable()
{
    if (!m_jObject) {
        JNIHelper::log("SystemFunctionManager::checkNetworkAvailable() failed!");
        return true;
    }
    return JNIHelper::callBooleanMethod(m_jObject, m_methodCheckNetworkAvailable, "checkNetworkAvailable", true);
}

bool SystemFunctionManager::isTabletAvailable()
{
    if (!m_jObject) {
        JNIHelper::log("SystemFunctionManager::isTabletAvailable() failed!");
        return true;
    }
    return JNIHelper::callBooleanMethod(m_jObject, m_methodIsTabletAvailable, "isTabletAvailable", true);
}

void SystemFunctionManager::showMoreGame()
{
    if (!m_jObject) return JNIHelper::log("SystemFunctionManager::showMoreGame() failed!");
    JNIHelper::callVoidMethod(m_jObject, m_methodShowMoreGame, "showMoreGame");
}

void SystemFunctionManager::showPrivacy()
{
    if (!m_jObject) return JNIHelper::log("SystemFunctionManager::showPrivacy() failed!");
    JNIHelper::callVoidMethod(m_jObject, m_methodShowPrivacy, "showPrivacy");
}

void SystemFunctionManager::showOfficalWebsite()
{
    if (!m_jObject) return JNIHelper::log("SystemFunctionManager::showOfficalWebsite() failed!");
    JNIHelper::callVoidMethod(m_jObject, m_methodShowOfficalWebsite, "showOfficalWebsite");
}

void SystemFunctionManager::doNewsBlast()
{
    if (!m_jObject) return JNIHelper::log("SystemFunctionManager::doNewsBlast() failed!");
    JNIHelper::log("%s %s", __FILE__, "doNewsBlast");
    JNIHelper::callVoidMethod(m_jObject, m_methodNewsBlast, "newsBlast");
}

void SystemFunctionManager::refreshDCIM(const std::string& path)
{
    if (!m_jObject) return JNIHelper::log("SystemFunctionManager::%s() failed!", "refreshDCIM");
    JNIHelper::log("%s %s", __FILE__, "refreshDCIM");
    JNIHelper::callVoidMethod(m_jObject, m_methodRefreshDCIM, "refreshDCIM", path);
}

int SystemFunctionManager::listAssetFiles(const std::string& path)
{
    if (!m_jObject) {
        JNIHelper::log("SystemFunctionManager::%s() failed!", "listAssetFiles");
        return 0;
    }
    JNIHelper::log("%s %s", __FILE__, "listAssetFiles");
    return JNIHelper::callIntMethod(m_jObject, m_methodListAssetFiles, "listAssetFiles", path);
}

void SystemFunctionManager::rateUs()
{
    if (!m_jObject) return JNIHelper::log("SystemFunctionManager::rateUs() failed!");
    JNIHelper::callVoidMethod(m_jObject, m_methodRateUs, "rating");
}

void SystemFunctionManager::rating()
{
    if (!m_jObject) return JNIHelper::log("SystemFunctionManager::rating() failed!");
    JNIHelper::callVoidMethod(m_jObject, m_methodRating, "rating");
}

void SystemFunctionManager::go2MarketDetail(std::function<void()> onResult)
{
    if (!m_jObject) return JNIHelper::log("SystemFunctionManager::Go2MarketDetail() failed!");
    if (onResult) {
        std::lock_guard<std::mutex> lock(m_ratingMutex);
        m_ratingCallback = std::move(onResult);
    }
    JNIHelper::callVoidMethod(m_jObject, m_methodGo2MarketDetail, "go2MarketDetail");
}

void SystemFunctionManager::contactUs()
{
    if (!m_jObject) return JNIHelper::log("SystemFunctionManager::ContactUs() failed!");
    JNIHelper::callVoidMethod(m_jObject, m_methodContactUs, "contactUs");
}

float SystemFunctionManager::densityScale()
{
    if (!m_jObject) {
        JNIHelper::log("SystemFunctionManager::densityScale() failed!");
        return 0.0f;
    }
    return JNIHelper::callFloatMethod(m_jObject, m_methodDensityScale, "densityScale");
}

void SystemFunctionManager::setMultipleTouchEnabled(bool enabled)
{
    if (!m_jObject) return JNIHelper::log("SystemFunctionManager::%s() failed!", "setMultipleTouchEnabled");
    JNIHelper::log("%s %s", __FILE__, "setMultipleTouchEnabled");
    JNIHelper::callVoidMethod(m_jObject, m_methodSetMultipleTouchEnabled, "setMultipleTouchEnabled", enabled);
}

bool SystemFunctionManager::isMultipleTouchEnabled()
{
    if (!m_jObject) {
        JNIHelper::log("SystemFunctionManager::%s() failed!", "isMultipleTouchEnabled");
        return false;
    }
    return JNIHelper::callBooleanMethod(m_jObject, m_methodIsMultipleTouchEnabled, "isMultipleTouchEnabled", false);
}

std::string SystemFunctionManager::getAppVersionString()
{
    if (!m_jObject) {
        JNIHelper::log("SystemFunctionManager::getAppVersionString() failed!");
        return std::string();
    }
    return JNIHelper::callStringMethod(m_jObject, m_methodGetAppVersionString, "getAppVersionString");
}

std::string SystemFunctionManager::getSdCardPath()
{
    if (!m_jObject) {
        JNIHelper::log("SystemFunctionManager::getSdCardPath() failed!");
        return std::string();
    }
    return JNIHelper::callStringMethod(m_jObject, m_methodGetSdCardPath, "getSdCardPath");
}

void SystemFunctionManager::OnRatingResult()
{
    std::function<void()> callback;
    {
        std::lock_guard<std::mutex> lock(m_ratingMutex);
        callback = m_ratingCallback;
    }
    if (callback) callback();
}

namespace {

void JNICALL nativeInit(JNIEnv* env, jobject thiz)
{
    JNIHelper::log("%s", "Java_com_lumo_salon_systemfunction_RVSystemFunction_nativeInit");
    JNIHelper::getInstance()->init(env);
    SystemFunctionManager::acquire()->init(env, thiz);
}

void JNICALL nativeDestroy(JNIEnv*, jobject)
{
    SystemFunctionManager::destroy();
}

void JNICALL nativeOnRatingResult(JNIEnv*, jobject)
{
    SystemFunctionManager::acquire()->OnRatingResult();
}

} // namespace

std::vector<android::NativeMethod> SystemFunctionManager::nativeMethods()
{
    return {
        {"nativeInit", "()V", reinterpret_cast<void*>(&nativeInit)},
        {"nativeDestroy", "()V", reinterpret_cast<void*>(&nativeDestroy)},
        {"nativeOnRatingResult", "()V", reinterpret_cast<void*>(&nativeOnRatingResult)},
    };
}
