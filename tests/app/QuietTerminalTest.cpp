// What the program prints on a player's terminal: warnings and errors only (log.txt keeps every line),
// no chatter of each frame, move or item and no source path of the machine it was built on; with
// --verbose every line.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/SalonRun.h"
#include "support/TempDir.h"

namespace {

// Into the makeup studio, a tool dragged over the head and its item grid opened, and out again.
const char* const kShortVisit =
    "wait 2.5\n"
    "enter MakeUpScene\n"
    "wait 5.0\n"
    "down 160 90\n"
    "move 160 130\n"
    "move 200 400\n"
    "move 260 560\n"
    "move 300 600\n"
    "up 300 600\n"
    "wait 1.0\n"
    "back\n"
    "wait 5.0\n";

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A line naming a source file by its folders ("/.../SystemFunctionManager.cpp").
bool namesASourcePath(const std::string& line)
{
    for (size_t at = line.find(".cpp"); at != std::string::npos; at = line.find(".cpp", at + 1)) {
        const size_t start = line.find_last_of(" \t", at);
        if (line.find('/', start == std::string::npos ? 0 : start) < at) return true;
    }
    return false;
}

// The lines no player should read on the terminal: a line per frame, move, icon or effect, or a
// path of the build machine.
bool isChatter(const std::string& line)
{
    for (const char* word : {"tooooooool", "icon count", "Effect execute", "onKeyPressed", "onKeyReleased",
                             "=====>", "Localization::"}) {
        if (line.find(word) != std::string::npos) return true;
    }
    return namesASourcePath(line);
}

class QuietTerminal : public ::testing::Test {
protected:
    salon_run::SalonRun run(const std::vector<std::string>& extra)
    {
        const std::string tour = _folder.file("visit.tour");
        std::ofstream(tour) << kShortVisit;
        std::vector<std::string> args{"--headless", "--size", "160x240", "--writable", _folder.file("w"),
                                      "--tour", tour, "--shots", _folder.file("shots")};
        args.insert(args.end(), extra.begin(), extra.end());
        return salon_run::runSalon(args, _folder.file("out"));
    }

    testing_support::TempDir _folder;
};

TEST_F(QuietTerminal, AShortVisitPrintsNoChatterAndTheLogFileKeepsEveryLine)
{
    const salon_run::SalonRun result = run({});
    ASSERT_EQ(result.status, 0) << result.output;
    for (const std::string& line : linesOf(result.output)) EXPECT_FALSE(isChatter(line)) << line;
    for (const std::string& line : linesOf(result.output)) {
        // Android debug and info lines stay off the terminal.
        EXPECT_NE(line.rfind("D/", 0), 0u) << line;
        EXPECT_NE(line.rfind("I/", 0), 0u) << line;
    }
    EXPECT_NE(result.standardOutput.find("salon: tour of 12 steps"), std::string::npos)
        << "the run says where its shots are";

    const std::string log = salon_run::readText(_folder.file("w/log.txt"));
    EXPECT_NE(log.find("D/main: engineStartup"), std::string::npos) << "the log file keeps the debug lines";
    EXPECT_NE(log.find("Localization::_initSearchPath()"), std::string::npos) << "and the info lines";
    for (const std::string& line : linesOf(log)) EXPECT_FALSE(namesASourcePath(line)) << line;
}

TEST_F(QuietTerminal, VerbosePrintsEveryLine)
{
    const salon_run::SalonRun result = run({"--verbose"});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("D/main: engineStartup"), std::string::npos);
    EXPECT_NE(result.output.find("Localization::_initSearchPath()"), std::string::npos);
}

} // namespace
