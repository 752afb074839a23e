/*
 * Plays effects and music through AudioEngine, then asks SDL_mixer itself what each channel is
 * doing, so that the engine's answers are checked against the mixer's own state. The fixture
 * builds its sound files in a temporary folder, points the asset root at it and opens SDL's dummy
 * driver; TearDown undoes this, because the engine and FileUtils are shared instances. Tests get
 * from an effect id to a mixer channel with getChannelOfEffect, where -1 means the id holds no
 * channel. The fallback test stands outside the fixture because it needs the device to fail to
 * open.
 */
#include <gtest/gtest.h>

#include <memory>

#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Writes the low byte first, as WAV files require, whatever the byte order of the host: 0x1234
// goes out as 0x34, 0x12.
void put16(std::ofstream& out, uint16_t v)
{
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
}

void put32(std::ofstream& out, uint32_t v)
{
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// A mono 16-bit PCM tone of the given length.
void writeTone(const std::string& path, double seconds)
{
    const uint32_t rate = 22050;
    // The fraction is cut off: 0.05 s gives 1102 samples, not 1102.5.
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out the eight bytes up to and including itself, so it is 36 further
    // header bytes plus two per sample: 2240 for 1102 samples.
    put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long: PCM, one channel, sample rate, bytes per second, bytes
    // per frame, bits per sample. The rate and size fields must agree with 16-bit mono, hence the
    // factors of two.
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        // The sample passes through int16_t first because converting a negative floating-point
        // value straight to an unsigned type is undefined. The peak of 8000 stays well inside the
        // 16-bit range.
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
    }
}

// The real mixer on SDL's dummy audio driver, which consumes sound in real time with no device.
class MixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeTone(_assets.file("long.wav"), 2.0);
        writeTone(_assets.file("blip.wav"), 0.05);
        std::filesystem::copy_file(std::string(SALON_SOURCE_DIR) + "/tests/platform/engine/audio/data/tone.mp3",
                                   _assets.file("tone.mp3"));
        std::ofstream(_assets.file("broken.mp3")) << "this is no sound";
        _savedRoot = FileUtils::getInstance()->getAssetRoot();
        FileUtils::getInstance()->setAssetRoot(_assets.path());

        // Must come before useDeviceBackend, since SDL reads the variable when it opens its audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        _audio = AudioEngine::getInstance();
        // Full volumes make the expected mixer values independent of what an earlier test set.
        _audio->setEffectsVolume(1.0f);
        _audio->setBackgroundMusicVolume(1.0f);
        _log = std::make_unique<LogCapture>();
        ASSERT_TRUE(_audio->useDeviceBackend());
        // Guards the unchecked downcast below: if another backend is active, this assertion ends
        // SetUp and the test body does not run.
        ASSERT_STREQ(_audio->getBackend()->getName(), "sdl-mixer");
        _mixer = static_cast<MixerAudioBackend*>(_audio->getBackend());
    }

    void TearDown() override
    {
        _log.reset();
        _audio->end();
        unsetenv("SDL_AUDIODRIVER");
        FileUtils::getInstance()->setAssetRoot(_savedRoot);
    }

    int countLogged(const std::string& fragment) const { return _log->count(fragment); }

    TempDir _assets;
    AudioEngine* _audio = nullptr;
    // Borrowed from the engine, never deleted here.
    MixerAudioBackend* _mixer = nullptr;
    std::unique_ptr<LogCapture> _log;

private:
    std::string _savedRoot;
};

} // namespace

TEST(MixerAudioBackendFallback, NoDeviceMeansSilenceNotAFailure)
{
    AudioEngine* audio = AudioEngine::getInstance();
    {
        // The inner scope ends the capture before the engine is shut down.
        LogCapture log;
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        EXPECT_FALSE(audio->useDeviceBackend());
        EXPECT_STREQ(audio->getBackend()->getName(), "silent");
        unsetenv("SDL_AUDIODRIVER");
        EXPECT_TRUE(log.contains("no audio device"));
    }
    audio->end();
}

