// The desktop program: plays the activity's part (the JVM, the start-up hook, the lifecycle hooks) and
// drives the frame loop, in a window or, with --headless or without a display, on the headless stage,
// where it plays a tour and writes a screenshot after each step.

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "Component/controller/SceneEnter.h"
#include "Component/ui/PopupRegistry.h"
#include "TourScript.h"
#include "WindowGLView.h"
#include "android/JavaLauncher.h"
#include "android/JavaSide.h"
#include "android/Startup.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/stage/HeadlessStage.h"

namespace {

struct Options {
    bool headless = false;
    int frames = -1; // window: until closed; headless: the tour, or kDefaultHeadlessFrames for a screenshot
    std::string screenshot;
    int width = 0;
    int height = 0;
    std::string assetRoot;
    std::string writablePath;
    std::string language;
    std::string tour;
    std::string shots;
};

constexpr int kDefaultHeadlessFrames = 120;
constexpr int kMaxSide = 8192;
// The phone the game is designed for, pixels.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 960;
// Room left for the desktop's own bars when a window must shrink to fit.
constexpr float kDesktopShare = 0.9f;

void printUsage()
{
    std::fprintf(stderr,
                 "usage: salon [options]                 a window (without a display: the headless tour)\n"
                 "       salon --headless [--tour FILE] [--shots DIR]\n"
                 "       salon --headless [--frames N] [--screenshot out.png]\n"
                 "options:\n"
                 "  --size WxH        frame size in pixels (default 640x960; a window shrinks to fit the desktop)\n"
                 "  --assets DIR      the asset root (default: the pack beside the program)\n"
                 "  --writable DIR    the writable folder (default: a per-user data folder)\n"
                 "  --language CODE   the system language the engine reports (\"en\", \"zh\"...)\n"
                 "  --frames N        stop after N frames\n"
                 "  --tour FILE       the headless tour (default: %s)\n"
                 "  --shots DIR       where the tour's screenshots go (default: a new folder in the writable one)\n",
                 SALON_DEFAULT_TOUR);
}

// A path as the shell meant it: relative to the working folder (the engine would put it in the writable folder).
std::string absolutePath(const std::string& path)
{
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

std::string asFolder(const std::string& path)
{
    std::string folder = absolutePath(path);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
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

// A language code as the environment would give it: letters, '_' and '-' only.
bool isLanguageCode(const std::string& code)
{
    if (code.empty() || code.size() > 16) return false;
    return std::all_of(code.begin(), code.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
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
        } else if (std::strcmp(arg, "--assets") == 0 && hasValue) {
            options->assetRoot = asFolder(argv[++i]);
        } else if (std::strcmp(arg, "--writable") == 0 && hasValue) {
            options->writablePath = asFolder(argv[++i]);
        } else if (std::strcmp(arg, "--language") == 0 && hasValue) {
            options->language = argv[++i];
            if (!isLanguageCode(options->language)) return false;
        } else if (std::strcmp(arg, "--tour") == 0 && hasValue) {
            options->tour = absolutePath(argv[++i]);
        } else if (std::strcmp(arg, "--shots") == 0 && hasValue) {
            options->shots = asFolder(argv[++i]);
        } else {
            return false;
        }
    }
    if (!options->screenshot.empty() && !options->headless) {
        std::fprintf(stderr, "salon: --screenshot needs --headless\n");
        return false;
    }
    if ((!options->tour.empty() || !options->shots.empty()) && (options->frames >= 0 || !options->screenshot.empty())) {
        std::fprintf(stderr, "salon: a tour runs to its end and names its own screenshots\n");
        return false;
    }
    return true;
}

// The folders and the language the engine reports, before anything reads them.
void applyEnvironment(const Options& options)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!options.assetRoot.empty()) files->setAssetRoot(options.assetRoot);
    if (!options.writablePath.empty()) files->setWritablePath(options.writablePath);
    if (!options.language.empty()) engine::Application::setLanguageOverride(options.language);
    engine::setLogFile(files->getWritablePath() + "log.txt");
}

// Starts the Java side as the phone's activity would; without the jar the bridges stay inert.
JNIEnv* startJava()
{
    if (!android::startJavaSide(android::defaultJarPath(), engine::FileUtils::getInstance()->getWritablePath())) {
        return nullptr;
    }
    return android::getJavaEnv();
}

// A new folder for this tour's screenshots: writable folder + "tour-YYYYmmdd-HHMMSS/".
std::string newShotsFolder()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return engine::FileUtils::getInstance()->getWritablePath() + "tour-" + stamp + "/";
}

int frameCount(float seconds, float dt)
{
    return dt > 0.0f ? static_cast<int>(std::lround(seconds / dt)) : 0;
}

