#pragma once
// Running the desktop program as a user would (a new process, its output caught) and finding the
// screenshots a tour wrote by the comments of its steps.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace salon_run {

struct SalonRun {
    int status = -1;
    // Standard error, then standard output.
    std::string output;
    std::string standardOutput;
};

inline std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The album folder of every run: the tour saves a photo card, which must not land in the user's pictures.
inline const testing_support::TempDir& albumFolder()
{
    static testing_support::TempDir folder;
    return folder;
}

// Runs the program with the arguments, its standard output and error caught in files beside
// outputFile; the variables named in unset are taken out of its environment, those in set ("NAME=value")
// are added. Its Java side keeps the device's album in pictures (JAVA_TOOL_OPTIONS in set add to that).
inline SalonRun runSalon(const std::vector<std::string>& args, const std::string& outputFile,
                         const std::vector<std::string>& unset = {}, std::vector<std::string> set = {},
                         const std::string& pictures = albumFolder().path())
{
    std::string album = "JAVA_TOOL_OPTIONS=-Dsalon.pictures=" + pictures;
    const std::string javaOptions = "JAVA_TOOL_OPTIONS=";
    for (std::string& entry : set) {
        if (entry.rfind(javaOptions, 0) == 0) album += " " + entry.substr(javaOptions.size());
    }
    std::vector<std::string> all{SALON_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // First, so that they win over the same names in this environment.
    std::vector<char*> envp;
    for (std::string& entry : set) {
        if (entry.rfind(javaOptions, 0) != 0) envp.push_back(entry.data());
    }
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        bool dropped = std::any_of(unset.begin(), unset.end(),
                                   [&](const std::string& name) { return entry.rfind(name + "=", 0) == 0; });
        if (!dropped && entry.rfind("JAVA_TOOL_OPTIONS=", 0) != 0) envp.push_back(*e);
    }
    envp.push_back(album.data());
    envp.push_back(nullptr);

    const std::string outFile = outputFile + ".stdout";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    SalonRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.standardOutput = readText(outFile);
    run.output = readText(outputFile) + run.standardOutput;
    return run;
}

// A tour's steps, comments kept: one line each, as the program reads them.
inline std::vector<std::string> tourSteps(const std::string& tour = SALON_DEFAULT_TOUR)
{
    std::vector<std::string> steps;
    std::istringstream lines(readText(tour));
    for (std::string line; std::getline(lines, line);) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        steps.push_back(line.substr(start));
    }
    return steps;
}

inline std::string shotName(size_t index, const std::string& step)
{
    char number[32];
    std::snprintf(number, sizeof number, "%02zu-", index + 1);
    return number + step.substr(0, step.find_first_of(" \t#")) + ".png";
}

// Every shot a tour writes, in order: one per step, named by its number and kind.
inline std::vector<std::string> tourShotNames(const std::string& tour = SALON_DEFAULT_TOUR)
{
    std::vector<std::string> steps = tourSteps(tour), names;
    for (size_t i = 0; i < steps.size(); ++i) names.push_back(shotName(i, steps[i]));
    return names;
}

// The shot after the one step whose comment holds the words ("FOLDER/NN-kind.png"), so that new
// steps elsewhere in the tour do not move what a check looks at.
inline std::string tourShot(const std::string& words, const std::string& tour = SALON_DEFAULT_TOUR,
                            const std::string& folder = "shots")
{
    std::vector<std::string> steps = tourSteps(tour);
    std::string found;
    for (size_t i = 0; i < steps.size(); ++i) {
        size_t comment = steps[i].find('#');
        if (comment == std::string::npos || steps[i].find(words, comment) == std::string::npos) continue;
        EXPECT_TRUE(found.empty()) << "two tour steps say \"" << words << "\"";
        found = folder + "/" + shotName(i, steps[i]);
    }
    EXPECT_FALSE(found.empty()) << "no tour step says \"" << words << "\"";
    return found;
}

} // namespace salon_run
