// The desktop program: plays the activity's part (the JVM, the start-up hook, the lifecycle hooks) and
// drives the frame loop, in a window or, with --headless or without a display, on the headless stage,
// where it plays a tour and writes a screenshot after each step.

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "Component/controller/SceneEnter.h"
#include "Component/ui/PopupRegistry.h"
#include "ContactSheet.h"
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
#include "engine/director/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "engine/stage/HeadlessStage.h"
#include "minigame/MissionCfgManager.h"
#include "minigame/PlayLayer.h"

namespace {

struct Options {
    bool headless = false;
    bool verbose = false;
    // After each tour step, the candy board the game holds, on the standard output.
    bool dumpBoard = false;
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
// The frames of a tour's waits, which no screenshot shows, are drawn this many times smaller a side.
constexpr int kIdleFrameDivisor = 4;
// Written beside a tour's screenshots.
constexpr const char* kContactSheetName = "contact-sheet.png";
constexpr int kMaxSide = 8192;
// The phone the game is designed for, pixels.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 960;
// Room left for the desktop's own bars when a window must shrink to fit.
constexpr float kDesktopShare = 0.9f;

// The pack's own layouts, whatever the language; the screens that cannot be built without theirs: the
// home screen, the hub and its four studio entries, the dress-up and cupcake studios.
constexpr const char* kPackLayouts = "res-normal/csbFile";
constexpr const char* kNeededLayouts[] = {"home_cn.csb", "map.csb", "module.csb", "dress.csb", "cake.csb"};

// Exit codes: 0 done, 1 the program could not run (display, folders, stage), 2 a bad option or tour.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void printUsage(std::FILE* out)
{
    std::fprintf(out,
                 "usage: salon [options]                 a window (without a display: the headless tour)\n"
                 "       salon --headless [--tour FILE] [--shots DIR]\n"
                 "       salon --headless [--frames N] [--screenshot out.png]\n"
                 "options:\n"
                 "  --size WxH        frame size in pixels, 1 to %d a side (default 640x960; a window shrinks\n"
                 "                    to fit the desktop)\n"
                 "  --assets DIR      the asset root (default: the pack beside the program)\n"
                 "  --writable DIR    the writable folder: saves, settings, log (default: a per-user data folder)\n"
                 "  --language CODE   the system language the engine reports (\"en\", \"zh\"...); it replaces\n"
                 "                    the language the game remembered\n"
                 "  --frames N        stop after N frames\n"
                 "  --tour FILE       the headless tour (default: %s)\n"
                 "  --shots DIR       where the tour's screenshots go (default: a new folder in the writable one)\n"
                 "  --verbose         every log line on the terminal too (else only warnings and errors;\n"
                 "                    log.txt in the writable folder has them all)\n"
                 "  --dump-board      after each tour step on a candy board, that board on the standard output\n"
                 "                    (what tools/candy_tour_swaps.py reads)\n"
                 "  --help            this text\n",
                 kMaxSide, SALON_DEFAULT_TOUR);
}

// A refused command line: the first line names what was wrong.
bool refuse(std::string* error, const std::string& why)
{
    *error = "salon: " + why;
    return false;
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

bool parseFrames(const char* text, int* frames)
{
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < 0 || value > 10000000) return false;
    *frames = static_cast<int>(value);
    return true;
}

// False with the message in error when the command line is not one the program takes.
bool parseOptions(int argc, char** argv, Options* options, bool* help, std::string* error)
{
    *help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            *help = true;
            return true;
        }
        if (arg == "--headless") {
            options->headless = true;
            continue;
        }
        if (arg == "--verbose") {
            options->verbose = true;
            continue;
        }
        if (arg == "--dump-board") {
            options->dumpBoard = true;
            continue;
        }
        const bool takesValue = arg == "--frames" || arg == "--screenshot" || arg == "--size" || arg == "--assets" ||
                                arg == "--writable" || arg == "--language" || arg == "--tour" || arg == "--shots";
        if (!takesValue) return refuse(error, "unknown option \"" + printable(arg) + "\"");
        if (i + 1 >= argc) return refuse(error, arg + " needs a value");
        const char* value = argv[++i];
        const std::string quoted = "\"" + printable(value) + "\"";
        if (arg != "--frames" && arg != "--size" && arg != "--language" && *value == '\0') {
            return refuse(error, arg + " needs a value");
        }
        if (arg == "--frames") {
            if (!parseFrames(value, &options->frames)) {
                return refuse(error, "--frames " + quoted + " is not a frame count: give 0 to 10000000");
            }
        } else if (arg == "--screenshot") {
            options->screenshot = absolutePath(value);
        } else if (arg == "--size") {
            if (!parseSize(value, &options->width, &options->height)) {
                return refuse(error, "--size " + quoted + " is not a size: give WxH, each 1 to " +
                                         std::to_string(kMaxSide) + " pixels (such as 640x960)");
            }
        } else if (arg == "--assets") {
            options->assetRoot = asFolder(value);
        } else if (arg == "--writable") {
            options->writablePath = asFolder(value);
        } else if (arg == "--language") {
            options->language = value;
            if (!isLanguageCode(options->language)) {
                return refuse(error, "--language " + quoted +
                                         " is not a language code: give letters, '_' or '-' "
                                         "(such as \"en\" or \"zh\")");
            }
        } else if (arg == "--tour") {
            options->tour = absolutePath(value);
        } else {
            options->shots = asFolder(value);
        }
    }
    if (!options->screenshot.empty() && !options->headless) return refuse(error, "--screenshot needs --headless");
    if ((!options->tour.empty() || !options->shots.empty()) && (options->frames >= 0 || !options->screenshot.empty())) {
        return refuse(error,
                      "a tour runs to its end and names its own screenshots: --tour and --shots go without "
                      "--frames and --screenshot");
    }
    return true;
}

