#include "support/DrawingStage.h"

#include <algorithm>

#include "editor/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

namespace testing_support {

DrawingStage::DrawingStage(int width, int height) : _stage(width, height)
{
    _scene = engine::Scene::create();
    _scene->retain();
    engine::Director::getInstance()->runWithScene(_scene);
}

DrawingStage::~DrawingStage()
{
    // The stage resets the director after this, while the context is still alive.
    _scene->release();
}

engine::FramePixels DrawingStage::drawFrame()
{
    _stage.step();
    return _stage.readFrame();
}

engine::Image* DrawingStage::drawImage()
{
    _stage.step();
    return _stage.readImage();
}

void setStageFrame(engine::HeadlessStage& stage, StageFrame frame)
{
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!stage.isReady() || !view) return;
    const int divisor = frame == StageFrame::Light ? kLightFrameDivisor : 1;
    // The design resolution stays as it was set: only the pixels a design point covers change.
    view->setFrameSize(static_cast<float>(std::max(1, stage.getWidth() / divisor)),
                       static_cast<float>(std::max(1, stage.getHeight() / divisor)));
}

void forgetStagePictures()
{
    engine::armature::ArmatureDataManager::getInstance()->removeAllArmatureFileInfo();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
}

} // namespace testing_support
