#pragma once
// The GIF pictures the tests play, described here and committed under tests/data/gif/ (and, with a few
// broken ones, as the fuzz corpus). Each test states what the frames must look like on its own; this
// file only says what is in the files.

#include <cstdint>
#include <string>
#include <vector>

#include "GifWriter.h"
#include "engine/base/Color.h"

namespace gif_fixtures {

using gif_writer::Color;
using gif_writer::filled;
using gif_writer::Frame;
using gif_writer::Picture;

// The colours of the shared palette, by index.
enum : uint8_t {
    kBlackIndex,
    kRedIndex,
    kGreenIndex,
    kBlueIndex,
    kWhiteIndex,
    kYellowIndex,
    kMagentaIndex,
    kCyanIndex
};

inline const std::vector<Color>& palette()
{
    static const std::vector<Color> colours = {{0, 0, 0},       {255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                               {255, 255, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
    return colours;
}

// As they show on a canvas.
const engine::Color4B kClear(0, 0, 0, 0);
const engine::Color4B kRed(255, 0, 0, 255);
const engine::Color4B kGreen(0, 255, 0, 255);
const engine::Color4B kBlue(0, 0, 255, 255);
const engine::Color4B kWhite(255, 255, 255, 255);
const engine::Color4B kYellow(255, 255, 0, 255);
const engine::Color4B kMagenta(255, 0, 255, 255);
const engine::Color4B kCyan(0, 255, 255, 255);

inline Frame frame(int left, int top, int width, int height, std::vector<uint8_t> pixels, int disposal = 1)
{
    Frame f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.pixels = std::move(pixels);
    f.disposal = disposal;
    return f;
}

// 8 x 8 on a yellow background: red everywhere (0), a green square at (2, 2) 4 x 4 that is cleared to
// the background afterwards (1), then a frame transparent everywhere but a blue column 7 (2).
inline Picture disposeBackground()
{
    Picture p{8, 8, palette(), kYellowIndex, {}};
    p.frames.push_back(frame(0, 0, 8, 8, filled(8, 8, kRedIndex)));
    p.frames.push_back(frame(2, 2, 4, 4, filled(4, 4, kGreenIndex), 2));
    Frame column = frame(0, 0, 8, 8, filled(8, 8, kBlackIndex));
    for (int y = 0; y < 8; ++y) column.pixels[y * 8 + 7] = kBlueIndex;
    column.transparentIndex = kBlackIndex;
    p.frames.push_back(column);
    return p;
}

// 8 x 8: red everywhere (0); a green square at (1, 1) 3 x 3 (1); a blue square at (3, 3) 4 x 4 that
// restores what was before it (2); a white square at (0, 0) 2 x 2, smaller than the blue one and
// restoring too (3); a frame transparent everywhere but a cyan pixel at (7, 0) (4).
inline Picture disposePrevious()
{
    Picture p{8, 8, palette(), kYellowIndex, {}};
    p.frames.push_back(frame(0, 0, 8, 8, filled(8, 8, kRedIndex)));
    p.frames.push_back(frame(1, 1, 3, 3, filled(3, 3, kGreenIndex)));
    p.frames.push_back(frame(3, 3, 4, 4, filled(4, 4, kBlueIndex), 3));
    p.frames.push_back(frame(0, 0, 2, 2, filled(2, 2, kWhiteIndex), 3));
    Frame dot = frame(0, 0, 8, 8, filled(8, 8, kBlackIndex));
    dot.pixels[7] = kCyanIndex;
    dot.transparentIndex = kBlackIndex;
    p.frames.push_back(dot);
    return p;
}

// 4 x 4 on a yellow background, starting transparent: a frame red in its top half and transparent
// below, cleared afterwards (0); then a frame transparent everywhere but a green pixel at (3, 3) (1).
inline Picture transparentStart()
{
    Picture p{4, 4, palette(), kYellowIndex, {}};
    Frame top = frame(0, 0, 4, 4, filled(4, 4, kBlackIndex), 2);
    for (int i = 0; i < 8; ++i) top.pixels[i] = kRedIndex;
    top.transparentIndex = kBlackIndex;
    p.frames.push_back(top);
    Frame dot = frame(0, 0, 4, 4, filled(4, 4, kBlackIndex));
    dot.pixels[15] = kGreenIndex;
    dot.transparentIndex = kBlackIndex;
    p.frames.push_back(dot);
    return p;
}

// 4 x 4, three whole frames red, green, blue with delays of 0, 2 and 10 hundredths.
inline Picture delays()
{
    Picture p{4, 4, palette(), kBlackIndex, {}};
    const uint8_t colours[] = {kRedIndex, kGreenIndex, kBlueIndex};
    const int hundredths[] = {0, 2, 10};
    for (int i = 0; i < 3; ++i) {
        Frame f = frame(0, 0, 4, 4, filled(4, 4, colours[i]));
        f.delay = hundredths[i];
        p.frames.push_back(f);
    }
    return p;
}

// 4 x 4, two whole frames red and green with no graphics-control blocks.
inline Picture noControl()
{
    Picture p{4, 4, palette(), kBlackIndex, {}};
    for (uint8_t colour : {kRedIndex, kGreenIndex}) {
        Frame f = frame(0, 0, 4, 4, filled(4, 4, colour));
        f.hasControl = false;
        p.frames.push_back(f);
    }
    return p;
}

// 4 x 4, one frame: red top-left, green top-right, blue bottom-left, white bottom-right quarters.
inline Picture single()
{
    Picture p{4, 4, palette(), kBlackIndex, {}};
    Frame f = frame(0, 0, 4, 4, filled(4, 4, kRedIndex));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            f.pixels[y * 4 + x] = y < 2 ? (x < 2 ? kRedIndex : kGreenIndex) : (x < 2 ? kBlueIndex : kWhiteIndex);
    p.frames.push_back(f);
    return p;
}

// 4 x 4 with a two-colour table (red, green) and a background index past it. Frame 0 is green with
// indices 2 and 3 (past the table) at (2, 0) and (3, 0) and red at (0, 0); frame 1 is red at (2, 2)
// 4 x 4, half off the screen; frame 2 is green at (10, 10), wholly off it; frame 3 names colour 200 of
// a two-colour local table at (0, 0).
inline Picture damaged()
{
    Picture p{4, 4, {{255, 0, 0}, {0, 255, 0}}, 6, {}};
    Frame first = frame(0, 0, 4, 4, filled(4, 4, 1));
    first.pixels[0] = 0;
    first.pixels[2] = 2;
    first.pixels[3] = 3;
    p.frames.push_back(first);
    p.frames.push_back(frame(2, 2, 4, 4, filled(4, 4, 0)));
    p.frames.push_back(frame(10, 10, 2, 2, filled(2, 2, 1)));
    Frame past = frame(0, 0, 1, 1, {200});
    past.localTable = {{0, 0, 255}, {255, 255, 255}};
    past.codeSize = 8;
    p.frames.push_back(past);
    return p;
}

// 2 x 2 with no global table: frame 0 has no table either; frame 1 has a local one and puts cyan at (1, 1).
inline Picture noTable()
{
    Picture p{2, 2, {}, 0, {}};
    p.frames.push_back(frame(0, 0, 2, 2, filled(2, 2, 1)));
    Frame dot = frame(1, 1, 1, 1, {1});
    dot.localTable = {{0, 0, 0}, {0, 255, 255}};
    p.frames.push_back(dot);
    return p;
}

// A 5000 x 5000 screen (more than the movie takes) holding one 1 x 1 frame.
inline Picture hugeScreen()
{
    Picture p{5000, 5000, palette(), kBlackIndex, {}};
    p.frames.push_back(frame(0, 0, 1, 1, {kRedIndex}));
    return p;
}

struct NamedFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The files of tests/data/gif/.
inline std::vector<NamedFile> dataFiles()
{
    using gif_writer::encode;
    return {{"dispose_background.gif", encode(disposeBackground())},
            {"dispose_previous.gif", encode(disposePrevious())},
            {"transparent_start.gif", encode(transparentStart())},
            {"delays.gif", encode(delays())},
            {"no_control.gif", encode(noControl())},
            {"single.gif", encode(single())},
            {"damaged.gif", encode(damaged())},
            {"no_table.gif", encode(noTable())},
            {"huge_screen.gif", encode(hugeScreen())}};
}

// The fuzz corpus: every data file, and broken ones a fuzzer would take long to find.
inline std::vector<NamedFile> corpusFiles()
{
    std::vector<NamedFile> files = dataFiles();
    std::vector<uint8_t> whole = gif_writer::encode(disposePrevious());
    // Cut in the middle of the third frame's image data.
    files.push_back({"truncated.gif",
                     std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 3 / 5))});
    std::vector<uint8_t> noTrailer(whole.begin(), whole.end() - 1);
    files.push_back({"no_trailer.gif", noTrailer});
    std::vector<uint8_t> header(whole.begin(), whole.begin() + 13);
    files.push_back({"header_only.gif", header});
    return files;
}

} // namespace gif_fixtures
