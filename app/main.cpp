// The desktop program: plays the activity's part (start-up and lifecycle hooks) and drives the frame loop,
// in a window or, with --headless, on the headless stage, writing a screenshot at the end.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

#include "WindowGLView.h"
#include "android/JavaSide.h"
#include "android/Startup.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/stage/HeadlessStage.h"

#ifndef SALON_WITH_GAME
#include "DemoApplication.h"
#endif

namespace {

struct Options {
    bool headless = false;
    int frames = -1; // window: until closed; headless: kDefaultHeadlessFrames
    std::string screenshot;
    int width = 0;
    int height = 0;
};

constexpr int kDefaultHeadlessFrames = 120;
constexpr int kMaxSide = 8192;

void printUsage()
{
    std::fprintf(stderr,
                 "usage: salon [--size WxH] [--frames N]\n"
                 "       salon --headless [--frames N] [--screenshot out.png] [--size WxH]\n");
}

// A path as the shell meant it: relative to the working folder (the engine would put it in the writable folder).
std::string absolutePath(const std::string& path)
{
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

bool parseSize(const char* text, int* width, int* height)
{
    char* end = nullptr;
    long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X')) return false;
    const char* rest = end + 1;
    long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0') return false;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool parseOptions(int argc, char** argv, Options* options)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--headless") == 0) {
            options->headless = true;
        } else if (std::strcmp(arg, "--frames") == 0 && hasValue) {
            char* end = nullptr;
            long frames = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || frames < 0 || frames > 10000000) return false;
            options->frames = static_cast<int>(frames);
        } else if (std::strcmp(arg, "--screenshot") == 0 && hasValue) {
            options->screenshot = absolutePath(argv[++i]);
        } else if (std::strcmp(arg, "--size") == 0 && hasValue) {
            if (!parseSize(argv[++i], &options->width, &options->height)) return false;
        } else {
            return false;
        }
    }
    if (!options->screenshot.empty() && !options->headless) {
        std::fprintf(stderr, "salon: --screenshot needs --headless\n");
        return false;
    }
    return true;
}

void registerApplication()
{
#ifdef SALON_WITH_GAME
    android::setApplicationFactory([](JNIEnv* env) { engineStartup(env); });
#else
    registerDemoApplication();
#endif
}

// Starts the Java side as the phone's activity would; without the jar the bridges stay inert.
JNIEnv* startJava()
{
    if (!android::startJavaSide(android::defaultJarPath(), engine::FileUtils::getInstance()->getWritablePath())) {
        return nullptr;
    }
    return android::getJavaEnv();
}

int runHeadless(const Options& options)
{
    int width = options.width > 0 ? options.width : 640;
    int height = options.height > 0 ? options.height : 960;
    std::unique_ptr<engine::HeadlessStage> stage;
    bool launched = android::startApplication(startJava(), [&] {
        stage = std::make_unique<engine::HeadlessStage>(width, height);
    });
    if (!stage || !stage->isReady()) {
        std::fprintf(stderr, "salon: no headless stage: %s\n", stage ? stage->getFailureReason().c_str() : "");
        return 1;
    }
    if (!launched) return 1;
    engine::Director* director = engine::Director::getInstance();
    const float dt = director->getAnimationInterval();
    int frames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
    for (int i = 0; i < frames && !director->isEnded(); ++i) stage->step(1, dt);
    if (!options.screenshot.empty()) {
        if (!stage->savePng(options.screenshot)) return 1;
        engine::log("salon: %d frames, screenshot %s (%s)", frames, options.screenshot.c_str(),
                    stage->getRendererString().c_str());
    }
    return 0;
}

int runWindow(const Options& options)
{
    // The renderer asks EGL whether a context is current: have SDL make its GL ES context through EGL.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // Fingers and the mouse are told apart by the program, not merged by SDL.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "salon: SDL: %s\n", SDL_GetError());
        return 1;
    }
    int width = options.width > 0 ? options.width : 450;
    int height = options.height > 0 ? options.height : 800;
    WindowGLView* view = nullptr;
    android::setAlertHandler([](const std::string& message, const std::string& second) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Beauty Salon", (message + "\n" + second).c_str(), nullptr);
    });
    bool launched = android::startApplication(startJava(), [&] {
        view = WindowGLView::create("Beauty Salon", width, height);
        if (!view) return;
        const engine::Size& frame = view->getFrameSize();
        view->setDesignResolutionSize(frame.width, frame.height, engine::ResolutionPolicy::NO_BORDER);
        engine::Director::getInstance()->setOpenGLView(view);
    });
    engine::Director* director = engine::Director::getInstance();
    int result = view && launched ? 0 : 1;
    if (result == 0) view->retain();
    int frames = 0;
    bool running = result == 0;
    Uint64 nextFrame = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    while (running && !director->isEnded() && view->isOpenGLReady()) {
        SDL_Event event;
        // While the frame loop is stopped (in the background) wait for events instead of spinning.
        if (!director->isAnimating() && SDL_WaitEventTimeout(&event, 100)) running = view->handleEvent(event);
        while (running && SDL_PollEvent(&event)) running = view->handleEvent(event);
        if (!running || !director->isAnimating()) continue;
        director->mainLoop();
        if (options.frames >= 0 && ++frames >= options.frames) break;
        nextFrame += static_cast<Uint64>(director->getAnimationInterval() * ticksPerSecond);
        Uint64 now = SDL_GetPerformanceCounter();
        if (nextFrame > now) SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000.0 / ticksPerSecond));
        else nextFrame = now; // late: do not rush to catch up
    }
    director->reset();
    if (view) {
        if (result == 0) {
            view->end();
            view->release();
        }
    }
    SDL_Quit();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        printUsage();
        return 2;
    }
    registerApplication();
    int result = options.headless ? runHeadless(options) : runWindow(options);
    engine::AudioEngine::getInstance()->end();
    return result;
}
