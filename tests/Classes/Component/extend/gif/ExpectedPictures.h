#pragma once
// What each frame of the GIF fixtures must look like once composed, worked out by hand from the
// fixtures' palette and rectangles (see GifFixtures.h), and the checks that compare a canvas or a
// drawn frame with it.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "Component/extend/gif/Bitmap.h"
#include "GifFixtures.h"
#include "engine/base/Color.h"
#include "engine/stage/HeadlessStage.h"
#include "support/PictureFixtures.h"

namespace expected {

using engine::Color4B;
using Picture = std::function<Color4B(int x, int y)>;
using namespace gif_fixtures;

inline bool inside(int x, int y, int left, int top, int width, int height)
{
    return x >= left && x < left + width && y >= top && y < top + height;
}

inline Picture disposeBackground(int frame)
{
    switch (frame) {
    case 0:
        return [](int, int) { return kRed; };
    case 1:
        return [](int x, int y) { return inside(x, y, 2, 2, 4, 4) ? kGreen : kRed; };
    default:
        // The green square went back to the yellow background; the transparent frame adds its column.
        return [](int x, int y) { return x == 7 ? kBlue : inside(x, y, 2, 2, 4, 4) ? kYellow : kRed; };
    }
}

inline Picture disposePrevious(int frame)
{
    auto greenSquare = [](int x, int y) { return inside(x, y, 1, 1, 3, 3) ? kGreen : kRed; };
    switch (frame) {
    case 0:
        return [](int, int) { return kRed; };
    case 1:
        return greenSquare;
    case 2:
        return [=](int x, int y) { return inside(x, y, 3, 3, 4, 4) ? kBlue : greenSquare(x, y); };
    // The blue square is undone; the white one lies over the green square's corner.
    case 3:
        return [=](int x, int y) { return inside(x, y, 0, 0, 2, 2) ? kWhite : greenSquare(x, y); };
    // The white square is undone too, under a transparent frame.
    default:
        return [=](int x, int y) { return x == 7 && y == 0 ? kCyan : greenSquare(x, y); };
    }
}

inline Picture transparentStart(int frame)
{
    if (frame == 0) return [](int, int y) { return y < 2 ? kRed : kClear; };
    // Cleared to transparent black: the picture does not start opaque, so the background is not used.
    return [](int x, int y) { return x == 3 && y == 3 ? kGreen : kClear; };
}

inline Picture delays(int frame)
{
    const Color4B colours[] = {kRed, kGreen, kBlue};
    return testing_support::solid(colours[frame]);
}

inline Picture damaged(int frame)
{
    // Indices 2 and 3 are past the two-colour table: those pixels keep the cleared canvas (the background
    // index is past the table too, so that is transparent black).
    Picture first = [](int x, int y) {
        if (y == 0 && x == 0) return kRed;
        if (y == 0 && x >= 2) return kClear;
        return kGreen;
    };
    if (frame == 0) return first;
    // Frame 1's part on the screen; frames 2 (off the screen) and 3 (colour 200) change nothing.
    return [=](int x, int y) { return inside(x, y, 2, 2, 2, 2) ? kRed : first(x, y); };
}

inline Picture noTable(int frame)
{
    if (frame == 0) return [](int, int) { return kClear; };
    return [](int x, int y) { return x == 1 && y == 1 ? kCyan : kClear; };
}

inline std::string describe(const Color4B& c)
{
    std::ostringstream text;
    text << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
    return text.str();
}

// The canvas is width x height and every pixel is the picture's.
inline ::testing::AssertionResult canvasShows(const Bitmap* canvas, int width, int height, const Picture& picture)
{
    if (!canvas || !canvas->isValid()) return ::testing::AssertionFailure() << "no canvas";
    if (int(canvas->m_width) != width || int(canvas->m_hight) != height)
        return ::testing::AssertionFailure() << "canvas is " << canvas->m_width << " x " << canvas->m_hight;
    int wrong = 0;
    std::ostringstream report;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba& p = *canvas->getAddr(x, y);
            const Color4B actual(p.r, p.g, p.b, p.a);
            const Color4B want = picture(x, y);
            if (actual == want) continue;
            if (++wrong <= 4)
                report << " (" << x << ", " << y << ") is " << describe(actual) << " not " << describe(want) << ";";
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ:" << report.str();
}

// The drawn frame shows the picture at its top-left corner, transparent pixels over the black stage.
inline ::testing::AssertionResult frameShows(const engine::FramePixels& frame, int width, int height,
                                             const Picture& picture)
{
    int wrong = 0;
    std::ostringstream report;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color4B want = picture(x, y);
            if (want.a == 0) want = Color4B(0, 0, 0, 255);
            const Color4B actual = frame.at(x, y);
            if (actual == want) continue;
            if (++wrong <= 4)
                report << " (" << x << ", " << y << ") is " << describe(actual) << " not " << describe(want) << ";";
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ:" << report.str();
}

} // namespace expected
