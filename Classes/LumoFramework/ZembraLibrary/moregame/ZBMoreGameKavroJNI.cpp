/*
 * Carries more-games and offer-wall calls to Java and offer-wall rewards back. Java first calls
 * nativeInit with the object to use; the methods then reach it through the rows of kMethods.
 * showIntegralWall stores a callback, which integralWallReward later runs on the Java thread that
 * reported the reward. That callback can be touched by more than one thread, so m_callbackMutex
 * guards it.
 */
#include "LumoFramework/ZembraLibrary/moregame/ZBMoreGameKavroJNI.h"

#include "LumoFramework/ZembraLibrary/utils/JNIHelper.h"

ZBMoreGameKavroJNI* ZBMoreGameKavroJNI::m_pInstance = nullptr;

namespace {

// Row numbers of kMethods, counted from 0: kHasMoreGame is 4 and so is the row of hasMoreGame. A
// method added to one list needs the same place in the other.
enum JavaMethod : size_t {
    kShowMoreGameIcon,
    kHasMoreGameIcon,
    kHideMoreGameIcon,
    kShowMoreGame,
    kHasMoreGame,
    kShowIntegralWall,
    kHasIntegralWall,
};

const JNIBridge::Method kMethods[] = {
    {"showMoreGameIcon", "(IIII)V", "JNI get Java method showMoreGameIcon(int width, int height, int x, int y) Failed!",
     "JNI call showMoreGameIcon(int width, int height, int x , int y) Failed!"},
    {"hasMoreGameIcon", "()Z", "JNI get Java method _hasMoreGameIcon() Failed!", "JNI call hasMoreGameIcon() Failed!"},
    {"hideMoreGameIcon", "()V", "JNI get Java method _hideMoreGameIcon() Failed!",
     "JNI call hideMoreGameIcon() Failed!"},
    {"showMoreGame", "()V", "JNI get Java method showMoreGame() Failed!", "JNI call showMoreGame() Failed!"},
    {"hasMoreGame", "()Z", "JNI get Java method _hasMoreGame() Failed!", "JNI call hasMoreGame() Failed!"},
    {"showIntegralWall", "()V", "JNI get Java method _showIntegralWall() Failed!",
     "JNI call showIntegralWall() Failed!"},
    {"hasIntegralWall", "()Z", "JNI get Java method _hasIntegralWall() Failed!", "JNI call hasIntegralWall() Failed!"},
};

const JNIBridge::Setup kSetup{"get ZBMoreGameKavroJNI class Failed!", "Cache kwSFJava Failed!", false};

} // namespace

ZBMoreGameKavroJNI::ZBMoreGameKavroJNI() : JNIBridge(kSetup, kMethods) {}

ZBMoreGameKavroJNI* ZBMoreGameKavroJNI::getInstance()
{
    static ZBMoreGameKavroJNI* instance = m_pInstance = new ZBMoreGameKavroJNI();
    return instance;
}

void ZBMoreGameKavroJNI::showMoreGameIcon(int x, int y, int width, int height)
{
    // Java takes the size before the position: x 10, y 20 and a size of 60 by 60 go out as 60, 60,
    // 10, 20. All four are ints, so the signature cannot reveal a swap.
    callVoid(kShowMoreGameIcon, width, height, x, y);
}

bool ZBMoreGameKavroJNI::hasMoreGameIcon()
{
    return callBoolean(kHasMoreGameIcon, false);
}

void ZBMoreGameKavroJNI::hideMoreGameIcon()
{
    callVoid(kHideMoreGameIcon);
}

void ZBMoreGameKavroJNI::showMoreGame()
{
    // Keeps the log line from appearing when the Java method is not ready.
    if (!ready(kShowMoreGame)) return;
    JNIHelper::log("JNI call showMoreGame() ---->!");
    callVoid(kShowMoreGame);
}

bool ZBMoreGameKavroJNI::hasMoreGame()
{
    return callBoolean(kHasMoreGame, false);
}

bool ZBMoreGameKavroJNI::hasIntegralWall()
{
    return callBoolean(kHasIntegralWall, false);
}

void ZBMoreGameKavroJNI::showIntegralWall(std::function<void(int)> onReward)
{
    {
        // Stored before Java is called, as a reward may be reported at once. The lock ends with
        // this block, so a reward reported during the call can take it.
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        m_integralWallCallback = std::move(onReward);
    }
    callVoid(kShowIntegralWall);
}

void ZBMoreGameKavroJNI::onIntegralWallReward(int amount)
{
    JNIHelper::log("JNI onIntegralWallReward");
    std::function<void(int)> callback;
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        // Copied, not moved, so later rewards find the callback too, until another
        // showIntegralWall replaces it. Running the copy outside the lock lets the callback open
        // the wall again without deadlocking on the non-recursive mutex.
        callback = m_integralWallCallback;
    }
    // Empty until the first showIntegralWall; a reward that arrives before that is dropped.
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
