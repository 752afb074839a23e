#pragma once
// The headless stage: a frame of any size on an EGL context with no display, given to the director,
// stepped frame by frame with a fixed dt, fed touches and the back key at screen pixels and read back.
// Every drawing test and the desktop program's headless tour play on it.
//
//     HeadlessStage stage(320, 480);
//     if (!stage.isReady()) GTEST_SKIP() << stage.getFailureReason();
//     Director::getInstance()->runWithScene(scene);
//     stage.step();
//     stage.touchDown(1, stage.designToScreen(Vec2(100, 100)));
//     FramePixels frame = stage.readFrame();

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/director/GLView.h"

namespace engine {

class HeadlessGLView;
class Image;

// A read-back frame: RGBA bytes, top row first, (x, y) from the top-left corner.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    // The pixel at column x, row y from the top; transparent black outside the frame.
    Color4B at(int x, int y) const;
};

class HeadlessStage {
public:
    // A frame of width x height pixels; the design resolution is the frame size with NO_BORDER.
    HeadlessStage(int width, int height);
    // Resets the director (scenes, schedules, actions, listeners, touches) and tears the context down.
    ~HeadlessStage();
    HeadlessStage(const HeadlessStage&) = delete;
    HeadlessStage& operator=(const HeadlessStage&) = delete;

    // Ends the GL driver when no stage is alive (false, nothing ended, while one is): before a fork whose
    // child draws, since the software renderer's threads do not survive fork. The next stage starts it again.
    static bool endDriverIfIdle();

    // False when EGL is unavailable (tests skip, giving getFailureReason()).
    bool isReady() const { return _view != nullptr; }
    const std::string& getFailureReason() const { return _failureReason; }
    HeadlessGLView* getView() const { return _view; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

    void setDesignResolution(float width, float height, ResolutionPolicy policy = ResolutionPolicy::NO_BORDER);

    // Runs the director's frame loop frames times with dt seconds each.
    void step(int frames = 1, float dt = 1.0f / 60.0f);

    // One finger, at screen pixels (origin top-left, as a phone reports them).
    void touchDown(intptr_t id, const Vec2& screenPoint);
    void touchMove(intptr_t id, const Vec2& screenPoint);
    void touchUp(intptr_t id, const Vec2& screenPoint);
    void touchCancel(intptr_t id, const Vec2& screenPoint);
    // Several fingers in one event, as a multi-touch screen reports them.
    using Finger = std::pair<intptr_t, Vec2>;
    void touchesDown(const std::vector<Finger>& fingers);
    void touchesMove(const std::vector<Finger>& fingers);
    void touchesUp(const std::vector<Finger>& fingers);
    void touchesCancel(const std::vector<Finger>& fingers);
    // Down and up at one point (no frame between them).
    void tap(intptr_t id, const Vec2& screenPoint);
    // The Android back key: pressed, then released.
    void backKey();

    // The screen pixel showing a design point, and back.
    Vec2 designToScreen(const Vec2& designPoint) const;
    Vec2 screenToDesign(const Vec2& screenPoint) const;

    // The frame as drawn by the last step; empty when not ready.
    FramePixels readFrame();
    // The same frame as an autoreleased image (top row first), or null when not ready.
    Image* readImage();
    // Writes the frame as an RGBA PNG (a relative path lands in the writable folder); false (logged) when
    // not ready or the file cannot be written.
    bool savePng(const std::string& path);
    // The GL renderer ("llvmpipe ..."), for the messages of failing comparisons.
    std::string getRendererString();

private:
    enum class TouchPhase {
        Down,
        Move,
        Up,
        Cancel
    };
    void sendTouches(TouchPhase phase, const std::vector<Finger>& fingers);

    HeadlessGLView* _view = nullptr;
    int _width = 0;
    int _height = 0;
    std::string _failureReason;
};

} // namespace engine
