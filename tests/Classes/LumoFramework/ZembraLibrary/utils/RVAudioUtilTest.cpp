/*
 * Drives the audio manager through its switches, volumes, music, effects and voice lines, and
 * checks what reaches the output, the engine volumes and the settings on disk. The manager,
 * engine, settings store and scheduler are shared instances that outlive a test, so the fixture
 * resets what they remember before each one. A silent backend records the calls, which tests count
 * or inspect. Time passes only when a test advances the scheduler or calls update, so the
 * voice-line mark can be tested without waiting.
 */
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SettingsStore.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::AudioCall;
using engine::AudioEngine;
using engine::SettingsStore;
using testing_support::TempDir;
using Kind = AudioCall::Kind;

namespace {

const char* kHomeMusic = "sounds/bg/home.mp3";
const char* kMapMusic = "sounds/bg/map.mp3";
// Also the sound switchAllAudio is expected to play, so this path has to match the one the manager
// uses.
const char* kClick = "sounds/ui/bt_common.mp3";
const char* kVoice = "sounds/voice/good.mp3";

// The audio manager on a fresh settings store (as at a first launch), sound files in the asset
// folder and the silent output recording what it is asked.
class RVAudioUtilTest : public ::testing::Test {
protected:
    // The order matters: files and paths come first, then the store is reloaded, then the manager
    // reads it, and the recording backend is installed last.
    void SetUp() override
    {
        // LOUD.MP3 and brush.txt are there to be passed over by the preload test, which accepts
        // only the lower-case .mp3 ending.
        for (const char* name : {kHomeMusic, kMapMusic, kClick, kVoice, "sounds/voice/again.mp3",
                                 "sounds/voice/LOUD.MP3", "sounds/tool/brush.mp3", "sounds/tool/brush.txt"}) {
            std::string path = _assets.file(std::string("res-normal/") + name);
            fs::create_directories(fs::path(path).parent_path());
            std::ofstream(path) << "sound";
        }
        engine::FileUtils* files = engine::FileUtils::getInstance();
        _savedRoot = files->getAssetRoot();
        _savedPaths = files->getSearchPaths();
        files->setAssetRoot(_assets.path());
        files->setSearchPaths({"res-normal"});
        // Set before the reload, so that the store looks in this test's empty folder and not in
        // the one used by the previous test.
        files->setWritablePath(_writable.path());
        SettingsStore::getInstance()->reload();

        _audio = RVAudioUtil::getInstance();
        // The manager keeps its own switches and volumes, so reloading the store alone would leave
        // the previous test's values in it.
        _audio->loadAudioConfig();
        // Forget the music and the voice-line mark that earlier tests left in the one instance.
        _audio->playBackGroundMusic("");
        // One large step of scheduler time runs out the timer that a voice line leaves pending.
        scheduler()->update(1000.0f);
        // Taken after the resets, so that calls they cause are not counted. Many tests expect
        // exact counts without clearing first.
        _silent = AudioEngine::getInstance()->useSilentBackend();
    }

    void TearDown() override
    {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setAssetRoot(_savedRoot);
        files->setSearchPaths(_savedPaths);
        // Observers set by the tests refer to vectors local to those tests, so none may stay
        // hooked for the next one.
        engine::setLogObserver(nullptr);
    }

    static engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

    // What a later launch would read: the file on disk, not the store's memory.
    static SettingsStore* storeAsOnDisk()
    {
        SettingsStore::getInstance()->reload();
        return SettingsStore::getInstance();
    }

    // Counts the recorded calls of one kind since the backend was installed or last cleared.
    size_t count(Kind kind) const { return _silent->getCalls(kind).size(); }

