/*
 * Keeps track of the current application object and handles startup, language choice and opening
 * addresses. run() sets the GL attributes and then calls the launch hook. The language comes from
 * an override or else from the environment, is cut down to a short code and, for
 * getCurrentLanguage(), mapped to an enum value. The override and the address handler are static
 * variables, so they outlive any one application object.
 */
#include "engine/app/Application.h"

#include <cctype>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/renderer/GLContextAttrs.h"

namespace engine {

Application* Application::s_instance = nullptr;

namespace {

// The variable is built on first use, so code that runs during static initialization can already
// reach it.
std::string& languageOverride()
{
    static std::string code;
    return code;
}

std::function<bool(const std::string&)>& openURLHandler()
{
    static std::function<bool(const std::string&)> handler;
    return handler;
}

// "zh_CN.UTF-8", "zh-Hans", "pt_BR" -> "zh", "zh", "pt"; "C", "POSIX" and "" -> "".
std::string languageOfLocale(const std::string& locale)
{
    std::string code;
    for (char c : locale) {
        // Stopping at the first character that is not a letter drops the region, script and
        // encoding.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Language codes have two or three letters; a longer word such as "english" is refused, and
    // getSystemLanguageCode() then falls back to "en".
    if (code.size() < 2 || code.size() > 3 || code == "c" || code == "posix") return "";
    return code;
}

std::string environmentLocale()
{
    // The precedence the C library uses for messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset, and the next is tried. A value of "C"
        // does count, so LC_ALL=C gives English even when LANG names French.
        if (value && *value) return value;
    }
    return "";
}

} // namespace

Application::Application()
{
    if (s_instance) engine::log("Application: a second application object replaces the first");
    s_instance = this;
}

Application::~Application()
{
    // A newer object may have taken the slot, and destroying the older one must not clear it.
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance()
{
    return s_instance;
}

void Application::setAnimationInterval(float interval)
{
    Director::getInstance()->setAnimationInterval(interval);
}

void Application::initGLContextAttrs()
{
    setGLContextAttrs(GLContextAttrs());
}

std::string Application::getCurrentLanguageCode()
{
    return getSystemLanguageCode();
}

std::string Application::getSystemLanguageCode()
{
    const std::string& forced = languageOverride();
    std::string code = languageOfLocale(forced.empty() ? environmentLocale() : forced);
    return code.empty() ? "en" : code;
}

LanguageType Application::getCurrentLanguage()
{
    struct Entry {
        const char* code;
        LanguageType language;
    };
    static const Entry kLanguages[] = {
        {"en", LanguageType::ENGLISH},    {"zh", LanguageType::CHINESE}, {"fr", LanguageType::FRENCH},
        {"de", LanguageType::GERMAN},     {"it", LanguageType::ITALIAN}, {"es", LanguageType::SPANISH},
        {"pt", LanguageType::PORTUGUESE}, {"ru", LanguageType::RUSSIAN}, {"ja", LanguageType::JAPANESE},
        {"ko", LanguageType::KOREAN},
    };
    std::string code = getCurrentLanguageCode();
    // A code outside the table, such as "nl", yields ENGLISH here, while getCurrentLanguageCode()
    // still returns "nl".
    for (const Entry& e : kLanguages)
        if (code == e.code) return e.language;
    return LanguageType::ENGLISH;
}

TargetPlatform Application::getTargetPlatform()
{
    return TargetPlatform::Android;
}

bool Application::openURL(const std::string& url)
{
    if (url.empty()) {
        engine::log("Application::openURL: empty address");
        return false;
    }
    // Never handed to a shell: an address is data from outside the program.
    if (openURLHandler()) return openURLHandler()(url);
    engine::log("Application::openURL: %s", url.c_str());
    return true;
}

void Application::applicationScreenSizeChanged(int newWidth, int newHeight)
{
    engine::log("Application: screen size changed to %d x %d", newWidth, newHeight);
}

int Application::run()
{
    // Set before the launch hook, so that whatever it creates finds the attributes in place.
    initGLContextAttrs();
    return applicationDidFinishLaunching() ? 0 : 1;
}

void Application::setLanguageOverride(const std::string& code)
{
    // Parsed like a locale, so "pt_BR" works as "pt"; an empty string returns the choice to the
    // environment.
    languageOverride() = code;
}

void Application::setOpenURLHandler(std::function<bool(const std::string&)> handler)
{
    // An empty function removes the handler, because openURL() tests it before calling.
    openURLHandler() = std::move(handler);
}

} // namespace engine
