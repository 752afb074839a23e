/*
 * Bridges native code to the Java system functions: outgoing calls pick a row of a method table,
 * and Java reports come in through three registered natives. One shared instance sits in a slot
 * guarded by a mutex. acquire() makes it when absent and hands out a share of ownership, while
 * destroy() empties the slot, so a call under way keeps its bridge to the end. A new instance has
 * no Java object until nativeInit has run. The rating callback has a mutex of its own, as it is
 * set and read on different threads.
 */
#include "LumoFramework/ZembraLibrary/systemfunction/android/SystemFunctionManager.h"

#include "LumoFramework/ZembraLibrary/utils/JNIHelper.h"
#include "android/AndroidLog.h"

namespace {

// A call's trace, named by the bridge and the operation (never the build machine's source path); at
// debug level, as an item grid counts its icons with it.
void trace(const char* operation)
{
    __android_log_print(ANDROID_LOG_DEBUG, "from jni", "%s %s", "SystemFunctionManager", operation);
}

// Each value is the position of its row in kMethods: kRating is 7 and kRateUs is 15, and both rows
// name the Java method "rating". Insert or move a value together with its row, or later calls
// reach the wrong method.
enum JavaMethod : size_t {
    kSendEmail,
    kPopAlertDialog,
    kMakeToast,
    kShowMoreGame,
    kShowPrivacy,
    kShowOfficalWebsite,
    kGo2MarketDetail,
    kRating,
    kContactUs,
    kSendEmailAndAssetPic,
    kSendEmailAndFilePic,
    kGetSdCardPath,
    kCheckNetworkAvailable,
    kIsTabletAvailable,
    kDensityScale,
    // The same Java method as kRating, with its own id and text.
    kRateUs,
    kNewsBlast,
    kRefreshDCIM,
    kListAssetFiles,
    kSetMultipleTouchEnabled,
    kIsMultipleTouchEnabled,
    kGetAppVersionString,
};

const JNIBridge::Method kMethods[] = {
    {"sendMailByIntent", "(Ljava/lang/String;Ljava/lang/String;)V", "get Method SendEmail id Failed!",
     "SystemFunctionManager::sendEmail() failed!"},
    {"popAlertDialog", "(Ljava/lang/String;Ljava/lang/String;)V", "get Method popAlertDialog id Failed!",
     "SystemFunctionManager::popAlertDialog() failed!"},
    {"makeToast", "(Ljava/lang/String;)V", "get Method makeToast id Failed!"},
    {"showMoreGame", "()V", "get Method ShowMoreGame id Failed!", "SystemFunctionManager::showMoreGame() failed!"},
    {"showPrivacy", "()V", "get Method showPrivacy id Failed!", "SystemFunctionManager::showPrivacy() failed!"},
    {"showOfficalWebsite", "()V", "get Method showOfficalWebsite id Failed!",
     "SystemFunctionManager::showOfficalWebsite() failed!"},
    {"go2MarketDetail", "()V", "get MethodGo2MarketDetail id Failed!",
     "SystemFunctionManager::Go2MarketDetail() failed!"},
    {"rating", "()V", "get MethodRating id Failed!", "SystemFunctionManager::rating() failed!"},
    {"contactUs", "()V", "get MethodContactUs id Failed!", "SystemFunctionManager::ContactUs() failed!"},
    {"sendEmailAndAssetPic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
     "get MethodSendEmailAndAssetPic id Failed!"},
    {"sendEmailAndFilePic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
     "get MethodSendEmailAndFilePic id Failed!", "SystemFunctionManager::sendEmailAndFilePic() failed!"},
    {"getSdCardPath", "()Ljava/lang/String;", "get MethodGetSdCardPath id Failed!",
     "SystemFunctionManager::getSdCardPath() failed!"},
    {"checkNetworkAvailable", "()Z", "get MethodCheckNetworkAvailable id Failed!",
     "SystemFunctionManager::checkNetworkAvailable() failed!"},
    {"isTabletAvailable", "()Z", "get MethodIsTableAvailable id Failed!",
     "SystemFunctionManager::isTabletAvailable() failed!"},
    {"densityScale", "()F", "get MethodDensityScale id Failed!", "SystemFunctionManager::densityScale() failed!"},
    {"rating", "()V", "get MethodRateUs id Failed!", "SystemFunctionManager::rateUs() failed!"},
    {"newsBlast", "()V", "get MethodNewsBlast id Failed!", "SystemFunctionManager::doNewsBlast() failed!"},
    {"refreshDCIM", "(Ljava/lang/String;)V", "get MethodRefreshDCIM id Failed!",
     "SystemFunctionManager::refreshDCIM() failed!"},
    {"listAssetFiles", "(Ljava/lang/String;)I", "get MethodListAsset id Failed!",
     "SystemFunctionManager::listAssetFiles() failed!"},
    {"setMultipleTouchEnabled", "(Z)V", "get MethodSetMultipleTouchEnabled id Failed!",
     "SystemFunctionManager::setMultipleTouchEnabled() failed!"},
    {"isMultipleTouchEnabled", "()Z", "get MethodIsMultipleTouchEnabled id Failed!",
     "SystemFunctionManager::isMultipleTouchEnabled() failed!"},
    {"getAppVersionString", "()Ljava/lang/String;", "get MethodGetAppVersionString id Failed!",
     "SystemFunctionManager::getAppVersionString() failed!"},
};

const JNIBridge::Setup kSetup{"get KWSystemFunction class Failed!", "Cache kwSFJava Failed!", false};

// Guards the slot that holds the instance, not the calls made on it.
std::mutex g_instanceMutex;
// Never freed itself: a bridge still alive at exit is not torn down while the VM shuts down.
std::shared_ptr<SystemFunctionManager>& instanceSlot()
{
    static auto* slot = new std::shared_ptr<SystemFunctionManager>();
    return *slot;
}

} // namespace

