// A tour file is the user's: any bytes must give steps within the reader's limits or a refusal that
// names a line, never a crash.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "TourScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzzText(data, size);
    std::vector<TourStep> steps;
    std::string error;
    if (!parseTour(text, &steps, &error)) {
        check(!error.empty() && steps.empty());
        // What the terminal is shown is printable.
        for (unsigned char c : printable(error)) check(c >= 0x20 && c < 0x7f);
        return 0;
    }
    check(!steps.empty() && steps.size() <= kMaxTourSteps);
    int line = 0;
    for (const TourStep& step : steps) {
        check(step.line > line);
        line = step.line;
        check(std::isfinite(step.seconds) && step.seconds >= 0.0f && step.seconds <= 600.0f);
        check(std::isfinite(step.point.x) && std::isfinite(step.point.y));
        check(std::isfinite(step.hours) && step.hours >= 0.0f);
        check(step.seed >= 0);
        check(*step.word() != '\0');
        if (step.kind == TourStep::Kind::Enter) check(!step.scene.empty());
        if (step.kind == TourStep::Kind::Popup) check(!step.popup.empty());
    }
    return 0;
}
