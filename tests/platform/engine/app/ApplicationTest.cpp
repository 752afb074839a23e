/*
 * Tests the application object through a small subclass: registration of the single instance, the
 * exit code of run(), language detection, URL opening and the default GL attributes. Much of what
 * is tested is process-wide state, such as environment variables, the language override, the URL
 * handler and the log observer, so tests that change these put them back. LocaleEnvironment does
 * this for the language tests through its constructor and destructor.
 */
#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/renderer/GLContextAttrs.h"

namespace {

using engine::Application;
using engine::LanguageType;

// Stands in for a game: it counts launches and lets a test choose whether launching succeeds,
// which decides the value run() returns.
class TestApp : public Application {
public:
    bool applicationDidFinishLaunching() override
    {
        ++launches;
        return launchResult;
    }
    int launches = 0;
    bool launchResult = true;
};

// Sets the locale variables for one test and restores them.
class LocaleEnvironment {
public:
    LocaleEnvironment()
    {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The text is copied into a string because the pointer from getenv may become invalid
            // once the environment changes. An unset variable and an empty one both store "", so
            // _had keeps them apart for the destructor.
            _saved.emplace_back(value ? value : "");
            _had.push_back(value != nullptr);
            unsetenv(name);
        }
    }
    // Runs even when an assertion leaves the test early. It also clears the language override,
    // which is static and would otherwise decide the language in later tests.
    ~LocaleEnvironment()
    {
        for (size_t i = 0; i < 3; ++i) {
            if (_had[i])
                setenv(kNames[i], _saved[i].c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
        Application::setLanguageOverride("");
    }
    // _saved and _had are filled in this order, so the same index refers to the same variable in
    // all three.
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::vector<std::string> _saved;
    std::vector<bool> _had;
};

TEST(Application, RegistersItselfWhileAlive)
{
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        TestApp app;
        EXPECT_EQ(Application::getInstance(), &app);
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(app.launches, 1);
        // The same object is run again with a failing launch: run() gives 0 when launching
        // succeeds and 1 when it fails.
        app.launchResult = false;
        EXPECT_EQ(app.run(), 1);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST(Application, LanguageComesFromTheEnvironmentInTheCLibrarysOrder)
{
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
        LanguageType language;
    };
    // LC_ALL comes before LC_MESSAGES, and LC_MESSAGES before LANG. An empty value counts as
    // unset: in the "de" row LC_ALL is "", so the search goes on to LANG, and "de_DE@euro" is cut
    // to "de".
    const Case cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", "zh", LanguageType::CHINESE},
        {nullptr, nullptr, "en_GB.UTF-8", "en", LanguageType::ENGLISH},
        {"zh_TW", nullptr, "en_US.UTF-8", "zh", LanguageType::CHINESE},
        {nullptr, "fr_FR", "zh_CN", "fr", LanguageType::FRENCH},
        {"", nullptr, "de_DE@euro", "de", LanguageType::GERMAN},
        {nullptr, nullptr, "C", "en", LanguageType::ENGLISH},
        {nullptr, nullptr, "POSIX", "en", LanguageType::ENGLISH},
        {nullptr, nullptr, nullptr, "en", LanguageType::ENGLISH},
        // A language without an entry keeps its code but counts as English.
        {nullptr, nullptr, "sv_SE.UTF-8", "sv", LanguageType::ENGLISH},
    };
    TestApp app;
    for (const Case& c : cases) {
        // Built anew for each row, so variables set by the row before are gone. The one app
        // outlives all rows, so they pass only if the language is worked out at each call and not
        // remembered from the first.
        LocaleEnvironment env;
        if (c.lcAll) setenv("LC_ALL", c.lcAll, 1);
        if (c.lcMessages) setenv("LC_MESSAGES", c.lcMessages, 1);
        if (c.lang) setenv("LANG", c.lang, 1);
        std::string where = std::string("LANG=") + (c.lang ? c.lang : "(unset)");
        EXPECT_EQ(app.getCurrentLanguageCode(), c.code) << where;
        EXPECT_EQ(app.getCurrentLanguage(), c.language) << where;
    }
}

TEST(Application, OverrideWinsOverTheEnvironmentUntilCleared)
{
    LocaleEnvironment env;
    setenv("LANG", "en_US.UTF-8", 1);
    TestApp app;
    Application::setLanguageOverride("zh-Hans");
    EXPECT_EQ(app.getCurrentLanguageCode(), "zh");
    EXPECT_EQ(app.getCurrentLanguage(), LanguageType::CHINESE);
    // An empty string removes the override, and the LANG value set above counts again.
    Application::setLanguageOverride("");
    EXPECT_EQ(app.getCurrentLanguageCode(), "en");
}

TEST(Application, TargetPlatformIsAndroidAndPlatformValuesAreFixed)
{
    TestApp app;
    EXPECT_EQ(app.getTargetPlatform(), engine::TargetPlatform::Android);
    EXPECT_EQ(static_cast<int>(engine::TargetPlatform::IPad), 5);
}

TEST(Application, OpenURLGoesToTheHandlerOrTheLog)
{
    TestApp app;
    std::vector<std::string> logged;
    // The observer holds a reference to the local vector, as the URL handler below does to its
    // own, which is why both are replaced with empty functions at the end of the test.
    engine::setLogObserver([&](const std::string& line) { logged.push_back(line); });
    // Without a handler the URL is written to the log and the call reports success. The space and
    // the semicolon must arrive there unchanged.
    EXPECT_TRUE(app.openURL("https://example.org/a b;rm -rf x"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("https://example.org/a b;rm -rf x"), std::string::npos);
    EXPECT_FALSE(app.openURL(""));

    std::vector<std::string> handled;
    Application::setOpenURLHandler([&](const std::string& url) {
        handled.push_back(url);
        return false;
    });
    // With a handler in place, its return value becomes the result of openURL, so false here shows
    // that the answer is passed on.
    EXPECT_FALSE(app.openURL("market://details?id=x"));
    EXPECT_EQ(handled, (std::vector<std::string>{"market://details?id=x"}));
    Application::setOpenURLHandler({});
    engine::setLogObserver({});
}

TEST(Application, DefaultContextAttributesAreRGBA8888Depth24Stencil8)
{
    // Starts from values that differ from the defaults in all six fields, so a field that
    // initGLContextAttrs() failed to write would show up.
    engine::setGLContextAttrs(engine::GLContextAttrs{5, 6, 5, 0, 16, 0});
    TestApp app;
    app.initGLContextAttrs();
    const engine::GLContextAttrs& attrs = engine::getGLContextAttrs();
    EXPECT_EQ(attrs.red, 8);
    EXPECT_EQ(attrs.green, 8);
    EXPECT_EQ(attrs.blue, 8);
    EXPECT_EQ(attrs.alpha, 8);
    EXPECT_EQ(attrs.depth, 24);
    EXPECT_EQ(attrs.stencil, 8);
}

} // namespace
