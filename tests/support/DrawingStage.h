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

// Armature files, sprite frames and textures belong to the stage's GL context, which ends with the
// test: forgets them all.
void forgetStagePictures();

} // namespace testing_support
