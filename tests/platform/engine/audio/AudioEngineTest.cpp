/*
 * Drives the audio engine against a silent output that records the calls reaching it instead of
 * playing sound. A test calls the engine, which resolves file names through FileUtils, and then
 * reads the recorded calls, the state of the output or the captured log. Engine and FileUtils are
 * shared singletons, so the fixture sets them up before each test and restores the file settings
 * afterwards. Covered are effects and their ids, music, volumes, missing files and the choice of
 * output through the environment.
 */
#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempDir;
using Kind = AudioCall::Kind;

namespace {

// Sound files laid out as the game's assets (their bytes do not matter to the silent output),
// found through a search path as the game finds them.
class AudioEngineTest : public ::testing::Test {
protected:
    // Order matters here. Installing the output and setting the volumes both produce recorded
    // calls, so the record is cleared after them, and log capture starts last so that only lines
    // from the test itself are counted.
    void SetUp() override
    {
        for (const char* name : {"res-normal/sounds/ui/bt_common.mp3", "res-normal/sounds/voice/title.mp3",
                                 "res-normal/sounds/bg/map.mp3"}) {
            // The folders must exist first, because opening an ofstream creates the file but not
            // its parent directories.
            std::filesystem::create_directories(std::filesystem::path(_assets.file(name)).parent_path());
            std::ofstream(_assets.file(name)) << "sound";
        }
        FileUtils* files = FileUtils::getInstance();
        _savedRoot = files->getAssetRoot();
        _savedPaths = files->getSearchPaths();
        files->setAssetRoot(_assets.path());
        files->setSearchPaths({"res-normal"});

        _audio = AudioEngine::getInstance();
        // The fixture only borrows this pointer and never deletes it. Tests that replace the
        // output work with the new one from then on.
        _silent = _audio->useSilentBackend();
        _audio->setBackgroundMusicVolume(1.0f);
        _audio->setEffectsVolume(1.0f);
        _silent->clearCalls();
        _log = std::make_unique<LogCapture>();
    }

    // Ends log capture first, then gives FileUtils back its former root and search paths, so that
    // later tests do not look in this test's temporary folder.
    void TearDown() override
    {
        _log.reset();
        FileUtils::getInstance()->setAssetRoot(_savedRoot);
        FileUtils::getInstance()->setSearchPaths(_savedPaths);
    }

    // Gives the path the engine should arrive at: "sounds/bg/map.mp3" is found under the search
    // path "res-normal" inside the temporary asset root.
    std::string full(const std::string& name) const { return _assets.file("res-normal/" + name); }

    int countLogged(const std::string& fragment) const { return _log->count(fragment); }

    TempDir _assets;
    AudioEngine* _audio = nullptr;
    SilentAudioBackend* _silent = nullptr;
    std::unique_ptr<LogCapture> _log;

private:
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
};

} // namespace

TEST_F(AudioEngineTest, EffectsAreRecordedWithTheirResolvedPathAndEveryArgument)
{
    unsigned int click = _audio->playEffect("sounds/ui/bt_common.mp3");
    unsigned int tool = _audio->playEffect("sounds/voice/title.mp3", true, 1.5f, -0.25f, 0.8f);

    std::vector<AudioCall> plays = _silent->getCalls(Kind::PlayEffect);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].path, full("sounds/ui/bt_common.mp3"));
    EXPECT_EQ(plays[0].id, click);
    EXPECT_FALSE(plays[0].loop);
    // The first call passed only a name, so these are the default arguments: no loop, pitch 1, pan
    // 0 and gain 1.
    EXPECT_EQ(plays[0].pitch, 1.0f);
    EXPECT_EQ(plays[0].pan, 0.0f);
    EXPECT_EQ(plays[0].gain, 1.0f);
    EXPECT_EQ(plays[1].path, full("sounds/voice/title.mp3"));
    EXPECT_EQ(plays[1].id, tool);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_EQ(plays[1].pitch, 1.5f);
    EXPECT_EQ(plays[1].pan, -0.25f);
    EXPECT_EQ(plays[1].gain, 0.8f);
}

