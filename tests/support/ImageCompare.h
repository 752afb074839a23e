#pragma once
// Reference-image comparison for drawing tests.
//
// A frame matches its reference when no channel of any pixel differs by more than maxChannelDelta,
// except for at most maxOutlierFraction of the pixels (a Mesa point release may move an edge pixel).
// On a mismatch the actual image and a difference picture are written to the output folder
// ($SALON_TEST_OUTPUT_DIR, else "image-output/" in the working folder, i.e. beside the test's output
// in the build tree) and the message names them with the GL renderer.
//
// Making a reference: run the test with SALON_UPDATE_REFERENCES=1; the actual image is written over
// the reference and the comparison passes with a note. Look at every picture written before committing it.

#include <gtest/gtest.h>

#include <string>

namespace engine {
class Image;
}

namespace testing_support {

struct ImageTolerance {
    // Largest difference allowed in any channel of an ordinary pixel (0-255).
    int maxChannelDelta = 2;
    // Share of pixels (0-1) allowed to differ by more than that.
    double maxOutlierFraction = 0.002;
};

struct ImageDifference {
    bool sameSize = false;
    int width = 0;
    int height = 0;
    int largestDelta = 0;
    // Pixels whose largest channel difference is above the tolerance's delta.
    int outliers = 0;
};

// Compares two images pixel by pixel (both RGBA, top row first).
ImageDifference compareImages(const engine::Image& actual, const engine::Image& expected, int maxChannelDelta);

// Writes a picture of the difference: the expected image faded to grey, with pixels beyond the delta in
// red (brighter for larger differences). Images of different sizes give false.
bool writeDifferenceImage(const engine::Image& actual, const engine::Image& expected, int maxChannelDelta,
                          const std::string& path);

// The folder failing comparisons write to (created), ending with "/".
std::string imageOutputFolder();

// Compares actual with the reference PNG at referencePath; name labels the files written on failure.
::testing::AssertionResult matchesReference(const engine::Image* actual, const std::string& referencePath,
                                            const std::string& name, const std::string& rendererString,
                                            const ImageTolerance& tolerance = ImageTolerance());

} // namespace testing_support
