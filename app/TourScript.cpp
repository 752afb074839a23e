/*
 * Turns the text of a tour into a list of steps, stopping at the first mistake. parseTour reads
 * line by line, cuts off the comment, splits the rest into words and checks the arguments against
 * the command in the first word. The number helpers accept only whole words, so trailing rubbish
 * is an error and not ignored. On failure the list is left empty and the message says what was
 * wrong, with the line number where there is one.
 */
#include "TourScript.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Longer waits are almost certainly a typo; a tour is a quick look, not a soak test.
const float kMaxWaitSeconds = 600.0f;
// Touches outside this are certainly a typo.
const float kMaxCoordinate = 100000.0f;
// A year: enough for any daily or weekly rule to come round.
const float kMaxLaterHours = 24.0f * 366.0f;

// Plain decimals only: strtof alone would take hexadecimal ("0x10") and "inf", and stop at a NUL byte.
bool parseNumber(const std::string& word, float* value)
{
    // The letter check lets exponents through: "1e2" is 100. Malformed mixes such as "1e" or "1-2"
    // pass it too and are caught below, where strtof stops before the end of the word.
    if (word.empty() || word.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* end = nullptr;
    float parsed = std::strtof(word.c_str(), &end);
    // "1e99" overflows to infinity and is refused here, so callers can compare ranges without
    // meeting infinities.
    if (end != word.c_str() + word.size() || !std::isfinite(parsed)) return false;
    *value = parsed;
    return true;
}

// Digits only; false when the number is more than a long holds.
bool parseWhole(const std::string& word, long* value, bool* tooLarge)
{
    *tooLarge = false;
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise be taken for this call's.
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(word.c_str(), &end, 10);
    if (errno == ERANGE) {
        *tooLarge = true;
        return false;
    }
    if (end != word.c_str() + word.size()) return false;
    *value = parsed;
    return true;
}

std::string trimmed(const std::string& text)
{
    // The carriage return is included because getline leaves it at the end of lines from files
    // with CRLF endings.
    const char* spaces = " \t\r";
    size_t first = text.find_first_not_of(spaces);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

} // namespace

const char* TourStep::word() const
{
    switch (kind) {
    case Kind::Wait:
        return "wait";
    case Kind::Tap:
        return "tap";
    case Kind::Down:
        return "down";
    case Kind::Move:
        return "move";
    case Kind::Up:
        return "up";
    case Kind::Back:
        return "back";
    case Kind::Enter:
        return "enter";
    case Kind::Popup:
        return "popup";
    case Kind::Seed:
        return "seed";
    case Kind::Later:
        return "later";
    }
    // Reached only by a value outside the enum. With no default in the switch, compilers can warn
    // when a new kind has no word.
    return "";
}

std::string printable(const std::string& text)
{
    std::string shown;
    for (char c : text) {
        // Where char is signed, a byte above 0x7f would be negative and print as more than two hex
        // digits. The backslash is escaped as well, as \x5c, so a shown \xNN always stands for one
        // byte.
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            shown += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        }
    }
    return shown;
}

// Steps from an earlier call are dropped first. The size limits are inclusive: a text of exactly
// kMaxTourBytes is still read.
bool parseTour(const std::string& text, std::vector<TourStep>* steps, std::string* error)
{
    steps->clear();
    if (text.empty()) {
        *error = "the tour is empty";
        return false;
    }
    if (text.size() > kMaxTourBytes) {
        *error = "a tour is at most " + std::to_string(kMaxTourBytes) + " bytes";
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Clears the steps already collected, so a caller never gets the first half of a broken tour.
    // It captures number by reference and so names the line being read.
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(number) + ": " + why;
        steps->clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // A # starts the comment wherever it stands, even inside a word. "tap 480 320 # opens the
        // map" gives the words tap, 480 and 320 and the comment "opens the map".
        size_t comment = line.find('#');
        std::string remark;
        if (comment != std::string::npos) {
            remark = line.substr(comment + 1);
            line.erase(comment);
        }
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) parts.push_back(word);
        // Blank and comment-only lines make no step, but they have been counted, so later line
        // numbers still match the file.
        if (parts.empty()) continue;

        TourStep step;
        step.line = number;
        step.comment = trimmed(remark);
        const std::string& command = parts[0];
        if (command == "wait") {
            step.kind = TourStep::Kind::Wait;
            // The word count is tested first, since parts[1] may be read only when it exists. The
            // commands below rely on the same order.
            if (parts.size() != 2 || !parseNumber(parts[1], &step.seconds)) return fail("wait takes seconds");
            if (step.seconds < 0.0f || step.seconds > kMaxWaitSeconds) return fail("wait out of range");
        } else if (command == "tap" || command == "down" || command == "move" || command == "up") {
            step.kind = command == "tap"    ? TourStep::Kind::Tap
                        : command == "down" ? TourStep::Kind::Down
                        : command == "move" ? TourStep::Kind::Move
                                            : TourStep::Kind::Up;
            if (parts.size() != 3 || !parseNumber(parts[1], &step.point.x) || !parseNumber(parts[2], &step.point.y)) {
                return fail(command + " takes a point: x y");
            }
            // Negative coordinates are allowed: only the distance from zero on each axis is
            // limited.
            if (std::fabs(step.point.x) > kMaxCoordinate || std::fabs(step.point.y) > kMaxCoordinate) {
                return fail(command + " point out of range");
            }
        } else if (command == "enter") {
            step.kind = TourStep::Kind::Enter;
            if (parts.size() != 2) return fail("enter takes a scene name");
            step.scene = parts[1];
        } else if (command == "popup") {
            step.kind = TourStep::Kind::Popup;
            if (parts.size() != 2) return fail("popup takes a popup's class name");
            step.popup = parts[1];
        } else if (command == "seed") {
            step.kind = TourStep::Kind::Seed;
            bool tooLarge = false;
            if (parts.size() != 2 || !parseWhole(parts[1], &step.seed, &tooLarge)) {
                // Tells the two failures apart: "-1" or "abc" is not a whole number from 0, while
                // digits beyond a long are out of range.
                return fail(tooLarge ? "seed out of range" : "seed takes a whole number from 0");
            }
        } else if (command == "later") {
            step.kind = TourStep::Kind::Later;
            if (parts.size() != 2 || !parseNumber(parts[1], &step.hours)) return fail("later takes hours");
            if (step.hours < 0.0f || step.hours > kMaxLaterHours) return fail("later out of range");
        } else if (command == "back") {
            step.kind = TourStep::Kind::Back;
            if (parts.size() != 1) return fail("back takes nothing");
        } else {
            return fail("unknown step \"" + printable(command) + "\"");
        }
        // Tested before the push, so exactly kMaxTourSteps steps are accepted and the next one
        // fails.
        if (steps->size() == kMaxTourSteps)
            return fail("a tour has at most " + std::to_string(kMaxTourSteps) + " steps");
        steps->push_back(step);
    }
    // Reached with a text that is not empty but holds only blank lines and comments.
    if (steps->empty()) {
        *error = "the tour holds no steps";
        return false;
    }
    return true;
}