// A folder the program writes into: made when missing; false with the reason when it cannot be.
bool makeFolder(const std::string& folder, std::string* reason)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::error_code notFolder;
    if (!std::filesystem::is_directory(folder, notFolder)) {
        *reason = ec ? ec.message() : "not a folder";
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        *reason = std::strerror(errno);
        return false;
    }
    return true;
}

// The asset root must be a folder with something in it: else every picture is missing and the game
// plays on as a white frame.
bool checkAssets(std::string* error)
{
    std::string root = engine::FileUtils::getInstance()->getAssetRoot();
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        *error = "salon: no asset folder at " + printable(root) + " (give one with --assets DIR)";
        return false;
    }
    if (std::filesystem::directory_iterator(root, ec) == std::filesystem::directory_iterator()) {
        *error = "salon: the asset folder " + printable(root) + " is empty" + (ec ? " (" + ec.message() + ")" : "");
        return false;
    }
    if (!std::filesystem::is_directory(root + kPackLayouts, ec)) {
        *error = "salon: " + printable(root) + " is not an asset pack: it has no " + kPackLayouts +
                 " folder (give one with --assets DIR)";
        return false;
    }
    // A screen without its layout is blank with no way on: the pack is refused as a missing one is.
    for (const char* layout : kNeededLayouts) {
        if (!std::filesystem::is_regular_file(root + kPackLayouts + "/" + layout, ec)) {
            *error = "salon: the asset pack " + printable(root) + " has no " + kPackLayouts + "/" + layout +
                     ", which the game cannot do without";
            return false;
        }
    }
    return true;
}

