#pragma once
// The default tour played in parts, each in a new process on a copy of the writable folder the part
// before it left, as a user comes back to the game: every part is a short run of its own, and the
// checks of the whole game read the screenshots of the part that took them.
//
// A part begins at a section of the tour (a comment after a blank line) whose first step enters a
// scene or taps one of the hub's entries: the game can stand there after a fresh launch. Every part
// after the first starts with a launch that brings the hub (kPartStart); the first plays the tour's
// own beginning, the splash on a new user's folder.
//
// Played parts are kept in the build tree (SALON_TOUR_PARTS_DIR/<language>/<part>/) and used again
// while they are newer than the program, its pack, the tour and the part before them, so the tests of a
// part and the checks after it need not play the tour again.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SalonRun.h"
#include "engine/files/FileUtils.h"

namespace salon_run {

// How a part after the first is started: a later launch, through the home screen, to the hub.
constexpr const char* kPartStart =
    "wait 2.5    # part start: the splash has handed over to the home screen\n"
    "enter MapScene\n"
    "wait 1.0\n"
    "wait 3.5    # part start: the hub\n";

// The frame the parts are played on. The sanitizer build plays them for the faults it finds and reads no
// shot's pixels (the checks that do are the plain build's): a frame of a quarter of the pixels draws in
// far less time there.
#ifdef SALON_SANITIZED
constexpr const char* kPartFrame = "160x240";
#else
constexpr const char* kPartFrame = "320x480";
#endif

struct TourPart {
    // Steps of the whole tour, [first, end).
    size_t first = 0;
    size_t end = 0;
    // The part's tour file: the start, then the tour's own lines.
    std::string text;
    // Steps in the text before the tour's first.
    size_t startSteps = 0;
};

inline size_t stepCount(const std::string& text)
{
    size_t count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        size_t start = line.find_first_not_of(" \t\r");
        if (start != std::string::npos && line[start] != '#') ++count;
    }
    return count;
}

// Where a section's first step lets a part begin: it enters a scene, or taps one of the hub's entries.
inline bool startsAPart(const std::string& step)
{
    if (step.rfind("enter ", 0) == 0) return true;
    size_t comment = step.find('#');
    if (step.rfind("tap ", 0) != 0 || comment == std::string::npos) return false;
    size_t words = step.find_first_not_of(" \t", comment + 1);
    return words != std::string::npos && step.compare(words, 10, "the hub's ") == 0;
}

// The tour cut into parts at the sections that can begin one.
inline std::vector<TourPart> tourParts(const std::string& tour = SALON_DEFAULT_TOUR)
{
    std::vector<std::string> lines;
    {
        std::istringstream in(readText(tour));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    std::vector<TourPart> parts(1);
    bool afterBlank = true, inHeader = false;
    size_t headerLine = 0, step = 0;
    std::vector<size_t> partLine{0};
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos) {
            afterBlank = true;
            inHeader = false;
            continue;
        }
        if (line[start] == '#') {
            if (afterBlank) {
                inHeader = true;
                headerLine = i;
            }
            afterBlank = false;
            continue;
        }
        if (inHeader && step > 0 && startsAPart(line.substr(start))) {
            parts.back().end = step;
            parts.push_back(TourPart{});
            parts.back().first = step;
            partLine.push_back(headerLine);
        }
        inHeader = afterBlank = false;
        ++step;
    }
    parts.back().end = step;
    partLine.push_back(lines.size());
    for (size_t p = 0; p < parts.size(); ++p) {
        std::string text = p == 0 ? "" : kPartStart;
        for (size_t i = partLine[p]; i < partLine[p + 1]; ++i) text += lines[i] + "\n";
        parts[p].startSteps = p == 0 ? 0 : stepCount(kPartStart);
        parts[p].text = text;
    }
    return parts;
}

inline bool newerThan(const std::string& path, const std::string& other)
{
    struct stat a {
    }, b{};
    if (stat(path.c_str(), &a) != 0) return false;
    if (stat(other.c_str(), &b) != 0) return true;
    return a.st_mtim.tv_sec > b.st_mtim.tv_sec ||
           (a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec >= b.st_mtim.tv_nsec);
}

