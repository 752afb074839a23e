#pragma once
// Shared by the smear canvas tests: a stage with a GL context, pictures made in code, and the canvas
// read back as premultiplied pixels (what GL holds), so that expected values are compared exactly.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Component/smearnode/SmearNode.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "support/DrawingStage.h"
#include "support/PictureFixtures.h"
#include "support/TempDir.h"

namespace smear_test {

using engine::Color4B;

// What the upload does to a straight colour (engine rounding).
inline Color4B premultiply(const Color4B& c)
{
    auto p = [&](int v) { return static_cast<uint8_t>((v * c.a + 127) / 255); };
    return Color4B(p(c.r), p(c.g), p(c.b), c.a);
}

// A canvas's pixels as GL holds them: premultiplied, (x, y) from the top-left.
struct CanvasPixels {
    int width = 0;
    int height = 0;
    std::vector<Color4B> pixels;
    Color4B at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Runs what is queued (a clear, say) and reads the canvas's framebuffer as it is: no read-back through an
// image, whose straight colours would hide a colour that is not premultiplied.
inline CanvasPixels readCanvas(engine::RenderTexture* canvas)
{
    engine::Director::getInstance()->getRenderer()->executeQueuedCommands();
    CanvasPixels out;
    if (!canvas->isValid()) return out;
    out.width = canvas->getPixelsWide();
    out.height = canvas->getPixelsHigh();
    std::vector<uint8_t> raw(static_cast<size_t>(out.width) * out.height * 4);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, canvas->getFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // GL's rows run bottom first.
    for (int y = out.height - 1; y >= 0; --y)
        for (int x = 0; x < out.width; ++x) {
            const uint8_t* p = raw.data() + (static_cast<size_t>(y) * out.width + x) * 4;
            out.pixels.push_back(Color4B(p[0], p[1], p[2], p[3]));
        }
    return out;
}

inline engine::Texture2D* makeTexture(int width, int height, const testing_support::PixelFunction& pixel)
{
    engine::Image* image = testing_support::makePicture(width, height, pixel);
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image);
    image->release();
    return texture;
}

inline engine::Sprite* makeSprite(int width, int height, const testing_support::PixelFunction& pixel)
{
    engine::Texture2D* texture = makeTexture(width, height, pixel);
    return texture ? engine::Sprite::createWithTexture(texture) : nullptr;
}

// Opaque, and every pixel different: a misplaced read shows.
inline Color4B gradientPixel(int x, int y)
{
    return Color4B(static_cast<uint8_t>(10 + x * 7), static_cast<uint8_t>(20 + y * 9), 200, 255);
}

using testing_support::solid;

// Puts the canvas picture's bottom-left corner on the world origin: world points are canvas points.
inline void placeAtOrigin(SmearNode* canvas)
{
    engine::Size size = canvas->getSprite()->getContentSize();
    canvas->setPosition(size.width / 2, size.height / 2);
}

// Whether the top-first pixel (x, y) lies in the canvas rectangle [left, right) x [bottom, top) given in
// canvas coordinates (y up) of a canvas height pixels high.
inline bool insideCanvasRect(int x, int y, int height, int left, int bottom, int right, int top)
{
    int up = height - 1 - y;
    return x >= left && x < right && up >= bottom && up < top;
}

inline ::testing::AssertionResult sameColor(const Color4B& actual, const Color4B& expected, int tolerance = 0)
{
    auto off = [&](int a, int b) { return a > b ? a - b : b - a; };
    if (off(actual.r, expected.r) <= tolerance && off(actual.g, expected.g) <= tolerance &&
        off(actual.b, expected.b) <= tolerance && off(actual.a, expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ", " << int(actual.a) << ") instead of (" << int(expected.r) << ", "
                                         << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a)
                                         << ")";
}

// Every canvas pixel against a function of its top-first position; the first few misses are reported.
inline ::testing::AssertionResult pixelsMatch(const CanvasPixels& canvas,
                                              const std::function<Color4B(int x, int y)>& expected, int tolerance = 0)
{
    if (canvas.pixels.empty()) return ::testing::AssertionFailure() << "no read-back";
    int misses = 0;
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    std::string detail;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            ::testing::AssertionResult same = sameColor(canvas.at(x, y), expected(x, y), tolerance);
            if (same) continue;
            if (++misses <= 4)
                detail += " pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): " + same.message();
        }
    }
    if (misses == 0) return result;
    return ::testing::AssertionFailure() << misses << " pixels differ;" << detail;
}

// A stage (GL context and director) for one test, a fresh writable folder, and every log line.
class SmearTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        _stage = std::make_unique<testing_support::DrawingStage>(32, 32);
        if (!_stage->isReady()) GTEST_SKIP() << "no GL: " << _stage->failureReason();
        engine::FileUtils::getInstance()->setWritablePath(_folder.path());
        _stage->drawFrame();
        _log = std::make_unique<testing_support::LogCapture>();
    }

    void TearDown() override
    {
        _log.reset();
        _stage.reset();
    }

    bool logged(const std::string& text) const { return _log && _log->contains(text); }
    std::string folder() const { return _folder.path(); }
    engine::Renderer* renderer() const { return engine::Director::getInstance()->getRenderer(); }

    // A picture file in the test's folder.
    std::string writePicture(const std::string& name, int width, int height,
                             const testing_support::PixelFunction& pixel)
    {
        std::string path = _folder.file(name);
        EXPECT_TRUE(testing_support::writePicture(path, width, height, pixel)) << path;
        return path;
    }

    testing_support::TempDir _folder;
    std::unique_ptr<testing_support::DrawingStage> _stage;
    std::unique_ptr<testing_support::LogCapture> _log;
};

} // namespace smear_test
