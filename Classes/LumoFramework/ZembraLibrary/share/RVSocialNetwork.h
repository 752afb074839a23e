#pragma once
// Sharing a picture the game rendered: it is saved into the album folder "share" and its file handed
// to the Java share wrapper, which reports the outcome later, on a Java thread, to the result function.

#include <functional>
#include <mutex>

namespace engine {
class Image;
}

class RVSocialNetwork {
public:
    // Made on first use, never freed.
    static RVSocialNetwork* getInstance();
    virtual ~RVSocialNetwork() {}

    // A copy of the result function (read from Java threads too).
    virtual std::function<void(int)> getOnSocialNeworkResult() const;
    virtual void setOnSocialNeworkResult(std::function<void(int)> onResult);

    // Nothing is shared when the save fails.
    void shareWithImage(engine::Image* image);

    static RVSocialNetwork* m_pInstance;

private:
    RVSocialNetwork() = default;

    mutable std::mutex m_resultMutex;
    std::function<void(int)> m_socialNetworkResult;
};