// Plays the steps; after each one, one more frame is drawn and written to the folder.
bool playTour(engine::HeadlessStage& stage, const std::vector<TourStep>& steps, const std::string& folder)
{
    if (!engine::FileUtils::getInstance()->createDirectory(folder)) {
        engine::log("salon: cannot make the screenshot folder %s", folder.c_str());
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    const float dt = director->getAnimationInterval();
    const intptr_t finger = 1;
    int number = 0;
    // The wall clock follows the tour's frames from a whole second, so what waits on it (the loading
    // screen counts whole seconds) takes the same frames however fast this machine draws them.
    const int64_t startMillis = engine::currentTimeMillis() / 1000 * 1000;
    int64_t framesRun = 0;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            ++framesRun;
            engine::setTimeOverrideMillis(startMillis + std::llround(static_cast<double>(framesRun) * dt * 1000.0));
            stage.step(1, dt);
        }
    };
    engine::setTimeOverrideMillis(startMillis);
    for (const TourStep& step : steps) {
        if (director->isEnded()) break;
        engine::Vec2 screen = stage.designToScreen(step.point);
        switch (step.kind) {
        case TourStep::Kind::Wait:
            run(frameCount(step.seconds, dt));
            break;
        case TourStep::Kind::Tap:
            stage.tap(finger, screen);
            break;
        case TourStep::Kind::Down:
            stage.touchDown(finger, screen);
            break;
        case TourStep::Kind::Move:
            stage.touchMove(finger, screen);
            break;
        case TourStep::Kind::Up:
            stage.touchUp(finger, screen);
            break;
        case TourStep::Kind::Back:
            stage.backKey();
            break;
        case TourStep::Kind::Enter:
            SceneEnter::getInstance()->enterScene(step.scene, SceneEnter::ADS_NONE);
            break;
        case TourStep::Kind::Popup:
            if (!PopupRegistry::open(step.popup)) {
                engine::log("salon: line %d: no popup %s", step.line, step.popup.c_str());
                return false;
            }
            break;
        }
        run(1);
        char name[64];
        std::snprintf(name, sizeof name, "%02d-%s.png", ++number, step.word());
        if (!stage.savePng(folder + name)) return false;
    }
    return true;
}

bool loadTour(const std::string& path, std::vector<TourStep>* steps)
{
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (text.empty()) {
        engine::log("salon: no tour at %s", path.c_str());
        return false;
    }
    std::string error;
    if (!parseTour(text, steps, &error)) {
        engine::log("salon: %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

int runHeadless(const Options& options)
{
    std::vector<TourStep> steps;
    bool touring = options.frames < 0 && options.screenshot.empty();
    if (touring && !loadTour(options.tour.empty() ? SALON_DEFAULT_TOUR : options.tour, &steps)) return 2;

    int width = options.width > 0 ? options.width : kDefaultWidth;
    int height = options.height > 0 ? options.height : kDefaultHeight;
    std::unique_ptr<engine::HeadlessStage> stage;
    bool launched =
        android::startApplication(startJava(), [&] { stage = std::make_unique<engine::HeadlessStage>(width, height); });
    if (!stage || !stage->isReady()) {
        std::fprintf(stderr, "salon: no headless stage: %s\n", stage ? stage->getFailureReason().c_str() : "");
        return 1;
    }
    if (!launched) return 1;

    if (touring) {
        std::string folder = options.shots.empty() ? newShotsFolder() : options.shots;
        bool played = playTour(*stage, steps, folder);
        engine::log("salon: tour of %zu steps, screenshots in %s (%s)", steps.size(), folder.c_str(),
                    stage->getRendererString().c_str());
        return played ? 0 : 1;
    }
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

// The chosen frame, shrunk (keeping its shape) when the desktop cannot show it whole.
void fitToDesktop(int* width, int* height)
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    float scale = std::min({1.0f, kDesktopShare * usable.w / *width, kDesktopShare * usable.h / *height});
    *width = std::max(1, static_cast<int>(*width * scale));
    *height = std::max(1, static_cast<int>(*height * scale));
}

int runWindow(const Options& options)
{
    engine::Director* director = engine::Director::getInstance();
    int width = options.width > 0 ? options.width : kDefaultWidth;
    int height = options.height > 0 ? options.height : kDefaultHeight;
    fitToDesktop(&width, &height);
    WindowGLView* view = nullptr;
    android::setAlertHandler([](const std::string& message, const std::string& second) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Beauty Salon", (message + "\n" + second).c_str(),
                                 nullptr);
    });
    bool launched = android::startApplication(startJava(), [&] {
        view = WindowGLView::create("Beauty Salon", width, height);
        if (!view) return;
        const engine::Size& frame = view->getFrameSize();
        view->setDesignResolutionSize(frame.width, frame.height, engine::ResolutionPolicy::NO_BORDER);
        director->setOpenGLView(view);
    });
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
        if (nextFrame > now)
            SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000.0 / ticksPerSecond));
        else
            nextFrame = now; // late: do not rush to catch up
    }
    director->reset();
    if (view) {
        if (result == 0) {
            view->end();
            view->release();
        }
    }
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
    applyEnvironment(options);
    android::setApplicationFactory([](JNIEnv* env) { engineStartup(env); });

    int result = 0;
    if (options.headless) {
        result = runHeadless(options);
    } else {
        // The renderer asks EGL whether a context is current: have SDL make its GL ES context through EGL.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
        // Fingers and the mouse are told apart by the program, not merged by SDL.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
            result = runWindow(options);
            SDL_Quit();
        } else {
            engine::log("salon: no display (%s): playing the tour headless", SDL_GetError());
            result = runHeadless(options);
        }
    }
    engine::AudioEngine::getInstance()->end();
    return result;
}