    TempDir _assets;
    TempDir _writable;
    std::string _savedRoot;
    std::vector<std::string> _savedPaths;
    RVAudioUtil* _audio = nullptr;
    engine::SilentAudioBackend* _silent = nullptr;
};

TEST_F(RVAudioUtilTest, AFreshStoreGivesEverythingOnAtFullVolume)
{
    EXPECT_TRUE(_audio->getAudioState());
    EXPECT_TRUE(_audio->getBgMusicState());
    EXPECT_TRUE(_audio->getEffectState());
    EXPECT_FLOAT_EQ(_audio->getBgVolume(), 1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectsVolume(), 1.0f);

    _audio->saveAudioConfig();
    SettingsStore* disk = storeAsOnDisk();
    // The fallbacks passed here are the opposite of the expected values, so a key that was never
    // written cannot pass as a default.
    for (const char* key : {"AllAudio", "VoiceAudio", "BgMusic", "EffectMusic"}) {
        EXPECT_TRUE(disk->hasKey(key)) << key;
        EXPECT_TRUE(disk->getBoolForKey(key, false)) << key;
    }
    EXPECT_FLOAT_EQ(disk->getFloatForKey("BgVolume", 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(disk->getFloatForKey("EffectVolume", 0.0f), 1.0f);
}

TEST_F(RVAudioUtilTest, StoredSwitchesAndVolumesAreReadBackAndSilenceWhatIsOff)
{
    SettingsStore* settings = SettingsStore::getInstance();
    settings->setBoolForKey("BgMusic", false);
    settings->setFloatForKey("BgVolume", 0.7f);
    settings->setFloatForKey("EffectVolume", 0.25f);
    settings->setBoolForKey("VoiceAudio", false);
    settings->flush();
    // Values put into the store have no effect on the manager until it loads them.
    _audio->loadAudioConfig();

    EXPECT_FALSE(_audio->getBgMusicState());
    // VoiceAudio alone is enough to make this false: AllAudio was left at its default.
    EXPECT_FALSE(_audio->getAudioState());
    // Music that is off is muted in the engine only. The manager still reports the stored 0.7,
    // while the engine stands at 0.
    EXPECT_FLOAT_EQ(_audio->getBgVolume(), 0.7f);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectsVolume(), 0.25f);
}

TEST_F(RVAudioUtilTest, ADamagedSettingsFileReadsAsDefaults)
{
    // The text breaks off inside what would be a false value for AllAudio, so a partly accepted
    // file would show up as audio being off.
    std::ofstream(SettingsStore::getInstance()->getFilePath()) << "<plist><dict><key>AllAudio</key><fals";
    SettingsStore::getInstance()->reload();
    _audio->loadAudioConfig();
    EXPECT_TRUE(_audio->getAudioState());
    EXPECT_TRUE(_audio->getBgMusicState());
    EXPECT_FLOAT_EQ(_audio->getBgVolume(), 1.0f);
    // Closing the music saves by itself, with no call to saveAudioConfig.
    _audio->closeBgMusic();
    EXPECT_FALSE(storeAsOnDisk()->getBoolForKey("BgMusic", true)) << "the next save writes a sound file";
}

TEST_F(RVAudioUtilTest, MusicAskedForWhileSwitchedOffStartsWhenSwitchedOn)
{
    _audio->closeBgMusic();
    _silent->clearCalls();
    // The request is remembered although nothing plays, and openBgMusic starts it later without
    // being given a path.
    _audio->playBackGroundMusic(kHomeMusic);
    EXPECT_EQ(count(Kind::PlayMusic), 0u);

    _audio->openBgMusic();
    EXPECT_EQ(_silent->getMusicPath(), _assets.file(std::string("res-normal/") + kHomeMusic));
    EXPECT_TRUE(_silent->isMusicLooping());
    EXPECT_TRUE(storeAsOnDisk()->getBoolForKey("BgMusic", false));
}

TEST_F(RVAudioUtilTest, TheSameMusicKeepsPlayingAndAnEmptyPathStopsIt)
{
    _audio->playBackGroundMusic(kHomeMusic);
    // Asking again for the current path must not restart it, so the count stays at 1.
    _audio->playBackGroundMusic(kHomeMusic);
    EXPECT_EQ(count(Kind::PlayMusic), 1u);
    // Starting music sets the volume to 0.5, replacing the 1.0 loaded from the fresh store.
    EXPECT_FLOAT_EQ(_audio->getBgVolume(), 0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.5f);

    _audio->playBackGroundMusic(kMapMusic);
    EXPECT_EQ(count(Kind::PlayMusic), 2u);
    EXPECT_EQ(_silent->getMusicPath(), _assets.file(std::string("res-normal/") + kMapMusic));

    _audio->playBackGroundMusic("");
    EXPECT_EQ(_silent->getMusicPath(), "");
    EXPECT_FALSE(_silent->isMusicPlaying());
}

TEST_F(RVAudioUtilTest, ResumeOnlyWhileMusicIsOn)
{
    _audio->playBackGroundMusic(kHomeMusic);
    _audio->pauseBackgroundMusic();
    _audio->closeBgMusic();
    // Cleared after the pause and the close, so that only what resumeBackgroundMusic does is
    // counted.
    _silent->clearCalls();
    _audio->resumeBackgroundMusic();
    EXPECT_EQ(count(Kind::ResumeMusic), 0u);

    _audio->openBgMusic();
    _audio->pauseBackgroundMusic();
    _audio->resumeBackgroundMusic();
    // The calls were last cleared before openBgMusic, so a count of 1 also shows that opening
    // starts the music without a resume call.
    EXPECT_EQ(count(Kind::ResumeMusic), 1u);
}

// One volume request: the value asked for, whether the switch stays on, and the value the manager
// should hold afterwards.
struct VolumeCase {
    float asked;
    bool switchOn;
    float kept;
};

// The fixture already derives from ::testing::Test, so the parameter is added through
// WithParamInterface. TestWithParam would bring in a second Test base.
class RVAudioUtilVolume : public RVAudioUtilTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(RVAudioUtilVolume, MusicVolumeIsClampedAndOnlyTakenWhileOn)
{
    const VolumeCase& c = GetParam();
    // A starting value that differs from the default 1.0, so that an ignored request shows as 0.6.
    _audio->setBgMusicVolume(0.6f);
    if (!c.switchOn) _audio->closeBgMusic();
    _audio->setBgMusicVolume(c.asked);
    EXPECT_FLOAT_EQ(_audio->getBgVolume(), c.kept);
    if (c.switchOn) {
        EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), c.kept);
    }
}