// Keep the returned pointer for as long as the bridge is used. In a chained call the temporary
// lives to the end of the full expression, so a destroy() on another thread cannot delete the
// bridge halfway through.
std::shared_ptr<SystemFunctionManager> SystemFunctionManager::acquire()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    std::shared_ptr<SystemFunctionManager>& slot = instanceSlot();
    if (!slot) slot.reset(new SystemFunctionManager());
    return slot;
}

SystemFunctionManager* SystemFunctionManager::getInstance()
{
    // The share from acquire() ends with this line, so the bare pointer does not keep the bridge
    // alive: it holds until destroy() empties the slot.
    return acquire().get();
}

void SystemFunctionManager::destroy()
{
    // Declared outside the locked block, so a deletion happens after the mutex is released and the
    // destructor's JNI work does not hold up acquire().
    std::shared_ptr<SystemFunctionManager> old;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        old.swap(instanceSlot());
    }
    // The last holder deletes it: here, or the call that is still using it.
}

SystemFunctionManager::SystemFunctionManager() : JNIBridge(kSetup, kMethods) {}

SystemFunctionManager::~SystemFunctionManager()
{
    // The environment is asked for here, not stored, because a JNIEnv belongs to one thread and
    // the last holder may let go on any.
    reset(JNIHelper::getInstance()->getJNIEnv());
}

bool SystemFunctionManager::init(JNIEnv* env, jobject obj)
{
    JNIHelper::log("%s", "bool SystemFunctionManager::init(JNIEnv*, jobject)");
    return initBridge(env, obj);
}

void SystemFunctionManager::sendEmail(const char* subject, const char* body)
{
    callVoid(kSendEmail, subject, body);
}

void SystemFunctionManager::sendEmailAndAssetPic(std::string subject, std::string body, std::string asset)
{
    callVoid(kSendEmailAndAssetPic, subject, body, asset);
}

void SystemFunctionManager::sendEmailAndFilePic(std::string subject, std::string body, std::string file)
{
    callVoid(kSendEmailAndFilePic, subject, body, file);
}

void SystemFunctionManager::popAlertDialog(const char* message, const char* second)
{
    callVoid(kPopAlertDialog, message, second);
}

void SystemFunctionManager::makeToast(const char* text)
{
    callVoid(kMakeToast, text);
}

bool SystemFunctionManager::checkNetworkAvailable()
{
    // The second argument is the answer while the Java side is missing: the game then counts as
    // online.
    return callBoolean(kCheckNetworkAvailable, true);
}

