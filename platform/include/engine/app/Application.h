#pragma once
// The application object: the engine reports launch, background and foreground to it. Constructing
// one registers it as the running application; there is one per process and it usually lives for good.
//
// It holds no frame loop: the desktop program and the headless stage drive the director themselves.

#include <functional>
#include <string>

namespace engine {

enum class LanguageType {
    ENGLISH,
    CHINESE,
    FRENCH,
    GERMAN,
    ITALIAN,
    SPANISH,
    PORTUGUESE,
    RUSSIAN,
    JAPANESE,
    KOREAN,
};

// Where the program runs; the values are fixed (the game compares with IPad = 5).
enum class TargetPlatform {
    Windows = 0,
    Linux = 1,
    Mac = 2,
    Android = 3,
    IPhone = 4,
    IPad = 5,
};

class Application {
public:
    // Registers this object as the running application (replacing, with a log line, an earlier one).
    Application();
    // Unregisters it when it is the running application.
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running application, or null before one is constructed.
    static Application* getInstance();

    // The engine is up and a GL view exists (or may be created): build the first scene. False ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    // The program went to the background / comes back (the Android activity's pause and resume).
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // The director's frame interval, seconds.
    virtual void setAnimationInterval(float interval);
    // Sets the attributes of the GL context before the view is created (setGLContextAttrs); the default asks
    // for RGBA 8888, depth 24, stencil 8.
    virtual void initGLContextAttrs();

    // The user's language: the test override, else LC_ALL, LC_MESSAGES or LANG ("zh_CN.UTF-8" is Chinese).
    // An unknown or missing language is English.
    virtual LanguageType getCurrentLanguage();
    // The two-letter ISO 639-1 code of the user's language ("en", "zh", "fr"...); "en" when there is none.
    virtual std::string getCurrentLanguageCode();
    virtual TargetPlatform getTargetPlatform();
    // Asks the system to show the address. The desktop has no browser hand-off: the handler set with
    // setOpenURLHandler answers, else the address is logged and true returned. False for an empty address.
    virtual bool openURL(const std::string& url);
    // The frame changed size, pixels.
    virtual void applicationScreenSizeChanged(int newWidth, int newHeight);

    // Launches: asks for the context attributes, then applicationDidFinishLaunching(). 0 on success, 1 when
    // launching failed. The caller then drives the frame loop.
    int run();

    // Tests: a language code ("zh", "en_US") taking the place of the environment's; "" returns to it.
    static void setLanguageOverride(const std::string& code);
    // The device's language code as getCurrentLanguageCode() gives it, without an application: the Java
    // side's own texts (an alert's button) follow it.
    static std::string getSystemLanguageCode();
    // Tests and the Java side: who answers openURL(); an empty function restores logging.
    static void setOpenURLHandler(std::function<bool(const std::string&)> handler);

private:
    static Application* s_instance;
};

} // namespace engine