TEST_P(RVAudioUtilVolume, EffectVolumeIsClampedAndOnlyTakenWhileOn)
{
    const VolumeCase& c = GetParam();
    _audio->setEffectMusicVolume(0.6f);
    if (!c.switchOn) _audio->closeAllEffect();
    _audio->setEffectMusicVolume(c.asked);
    _audio->saveAudioConfig();
    // The kept effect volume is read through the disk. The fallback -1 lies outside the clamped
    // range, so a missing key cannot match.
    EXPECT_FLOAT_EQ(storeAsOnDisk()->getFloatForKey("EffectVolume", -1.0f), c.kept);
    if (c.switchOn) {
        EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectsVolume(), c.kept);
    }
}

// 1.7 is cut to 1 and -0.2 is raised to 0, while 0.3 passes unchanged. With the switch off, 0.3 is
// ignored and the earlier 0.6 stays.
INSTANTIATE_TEST_SUITE_P(Volumes, RVAudioUtilVolume,
                         ::testing::Values(VolumeCase{1.7f, true, 1.0f}, VolumeCase{-0.2f, true, 0.0f},
                                           VolumeCase{0.3f, true, 0.3f}, VolumeCase{0.3f, false, 0.6f}));

TEST_F(RVAudioUtilTest, EffectsPlayOnlyWhileAllAudioAndEffectsAreOn)
{
    // Looped, so it is still running when closeAllEffect is called and the stop can be observed.
    unsigned int id = _audio->playEffect(kClick, true);
    EXPECT_NE(id, AudioEngine::kNoSound);
    std::vector<AudioCall> played = _silent->getCalls(Kind::PlayEffect);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].id, id);
    EXPECT_TRUE(played[0].loop);
    EXPECT_FLOAT_EQ(played[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(played[0].pan, 0.0f);
    EXPECT_FLOAT_EQ(played[0].gain, 1.0f);

    _audio->closeAllEffect();
    EXPECT_FALSE(_silent->isEffectRunning(id)) << "closing stops what plays";
    // A refused effect returns this value in place of a sound id, for both ways of playing.
    EXPECT_EQ(_audio->playEffect(kClick, false), 0xFFFFFFFFu);
    EXPECT_EQ(_audio->playEffectWithStop(kClick, false, id), 0xFFFFFFFFu);
    // Effects are turned on again first, so the next refusal comes from closeAllAudio.
    _audio->openAllEffect();
    _audio->closeAllAudio();
    EXPECT_EQ(_audio->playEffect(kClick, false), 0xFFFFFFFFu);
    EXPECT_EQ(count(Kind::PlayEffect), 1u);
    SettingsStore* disk = storeAsOnDisk();
    EXPECT_FALSE(disk->getBoolForKey("AllAudio", true));
    // closeAllAudio also stores the effect switch as off, although openAllEffect had just turned
    // it on.
    EXPECT_FALSE(disk->getBoolForKey("EffectMusic", true));
}

TEST_F(RVAudioUtilTest, PlayWithStopStopsTheOldSoundFirst)
{
    // Looped, so only the explicit stop can end it before the check.
    unsigned int first = _audio->playEffect(kVoice, true);
    unsigned int second = _audio->playEffectWithStop(kClick, false, first);
    EXPECT_NE(second, first);
    EXPECT_FALSE(_silent->isEffectRunning(first));
    EXPECT_TRUE(_silent->isEffectRunning(second));
}

TEST_F(RVAudioUtilTest, ASecondVoiceLineWhileOneIsMarkedIsDropped)
{
    std::vector<std::string> lines;
    engine::setLogObserver([&](const std::string& line) { lines.push_back(line); });

    // The second argument is how long the mark lasts, in scheduler seconds. At 0.5 the second line
    // is dropped, and after 0.5 + 1.6 = 2.1 the mark of 2.0 has run out.
    _audio->playModelEffect(kVoice, 2.0f);
    scheduler()->update(0.5f);
    _audio->playModelEffect("sounds/voice/again.mp3", 2.0f);
    EXPECT_EQ(count(Kind::PlayEffect), 1u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "model effect is playing."), lines.end());

    scheduler()->update(1.6f);
    _audio->playModelEffect("sounds/voice/again.mp3", 2.0f);
    std::vector<AudioCall> played = _silent->getCalls(Kind::PlayEffect);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].path, _assets.file("res-normal/sounds/voice/again.mp3"));
    EXPECT_FALSE(played[1].loop);
}

