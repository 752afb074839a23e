/*
 * Checks the GIF decoder from file to composed canvas, against pictures worked out by hand. A
 * movie is loaded from a path, then asked for a frame by index or driven by a clock: setTime or
 * appendTime picks the frame that is due and bitmap returns it composed. Since a frame may build
 * on those before it, the cases reach the same frames directly, step by step and backwards. The
 * rest covers durations, indexes past the end, warnings about damaged frames and files refused
 * with a null movie.
 */
#include "Component/extend/gif/GIFMovie.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ExpectedPictures.h"
#include "GifFixtures.h"
#include "engine/files/FileUtils.h"
#include "support/DrawingStage.h"
#include "support/TempDir.h"

namespace {

using testing_support::LogCapture;

class GIFMovieTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance()->setAssetRoot(SALON_TEST_DATA_DIR); }

    static std::unique_ptr<GIFMovie> load(const std::string& name)
    {
        return std::unique_ptr<GIFMovie>(GIFMovie::create(("gif/" + name).c_str()));
    }
};

struct Fixture {
    const char* file;
    int width;
    int height;
    int frames;
    expected::Picture (*frame)(int);
};

const Fixture kFixtures[] = {
    {"dispose_background.gif", 8, 8, 3, expected::disposeBackground},
    {"dispose_previous.gif", 8, 8, 5, expected::disposePrevious},
    {"transparent_start.gif", 4, 4, 2, expected::transparentStart},
    {"delays.gif", 4, 4, 3, expected::delays},
    {"damaged.gif", 4, 4, 4, expected::damaged},
    {"no_table.gif", 2, 2, 2, expected::noTable},
};

TEST_F(GIFMovieTest, ComposesEachFrameByTheDisposalRules)
{
    for (const Fixture& f : kFixtures) {
        for (int i = 0; i < f.frames; ++i) {
            // A new movie for every frame, so frame i is the first one asked for and whatever it
            // needs from earlier frames must be composed on the way.
            std::unique_ptr<GIFMovie> movie = load(f.file);
            ASSERT_TRUE(movie) << f.file;
            ASSERT_EQ(movie->getGifCount(), f.frames) << f.file;
            GifFrame frame = movie->getGifFrameByIndex(static_cast<unsigned int>(i));
            EXPECT_EQ(frame.m_frameData.m_index, static_cast<unsigned int>(i));
            EXPECT_TRUE(expected::canvasShows(frame.m_bm, f.width, f.height, f.frame(i))) << f.file << " frame " << i;
        }
    }
}

TEST_F(GIFMovieTest, ComposesTheSameStepByStepAndAfterGoingBack)
{
    for (const Fixture& f : kFixtures) {
        std::unique_ptr<GIFMovie> movie = load(f.file);
        ASSERT_TRUE(movie) << f.file;
        // Forward one frame at a time (each from the last drawn), then backward (each a new pass).
        std::vector<int> order;
        for (int i = 0; i < f.frames; ++i) order.push_back(i);
        // Three frames give the order 0, 1, 2, 1, 0; the last one is not asked for twice in a row.
        for (int i = f.frames - 2; i >= 0; --i) order.push_back(i);
        for (int i : order) {
            GifFrame frame = movie->getGifFrameByIndex(static_cast<unsigned int>(i));
            EXPECT_TRUE(expected::canvasShows(frame.m_bm, f.width, f.height, f.frame(i))) << f.file << " frame " << i;
        }
    }
}

TEST_F(GIFMovieTest, ClearedAreasDependOnTheirOwnPictureOnly)
{
    // One GIF clears to its yellow background; a later one that starts transparent still clears to
    // transparent black.
    std::unique_ptr<GIFMovie> opaque = load("dispose_background.gif");
    ASSERT_TRUE(opaque);
    EXPECT_TRUE(expected::canvasShows(opaque->getGifFrameByIndex(2).m_bm, 8, 8, expected::disposeBackground(2)));
    // The first movie is still alive here, so a clear colour shared between movies would show up
    // as yellow.
    std::unique_ptr<GIFMovie> transparent = load("transparent_start.gif");
    ASSERT_TRUE(transparent);
    EXPECT_TRUE(expected::canvasShows(transparent->getGifFrameByIndex(1).m_bm, 4, 4, expected::transparentStart(1)));
}

