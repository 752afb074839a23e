// Writes the puppet's pictures and its sprite sheet. Not part of the build:
//   g++ -std=c++17 tests/data/armature/MakeArmatureFixtures.cpp -lpng -o /tmp/make-armature-fixtures
//   /tmp/make-armature-fixtures tests/data/armature
// puppet.ExportJson names the pictures; README.md beside this file describes what they show.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <png.h>

namespace {

struct Rgba {
    unsigned char r, g, b, a;
};

constexpr Rgba kClear{0, 0, 0, 0};

struct Picture {
    int width;
    int height;
    std::vector<Rgba> pixels;
    Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), kClear) {}
    // (x, y) from the top-left corner.
    void set(int x, int y, Rgba c) { pixels[static_cast<size_t>(y * width + x)] = c; }
    void fill(int x, int y, int w, int h, Rgba c)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) set(i, j, c);
    }
    // Pixels whose centre lies inside the ellipse, hard edged.
    void ellipse(float cx, float cy, float rx, float ry, Rgba c)
    {
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width; ++i) {
                float dx = (i + 0.5f - cx) / rx, dy = (j + 0.5f - cy) / ry;
                if (dx * dx + dy * dy <= 1.0f) set(i, j, c);
            }
        }
    }
    // A triangle pointing up, its base on the bottom row.
    void triangle(int x, int w, int h, Rgba c)
    {
        for (int j = 0; j < h; ++j) {
            float half = (w / 2.0f) * (j + 1) / h;
            for (int i = 0; i < w; ++i) {
                if (std::fabs(i + 0.5f - w / 2.0f) <= half) set(x + i, height - h + j, c);
            }
        }
    }
    void paste(const Picture& p, int x, int y)
    {
        for (int j = 0; j < p.height; ++j)
            for (int i = 0; i < p.width; ++i) set(x + i, y + j, p.pixels[static_cast<size_t>(j * p.width + i)]);
    }
};

void writePng(const std::string& path, const Picture& picture)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!f || setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png, reinterpret_cast<png_const_bytep>(picture.pixels.data() + y * picture.width));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

const Rgba kTeal{0, 150, 136, 255}, kWhite{255, 255, 255, 255}, kYellow{255, 200, 40, 255};
const Rgba kDark{40, 30, 30, 255}, kOrange{240, 120, 40, 255}, kBrown{120, 60, 20, 255};
const Rgba kRed{220, 40, 40, 255}, kBlue{40, 80, 220, 255};

Picture head(bool wink)
{
    Picture p(20, 20);
    p.ellipse(10, 10, 10, 10, kYellow);
    // Eyes in the upper half: the left one open, the right one open or a closed line.
    p.fill(5, 6, 3, 3, kDark);
    if (wink) {
        p.fill(12, 8, 4, 1, kDark);
    } else {
        p.fill(12, 6, 3, 3, kDark);
    }
    p.fill(7, 14, 6, 2, kRed);
    return p;
}

Picture hat(Rgba colour)
{
    Picture p(16, 16);
    p.triangle(0, 16, 14, colour);
    p.fill(0, 14, 16, 2, kDark);
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FIXTURE_DIR\n", argv[0]);
        return 2;
    }
    std::string dir = std::string(argv[1]) + "/";

    // body: 20 x 28 teal with a white button near its top.
    Picture body(20, 28);
    body.fill(0, 0, 20, 28, kTeal);
    body.fill(8, 4, 4, 4, kWhite);
    writePng(dir + "body.png", body);

    writePng(dir + "head.png", head(false));
    writePng(dir + "head_wink.png", head(true));

    // arm: 18 x 6 orange with a brown hand at its right end.
    Picture arm(18, 6);
    arm.fill(0, 0, 18, 6, kOrange);
    arm.fill(14, 0, 4, 6, kBrown);
    writePng(dir + "arm.png", arm);

    // shadow: 32 x 8 half-transparent black ellipse.
    Picture shadow(32, 8);
    shadow.ellipse(16, 4, 16, 4, Rgba{0, 0, 0, 96});
    writePng(dir + "shadow.png", shadow);

    // The sheet: two 16 x 16 hats side by side, red then blue.
    Picture sheet(32, 16);
    sheet.paste(hat(kRed), 0, 0);
    sheet.paste(hat(kBlue), 16, 0);
    writePng(dir + "puppet_sheet.png", sheet);
    std::string frame =
        "<dict><key>frame</key><string>{{%d,0},{16,16}}</string><key>offset</key><string>{0,0}"
        "</string><key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{16,16}}"
        "</string><key>sourceSize</key><string>{16,16}</string></dict>\n";
    auto frameAt = [&](int x) {
        char text[512];
        std::snprintf(text, sizeof text, frame.c_str(), x);
        return std::string(text);
    };
    writeText(dir + "puppet_sheet.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n"
              "<key>hat_red.png</key>\n" +
                  frameAt(0) + "<key>hat_blue.png</key>\n" + frameAt(16) +
                  "</dict>\n<key>metadata</key>\n<dict><key>format</key><integer>2</integer><key>textureFileName"
                  "</key><string>puppet_sheet.png</string><key>size</key><string>{32,16}</string></dict>\n"
                  "</dict>\n</plist>\n");
    return 0;
}
