#pragma once
// Analytics events for the Java analytics wrapper: plain events, timed events (the elapsed whole
// seconds become the value) and attribution tokens (dropped on this platform).

#include <cstdint>
#include <map>
#include <string>

class RVAnalysis {
public:
    // Made on first use, never freed.
    static RVAnalysis* getInstance();
    virtual ~RVAnalysis() {}

    void sendEvent(std::string name, std::string value);
    void sendEvent(std::string name, std::string value, std::map<std::string, std::string> params);
    void sendAdjustEvent(std::string token);

    // One start for all timed events: a later beginEvent moves it for every event.
    void beginEvent(std::string name);
    // Sends the seconds since the last beginEvent of any name as the event's value.
    void endEvent(std::string name);

    void setDebugMode(bool debug);
    bool getDebugMode();
    void endSession();

    // Wall-clock milliseconds.
    static int64_t currentTimeMillis();

    static RVAnalysis* _pInstance;

private:
    RVAnalysis() = default;
};