TEST_F(GIFMovieTest, FramesLastTheirDelayButAtLeastFiftyMilliseconds)
{
    struct Case {
        const char* file;
        std::vector<unsigned int> durations;
    };
    const Case cases[] = {
        {"delays.gif", {50, 50, 100}}, // delays 0, 2 and 10 hundredths
        {"no_control.gif", {50, 50}}, // no graphics-control blocks
        {"dispose_background.gif", {100, 100, 100}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GIFMovie> movie = load(c.file);
        ASSERT_TRUE(movie) << c.file;
        unsigned int total = 0;
        for (size_t i = 0; i < c.durations.size(); ++i) {
            EXPECT_EQ(movie->getGifFrameByIndex(static_cast<unsigned int>(i)).m_frameData.m_duration, c.durations[i])
                << c.file << " frame " << i;
            total += c.durations[i];
        }
        // The total adds up the raised times: 50 + 50 + 100 = 200 ms for delays.gif, where the raw
        // delays would give 120.
        EXPECT_EQ(movie->duration(), static_cast<int>(total)) << c.file;
    }
}

TEST_F(GIFMovieTest, TellsItsScreenSizeAndNoFrameBeyondTheLast)
{
    std::unique_ptr<GIFMovie> movie = load("dispose_background.gif");
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->width(), 8);
    EXPECT_EQ(movie->height(), 8);
    EXPECT_FALSE(movie->isOpaque());
    // The file has frames 0 to 2, so 3 is the first index past the end. The answer carries no
    // bitmap, and UINT_MAX as both duration and index.
    for (unsigned int index : {3u, 100u, UINT_MAX}) {
        GifFrame frame = movie->getGifFrameByIndex(index);
        EXPECT_EQ(frame.m_bm, nullptr);
        EXPECT_EQ(frame.m_frameData.m_duration, UINT_MAX);
        EXPECT_EQ(frame.m_frameData.m_index, UINT_MAX);
    }
}

TEST_F(GIFMovieTest, TheClockPicksTheFrameAndWrapsRoundTheDuration)
{
    // Frames of 50, 50 and 100 ms: a frame is due until its end, inclusive.
    struct Step {
        int time;
        int frame;
        // What setTime must return. It is true at time 0, when nothing has been drawn yet, and
        // false at 50, when frame 0 is still due.
        bool changed;
    };
    // Times past 200 ms wrap: 201 becomes 1, 450 becomes 50 and 460 becomes 60. 200 itself stays
    // on frame 2, as a frame includes its end. The final 20 checks that the clock can go back.
    const Step steps[] = {{0, 0, true},    {50, 0, false}, {51, 1, true},   {100, 1, false}, {101, 2, true},
                          {200, 2, false}, {201, 0, true}, {450, 0, false}, {460, 1, true},  {20, 0, true}};
    std::unique_ptr<GIFMovie> movie = load("delays.gif");
    ASSERT_TRUE(movie);
    for (const Step& s : steps) {
        EXPECT_EQ(movie->setTime(s.time), s.changed) << "at " << s.time;
        EXPECT_EQ(movie->getCurrentIndex(), s.frame) << "at " << s.time;
        EXPECT_TRUE(expected::canvasShows(movie->bitmap(), 4, 4, expected::delays(s.frame))) << "at " << s.time;
    }
    // appendTime moves on from the clock.
    movie->setTime(0);
    movie->bitmap();
    EXPECT_TRUE(movie->appendTime(120));
    EXPECT_EQ(movie->getCurrentIndex(), 2);
    movie->bitmap();
    EXPECT_TRUE(movie->appendTime(100)); // 220 wraps to 20
    EXPECT_EQ(movie->getCurrentIndex(), 0);
}

