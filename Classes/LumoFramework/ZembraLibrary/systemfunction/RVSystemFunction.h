#pragma once
// The device and store services only the Java side can reach: alerts, the network and tablet
// questions, saving into the photo album, store, rating and privacy pages, e-mail, asset counts.
// A stateless value: build one on the stack for each use.

#include <functional>
#include <string>

namespace engine {
class Image;
}

// The argument of showNewsBlast; not used.
enum NewsBlastMode {
    NEWS_BLAST_MODE_DEFAULT = 0,
};

class RVSystemFunction {
public:
    virtual void sendEmail(const char* subject, const char* body);
    virtual void sendEmailAndFilePic(const char* subject, const char* body, const char* file);
    virtual void popAlertDialog(const char* message, const char* second);
    // True while the Java side is missing.
    virtual bool checkNetworkAvailable();
    virtual bool isTablet();
    // Saves the picture as "<SD card>/<folder>/<milliseconds>.png", keeps its path under the setting
    // "ShareAndroid", calls onSaved with the result, then has the gallery list the file.
    virtual void saveToAlbum(engine::Image* image, std::function<void(bool)> onSaved, std::string folder);
    // The number of files in that folder of the application's assets.
    virtual int listAssetFiles(const std::string& path);
    virtual void showMoreGame();
    virtual void showPrivacy();
    virtual void showOfficalWebsite();
    virtual void showNewsBlast(NewsBlastMode mode);
    // Does nothing on this platform.
    virtual void makeToast(const char* text);
    virtual void refreshDCIM(const std::string& path);
    virtual void rateUs();
    virtual void goToStoreAndRateUs();
    virtual void rating();
    // Opens the store page; onResult runs on a Java thread when Java reports the visit.
    virtual void go2MarketDetail(std::function<void()> onResult);
    virtual void contactUs();
    virtual float densityScale();
    virtual void setMultipleTouchEnabled(bool enabled);
    virtual bool isMultipleTouchEnabled();
    virtual std::string getAppVersionString();
    // The device's external storage; "" while the Java side is missing.
    std::string getSDCardPath();
};
