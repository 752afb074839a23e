#include "LumoFramework/ZembraLibrary/moregame/ZBMoreGameKavroJNI.h"

#include "LumoFramework/ZembraLibrary/utils/JNIHelper.h"

ZBMoreGameKavroJNI* ZBMoreGameKavroJNI::m_pInstance = nullptr;

namespace {

using Lookup = JNIHelper::MethodLookup<ZBMoreGameKavroJNI>;

} // namespace

ZBMoreGameKavroJNI* ZBMoreGameKavroJNI::getInstance()
{
    static ZBMoreGameKavroJNI* instance = m_pInstance = new ZBMoreGameKavroJNI();
    return instance;
}

void ZBMoreGameKavroJNI::reset(JNIEnv* env)
{
    JNIHelper* helper = JNIHelper::getInstance();
    helper->deleteGlobalRef(env, m_jObject);
    helper->deleteGlobalRef(env, m_jClass);
    m_jObject = nullptr;
    m_jClass = nullptr;
    m_methodShowMoreGameIcon = m_methodHasMoreGameIcon = m_methodHideMoreGameIcon = m_methodShowMoreGame = nullptr;
    m_methodHasMoreGame = m_methodShowIntegralWall = m_methodHasIntegralWall = nullptr;
}

bool ZBMoreGameKavroJNI::init(JNIEnv* env, jobject obj)
{
    static const Lookup kLookups[] = {
        {&ZBMoreGameKavroJNI::m_methodShowMoreGameIcon, "showMoreGameIcon", "(IIII)V",
         "JNI get Java method showMoreGameIcon(int width, int height, int x, int y) Failed!"},
        {&ZBMoreGameKavroJNI::m_methodHasMoreGameIcon, "hasMoreGameIcon", "()Z",
         "JNI get Java method _hasMoreGameIcon() Failed!"},
        {&ZBMoreGameKavroJNI::m_methodHideMoreGameIcon, "hideMoreGameIcon", "()V",
         "JNI get Java method _hideMoreGameIcon() Failed!"},
        {&ZBMoreGameKavroJNI::m_methodShowMoreGame, "showMoreGame", "()V",
         "JNI get Java method showMoreGame() Failed!"},
        {&ZBMoreGameKavroJNI::m_methodHasMoreGame, "hasMoreGame", "()Z", "JNI get Java method _hasMoreGame() Failed!"},
        {&ZBMoreGameKavroJNI::m_methodShowIntegralWall, "showIntegralWall", "()V",
         "JNI get Java method _showIntegralWall() Failed!"},
        {&ZBMoreGameKavroJNI::m_methodHasIntegralWall, "hasIntegralWall", "()Z",
         "JNI get Java method _hasIntegralWall() Failed!"},
    };

    JNIHelper* helper = JNIHelper::getInstance();
    // Stored again here so this bridge works even when its Java class starts before the others.
    helper->init(env);
    reset(env);
    if (!helper->keepClassOf(env, obj, m_jClass, "get ZBMoreGameKavroJNI class Failed!")) return false;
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

void ZBMoreGameKavroJNI::showMoreGameIcon(int x, int y, int width, int height)
{
    if (!m_methodShowMoreGameIcon) {
        return JNIHelper::log("JNI call showMoreGameIcon(int width, int height, int x , int y) Failed!");
    }
    JNIHelper::callVoidMethod(m_jObject, m_methodShowMoreGameIcon, "showMoreGameIcon", width, height, x, y);
}

bool ZBMoreGameKavroJNI::hasMoreGameIcon()
{
    if (!m_methodHasMoreGameIcon) {
        JNIHelper::log("JNI call hasMoreGameIcon() Failed!");
        return false;
    }
    return JNIHelper::callBooleanMethod(m_jObject, m_methodHasMoreGameIcon, "hasMoreGameIcon", false);
}

void ZBMoreGameKavroJNI::hideMoreGameIcon()
{
    if (!m_methodHideMoreGameIcon) return JNIHelper::log("JNI call hideMoreGameIcon() Failed!");
    JNIHelper::callVoidMethod(m_jObject, m_methodHideMoreGameIcon, "hideMoreGameIcon");
}

void ZBMoreGameKavroJNI::showMoreGame()
{
    if (!m_methodShowMoreGame) return JNIHelper::log("JNI call showMoreGame() Failed!");
    JNIHelper::log("JNI call showMoreGame() ---->!");
    JNIHelper::callVoidMethod(m_jObject, m_methodShowMoreGame, "showMoreGame");
}

bool ZBMoreGameKavroJNI::hasMoreGame()
{
    if (!m_methodHasMoreGame) {
        JNIHelper::log("JNI call hasMoreGame() Failed!");
        return false;
    }
    return JNIHelper::callBooleanMethod(m_jObject, m_methodHasMoreGame, "hasMoreGame", false);
}

bool ZBMoreGameKavroJNI::hasIntegralWall()
{
    if (!m_methodHasIntegralWall) {
        JNIHelper::log("JNI call hasIntegralWall() Failed!");
        return false;
    }
    return JNIHelper::callBooleanMethod(m_jObject, m_methodHasIntegralWall, "hasIntegralWall", false);
}

void ZBMoreGameKavroJNI::showIntegralWall(std::function<void(int)> onReward)
{
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        m_integralWallCallback = std::move(onReward);
    }
    if (!m_methodShowIntegralWall) return JNIHelper::log("JNI call showIntegralWall() Failed!");
    JNIHelper::callVoidMethod(m_jObject, m_methodShowIntegralWall, "showIntegralWall");
}

void ZBMoreGameKavroJNI::onIntegralWallReward(int amount)
{
    JNIHelper::log("JNI onIntegralWallReward");
    std::function<void(int)> callback;
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        callback = m_integralWallCallback;
    }
    if (!callback) return;
    JNIHelper::log("JNI onIntegralWallReward in");
    callback(amount);
}

namespace {

void JNICALL nativeInit(JNIEnv* env, jobject thiz)
{
    ZBMoreGameKavroJNI::getInstance()->init(env, thiz);
}

void JNICALL nativeIntegralWallReward(JNIEnv*, jobject, jint amount)
{
    ZBMoreGameKavroJNI::getInstance()->onIntegralWallReward(amount);
}

} // namespace

std::vector<android::NativeMethod> ZBMoreGameKavroJNI::nativeMethods()
{
    return {
        {"nativeInit", "()V", reinterpret_cast<void*>(&nativeInit)},
        {"integralWallReward", "(I)V", reinterpret_cast<void*>(&nativeIntegralWallReward)},
    };
}
