#pragma once
// A headless stage with a running scene, for tests that draw and read the frame back.
//
//     DrawingStage s(64, 64);
//     if (!s.isReady()) GTEST_SKIP() << s.failureReason();
//     s.scene()->addChild(sprite);
//     engine::FramePixels frame = s.drawFrame();

#include <string>
#include <vector>

#include "engine/stage/HeadlessStage.h"
#include "support/LogCapture.h"

namespace engine {
class Image;
class Scene;
} // namespace engine

namespace testing_support {

class DrawingStage {
public:
    // A frame of width x height pixels, one design point per pixel, with an empty scene to be run.
    DrawingStage(int width, int height);
    ~DrawingStage();

    bool isReady() const { return _stage.isReady(); }
    const std::string& failureReason() const { return _stage.getFailureReason(); }
    engine::HeadlessStage& stage() { return _stage; }
    engine::Scene* scene() const { return _scene; }

    // Steps one frame and reads it back (top row first).
    engine::FramePixels drawFrame();
    // The same as an autoreleased image.
    engine::Image* drawImage();
    std::string rendererString() { return _stage.getRendererString(); }

private:
    engine::HeadlessStage _stage;
    engine::Scene* _scene = nullptr;
};

// How much of the frame a stage draws. Software GL spends nearly all of a studio test's time filling the
// frame's pixels, so a test that reads none of them plays on a light frame: a quarter of the stage's width
// and height, the design size kept (layout, touches and the visible size are the same, and render textures
// such as a painted canvas keep their own size). Before a frame is read back or compared with a reference,
// the test turns the full frame on and draws that frame at full size.
enum class StageFrame {
    Full,
    Light
};
constexpr int kLightFrameDivisor = 4;
void setStageFrame(engine::HeadlessStage& stage, StageFrame frame);

// Armature files, sprite frames and textures belong to the stage's GL context, which ends with the
// test: forgets them all.
void forgetStagePictures();

} // namespace testing_support
