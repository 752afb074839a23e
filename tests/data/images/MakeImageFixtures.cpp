// Writes the small picture fixtures of the image tests and the image fuzz corpus. Not part of the build:
//   g++ -std=c++17 tests/data/images/MakeImageFixtures.cpp -lpng -ljpeg -lz -o /tmp/make-image-fixtures
//   /tmp/make-image-fixtures tests/data/images tests/fuzz/corpus/image
// The pixel patterns are described in README.md beside this file; the tests expect exactly those.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace {

using Bytes = std::vector<unsigned char>;

void writeFile(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(f);
}

Bytes readFile(const std::string& path)
{
    Bytes bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return bytes;
}

struct PngPicture {
    int width, height, bitDepth, colorType, interlace;
    std::vector<Bytes> rows; // packed as libpng expects for the bit depth and colour type
    std::vector<png_color> palette;
    Bytes transparency;
};

void writePng(const std::string& path, const PngPicture& picture)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (!f || setjmp(png_jmpbuf(png))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colorType, picture.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!picture.palette.empty())
        png_set_PLTE(png, info, picture.palette.data(), static_cast<int>(picture.palette.size()));
    if (!picture.transparency.empty()) {
        png_set_tRNS(png, info, picture.transparency.data(), static_cast<int>(picture.transparency.size()), nullptr);
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const Bytes& r : picture.rows) rows.push_back(const_cast<png_bytep>(r.data()));
    // Interlaced files need the whole image at once; png_write_image makes the passes.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

void writeJpeg(const std::string& path, int width, int height, int components, const Bytes& pixels)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    jpeg_stdio_dest(&info, f);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    // Full-resolution chroma keeps the colour blocks sharp.
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + info.next_scanline * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(f);
}

void putBig32(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void appendChunk(Bytes& out, const char* type, const Bytes& body)
{
    putBig32(out, static_cast<uint32_t>(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBig32(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A PNG whose header claims the size given, with a valid checksum and a tiny body.
Bytes pngWithHeaderSize(uint32_t width, uint32_t height)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    putBig32(ihdr, width);
    putBig32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    appendChunk(out, "IHDR", ihdr);
    Bytes raw(16, 0);
    uLongf packedSize = compressBound(raw.size());
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), raw.size());
    packed.resize(packedSize);
    appendChunk(out, "IDAT", packed);
    appendChunk(out, "IEND", {});
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FIXTURE_DIR CORPUS_DIR\n", argv[0]);
        return 2;
    }
    std::string dir = std::string(argv[1]) + "/";
    std::string corpus = std::string(argv[2]) + "/";

    // 2-bit palette, 4 x 2: indices 0 1 2 3 / 3 2 1 0; red, green, blue, white; alpha 255, 128, 0, (none).
    PngPicture palette{4, 2, 2, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, {}, {}, {}};
    palette.rows = {{0x1B}, {0xE4}};
    palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    palette.transparency = {255, 128, 0};
    writePng(dir + "palette.png", palette);

    // 4-bit grey, 4 x 1: 0, 5, 10, 15 (that is 0, 85, 170, 255 in 8 bits).
    writePng(dir + "grey4.png", {4, 1, 4, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, {{0x05, 0xAF}}, {}, {}});

    // 8-bit grey with alpha, 2 x 1: (50, alpha 0), (200, alpha 100).
    writePng(dir + "grey-alpha.png",
             {2, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_INTERLACE_NONE, {{50, 0, 200, 100}}, {}, {}});

    // 16-bit RGBA, 2 x 1: (0xFFFF, 0, 0x8080, 0xFFFF), (0x1212, 0x5656, 0x9A9A, 0).
    writePng(dir + "rgba16.png",
             {2,
              1,
              16,
              PNG_COLOR_TYPE_RGB_ALPHA,
              PNG_INTERLACE_NONE,
              {{0xFF, 0xFF, 0, 0, 0x80, 0x80, 0xFF, 0xFF, 0x12, 0x12, 0x56, 0x56, 0x9A, 0x9A, 0, 0}},
              {},
              {}});

    // Adam7-interlaced 8-bit RGB, 9 x 9: pixel (x, y) = (30x, 30y, 255 - 15x - 10y).
    PngPicture interlaced{9, 9, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, {}, {}, {}};
    for (int y = 0; y < 9; ++y) {
        Bytes row;
        for (int x = 0; x < 9; ++x)
            row.insert(row.end(),
                       {(unsigned char)(30 * x), (unsigned char)(30 * y), (unsigned char)(255 - 15 * x - 10 * y)});
        interlaced.rows.push_back(row);
    }
    writePng(dir + "interlaced.png", interlaced);

    // 16 x 16 RGB JPEG in 8 x 8 quarters: red top-left, green top-right, blue bottom-left, white bottom-right.
    Bytes quarters;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            int q = (y / 8) * 2 + x / 8;
            static const unsigned char colors[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
            quarters.insert(quarters.end(), colors[q], colors[q] + 3);
        }
    }
    writeJpeg(dir + "quarters.jpg", 16, 16, 3, quarters);

    // 8 x 8 greyscale JPEG, every pixel 100.
    writeJpeg(dir + "grey.jpg", 8, 8, 1, Bytes(64, 100));

    // The corpus: the valid files, and broken ones made from them.
    for (const char* name :
         {"palette.png", "grey4.png", "grey-alpha.png", "rgba16.png", "interlaced.png", "quarters.jpg", "grey.jpg"}) {
        writeFile(corpus + name, readFile(dir + name));
    }
    Bytes png = readFile(dir + "interlaced.png");
    writeFile(corpus + "truncated.png", Bytes(png.begin(), png.begin() + png.size() / 2));
    Bytes badCrc = png;
    badCrc[29] ^= 0xFF; // a byte of the header chunk's checksum
    writeFile(corpus + "bad-crc.png", badCrc);
    Bytes jpg = readFile(dir + "quarters.jpg");
    writeFile(corpus + "truncated.jpg", Bytes(jpg.begin(), jpg.begin() + jpg.size() / 2));
    writeFile(corpus + "huge.png", pngWithHeaderSize(20000, 20000));
    writeFile(corpus + "signature-only.png", Bytes(png.begin(), png.begin() + 8));
    return 0;
}
