// The cupcake's cream pictures of the generated pack, decoded as the game decodes them: each cream ends
// inside its picture with a soft edge on every side (none is cut flat by its canvas), and nothing around
// it is a see-through film over what lies behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/PackLaunch.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Image.h"
#include "support/TempDir.h"

namespace {

// The smear targets of the four shapes in the four colours, their grid icons, and the armature's own.
std::vector<std::string> creamPictures()
{
    std::vector<std::string> names{"animation/cake_lumo/cream.png"};
    for (int shape = 1; shape <= 4; ++shape) {
        for (int colour = 1; colour <= 4; ++colour) {
            names.push_back("content/cake/cream/" + std::to_string(shape) + "_" + std::to_string(colour) + ".png");
            names.push_back("content/cake/cream/" + std::to_string(shape) + "/" + std::to_string(colour) + ".png");
        }
    }
    return names;
}

class CakePackTest : public ::testing::Test {
protected:
    void SetUp() override { assets_test::launchPackIn("en", _writable.path()); }
    void TearDown() override
    {
        engine::Application::setLanguageOverride("");
        engine::AutoreleasePool::getInstance().drain();
    }

    testing_support::TempDir _writable;
};

int alphaAt(const engine::Image* image, int x, int y) { return image->getData()[(y * image->getWidth() + x) * 4 + 3]; }

TEST_F(CakePackTest, EveryCreamEndsInsideItsPictureWithASoftEdge)
{
    for (const std::string& name : creamPictures()) {
        SCOPED_TRACE(name);
        engine::Image* image = engine::Image::createWithImageFile(name);
        ASSERT_NE(image, nullptr);
        const int w = image->getWidth();
        const int h = image->getHeight();
        // The outermost painted row or column on each side: a shape cut by its canvas is solid there.
        int top = h, bottom = -1, left = w, right = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (alphaAt(image, x, y) == 0) continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        ASSERT_LT(top, h) << "a cream is drawn";
        int solidTop = 0, solidBottom = 0, solidLeft = 0, solidRight = 0;
        for (int x = 0; x < w; ++x) {
            solidTop += alphaAt(image, x, top) == 255;
            solidBottom += alphaAt(image, x, bottom) == 255;
        }
        for (int y = 0; y < h; ++y) {
            solidLeft += alphaAt(image, left, y) == 255;
            solidRight += alphaAt(image, right, y) == 255;
        }
        EXPECT_EQ(solidTop, 0) << "its top is cut flat";
        EXPECT_EQ(solidBottom, 0) << "its bottom is cut flat";
        EXPECT_EQ(solidLeft, 0) << "its left side is cut";
        EXPECT_EQ(solidRight, 0) << "its right side is cut";
    }
}

// A partly clear pixel belongs to the cream's soft outline, beside its solid paint; one farther out is a
// film (a gloss or a shadow spilling past the cream) that shows as a pale patch over the cake and shelf.
TEST_F(CakePackTest, NothingAroundACreamIsSeeThrough)
{
    const int reach = 2;
    for (const std::string& name : creamPictures()) {
        SCOPED_TRACE(name);
        engine::Image* image = engine::Image::createWithImageFile(name);
        ASSERT_NE(image, nullptr);
        const int w = image->getWidth();
        const int h = image->getHeight();
        std::vector<char> solid(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) solid[y * w + x] = alphaAt(image, x, y) >= 250;
        int film = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int a = alphaAt(image, x, y);
                if (a == 0 || a >= 250) continue;
                bool besideSolid = false;
                for (int yy = std::max(0, y - reach); yy <= std::min(h - 1, y + reach) && !besideSolid; ++yy)
                    for (int xx = std::max(0, x - reach); xx <= std::min(w - 1, x + reach); ++xx)
                        besideSolid |= solid[yy * w + xx] != 0;
                film += !besideSolid;
            }
        }
        EXPECT_EQ(film, 0) << "see-through pixels away from the cream";
    }
}

} // namespace
