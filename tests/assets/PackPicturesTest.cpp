// The generated pack's big pictures hold what they show and little else: no clear picture uploaded for
// nothing, and the makeup studio's skins (drawn centred on their bones) cut down to their drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/renderer/Image.h"

#ifndef SALON_ASSET_DIR
#error "SALON_ASSET_DIR names the generated pack (cmake/SalonAssets.cmake)"
#endif

namespace fs = std::filesystem;

namespace {

// A picture this big is worth a look: 256 x 256 texels and more.
constexpr long kBigTexels = 256 * 256;
// Clear texels a trimmed picture keeps round its drawing, for linear filtering at its edge.
constexpr int kBorder = 1;

struct PackPicture {
    std::string name; // below the pack's root, "/" separated
    int width = 0, height = 0;
};

// Every PNG of the pack of at least kBigTexels, its size read from its header.
std::vector<PackPicture> bigPictures()
{
    std::vector<PackPicture> found;
    const fs::path root(SALON_ASSET_DIR);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        unsigned char head[24] = {};
        if (!in.read(reinterpret_cast<char*>(head), sizeof head)) continue;
        auto word = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
        PackPicture picture{fs::relative(entry.path(), root).generic_string(), word(16), word(20)};
        if (static_cast<long>(picture.width) * picture.height >= kBigTexels) found.push_back(picture);
    }
    std::sort(found.begin(), found.end(), [](const PackPicture& a, const PackPicture& b) { return a.name < b.name; });
    return found;
}

// Texels a picture's drawing (any alpha) leaves clear on each side; all of them when nothing is drawn.
struct Margins {
    bool clear = true;
    int left = 0, top = 0, right = 0, bottom = 0;
};

Margins marginsOf(const std::string& name)
{
    std::ifstream in(fs::path(SALON_ASSET_DIR) / name, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Image* image = engine::autoreleased(new engine::Image());
    Margins m;
    EXPECT_TRUE(image->initWithImageData(bytes.data(), bytes.size())) << name;
    const int w = image->getWidth(), h = image->getHeight();
    int left = w, top = h, right = -1, bottom = -1;
    const unsigned char* p = image->getData();
    for (int y = 0; y < h && p; ++y) {
        for (int x = 0; x < w; ++x) {
            if (p[(static_cast<size_t>(y) * w + x) * 4 + 3] == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right >= 0) m = {false, left, top, w - 1 - right, h - 1 - bottom};
    // One decoded picture at a time.
    engine::AutoreleasePool::getInstance().drain();
    return m;
}

bool startsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

TEST(PackPictures, NoBigPictureIsClear)
{
    // Clear on purpose: the cake's box gives its armature its size.
    const std::vector<std::string> meant = {"res-normal/animation/cake_lumo/box.png"};
    const std::vector<PackPicture> pictures = bigPictures();
    ASSERT_GT(pictures.size(), 100u) << "the pack in " << SALON_ASSET_DIR << " holds its big pictures";
    for (const PackPicture& picture : pictures) {
        if (std::find(meant.begin(), meant.end(), picture.name) != meant.end()) continue;
        EXPECT_FALSE(marginsOf(picture.name).clear)
            << picture.name << " (" << picture.width << " x " << picture.height << ") shows nothing";
    }
}

// The makeup studio's heads, faces, necks and hairstyles are only ever skins of its armature, centred on
// their bones (no tool paints on them): none keeps a clear margin over the border on both of two
// opposite sides.
TEST(PackPictures, MakeupSkinsKeepNoClearMarginOnBothOppositeSides)
{
    size_t checked = 0;
    for (const PackPicture& picture : bigPictures()) {
        const std::string& name = picture.name;
        const std::string stem = fs::path(name).stem().string();
        const bool girlPart = startsWith(stem, "h_head") || startsWith(stem, "h_face") ||
                              startsWith(stem, "h_model") || startsWith(stem, "hair");
        const bool skin = ((startsWith(name, "res-normal/animation/make/") ||
                            startsWith(name, "res-normal/content/makeup/tp/")) && girlPart) ||
                          (startsWith(name, "res-normal/content/makeup/hair/") && name.find("/icon/") == std::string::npos);
        if (!skin) continue;
        ++checked;
        const Margins m = marginsOf(name);
        ASSERT_FALSE(m.clear) << name << " shows nothing";
        EXPECT_LE(std::min(m.left, m.right), kBorder) << name << ": " << m.left << " and " << m.right
                                                      << " clear columns left and right";
        EXPECT_LE(std::min(m.top, m.bottom), kBorder) << name << ": " << m.top << " and " << m.bottom
                                                      << " clear rows above and below";
    }
    // The girls' heads, faces and necks and the hairstyles' parts.
    EXPECT_GE(checked, 60u);
}

} // namespace
