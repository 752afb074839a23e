#include "support/DrawingStage.h"

#include "editor/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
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

void forgetStagePictures()
{
    engine::armature::ArmatureDataManager::getInstance()->removeAllArmatureFileInfo();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
}

} // namespace testing_support
