/*
 * Passes events on to AnalyticsJNI and adds timing. beginEvent notes the current second and
 * endEvent sends the difference as the value of an ordinary event, so a pair needs that order. The
 * start lives in one file-level variable, not per name or per object, so overlapping timings share
 * it.
 */
#include "LumoFramework/ZembraLibrary/analytics/RVAnalysis.h"

#include <cstdio>

#include "LumoFramework/ZembraLibrary/analytics/AnalyticsJNI.h"
#include "engine/base/Clock.h"

RVAnalysis* RVAnalysis::_pInstance = nullptr;

namespace {

// Wall-clock second of the last beginEvent.
int32_t s_eventStartSeconds = 0;

const char* const kStars = "***************************";

} // namespace

RVAnalysis* RVAnalysis::getInstance()
{
    // _pInstance is set by the same one-time initialisation, so it stays null until the first
    // getInstance call.
    static RVAnalysis* instance = _pInstance = new RVAnalysis();
    return instance;
}

void RVAnalysis::sendEvent(std::string name, std::string value)
{
    AnalyticsJNI::getInstance()->sendEvent(std::move(name), std::move(value));
}

void RVAnalysis::sendEvent(std::string name, std::string value, std::map<std::string, std::string> params)
{
    AnalyticsJNI::getInstance()->sendEvent(std::move(name), std::move(value), std::move(params));
}

void RVAnalysis::sendAdjustEvent(std::string token)
{
    AnalyticsJNI::getInstance()->sendAdjustEvent(std::move(token));
}

void RVAnalysis::beginEvent(std::string name)
{
    std::printf("%s\n", kStars);
    s_eventStartSeconds = static_cast<int32_t>(currentTimeMillis() / 1000);
}

void RVAnalysis::endEvent(std::string name)
{
    std::printf("%s\n", kStars);
    // Both ends are cut to whole seconds before subtracting: from 10900 ms to 12100 ms gives 12 -
    // 10, sent as "2" although 1.2 s passed.
    int64_t elapsed = currentTimeMillis() / 1000 - static_cast<int64_t>(s_eventStartSeconds);
    sendEvent(std::move(name), std::to_string(elapsed));
}

void RVAnalysis::setDebugMode(bool debug)
{
    AnalyticsJNI::getInstance()->setDebugMode(debug);
}

bool RVAnalysis::getDebugMode()
{
    return AnalyticsJNI::getInstance()->getDebugMode();
}

void RVAnalysis::endSession()
{
    AnalyticsJNI::getInstance()->endSession();
}

int64_t RVAnalysis::currentTimeMillis()
{
    return engine::currentTimeMillis();
}
