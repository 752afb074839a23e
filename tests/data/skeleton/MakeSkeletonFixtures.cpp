// Writes the test doll's page picture and the skeleton fuzz corpus. Not part of the build:
//   g++ -std=c++17 tests/data/skeleton/MakeSkeletonFixtures.cpp -lpng -o /tmp/make-skeleton-fixtures
//   /tmp/make-skeleton-fixtures tests/data/skeleton tests/fuzz/corpus/skeleton
// The picture's regions are listed in doll.atlas; README.md beside this file describes what they show.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <png.h>

namespace {

struct Rgba {
    unsigned char r, g, b, a;
};

constexpr int kPage = 64;

struct Page {
    std::vector<Rgba> pixels = std::vector<Rgba>(kPage * kPage, Rgba{0, 0, 0, 0});
    void fill(int x, int y, int w, int h, Rgba color)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) pixels[j * kPage + i] = color;
    }
    void set(int x, int y, Rgba color) { pixels[y * kPage + x] = color; }
};

void writePng(const std::string& path, const Page& page)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!f || setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, kPage, kPage, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kPage; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(page.pixels.data() + y * kPage));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

void drawDoll(Page& page)
{
    const Rgba blue{60, 110, 220, 255}, white{250, 250, 250, 255}, skin{240, 200, 160, 255};
    const Rgba dark{40, 30, 30, 255}, mouth{200, 60, 80, 255};
    // body: 24 x 32, a white collar along its top.
    page.fill(0, 0, 24, 32, blue);
    page.fill(0, 0, 24, 4, white);
    // head: 20 x 16 upright, one eye in its upper left and a mouth low in the middle, stored turned
    // clockwise: upright (x, y from the top) lands at page (24 + 15 - y, x).
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 20; ++x) {
            Rgba c = skin;
            if (x >= 3 && x < 7 && y >= 4 && y < 8) c = dark;
            if (x >= 8 && x < 12 && y >= 11 && y < 13) c = mouth;
            page.set(24 + 15 - y, x, c);
        }
    }
    // hats: 16 x 10 with a darker band on top.
    page.fill(0, 32, 16, 10, Rgba{220, 40, 40, 255});
    page.fill(0, 32, 16, 2, Rgba{150, 20, 20, 255});
    page.fill(16, 32, 16, 10, Rgba{40, 180, 60, 255});
    page.fill(16, 32, 16, 2, Rgba{20, 110, 30, 255});
    // arm: 16 x 6, yellow with a hand at its right end.
    page.fill(40, 0, 16, 6, Rgba{240, 210, 40, 255});
    page.fill(53, 0, 3, 6, skin);
    // tail: 8 x 16, purple with a light tip at the bottom.
    page.fill(40, 8, 8, 16, Rgba{150, 60, 190, 255});
    page.fill(40, 20, 8, 4, Rgba{200, 140, 230, 255});
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FIXTURE_DIR CORPUS_DIR\n", argv[0]);
        return 2;
    }
    std::string fixtures = std::string(argv[1]) + "/";
    std::string corpus = std::string(argv[2]) + "/";
    Page page;
    drawDoll(page);
    writePng(fixtures + "doll.png", page);

    // Corpus inputs: atlas text, a NUL byte, skeleton JSON (see SkeletonReaderFuzz.cpp).
    std::string atlas = readText(fixtures + "doll.atlas");
    std::string json = readText(fixtures + "doll.json");
    std::string both = atlas + std::string(1, '\0') + json;
    writeText(corpus + "doll.bin", both);
    writeText(corpus + "json-only.json", json);
    writeText(corpus + "truncated.bin", both.substr(0, atlas.size() + 1 + json.size() / 2));
    writeText(corpus + "atlas-truncated.bin", atlas.substr(0, atlas.size() / 2) + std::string(1, '\0') + json);
    writeText(corpus + "empty-skeleton.json", "{\"salonSkeleton\": 1}");
    writeText(corpus + "wrong-types.json",
              "{\"salonSkeleton\": 1, \"bones\": [{\"name\": 5}, {\"name\": \"a\", \"position\": \"x\"}],"
              " \"slots\": {\"a\": 1}, \"skins\": [7], \"animations\": [{\"name\": \"x\", \"bones\": 3}]}");
    writeText(corpus + "bad-mesh.json",
              "{\"salonSkeleton\": 1, \"bones\": [{\"name\": \"r\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"r\","
              " \"attachment\": \"m\"}], \"skins\": [{\"name\": \"default\", \"attachments\": [{\"slot\": \"s\","
              " \"name\": \"m\", \"type\": \"weightedMesh\", \"image\": \"body\", \"uvs\": [0, 0, 1, 1],"
              " \"triangles\": [0, 1, 7], \"weights\": [[{\"bone\": \"r\", \"position\": [1, 2]}], []]}]}]}");
    writeText(corpus + "keys-out-of-order.json",
              "{\"salonSkeleton\": 1, \"bones\": [{\"name\": \"r\"}], \"animations\": [{\"name\": \"a\", \"bones\":"
              " [{\"bone\": \"r\", \"rotation\": [{\"time\": 1, \"value\": 5}, {\"time\": 0, \"value\": 1}],"
              " \"scale\": [{\"time\": 0, \"value\": [2, 2], \"curve\": [2, -1, -3, 9]}]}], \"drawOrder\":"
              " [{\"time\": 0, \"order\": [\"r\", \"r\"]}]}]}");
    writeText(corpus + "quoted-names.bin",
              "salon-atlas 1\npage \"a b.png\" size=8x8 filter=nearest,linear wrap=repeat,clamp\n"
              "region \"LD/candy ping/1_1\" at=0,0 size=4x8 turned trim=1,0,9x9\n" +
                  std::string(1, '\0') +
                  "{\"salonSkeleton\": 1, \"bones\": [{\"name\": \"r\"}], \"slots\": [{\"name\": \"LD/candy ping/1_1\","
                  " \"bone\": \"r\", \"attachment\": \"c\"}], \"skins\": [{\"name\": \"default\", \"attachments\":"
                  " [{\"slot\": \"LD/candy ping/1_1\", \"name\": \"c\", \"image\": \"LD/candy ping/1_1\"}]}]}");
    std::printf("wrote %sdoll.png and the corpus in %s\n", fixtures.c_str(), corpus.c_str());
    return 0;
}
