// The desktop program's start on a machine that is not quite right: no JDK, Java options the VM
// cannot take, a pack that is not one or lacks a layout, a folder it cannot write, no EGL. Each case
// either plays without what is missing or stops at once, with one line saying why.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SalonRun.h"
#include "engine/renderer/Image.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace salon_run;
using testing_support::TempDir;

namespace {

int countOf(const std::string& text, const std::string& words)
{
    int count = 0;
    for (size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + words.size())) ++count;
    return count;
}

// The pack the program plays by default.
std::string programPack()
{
    return fs::path(SALON_PROGRAM).parent_path().string() + "/assets";
}

// A pack of links to the real one, without the layouts named.
void linkPackWithout(const std::string& folder, const std::vector<std::string>& left)
{
    const fs::path pack = programPack();
    fs::create_directories(folder);
    for (const auto& entry : fs::recursive_directory_iterator(pack)) {
        // Lexically: the pack's own links (one font under three names) keep their names.
        const fs::path rel = entry.path().lexically_relative(pack);
        if (entry.is_directory()) {
            fs::create_directories(folder / rel);
        } else if (std::find(left.begin(), left.end(), rel.string()) == left.end()) {
            fs::create_symlink(entry.path(), folder / rel);
        }
    }
}

// Different colours in the frame: something was drawn, not a blank or a single-colour screen.
bool drewSomething(const std::string& png)
{
    engine::Image shot;
    if (!shot.initWithImageFile(png)) return false;
    const engine::Color4B first = shot.getPixel(0, 0);
    for (int y = 0; y < shot.getHeight(); y += 4) {
        for (int x = 0; x < shot.getWidth(); x += 4) {
            const engine::Color4B p = shot.getPixel(x, y);
            if (p.r != first.r || p.g != first.g || p.b != first.b) return true;
        }
    }
    return false;
}

class SalonStart : public ::testing::Test {
protected:
    // Through the splash onto the home screen: a short run, not the tour.
    SalonRun playShortTour(const std::vector<std::string>& set, const std::vector<std::string>& unset = {})
    {
        std::ofstream(_out.file("short.tour")) << "wait 3.5 # the home screen\n";
        return runSalon({"--headless", "--size", "160x240", "--writable", _writable.path(), "--language", "en",
                         "--tour", _out.file("short.tour"), "--shots", _out.file("shots")},
                        _out.file("output.txt"), unset, set);
    }

    TempDir _writable;
    TempDir _out;
};

