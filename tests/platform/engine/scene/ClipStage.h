#pragma once
// A fixture for the clipping tests: a headless stage with a running scene, log capture, plain colour
// blocks, pictures made in code and a pixel check that reads from the bottom-left like the scene does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/HeadlessStage.h"
#include "support/PictureFixtures.h"

namespace clip_stage {

class ClipStageTest : public ::testing::Test {
protected:
    static constexpr int kSize = 128;

    void SetUp() override
    {
        _stage = std::make_unique<engine::HeadlessStage>(kSize, kSize);
        if (!_stage->isReady()) GTEST_SKIP() << "no GL: " << _stage->getFailureReason();
        _scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(_scene);
        _stage->step();
        engine::setLogObserver([this](const std::string& line) { _logged.push_back(line); });
    }

    void TearDown() override
    {
        engine::setLogObserver(nullptr);
        _stage.reset();
    }

    bool logged(const std::string& part) const
    {
        for (const std::string& line : _logged)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    engine::Renderer* renderer() { return engine::Director::getInstance()->getRenderer(); }

    // A rectangle of one colour with its bottom-left corner at (x, y).
    static engine::Sprite* block(float x, float y, float w, float h, const engine::Color3B& color)
    {
        engine::Sprite* s = engine::Sprite::create();
        s->setTextureRect(engine::Rect(0, 0, w, h));
        s->setColor(color);
        s->setAnchorPoint(engine::Vec2(0, 0));
        s->setPosition(x, y);
        return s;
    }

    // A sprite showing a picture made in code (centred on its position).
    static engine::Sprite* picture(int w, int h, const testing_support::PixelFunction& pixel)
    {
        engine::Image* image = testing_support::makePicture(w, h, pixel);
        engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
        image->release();
        return texture ? engine::Sprite::createWithTexture(texture) : nullptr;
    }

    // Frame pixel at (x, y) counted from the bottom-left, as scene points are at one point per pixel.
    engine::Color4B frameAt(const engine::FramePixels& frame, int x, int y) const
    {
        return frame.at(x, frame.height - 1 - y);
    }

    std::unique_ptr<engine::HeadlessStage> _stage;
    engine::Scene* _scene = nullptr;
    std::vector<std::string> _logged;
};

inline ::testing::AssertionResult isColor(const engine::Color4B& actual, const engine::Color3B& expected)
{
    if (actual.r == expected.r && actual.g == expected.g && actual.b == expected.b && actual.a == 255)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ", " << int(actual.a) << ") instead of (" << int(expected.r) << ", "
                                         << int(expected.g) << ", " << int(expected.b) << ")";
}

} // namespace clip_stage