bool SystemFunctionManager::isTabletAvailable()
{
    // Falls back to true like the network question, so a missing Java side reads as a tablet.
    return callBoolean(kIsTabletAvailable, true);
}

void SystemFunctionManager::showMoreGame()
{
    callVoid(kShowMoreGame);
}

void SystemFunctionManager::showPrivacy()
{
    callVoid(kShowPrivacy);
}

void SystemFunctionManager::showOfficalWebsite()
{
    callVoid(kShowOfficalWebsite);
}

void SystemFunctionManager::doNewsBlast()
{
    // Tested ahead of the trace, so the log does not show an operation that has no Java method to
    // call.
    if (!ready(kNewsBlast)) return;
    trace("doNewsBlast");
    callVoid(kNewsBlast);
}

void SystemFunctionManager::refreshDCIM(const std::string& path)
{
    if (!ready(kRefreshDCIM)) return;
    trace("refreshDCIM");
    callVoid(kRefreshDCIM, path);
}

int SystemFunctionManager::listAssetFiles(const std::string& path)
{
    // Without the Java method the count is 0, which a caller cannot tell from an empty folder.
    if (!ready(kListAssetFiles)) return 0;
    trace("listAssetFiles");
    return callInt(kListAssetFiles, path);
}

void SystemFunctionManager::rateUs()
{
    callVoid(kRateUs);
}

void SystemFunctionManager::rating()
{
    callVoid(kRating);
}

void SystemFunctionManager::go2MarketDetail(std::function<void()> onResult)
{
    // Comes before the callback is stored: when the store page cannot be opened, the earlier
    // callback stays in place.
    if (!ready(kGo2MarketDetail)) return;
    // An empty function does not clear the callback; the one from an earlier call remains and
    // receives the next report.
    if (onResult) {
        std::lock_guard<std::mutex> lock(m_ratingMutex);
        // Stored before the Java call, since the report may arrive on another thread before that
        // call has returned.
        m_ratingCallback = std::move(onResult);
    }
    callVoid(kGo2MarketDetail);
}

void SystemFunctionManager::contactUs()
{
    callVoid(kContactUs);
}

float SystemFunctionManager::densityScale()
{
    return callFloat(kDensityScale);
}

void SystemFunctionManager::setMultipleTouchEnabled(bool enabled)
{
    if (!ready(kSetMultipleTouchEnabled)) return;
    trace("setMultipleTouchEnabled");
    callVoid(kSetMultipleTouchEnabled, enabled);
}

bool SystemFunctionManager::isMultipleTouchEnabled()
{
    // Here the fallback is false: multiple touch counts as off while the Java side is missing.
    return callBoolean(kIsMultipleTouchEnabled, false);
}

std::string SystemFunctionManager::getAppVersionString()
{
    return callString(kGetAppVersionString);
}

std::string SystemFunctionManager::getSdCardPath()
{
    return callString(kGetSdCardPath);
}

void SystemFunctionManager::OnRatingResult()
{
    // The callback is copied, not moved out, so it also serves later reports. It runs after the
    // lock is released and may therefore call go2MarketDetail itself, which takes the same mutex.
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
    // The helper is set up before the bridge, whose destructor asks it for the environment.
    JNIHelper::getInstance()->init(env);
    SystemFunctionManager::acquire()->init(env, thiz);
}

void JNICALL nativeDestroy(JNIEnv*, jobject)
{
    // Empties the slot only. The next acquire() makes a fresh bridge, which needs another
    // nativeInit to reach Java.
    SystemFunctionManager::destroy();
}

void JNICALL nativeOnRatingResult(JNIEnv*, jobject)
{
    // After a destroy this makes a new bridge that holds no callback, so a late report is dropped.
    SystemFunctionManager::acquire()->OnRatingResult();
}

} // namespace

std::vector<android::NativeMethod> SystemFunctionManager::nativeMethods()
{
    // Names and descriptors must match the native methods declared in the Java class; the casts
    // hide a wrong function type from the compiler.
    return {
        {"nativeInit", "()V", reinterpret_cast<void*>(&nativeInit)},
        {"nativeDestroy", "()V", reinterpret_cast<void*>(&nativeDestroy)},
        {"nativeOnRatingResult", "()V", reinterpret_cast<void*>(&nativeOnRatingResult)},
    };
}