// The folders and the language the engine reports, before anything reads them; false with the
// message when the assets or the writable folder are not there to use.
bool applyEnvironment(const Options& options, std::string* error)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!options.assetRoot.empty()) files->setAssetRoot(options.assetRoot);
    if (!checkAssets(error)) return false;
    if (!options.writablePath.empty()) files->setWritablePath(options.writablePath);
    // The folder from $SALON_WRITABLE_PATH or the default one too: saves that cannot be kept would be
    // lost without a word.
    const std::string writable = options.writablePath.empty() ? files->getWritablePath() : options.writablePath;
    std::string reason;
    if (!makeFolder(writable, &reason)) {
        *error = "salon: cannot make the writable folder " + printable(writable) + ": " + reason;
        return false;
    }
    // The log holds the last run only.
    const std::string logFile = writable + "log.txt";
    std::remove(logFile.c_str());
    engine::setLogFile(logFile);
    engine::setTerminalLevel(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning);
    if (!options.language.empty()) {
        engine::Application::setLanguageOverride(options.language);
        // The language asked for now wins over the one remembered: the game chooses again from it
        // (and remembers that).
        engine::SettingsStore::getInstance()->deleteValueForKey("languageCode");
    }
    return true;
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

// A tour's screenshot: for a person or a test to look at once the tour is over, hundreds of them a tour,
// so written plainly, without the wait for the disk that the game's own saves make.
bool writeShot(const engine::Image& shot, const std::string& path)
{
    std::vector<unsigned char> png;
    if (!shot.encodePng(&png, false)) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) engine::logAt(engine::LogLevel::Error, "salon: cannot write %s", printable(path).c_str());
    return static_cast<bool>(out);
}

int frameCount(float seconds, float dt)
{
    return dt > 0.0f ? static_cast<int>(std::lround(seconds / dt)) : 0;
}

// The candy board: 7 columns, 8 rows.
constexpr int kBoardCols = 7;
constexpr int kBoardRows = 8;

// The candy board on the running scene, or null.
PlayLayer* runningBoard()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* board = dynamic_cast<PlayLayer*>(child)) return board;
    }
    return nullptr;
}