// The default tour of one language, played part by part in the build tree.
class PlayedTour {
public:
    explicit PlayedTour(std::string language)
        : _language(std::move(language)),
          _parts(tourParts()),
          _root(std::string(SALON_TOUR_PARTS_DIR) + "/" + _language + "/")
    {
        // The engine reads pictures only from the folders it is told of.
        engine::FileUtils::getInstance()->addReadableFolder(SALON_TOUR_PARTS_DIR);
    }

    const std::vector<TourPart>& parts() const { return _parts; }
    std::string folder(size_t part) const { return _root + std::to_string(part + 1) + "/"; }
    // The writable folder as the part left it.
    std::string writable(size_t part) const { return folder(part) + "writable/"; }
    // The device's album the part's Java side saved into.
    std::string album(size_t part) const { return folder(part) + "album/"; }
    std::string shots(size_t part) const { return folder(part) + "shots/"; }

    // The part's run, played now (with the parts before it) unless a passing run of this program and tour
    // is kept.
    SalonRun play(size_t part)
    {
        const std::string done = folder(part) + "status.txt";
        const std::string before = part == 0 ? std::string(SALON_PROGRAM) : folder(part - 1) + "status.txt";
        if (part > 0) {
            SalonRun previous = play(part - 1);
            if (previous.status != 0) {
                ADD_FAILURE() << "part " << part << " of the " << _language << " tour failed: " << previous.output;
                return previous;
            }
        }
        SalonRun kept;
        std::ifstream(done) >> kept.status;
        // A failed run is played again.
        // The pack is made again without the program being linked again: its marker counts too.
        const std::string pack =
            std::filesystem::path(SALON_PROGRAM).parent_path().string() + "/assets/.salon-asset-pack";
        if (kept.status == 0 && newerThan(done, SALON_PROGRAM) && newerThan(done, SALON_DEFAULT_TOUR) &&
            newerThan(done, pack) && newerThan(done, before)) {
            kept.standardOutput = readText(folder(part) + "output.txt.stdout");
            kept.output = readText(folder(part) + "output.txt") + kept.standardOutput;
            return kept;
        }
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::remove_all(folder(part), ec);
        fs::create_directories(album(part));
        if (part > 0) fs::copy(writable(part - 1), writable(part), fs::copy_options::recursive);
        std::ofstream(folder(part) + "part.tour") << _parts[part].text;
        SalonRun run = runSalon({"--headless", "--size", kPartFrame, "--writable", writable(part), "--language",
                                 _language, "--tour", folder(part) + "part.tour", "--shots", shots(part), "--verbose"},
                                folder(part) + "output.txt", {}, {}, album(part));
        std::ofstream(done) << run.status << "\n";
        return run;
    }

    // The part that plays the tour's step.
    size_t partOf(size_t step) const
    {
        size_t part = 0;
        while (part + 1 < _parts.size() && _parts[part + 1].first <= step) ++part;
        return part;
    }

    // The shot after the one step whose comment holds the words, in its part's folder (see tourShot).
    std::string shot(const std::string& words) const
    {
        std::vector<std::string> steps = tourSteps();
        size_t found = steps.size();
        for (size_t i = 0; i < steps.size(); ++i) {
            size_t comment = steps[i].find('#');
            if (comment == std::string::npos || steps[i].find(words, comment) == std::string::npos) continue;
            EXPECT_EQ(found, steps.size()) << "two tour steps say \"" << words << "\"";
            found = i;
        }
        if (found == steps.size()) {
            ADD_FAILURE() << "no tour step says \"" << words << "\"";
            return "";
        }
        size_t part = partOf(found);
        return shots(part) + shotName(_parts[part].startSteps + found - _parts[part].first, steps[found]);
    }

private:
    std::string _language;
    std::vector<TourPart> _parts;
    std::string _root;
};

// One per language for the whole test program.
inline PlayedTour& playedTour(const std::string& language)
{
    static std::map<std::string, PlayedTour> tours;
    auto at = tours.find(language);
    if (at == tours.end()) at = tours.emplace(language, PlayedTour(language)).first;
    return at->second;
}

} // namespace salon_run
