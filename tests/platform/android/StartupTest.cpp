/*
 * Checks how the application is started and told of pauses and resumes. The fixture registers a
 * factory that makes a RecordingApp, which appends each engine callback to the fixture's event
 * list; the tests then compare that list, the factory's call count and the returned results. The
 * startup state is shared by the whole process, so the fixture resets it on both sides of every
 * test.
 */
#include "android/Startup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "android/AndroidLog.h"
#include "engine/app/Application.h"
#include "engine/renderer/GLContextAttrs.h"

namespace {

// Records what the engine tells it, in order.
class RecordingApp : public engine::Application {
public:
    explicit RecordingApp(std::vector<std::string>* events, bool launchResult = true)
        : _events(events), _launchResult(launchResult)
    {}
    bool applicationDidFinishLaunching() override
    {
        _events->push_back("launched");
        return _launchResult;
    }
    void applicationDidEnterBackground() override { _events->push_back("background"); }
    void applicationWillEnterForeground() override { _events->push_back("foreground"); }
    void initGLContextAttrs() override
    {
        _events->push_back("attrs");
        engine::setGLContextAttrs(engine::GLContextAttrs{8, 8, 8, 8, 24, 8});
    }

private:
    std::vector<std::string>* _events;
    bool _launchResult;
};

class Startup : public ::testing::Test {
protected:
    // FailsWithoutFactoryOrApplication needs this: it expects that no factory is left from an
    // earlier test.
    void SetUp() override { android::resetStartup(); }
    void TearDown() override
    {
        // The startup state is cleared while the application still exists, so it never outlasts
        // the object it worked with.
        android::resetStartup();
        app.reset();
    }

    // A factory like the game's hook: logs its name, then creates the application.
    void registerGameLikeFactory(bool launchResult = true)
    {
        // The factory returns nothing. The start has to find the application through the engine,
        // where constructing the RecordingApp makes it the current instance.
        android::setApplicationFactory([this, launchResult](JNIEnv* env) {
            ++factoryCalls;
            receivedEnv = env;
            __android_log_print(ANDROID_LOG_DEBUG, "main", "%s", "engineStartup");
            app = std::make_unique<RecordingApp>(&events, launchResult);
        });
    }

    std::vector<std::string> events;
    std::unique_ptr<RecordingApp> app;
    int factoryCalls = 0;
    JNIEnv* receivedEnv = nullptr;
};

TEST_F(Startup, CreatesTheApplicationOnceAndLaunchesIt)
{
    registerGameLikeFactory();
    // This is no real environment, only a value to recognise again: it may be passed on to the
    // factory but not used.
    JNIEnv* env = reinterpret_cast<JNIEnv*>(0x1234);
    ASSERT_TRUE(android::startApplication(env, [this] { events.push_back("view"); }));
    EXPECT_EQ(factoryCalls, 1);
    EXPECT_EQ(receivedEnv, env);
    EXPECT_EQ(engine::Application::getInstance(), app.get());
    // The view is made after the attributes were chosen and before the first scene.
    EXPECT_EQ(events, (std::vector<std::string>{"attrs", "view", "launched"}));

    // A second start reports success without running the factory, the view callback or the launch
    // again, so the list stays at 3 events.
    EXPECT_TRUE(android::startApplication(env));
    EXPECT_EQ(factoryCalls, 1);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_TRUE(android::isApplicationStarted());
}

TEST_F(Startup, FailsWithoutFactoryOrApplication)
{
    EXPECT_FALSE(android::startApplication(nullptr));
    EXPECT_FALSE(android::isApplicationStarted());

    // This factory runs but creates no application, so the start must still fail, with the count
    // at 1.
    android::setApplicationFactory([this](JNIEnv*) { ++factoryCalls; });
    EXPECT_FALSE(android::startApplication(nullptr));
    EXPECT_EQ(factoryCalls, 1);
}

TEST_F(Startup, FailedLaunchIsReportedAgainOnLaterCalls)
{
    registerGameLikeFactory(false);
    // The launch itself returns false here. The second call must repeat that result without
    // building another application, so the factory count stays at 1.
    EXPECT_FALSE(android::startApplication(nullptr));
    EXPECT_FALSE(android::startApplication(nullptr));
    EXPECT_EQ(factoryCalls, 1);
}

TEST_F(Startup, PauseAndResumeReachTheApplicationOncePerTransition)
{
    registerGameLikeFactory();
    android::onPause(); // before launch: no application yet
    ASSERT_TRUE(android::startApplication(nullptr));
    events.clear();
    android::onResume(); // the first resume after creation is not a return from the background
    android::onPause();
    android::onPause();
    android::onResume();
    android::onResume();
    // Five calls give two events: the first resume is ignored, the doubled pause counts once and
    // so does the doubled resume.
    EXPECT_EQ(events, (std::vector<std::string>{"background", "foreground"}));
}

} // namespace