TEST_F(GIFMovieTest, TheFirstBitmapShowsTheFirstFrame)
{
    std::unique_ptr<GIFMovie> movie = load("dispose_previous.gif");
    ASSERT_TRUE(movie);
    // No time has been set, so bitmap has to start with frame 0 by itself.
    EXPECT_TRUE(expected::canvasShows(movie->bitmap(), 8, 8, expected::disposePrevious(0)));
    // A later time composes on from there.
    movie->setTime(450);
    // Frames 1 to 3 were never asked for, yet the green square of frame 1 must be there and the
    // squares of frames 2 and 3 undone.
    EXPECT_TRUE(expected::canvasShows(movie->bitmap(), 8, 8, expected::disposePrevious(4)));
}

TEST_F(GIFMovieTest, ReportsDamagedFramesWhenLoaded)
{
    // Capturing starts before the load, as the damage must be reported then, without any frame
    // being asked for.
    LogCapture log;
    std::unique_ptr<GIFMovie> movie = load("damaged.gif");
    ASSERT_TRUE(movie);
    EXPECT_TRUE(log.contains("frame 0 names colours beyond its 2-colour table"));
    // Frame 1 starts at 2 and is 4 wide, so it ends at 6 in a picture of 4. That is reported, but
    // the movie still loads.
    EXPECT_TRUE(log.contains("frame 1 (2, 2, 4 x 4) reaches outside the 4 x 4 picture"));
    EXPECT_TRUE(log.contains("frame 2 (10, 10, 2 x 2) reaches outside"));
    EXPECT_TRUE(log.contains("frame 3 names colours beyond its 2-colour table"));

    LogCapture tableLog;
    ASSERT_TRUE(load("no_table.gif"));
    EXPECT_TRUE(tableLog.contains("frame 0 has no usable colour table"));
    // Frame 1 draws a cyan pixel, so it has usable colours and must not be reported.
    EXPECT_FALSE(tableLog.contains("frame 1"));
}

TEST_F(GIFMovieTest, RefusesFilesItCannotDecode)
{
    testing_support::TempDir dir;
    // Writes the bytes in binary mode, so that no newline translation alters them, and returns the
    // path to load.
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(dir.file(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return dir.file(name);
    };
    const std::vector<uint8_t> good = gif_writer::encode(gif_fixtures::disposePrevious());
    std::vector<uint8_t> badSignature = good;
    badSignature[0] = 'P';
    // With eight colours of 3 bytes each, the byte to spoil is at 13 + 24 + 8 + 10 = 55. The sum
    // holds only while this fixture keeps that table size and block order.
    std::vector<uint8_t> badCodeSize = gif_writer::encode(gif_fixtures::single());
    // The LZW code size byte follows the screen (13 bytes), the global table (8 colours), the
    // graphics-control block (8 bytes) and the image descriptor (10 bytes).
    badCodeSize[13 + 8 * 3 + 8 + 10] = 12;

    struct Case {
        std::string what;
        std::string path;
        std::string logged;
    };
    std::vector<Case> cases = {
        {"missing file", dir.file("nowhere.gif"), "cannot read"},
        {"empty file", write("empty.gif", {}), "cannot read"},
        {"text", write("text.gif", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'}),
         "not a readable GIF"},
        {"bad signature", write("signature.gif", badSignature), "not a readable GIF"},
        {"code size past 11 bits", write("codesize.gif", badCodeSize), "cannot decode"},
        {"screen too large", std::string(SALON_TEST_DATA_DIR) + "/gif/huge_screen.gif", "too large (5000 x 5000)"},
    };
    // Every cut of a good file, from nothing to all but its trailer.
    for (size_t length = 1; length < good.size(); ++length)
        cases.push_back({"cut at " + std::to_string(length),
                         write("cut" + std::to_string(length) + ".gif",
                               std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(length))),
                         ""});
    // A new log for each case keeps an earlier message from passing a later case. The cuts run
    // from 1 byte to size - 1, so even a file that lacks only its last byte has to be refused.
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(GIFMovie::create(c.path.c_str()), nullptr) << c.what;
        EXPECT_TRUE(log.contains("GIFMovie: ")) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
    }
    LogCapture log;
    // A null path must give a null movie and a message of its own.
    EXPECT_EQ(GIFMovie::create(nullptr), nullptr);
    EXPECT_TRUE(log.contains("GIFMovie: no path"));
}

} // namespace