TEST_F(AudioEngineTest, EffectIdsAreDistinctAndNeverZeroOrAllBits)
{
    std::set<unsigned int> seen;
    // A set drops duplicates, so 50 entries after 50 plays means that no id was given twice.
    for (int i = 0; i < 50; ++i) seen.insert(_audio->playEffect("sounds/ui/bt_common.mp3"));
    EXPECT_EQ(seen.size(), 50u);

    // Across the wrap of the counter too.
    _audio->setNextEffectId(AudioEngine::kNoSound - 1);
    unsigned int last = _audio->playEffect("sounds/ui/bt_common.mp3");
    // The counter has just handed out the last usable id. The next two values, kNoSound and 0, are
    // both reserved and must be skipped, which makes 1 the next id.
    unsigned int wrapped = _audio->playEffect("sounds/ui/bt_common.mp3");
    unsigned int next = _audio->playEffect("sounds/ui/bt_common.mp3");
    EXPECT_EQ(last, AudioEngine::kNoSound - 1);
    EXPECT_EQ(wrapped, 1u);
    EXPECT_EQ(next, 2u);
    for (const AudioCall& call : _silent->getCalls(Kind::PlayEffect)) {
        EXPECT_NE(call.id, 0u);
        EXPECT_NE(call.id, AudioEngine::kNoSound);
    }
    // The engine outlives the test, so its counter is moved away from the low ids just handed out.
    _audio->setNextEffectId(1000);
}

TEST_F(AudioEngineTest, StopsAndPausesReachOnlyTheirEffect)
{
    // Both effects loop, so neither can come to its own end while the test compares them.
    unsigned int a = _audio->playEffect("sounds/ui/bt_common.mp3", true);
    unsigned int b = _audio->playEffect("sounds/voice/title.mp3", true);
    _audio->pauseEffect(a);
    EXPECT_TRUE(_silent->isEffectPaused(a));
    EXPECT_FALSE(_silent->isEffectPaused(b));
    _audio->resumeEffect(a);
    EXPECT_FALSE(_silent->isEffectPaused(a));

    _audio->stopEffect(a);
    EXPECT_FALSE(_silent->isEffectRunning(a));
    EXPECT_TRUE(_silent->isEffectRunning(b));
    // Checked before stopAllEffects() is called, so the single record can only come from stopping
    // a.
    ASSERT_EQ(_silent->getCalls(Kind::StopEffect).size(), 1u);
    EXPECT_EQ(_silent->getCalls(Kind::StopEffect)[0].id, a);

    unsigned int c = _audio->playEffect("sounds/ui/bt_common.mp3");
    _audio->pauseAllEffects();
    EXPECT_TRUE(_silent->isEffectPaused(b));
    EXPECT_TRUE(_silent->isEffectPaused(c));
    _audio->resumeAllEffects();
    EXPECT_FALSE(_silent->isEffectPaused(c));
    _audio->stopAllEffects();
    EXPECT_EQ(_silent->getRunningEffectCount(), 0u);

    unsigned int d = _audio->playEffect("sounds/ui/bt_common.mp3");
    // Unloading a sound also stops an effect still playing from it, and the output receives the
    // resolved path, not the short name.
    _audio->unloadEffect("sounds/ui/bt_common.mp3");
    EXPECT_FALSE(_silent->isEffectRunning(d));
    ASSERT_EQ(_silent->getCalls(Kind::UnloadEffect).size(), 1u);
    EXPECT_EQ(_silent->getCalls(Kind::UnloadEffect)[0].path, full("sounds/ui/bt_common.mp3"));
}

