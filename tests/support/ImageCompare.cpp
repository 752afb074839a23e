/*
 * Compares a drawn image with a stored reference in two steps: each pixel is reduced to its
 * largest channel difference, then the pixels above the tolerance are counted against an allowed
 * share. matchesReference drives this, and only its failing paths write pictures to the output
 * folder. The difference picture uses the same per-pixel measure and limit as the count, so its
 * red pixels are exactly the outliers reported. With references being updated, nothing is compared
 * at all.
 */
#include "support/ImageCompare.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/renderer/Image.h"

namespace testing_support {

namespace {

// The largest difference over the four channels, alpha included, not their sum: (10, 20, 30, 255)
// against (12, 15, 30, 255) gives 5.
int pixelDelta(const unsigned char* a, const unsigned char* b)
{
    int largest = 0;
    for (int c = 0; c < 4; ++c) largest = std::max(largest, std::abs(int(a[c]) - int(b[c])));
    return largest;
}

} // namespace

ImageDifference compareImages(const engine::Image& actual, const engine::Image& expected, int maxChannelDelta)
{
    ImageDifference d;
    d.width = actual.getWidth();
    d.height = actual.getHeight();
    // Pixel data on both sides is part of this flag, so the loop below never reads from a null
    // pointer; false can therefore also mean an image without data.
    d.sameSize = actual.getWidth() == expected.getWidth() && actual.getHeight() == expected.getHeight() &&
                 actual.getData() && expected.getData();
    if (!d.sameSize) return d;
    const size_t pixels = static_cast<size_t>(d.width) * static_cast<size_t>(d.height);
    for (size_t i = 0; i < pixels; ++i) {
        int delta = pixelDelta(actual.getData() + i * 4, expected.getData() + i * 4);
        d.largestDelta = std::max(d.largestDelta, delta);
        // The limit itself still passes: with a maxChannelDelta of 2, a delta of 2 is no outlier
        // and 3 is. largestDelta above is kept for pixels within the limit too.
        if (delta > maxChannelDelta) ++d.outliers;
    }
    return d;
}

bool writeDifferenceImage(const engine::Image& actual, const engine::Image& expected, int maxChannelDelta,
                          const std::string& path)
{
    if (actual.getWidth() != expected.getWidth() || actual.getHeight() != expected.getHeight() || !actual.getData() ||
        !expected.getData())
        return false;
    const int w = actual.getWidth(), h = actual.getHeight();
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        const unsigned char* a = actual.getData() + i * 4;
        const unsigned char* e = expected.getData() + i * 4;
        int delta = pixelDelta(a, e);
        unsigned char* o = out.data() + i * 4;
        if (delta > maxChannelDelta) {
            // The red starts above 128 so that even a small difference stands out: a delta of 3
            // gives 131, and from 127 on it stays at 255.
            o[0] = static_cast<unsigned char>(std::min(255, 128 + delta));
            o[1] = 0;
            o[2] = 0;
        } else {
            // Dividing the channel sum by 12 gives a quarter of the average, so the grey runs from
            // 32 for black to 95 for white (765 / 12 + 32) and stays darker than the red marks.
            auto grey = static_cast<unsigned char>((e[0] + e[1] + e[2]) / 12 + 32);
            o[0] = o[1] = o[2] = grey;
        }
        // Opaque whatever the source alpha, so differences in transparent areas can be seen as
        // well.
        o[3] = 255;
    }
    engine::Image diff;
    if (!diff.initWithRawData(out.data(), out.size(), w, h, 8)) return false;
    return diff.saveToFile(path, false);
}

std::string imageOutputFolder()
{
    const char* env = std::getenv("SALON_TEST_OUTPUT_DIR");
    // A variable that is set but empty counts as unset.
    std::filesystem::path folder =
        env && *env ? std::filesystem::path(env) : std::filesystem::current_path() / "image-output";
    // The error code overload does not throw when the folder cannot be made.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string text = folder.string();
    // Callers append file names directly, so the separator must be there exactly once.
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

::testing::AssertionResult matchesReference(const engine::Image* actual, const std::string& referencePath,
                                            const std::string& name, const std::string& rendererString,
                                            const ImageTolerance& tolerance)
{
    if (!actual || !actual->getData()) return ::testing::AssertionFailure() << "no image to compare for " << name;
    const char* update = std::getenv("SALON_UPDATE_REFERENCES");
    // Only the exact value "1" updates. This comes before the reference is loaded, so a first
    // reference can be made where none exists yet.
    if (update && std::strcmp(update, "1") == 0) {
        if (!actual->saveToFile(referencePath, false))
            return ::testing::AssertionFailure() << "could not write the reference " << referencePath;
        return ::testing::AssertionSuccess() << "reference written: " << referencePath << " (look at it)";
    }
    const std::string folder = imageOutputFolder();
    const std::string actualPath = folder + name + "-actual.png";
    engine::Image expected;
    if (!expected.initWithImageFile(referencePath)) {
        actual->saveToFile(actualPath, false);
        return ::testing::AssertionFailure() << "no reference image " << referencePath << "; actual written to "
                                             << actualPath << " (renderer: " << rendererString << ")";
    }
    ImageDifference d = compareImages(*actual, expected, tolerance.maxChannelDelta);
    if (!d.sameSize) {
        actual->saveToFile(actualPath, false);
        return ::testing::AssertionFailure()
               << name << ": size " << actual->getWidth() << "x" << actual->getHeight() << " but the reference is "
               << expected.getWidth() << "x" << expected.getHeight() << "; actual written to " << actualPath
               << " (renderer: " << rendererString << ")";
    }
    const double pixels = static_cast<double>(d.width) * d.height;
    // Rounded down: with the default fraction a 64 x 64 frame allows 8 pixels (4096 * 0.002 =
    // 8.192), while a 16 x 16 one allows none (0.512).
    const int allowed = static_cast<int>(pixels * tolerance.maxOutlierFraction);
    if (d.outliers <= allowed) return ::testing::AssertionSuccess();
    const std::string diffPath = folder + name + "-diff.png";
    actual->saveToFile(actualPath, false);
    writeDifferenceImage(*actual, expected, tolerance.maxChannelDelta, diffPath);
    return ::testing::AssertionFailure() << name << ": " << d.outliers << " pixels differ by more than "
                                         << tolerance.maxChannelDelta << " (allowed " << allowed
                                         << "), largest difference " << d.largestDelta
                                         << "; renderer: " << rendererString << "; actual: " << actualPath
                                         << ", difference: " << diffPath;
}

} // namespace testing_support