// The tests' reset: a line marked playing no longer holds back the next, which is marked in its turn.
TEST_F(RVAudioUtilTest, TheVoiceMarkResetLetsTheNextLinePlay)
{
    _audio->playModelEffect(kVoice, 2.0f);
    _audio->resetVoiceMark();
    _audio->playModelEffect("sounds/voice/again.mp3", 2.0f);
    EXPECT_EQ(count(Kind::PlayEffect), 2u);
    // Half a second is less than the 2.0 given to the second line, so its mark still stands and
    // the third line is dropped.
    scheduler()->update(0.5f);
    _audio->playModelEffect(kVoice, 2.0f);
    EXPECT_EQ(count(Kind::PlayEffect), 2u) << "the line after the reset is marked";
}

TEST_F(RVAudioUtilTest, AVoiceLineIsMarkedEvenWhileEffectsAreOff)
{
    _audio->closeAllEffect();
    // This line makes no sound but sets the mark, which then blocks the next one even though
    // effects are back on.
    _audio->playModelEffect(kVoice, 2.0f);
    _audio->openAllEffect();
    _audio->playModelEffect(kVoice, 2.0f);
    EXPECT_EQ(count(Kind::PlayEffect), 0u) << "the silent line still holds the mark";
    // 2.5 seconds pass the 2.0 of the mark, so the same line now plays.
    scheduler()->update(2.5f);
    _audio->playModelEffect(kVoice, 2.0f);
    EXPECT_EQ(count(Kind::PlayEffect), 1u);
}

TEST_F(RVAudioUtilTest, SwitchingAllAudioOffStopsEverythingAndOnRestartsTheMusic)
{
    _audio->playBackGroundMusic(kHomeMusic);
    unsigned int voice = _audio->playEffect(kVoice, true);
    // Drops the calls made while starting the music and the voice, so that calls[0] below is the
    // first thing the switch does.
    _silent->clearCalls();

    _audio->switchAllAudio();
    std::vector<AudioCall> calls = _silent->getCalls();
    ASSERT_FALSE(calls.empty());
    // The click has to come before the switch changes, since playEffect refuses once audio is off.
    // For the same reason switching on is silent: the click is tried while audio is still off.
    EXPECT_EQ(calls[0].kind, Kind::PlayEffect) << "the click sounds while audio is still on";
    EXPECT_EQ(calls[0].path, _assets.file(std::string("res-normal/") + kClick));
    EXPECT_FALSE(_silent->isMusicPlaying());
    EXPECT_FALSE(_silent->isEffectRunning(voice));
    EXPECT_FALSE(_audio->getAudioState());
    EXPECT_FALSE(storeAsOnDisk()->getBoolForKey("AllAudio", true));

    _silent->clearCalls();
    _audio->switchAllAudio();
    EXPECT_EQ(count(Kind::PlayEffect), 0u) << "no click while audio was off";
    // The music path survives the switch-off, so the music restarts without a new request.
    EXPECT_EQ(_silent->getMusicPath(), _assets.file(std::string("res-normal/") + kHomeMusic));
    EXPECT_TRUE(_silent->isMusicLooping());
    EXPECT_TRUE(storeAsOnDisk()->getBoolForKey("AllAudio", false));
}