TEST_F(AudioEngineTest, MusicPlaysLoopsPausesAndStops)
{
    _audio->preloadBackgroundMusic("sounds/bg/map.mp3");
    _audio->playBackgroundMusic("sounds/bg/map.mp3", true);
    EXPECT_TRUE(_audio->isBackgroundMusicPlaying());
    EXPECT_EQ(_silent->getMusicPath(), full("sounds/bg/map.mp3"));
    EXPECT_TRUE(_silent->isMusicLooping());

    _audio->pauseBackgroundMusic();
    EXPECT_FALSE(_audio->isBackgroundMusicPlaying());
    _audio->resumeBackgroundMusic();
    EXPECT_TRUE(_audio->isBackgroundMusicPlaying());
    _audio->rewindBackgroundMusic();
    _audio->stopBackgroundMusic(true);
    EXPECT_FALSE(_audio->isBackgroundMusicPlaying());

    std::vector<Kind> kinds;
    for (const AudioCall& call : _silent->getCalls()) kinds.push_back(call.kind);
    // The whole record is compared, order included. It also shows that asking
    // isBackgroundMusicPlaying() leaves no entry, since the test asks several times between these
    // calls.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::PreloadMusic, Kind::PlayMusic, Kind::PauseMusic, Kind::ResumeMusic,
                                        Kind::RewindMusic, Kind::StopMusic}));
    EXPECT_TRUE(_silent->getCalls(Kind::StopMusic)[0].releaseData);
    EXPECT_EQ(_silent->getCalls(Kind::PreloadMusic)[0].path, full("sounds/bg/map.mp3"));
}