// The board as the game holds it, top row first: a cell is its colour (0..5) with 'h' or 'v' for a
// striped candy, "B" a colour bomb, "." empty. Missions are type:left, the type being colour + 1.
void dumpBoard(int number, const TourStep& step)
{
    PlayLayer* board = runningBoard();
    if (!board || !board->isBoardReady()) return;
    const char* state = board->isEndPopupShown() ? (board->isLevelWon() ? "won" : "lost")
                        : board->isSettled()    ? "settled"
                                                : "moving";
    std::printf("board step %d line %d %s level %d moves %d touch %d missions", number, step.line, state,
                MissionCfgManager::getInstance()->getMissionLevel(), board->getLeftSteps(),
                board->isTouchEnabled() ? 1 : 0);
    if (MissionCfg* level = MissionCfgManager::getInstance()->getMissionCfg()) {
        std::vector<MissonItem> missions = level->getMissions();
        for (size_t i = 0; i < missions.size(); ++i) {
            std::printf(" %d:%d", missions[i].type, board->getMissionLeft(static_cast<int>(i) + 1));
        }
    }
    std::printf("\n");
    for (int row = kBoardRows - 1; row >= 0; --row) {
        std::printf("row %d:", row);
        for (int col = 0; col < kBoardCols; ++col) {
            CandySprite* candy = board->getCandy(row, col);
            if (!candy) {
                std::printf(" .");
            } else if (candy->getDisplayMode() == DISPLAY_MODE_BOMB) {
                std::printf(" B");
            } else {
                const DisplayMode mode = candy->getDisplayMode();
                std::printf(" %d%s", candy->getImgIndex(),
                            mode == DISPLAY_MODE_HORIZONTAL ? "h" : mode == DISPLAY_MODE_VERTICAL ? "v" : "");
            }
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

// Plays the steps; after each one, one more frame is drawn and written to the folder. At the end the
// contact sheet of every frame goes beside them.
bool playTour(engine::HeadlessStage& stage, const std::vector<TourStep>& steps, const std::string& folder,
              bool dumpBoards)
{
    ContactSheet sheet;
    const bool sheeted =
        sheet.init(static_cast<int>(steps.size()), stage.getWidth(), stage.getHeight(), folder + kContactSheetName);
    engine::Director* director = engine::Director::getInstance();
    const float dt = director->getAnimationInterval();
    const intptr_t finger = 1;
    int number = 0;
    // The wall clock follows the tour's frames from a whole second, so what waits on it (the loading
    // screen counts whole seconds) takes the same frames however fast this machine draws them.
    const int64_t startMillis = engine::currentTimeMillis() / 1000 * 1000;
    int64_t framesRun = 0;
    int64_t laterMillis = 0;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            ++framesRun;
            engine::setTimeOverrideMillis(startMillis + laterMillis +
                                          std::llround(static_cast<double>(framesRun) * dt * 1000.0));
            stage.step(1, dt);
        }
    };
    // Software GL spends most of a frame filling its pixels, and only the frame after each step is
    // written: the frames of a wait are drawn on a frame a quarter of the size a side. The design size,
    // the touches and the render textures (canvases, captures) stay as they are; every frame is drawn
    // whole again, so the written one shows the same.
    engine::GLView* view = director->getOpenGLView();
    auto setFrame = [&](int divisor) {
        if (view) {
            view->setFrameSize(static_cast<float>(std::max(1, stage.getWidth() / divisor)),
                               static_cast<float>(std::max(1, stage.getHeight() / divisor)));
        }
    };
    engine::setTimeOverrideMillis(startMillis);
    for (const TourStep& step : steps) {
        if (director->isEnded()) break;
        engine::Vec2 screen = stage.designToScreen(step.point);
        switch (step.kind) {
        case TourStep::Kind::Wait:
            setFrame(kIdleFrameDivisor);
            run(frameCount(step.seconds, dt));
            setFrame(1);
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
        case TourStep::Kind::Seed:
            engine::seedRandom48(step.seed);
            break;
        case TourStep::Kind::Later:
            laterMillis += std::llround(static_cast<double>(step.hours) * 3600.0 * 1000.0);
            break;
        case TourStep::Kind::Popup:
            if (!PopupRegistry::open(step.popup)) {
                engine::logAt(engine::LogLevel::Error, "salon: line %d: no popup %s", step.line, printable(step.popup).c_str());
                return false;
            }
            break;
        }
        run(1);
        char name[64];
        std::snprintf(name, sizeof name, "%02d-%s", ++number, step.word());
        engine::Image* shot = stage.readImage();
        if (!shot || !writeShot(*shot, folder + name + ".png")) return false;
        if (sheeted) sheet.add(*shot, step.comment.empty() ? name : std::string(name) + "  " + step.comment);
        if (dumpBoards) dumpBoard(number, step);
    }
    if (sheeted && !sheet.finish()) return false;
    return true;
}

// The tour's steps, read and checked before the game starts; false with the message. The file is the
// user's, named on the command line: read directly, not as an asset.
bool loadTour(const std::string& path, std::vector<TourStep>* steps, std::string* error)
{
    const std::string shown = printable(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        *error = "salon: no tour at " + shown;
        return false;
    }
    // Not read at all when it is far too large.
    if (std::filesystem::file_size(path, ec) > kMaxTourBytes) {
        *error = "salon: " + shown + ": a tour is at most " + std::to_string(kMaxTourBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        *error = "salon: cannot read the tour " + shown;
        return false;
    }
    std::string why;
    if (!parseTour(text, steps, &why)) {
        *error = "salon: " + shown + ": " + why;
        return false;
    }
    for (const TourStep& step : *steps) {
        std::string unknown;
        if (step.kind == TourStep::Kind::Enter && !SceneEnter::getInstance()->hasClassName(step.scene)) {
            unknown = "scene \"" + printable(step.scene) + "\"";
        } else if (step.kind == TourStep::Kind::Popup && !PopupRegistry::has(step.popup)) {
            unknown = "popup \"" + printable(step.popup) + "\"";
        }
        if (!unknown.empty()) {
            *error = "salon: " + shown + ": line " + std::to_string(step.line) + ": unknown " + unknown;
            steps->clear();
            return false;
        }
    }
    return true;
}

int runHeadless(const Options& options)
{
    std::vector<TourStep> steps;
    std::string folder;
    bool madeFolder = false;
    bool touring = options.frames < 0 && options.screenshot.empty();
    if (touring) {
        std::string error;
        if (!loadTour(options.tour.empty() ? SALON_DEFAULT_TOUR : options.tour, &steps, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return kExitUsage;
        }
        // Made before the game starts: a tour whose screenshots cannot be kept is not played.
        folder = options.shots.empty() ? newShotsFolder() : options.shots;
        std::error_code ec;
        madeFolder = !std::filesystem::exists(folder, ec);
        std::string reason;
        if (!makeFolder(folder, &reason)) {
            std::fprintf(stderr, "salon: cannot make the screenshot folder %s: %s\n", printable(folder).c_str(),
                         reason.c_str());
            return kExitFailure;
        }
    }

    int width = options.width > 0 ? options.width : kDefaultWidth;
    int height = options.height > 0 ? options.height : kDefaultHeight;
    std::unique_ptr<engine::HeadlessStage> stage;
    bool launched =
        android::startApplication(startJava(), [&] { stage = std::make_unique<engine::HeadlessStage>(width, height); });
    if (!stage || !stage->isReady() || !launched) {
        // Nothing was played: the screenshot folder made for it goes again (when still empty).
        std::error_code ec;
        if (madeFolder) std::filesystem::remove(folder, ec);
        if (!stage || !stage->isReady()) {
            std::fprintf(stderr, "salon: no headless stage: %s\n", stage ? stage->getFailureReason().c_str() : "");
        }
        return kExitFailure;
    }

    if (touring) {
        if (!playTour(*stage, steps, folder, options.dumpBoard)) {
            engine::logAt(engine::LogLevel::Error, "salon: the tour stopped: a screenshot could not be written to %s", folder.c_str());
            return kExitFailure;
        }
        // The run's result is the program's own answer, not a log line: the terminal shows it always.
        std::printf("salon: tour of %zu steps, screenshots in %s (%s)\n", steps.size(), folder.c_str(),
                    stage->getRendererString().c_str());
        engine::log("salon: tour of %zu steps, screenshots in %s (%s)", steps.size(), folder.c_str(),
                    stage->getRendererString().c_str());
        return 0;
    }
    engine::Director* director = engine::Director::getInstance();
    const float dt = director->getAnimationInterval();
    int frames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
    for (int i = 0; i < frames && !director->isEnded(); ++i) stage->step(1, dt);
    if (!options.screenshot.empty()) {
        if (!stage->savePng(options.screenshot)) return kExitFailure;
        std::printf("salon: %d frames, screenshot %s (%s)\n", frames, options.screenshot.c_str(),
                    stage->getRendererString().c_str());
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

// Whether SDL has a real display to put a window on: without one it may still start with a driver
// that shows nothing (offscreen, dummy), unless one was asked for by name.
bool hasDisplay()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::logAt(engine::LogLevel::Warning, "salon: no display (%s): playing headless", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if ((invisible && !(asked && *asked)) || SDL_GetNumVideoDisplays() < 1) {
        engine::logAt(engine::LogLevel::Warning, "salon: no display (video driver %s): playing headless", driver ? driver : "none");
        SDL_Quit();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    bool help = false;
    std::string error;
    if (!parseOptions(argc, argv, &options, &help, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        printUsage(stderr);
        return kExitUsage;
    }
    if (help) {
        printUsage(stdout);
        return 0;
    }
    if (!applyEnvironment(options, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kExitFailure;
    }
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
        if (hasDisplay()) {
            result = runWindow(options);
            SDL_Quit();
        } else {
            result = runHeadless(options);
        }
    }
    engine::AudioEngine::getInstance()->end();
    return result;
}
