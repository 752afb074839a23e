/*
 * Saves a picture, passes the path of the saved file to the Java share bridge, and holds under a
 * mutex the function that later receives the outcome.
 */
#include "LumoFramework/ZembraLibrary/share/RVSocialNetwork.h"

#include <string>

#include "LumoFramework/ZembraLibrary/share/RVSocialNetworkJNI.h"
#include "LumoFramework/ZembraLibrary/systemfunction/RVSystemFunction.h"
#include "engine/files/SettingsStore.h"

RVSocialNetwork* RVSocialNetwork::m_pInstance = nullptr;

RVSocialNetwork* RVSocialNetwork::getInstance()
{
    static RVSocialNetwork* instance = m_pInstance = new RVSocialNetwork();
    return instance;
}

std::function<void(int)> RVSocialNetwork::getOnSocialNeworkResult() const
{
    std::lock_guard<std::mutex> lock(m_resultMutex);
    return m_socialNetworkResult;
}

void RVSocialNetwork::setOnSocialNeworkResult(std::function<void(int)> onResult)
{
    // Outlives the lock below, so whatever the replaced function captured is destroyed with the
    // mutex free and may call back into this object without a deadlock.
    std::function<void(int)> old;
    {
        std::lock_guard<std::mutex> lock(m_resultMutex);
        old.swap(m_socialNetworkResult);
        m_socialNetworkResult = std::move(onResult);
    }
}

void RVSocialNetwork::shareWithImage(engine::Image* image)
{
    RVSystemFunction system;
    system.saveToAlbum(
        image,
        [](bool saved) {
            if (!saved) return;
            // saveToAlbum writes this setting before it runs the callback, so the path read here
            // is the one just saved.
            std::string path = engine::SettingsStore::getInstance()->getStringForKey("ShareAndroid", "");
            if (!path.empty()) RVSocialNetworkJNI::getInstance()->shareWithImage(path);
        },
        "share");
}