TEST_F(AudioEngineTest, AnEmptyOrMissingMusicPathStopsTheMusic)
{
    _audio->playBackgroundMusic("sounds/bg/map.mp3", true);
    // An empty name is a quiet way to stop the music, so nothing is logged. A name that cannot be
    // found, as below, stops it too but leaves a line in the log.
    _audio->playBackgroundMusic("");
    EXPECT_FALSE(_audio->isBackgroundMusicPlaying());
    EXPECT_EQ(countLogged("AudioEngine"), 0);

    _audio->playBackgroundMusic("sounds/bg/map.mp3", true);
    _audio->playBackgroundMusic("sounds/bg/none.mp3", true);
    EXPECT_FALSE(_audio->isBackgroundMusicPlaying());
    // Four play requests were made, but only the two with an existing file reached the output as
    // PlayMusic.
    EXPECT_EQ(_silent->getCalls(Kind::PlayMusic).size(), 2u);
    EXPECT_EQ(countLogged("cannot find the sound sounds/bg/none.mp3"), 1);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndReachTheOutput)
{
    struct Case {
        float given;
        float kept;
    };
    // Values outside 0 to 1 move to the nearer end. NaN needs a rule of its own, because every
    // ordered comparison with it is false and a plain min and max clamp can let it through; here
    // it must become 0.
    const Case cases[] = {{0.3f, 0.3f}, {1.7f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // Cleared for each row, so that index 0 below is the call made by this row and exactly two
        // calls are expected, one for each setter.
        _silent->clearCalls();
        _audio->setBackgroundMusicVolume(c.given);
        _audio->setEffectsVolume(c.given);
        EXPECT_EQ(_audio->getBackgroundMusicVolume(), c.kept);
        EXPECT_EQ(_audio->getEffectsVolume(), c.kept);
        ASSERT_EQ(_silent->getCalls().size(), 2u);
        EXPECT_EQ(_silent->getCalls(Kind::MusicVolume)[0].volume, c.kept);
        EXPECT_EQ(_silent->getCalls(Kind::EffectsVolume)[0].volume, c.kept);
    }

    // A new output starts at the volumes already set.
    _audio->setBackgroundMusicVolume(0.5f);
    _audio->setEffectsVolume(0.25f);
    SilentAudioBackend* fresh = _audio->useSilentBackend();
    // The two calls come from installing the output: the engine passes on the volumes it holds
    // before anything is played.
    ASSERT_EQ(fresh->getCalls().size(), 2u);
    EXPECT_EQ(fresh->getCalls(Kind::MusicVolume)[0].volume, 0.5f);
    EXPECT_EQ(fresh->getCalls(Kind::EffectsVolume)[0].volume, 0.25f);
}

TEST_F(AudioEngineTest, MissingSoundsAreLoggedOnceAndGetAnInertId)
{
    unsigned int first = _audio->playEffect("sounds/ui/nothing.mp3");
    unsigned int second = _audio->playEffect("sounds/ui/nothing.mp3");
    unsigned int unnamed = _audio->playEffect("");
    // This path exists but is a folder, so it must be treated like a missing sound.
    unsigned int folder = _audio->playEffect("sounds/ui");
    for (unsigned int id : {first, second, unnamed, folder}) {
        EXPECT_NE(id, 0u);
        EXPECT_NE(id, AudioEngine::kNoSound);
    }
    // Failed plays still use up ids of their own, so a caller can keep and stop them like real
    // ones without mixing them up.
    EXPECT_EQ((std::set<unsigned int>{first, second, unnamed, folder}).size(), 4u);
    EXPECT_TRUE(_silent->getCalls(Kind::PlayEffect).empty());
    // The file was asked for twice but is reported once, which keeps a repeated missing sound from
    // filling the log.
    EXPECT_EQ(countLogged("AudioEngine: cannot find the sound sounds/ui/nothing.mp3"), 1);
    EXPECT_EQ(countLogged("AudioEngine: playing an effect with no file name"), 1);
    const std::vector<std::string> lines = _log->lines();
    // Whole lines are compared here because a search for the fragment "sounds/ui" would also match
    // the line about sounds/ui/nothing.mp3.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AudioEngine: cannot find the sound sounds/ui"), 1);

    // Stopping an inert id touches nothing that plays.
    unsigned int real = _audio->playEffect("sounds/ui/bt_common.mp3", true);
    _audio->stopEffect(first);
    EXPECT_TRUE(_silent->isEffectRunning(real));
    // Preloading follows the same rule as playing: a file that cannot be found never reaches the
    // output.
    _audio->preloadEffect("sounds/ui/nothing.mp3");
    EXPECT_TRUE(_silent->getCalls(Kind::PreloadEffect).empty());
}

TEST_F(AudioEngineTest, TheEnvironmentCanAskForSilenceAndVolumesWaitForTheOutput)
{
    // Drops the fixture's output, so the volume set next has none to go to and must be kept by the
    // engine until one is created.
    _audio->end();
    _audio->setEffectsVolume(0.75f);
    setenv("SALON_AUDIO", "silent", 1);
    // The output is created by this request, so the variable has to be set before it. Removing the
    // variable afterwards does not change the choice: the next getBackend() still returns the
    // silent output.
    EXPECT_STREQ(_audio->getBackend()->getName(), "silent");
    unsetenv("SALON_AUDIO");
    auto* chosen = static_cast<SilentAudioBackend*>(_audio->getBackend());
    EXPECT_EQ(chosen->getEffectsVolume(), 0.75f);
    EXPECT_EQ(countLogged("AudioEngine"), 0);

    // A whole run on it keeps the state a listener would hear, not a record of every call.
    _audio->playBackgroundMusic("sounds/bg/map.mp3", true);
    unsigned int looping = _audio->playEffect("sounds/ui/bt_common.mp3", true);
    for (int i = 0; i < 100; ++i) _audio->playEffect("sounds/voice/title.mp3");
    _audio->setBackgroundMusicVolume(0.5f);
    // Unlike the output from useSilentBackend(), one chosen through the environment keeps no call
    // list, so its memory does not grow with each of the hundred plays. The current music, running
    // effects and volumes can still be read from it.
    EXPECT_TRUE(chosen->getCalls().empty());
    EXPECT_EQ(chosen->getMusicPath(), full("sounds/bg/map.mp3"));
    EXPECT_TRUE(chosen->isMusicLooping());
    EXPECT_TRUE(chosen->isEffectRunning(looping));
    EXPECT_EQ(chosen->getMusicVolume(), 0.5f);
}