TEST_F(MixerAudioBackendTest, EffectsPlayOnChannelsWithGainAndTheEffectsVolume)
{
    _audio->setEffectsVolume(0.5f);
    unsigned int tool = _audio->playEffect("long.wav", true, 1.0f, 0.5f, 0.5f);
    unsigned int voice = _audio->playEffect("tone.mp3", true);
    int toolChannel = _mixer->getChannelOfEffect(tool);
    int voiceChannel = _mixer->getChannelOfEffect(voice);
    ASSERT_GE(toolChannel, 0);
    ASSERT_GE(voiceChannel, 0);
    EXPECT_NE(toolChannel, voiceChannel);
    // Passing -1 reads the volume without changing it. Full volume is 128 in SDL_mixer, so the
    // tool gets 128 * 0.5 * 0.5 = 32 and the voice, with no gain of its own, 128 * 0.5 = 64.
    EXPECT_EQ(Mix_Volume(toolChannel, -1), 32);
    EXPECT_EQ(Mix_Volume(voiceChannel, -1), 64);
    _audio->setEffectsVolume(1.0f);
    // The new effects volume reaches a sound that is already playing, and its own gain still
    // counts: 128 * 1.0 * 0.5 = 64.
    EXPECT_EQ(Mix_Volume(toolChannel, -1), 64);

    _audio->pauseEffect(tool);
    EXPECT_EQ(Mix_Paused(toolChannel), 1);
    EXPECT_EQ(Mix_Paused(voiceChannel), 0);
    _audio->resumeEffect(tool);
    EXPECT_EQ(Mix_Paused(toolChannel), 0);

    _audio->stopEffect(tool);
    EXPECT_EQ(_mixer->getChannelOfEffect(tool), -1);
    EXPECT_EQ(Mix_Playing(toolChannel), 0);
    EXPECT_EQ(Mix_Playing(voiceChannel), 1);
    _audio->stopAllEffects();
    // For channel -1 the mixer answers how many channels are playing, so 0 means every one has
    // stopped.
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerAudioBackendTest, AStaleIdNeverStopsTheSoundThatTookItsChannel)
{
    unsigned int blip = _audio->playEffect("blip.wav");
    int channel = _mixer->getChannelOfEffect(blip);
    ASSERT_GE(channel, 0);
    // Polls every 10 ms for the sound to end, giving up after about three seconds so that a
    // stalled driver fails the test instead of hanging it.
    for (int waited = 0; Mix_Playing(channel) && waited < 3000; waited += 10) SDL_Delay(10);
    ASSERT_EQ(Mix_Playing(channel), 0) << "the 50 ms sound never ended on the dummy driver";

    unsigned int next = _audio->playEffect("long.wav", true);
    // The test proves something only if the new sound reuses the channel that the finished one
    // had, hence an assertion rather than an expectation.
    ASSERT_EQ(_mixer->getChannelOfEffect(next), channel);
    _audio->stopEffect(blip);
    _audio->pauseEffect(blip);
    EXPECT_EQ(Mix_Playing(channel), 1);
    EXPECT_EQ(Mix_Paused(channel), 0);
}

TEST_F(MixerAudioBackendTest, MusicDecodesMp3AndFollowsPauseAndStop)
{
    _audio->playBackgroundMusic("tone.mp3", true);
    EXPECT_TRUE(_audio->isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    _audio->setBackgroundMusicVolume(0.25f);
    // 128 * 0.25 = 32.
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);

    _audio->pauseBackgroundMusic();
    // The engine is asked here, not the mixer, because Mix_PlayingMusic still reports paused music
    // as playing.
    EXPECT_FALSE(_audio->isBackgroundMusicPlaying());
    _audio->resumeBackgroundMusic();
    EXPECT_TRUE(_audio->isBackgroundMusicPlaying());
    _audio->playBackgroundMusic("long.wav", true);
    EXPECT_TRUE(_audio->isBackgroundMusicPlaying());
    _audio->stopBackgroundMusic(true);
    EXPECT_FALSE(_audio->isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(MixerAudioBackendTest, UndecodableFilesAreLoggedOnceAndPlayNothing)
{
    unsigned int first = _audio->playEffect("broken.mp3");
    unsigned int second = _audio->playEffect("broken.mp3");
    // A failed play still hands out a fresh id that is neither 0 nor kNoSound; it simply maps to
    // no channel.
    EXPECT_NE(first, second);
    for (unsigned int id : {first, second}) {
        EXPECT_NE(id, 0u);
        EXPECT_NE(id, AudioEngine::kNoSound);
        EXPECT_EQ(_mixer->getChannelOfEffect(id), -1);
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
    // Two attempts were made, so a count of 1 shows that the repeat was not logged again.
    EXPECT_EQ(countLogged("cannot decode the sound"), 1);
    EXPECT_EQ(countLogged("cannot play the sound broken.mp3"), 1);

    _audio->playBackgroundMusic("broken.mp3", true);
    EXPECT_FALSE(_audio->isBackgroundMusicPlaying());
    EXPECT_EQ(countLogged("cannot decode the music"), 1);
}