TEST_F(SalonStart, WithoutItsJavaSideTheGamePlaysAndTheLogSaysWhyOnce)
{
    std::ofstream(_out.file("garbage.jar")) << "not a jar at all";
    struct Case {
        const char* name;
        std::vector<std::string> set;
        std::string logged;
    } cases[] = {
        {"NoJDK",
         {"SALON_JVM_LIBRARY=" + _out.file("no-jdk/lib/server/libjvm.so")},
         "createJavaVM: no Java VM, the game plays without its Java side: cannot load " + _out.file("no-jdk")},
        {"NotAJavaVM",
         {"SALON_JVM_LIBRARY=" + _out.file("garbage.jar")},
         "createJavaVM: no Java VM, the game plays without its Java side: cannot load " + _out.file("garbage.jar")},
        {"HeapAboveTheGamesMaximum",
         {"JAVA_TOOL_OPTIONS=-Xms256m"},
         "createJavaVM: the Java VM would end the program at start, the game plays without its Java side: Initial "
         "heap size set to a larger value than the maximum heap size"},
        {"AnOptionTheVMDoesNotKnow",
         {"JAVA_TOOL_OPTIONS=-XX:+NoSuchSalonOption"},
         "createJavaVM: the Java VM did not start"},
        {"MissingJar", {"SALON_JAVA_JAR=" + _out.file("none.jar")}, "no Java side: no jar at"},
        {"GarbageJar", {"SALON_JAVA_JAR=" + _out.file("garbage.jar")}, "Java class com/lumo/salon/Launcher not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_out.file("shots"));
        SalonRun run = playShortTour(c.set, {"SALON_JVM_LIBRARY", "SALON_JAVA_JAR"});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(countOf(run.output, c.logged), 1) << run.output;
        EXPECT_EQ(countOf(readText(_writable.file("log.txt")), c.logged), 1) << "in the game's log too";
        EXPECT_EQ(run.output.find("Java side started"), std::string::npos) << run.output;
        EXPECT_TRUE(drewSomething(_out.file("shots/01-wait.png"))) << "the home screen is drawn";
    }
}

TEST_F(SalonStart, APackThatIsNotOneOrLacksALayoutAScreenNeedsStopsWithOneLine)
{
    fs::create_directories(_out.file("notes"));
    std::ofstream(_out.file("notes/readme.txt")) << "not a pack";
    linkPackWithout(_out.file("nohub"), {"res-normal/csbFile/map.csb"});
    linkPackWithout(_out.file("noentries"), {"res-normal/csbFile/module.csb"});
    struct Case {
        const char* pack;
        std::string firstLine;
    } cases[] = {
        {"notes", "salon: " + _out.file("notes/") +
                      " is not an asset pack: it has no res-normal/csbFile folder (give one with --assets DIR)"},
        {"nohub", "salon: the asset pack " + _out.file("nohub/") +
                      " has no res-normal/csbFile/map.csb, which the game cannot do without"},
        {"noentries", "salon: the asset pack " + _out.file("noentries/") +
                          " has no res-normal/csbFile/module.csb, which the game cannot do without"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        SalonRun run = runSalon({"--headless", "--frames", "2", "--writable", _writable.path(), "--assets",
                                 _out.file(c.pack), "--screenshot", _out.file("shot.png")},
                                _out.file("output.txt"));
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_EQ(run.output, c.firstLine + "\n");
        EXPECT_FALSE(fs::exists(_out.file("shot.png")));
    }
    // The linked pack itself is sound: only the missing layout was refused.
    linkPackWithout(_out.file("whole"), {});
    SalonRun run = runSalon({"--headless", "--frames", "2", "--size", "90x160", "--writable", _writable.path(),
                             "--assets", _out.file("whole"), "--screenshot", _out.file("shot.png")},
                            _out.file("output.txt"));
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(SalonStart, TheLogHoldsTheLastRunOnly)
{
    for (int i = 0; i < 2; ++i) {
        SalonRun run = runSalon({"--headless", "--frames", "1", "--size", "90x160", "--writable", _writable.path(),
                                 "--screenshot", _out.file("shot.png")},
                                _out.file("output.txt"));
        ASSERT_EQ(run.status, 0) << run.output;
    }
    const std::string log = readText(_writable.file("log.txt"));
    EXPECT_EQ(countOf(log, "salon: 1 frames, screenshot"), 1) << log;
}

TEST_F(SalonStart, WithoutEGLNothingIsPlayedAndNoScreenshotFolderIsLeft)
{
    std::ofstream(_out.file("short.tour")) << "wait 0.1\n";
    // No EGL vendor library to load: the headless stage cannot be made.
    SalonRun run = runSalon({"--headless", "--writable", _writable.path(), "--tour", _out.file("short.tour")},
                            _out.file("output.txt"), {}, {"__EGL_VENDOR_LIBRARY_FILENAMES=" + _out.file("none.json")});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("salon: no headless stage"), std::string::npos) << run.output;
    for (const auto& entry : fs::directory_iterator(_writable.path())) {
        EXPECT_NE(entry.path().filename().string().rfind("tour-", 0), 0u) << entry.path();
    }
}

// A writable folder the program may not write into (as a user who does not own it) stops it with one
// line: saves that cannot be kept would be lost without a word.
TEST_F(SalonStart, AWritableFolderFromTheEnvironmentThatCannotBeWrittenStopsWithOneLine)
{
    const std::string folder = _out.file("locked/");
    fs::create_directories(folder);
    const std::string outputFile = _out.file("locked-output.txt");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0) _exit(100);
        dup2(out, 1);
        dup2(out, 2);
        // The folder is left read-only for everyone, its parent open to pass through; root writes
        // anywhere, so the run is a plain user's.
        if (chmod(folder.c_str(), 0555) != 0 || chmod(_out.path().c_str(), 0711) != 0) _exit(101);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(102);
        setenv("SALON_WRITABLE_PATH", folder.c_str(), 1);
        execl(SALON_PROGRAM, SALON_PROGRAM, "--headless", "--frames", "1", static_cast<char*>(nullptr));
        _exit(103);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    fs::permissions(folder, fs::perms::owner_all);
    const std::string output = readText(outputFile);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    EXPECT_EQ(output, "salon: cannot make the writable folder " + folder + ": Permission denied\n");
    EXPECT_TRUE(fs::is_empty(folder));
}

} // namespace