TEST_F(RVAudioUtilTest, TheVoiceSwitchMutesBothVolumesAndRestoresEffectsAtFull)
{
    // Two volumes that differ from each other and from 1.0, so it is clear which one is restored.
    _audio->setBgMusicVolume(0.4f);
    _audio->setEffectMusicVolume(0.3f);
    _audio->switchAllAudioByVoice();
    EXPECT_FALSE(_audio->getAudioState());
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectsVolume(), 0.0f);
    EXPECT_FALSE(storeAsOnDisk()->getBoolForKey("VoiceAudio", true));

    _audio->switchAllAudioByVoice();
    EXPECT_TRUE(_audio->getAudioState());
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.4f);
    // The earlier 0.3 is not brought back: effects return at full volume, while music returns to
    // its 0.4.
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getEffectsVolume(), 1.0f);
}

TEST_F(RVAudioUtilTest, ExitStopsEverythingAndSaves)
{
    _audio->playBackGroundMusic(kHomeMusic);
    unsigned int id = _audio->playEffect(kVoice, true);
    _audio->exitStopAndSaveConfig();
    EXPECT_FALSE(_silent->isMusicPlaying());
    EXPECT_FALSE(_silent->isEffectRunning(id));
    // The 0.5 was set by starting the music. Finding it on disk shows that the exit call saved it,
    // as the test makes no save of its own.
    EXPECT_FLOAT_EQ(storeAsOnDisk()->getFloatForKey("BgVolume", 0.0f), 0.5f);
}

TEST_F(RVAudioUtilTest, PreloadsTheMp3FilesOfTheThreeFoldersInOrder)
{
    _audio->preloadAllEffects();
    std::vector<std::string> preloaded;
    for (const AudioCall& call : _silent->getCalls(Kind::PreloadEffect)) preloaded.push_back(call.path);
    std::string root = _assets.file("res-normal/");
    // Folders come in the order ui, voice, tool, and files by name within each, so again.mp3
    // precedes good.mp3. LOUD.MP3 and brush.txt are absent.
    EXPECT_EQ(preloaded, (std::vector<std::string>{root + kClick, root + "sounds/voice/again.mp3", root + kVoice,
                                                   root + "sounds/tool/brush.mp3"}));
}

TEST_F(RVAudioUtilTest, ARandomEffectIsOneEntryDrawnWithTheGenerator)
{
    const std::vector<std::string> paths = {kClick, kVoice, "sounds/voice/again.mp3"};
    // Seeding, drawing once and seeding again with the same number makes the manager's draw repeat
    // this one. The remainder by 3, the list's length, is then the expected index. Another draw in
    // between would break the match.
    engine::seedRandom48(7);
    long expected = engine::random48() % 3;
    engine::seedRandom48(7);

    std::vector<std::string> lines;
    engine::setLogObserver([&](const std::string& line) { lines.push_back(line); });
    _audio->playRandomEffect(paths);
    std::vector<AudioCall> played = _silent->getCalls(Kind::PlayEffect);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].path, _assets.file("res-normal/" + paths[static_cast<size_t>(expected)]));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "================>index:" + std::to_string(expected)), lines.end());

    // An empty list must return before the remainder is taken, as its length is 0.
    _audio->playRandomEffect({});
    EXPECT_EQ(count(Kind::PlayEffect), 1u) << "an empty list plays nothing";
}

TEST_F(RVAudioUtilTest, UpdatesClearTheVoiceMarkFromThe240thOn)
{
    // The mark is given 1000 seconds and the scheduler is not advanced, so only the manager's own
    // update can clear it.
    _audio->playModelEffect(kVoice, 1000.0f);
    for (int i = 0; i < 239; ++i) _audio->update(1.0f / 60.0f);
    // After 239 updates the mark still holds and this line is dropped. One more update, the 240th,
    // clears it and the next line plays.
    _audio->playModelEffect(kVoice, 1.0f);
    EXPECT_EQ(count(Kind::PlayEffect), 1u);
    _audio->update(1.0f / 60.0f);
    _audio->playModelEffect(kVoice, 1.0f);
    EXPECT_EQ(count(Kind::PlayEffect), 2u);
}

} // namespace
