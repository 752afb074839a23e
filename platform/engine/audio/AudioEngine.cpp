/*
 * Front end for music and effects: it resolves file names, keeps the volumes, hands out effect ids
 * and forwards the work to one replaceable output. getBackend() opens that output on first use,
 * with a silent one as the fallback, so playback calls need no setup. Volumes are stored here and
 * applied to each new output, so end() or a switch can drop the old one without losing them.
 * Sounds are passed on by full path, and failures are logged.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

float clampVolume(float volume)
{
    // std::clamp would let NaN through, as comparisons with it are false.
    if (std::isnan(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

} // namespace

AudioEngine* AudioEngine::getInstance()
{
    // Allocated and never deleted, so no destructor runs at exit while other static objects are
    // going away; end() is what closes the output.
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

AudioBackend* AudioEngine::getBackend()
{
    if (_backend) return _backend.get();
    const char* choice = std::getenv("SALON_AUDIO");
    if (choice && std::strcmp(choice, "silent") == 0) {
        setBackend(std::make_unique<SilentAudioBackend>(false));
    } else {
        useDeviceBackend();
    }
    return _backend.get();
}

// The new output must not be null, since the volumes are applied through it at once.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    _backend = std::move(backend);
    // A new output starts at the volumes the game set.
    _backend->setMusicVolume(_musicVolume);
    _backend->setEffectsVolume(_effectsVolume);
}

SilentAudioBackend* AudioEngine::useSilentBackend()
{
    auto silent = std::make_unique<SilentAudioBackend>();
    // Taken before the move empties the unique_ptr. The engine owns the object, so the pointer is
    // valid only until the output is replaced or end() is called.
    SilentAudioBackend* raw = silent.get();
    setBackend(std::move(silent));
    return raw;
}

// A result of false still leaves a silent output in place, so later calls need no special case.
bool AudioEngine::useDeviceBackend()
{
    // Close the old output first: SDL has one audio device per process.
    _backend.reset();
    std::unique_ptr<MixerAudioBackend> device = MixerAudioBackend::open();
    if (!device) {
        log("AudioEngine: no audio device; sounds are silent");
        setBackend(std::make_unique<SilentAudioBackend>(false));
        return false;
    }
    setBackend(std::move(device));
    return true;
}

void AudioEngine::end()
{
    // The next call that needs an output opens a new one through getBackend().
    _backend.reset();
}

void AudioEngine::reportOnce(const std::string& path, const char* message)
{
    // The set is keyed by path alone: after one message about a file, a different one about the
    // same file is not logged either.
    if (_reported.insert(path).second) log("AudioEngine: %s %s", message, path.c_str());
}

// Returns an empty string on failure, which the callers test before they use the output. A missing
// file is logged once, an empty name each time.
std::string AudioEngine::resolveSound(const std::string& path, const char* what)
{
    if (path.empty()) {
        log("AudioEngine: %s with no file name", what);
        return std::string();
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty() || !FileUtils::getInstance()->isFileExist(full)) {
        reportOnce(path, "cannot find the sound");
        return std::string();
    }
    return full;
}

// Ids 0 and kNoSound are skipped, also after the counter wraps round; MixerAudioBackend uses 0 to
// mark a channel without an effect.
unsigned int AudioEngine::takeEffectId()
{
    while (_nextEffectId == 0 || _nextEffectId == kNoSound) ++_nextEffectId;
    return _nextEffectId++;
}

void AudioEngine::preloadBackgroundMusic(const std::string& path)
{
    std::string full = resolveSound(path, "preloading music");
    if (full.empty()) return;
    if (!getBackend()->preloadMusic(full)) reportOnce(path, "cannot decode the music");
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop)
{
    if (path.empty()) {
        // Passing false lets the output keep the track loaded for a later replay.
        stopBackgroundMusic(false);
        return;
    }
    std::string full = resolveSound(path, "playing music");
    if (full.empty()) {
        // The request replaces the old track even when the new one is missing.
        stopBackgroundMusic(false);
        return;
    }
    if (!getBackend()->playMusic(full, loop)) reportOnce(path, "cannot play the music");
}

void AudioEngine::stopBackgroundMusic(bool releaseData)
{
    getBackend()->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic()
{
    getBackend()->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic()
{
    getBackend()->resumeMusic();
}

void AudioEngine::rewindBackgroundMusic()
{
    getBackend()->rewindMusic();
}

bool AudioEngine::isBackgroundMusicPlaying()
{
    return getBackend()->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    _musicVolume = clampVolume(volume);
    // No output is opened just for this: a new one starts at the volumes kept here.
    if (_backend) _backend->setMusicVolume(_musicVolume);
}

unsigned int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    // Taken before the file is looked up, so the caller gets an id even when nothing plays. In the
    // mixer, stopping or pausing such an id finds no channel and does nothing.
    unsigned int id = takeEffectId();
    std::string full = resolveSound(path, "playing an effect");
    if (full.empty()) return id;
    if (!getBackend()->playEffect(id, full, loop, pitch, pan, gain)) reportOnce(path, "cannot play the sound");
    return id;
}

void AudioEngine::stopEffect(unsigned int soundId)
{
    getBackend()->stopEffect(soundId);
}

void AudioEngine::stopAllEffects()
{
    getBackend()->stopAllEffects();
}

void AudioEngine::pauseEffect(unsigned int soundId)
{
    getBackend()->pauseEffect(soundId);
}

void AudioEngine::resumeEffect(unsigned int soundId)
{
    getBackend()->resumeEffect(soundId);
}

void AudioEngine::pauseAllEffects()
{
    getBackend()->pauseAllEffects();
}

void AudioEngine::resumeAllEffects()
{
    getBackend()->resumeAllEffects();
}

void AudioEngine::preloadEffect(const std::string& path)
{
    std::string full = resolveSound(path, "preloading an effect");
    if (full.empty()) return;
    if (!getBackend()->preloadEffect(full)) reportOnce(path, "cannot decode the sound");
}

void AudioEngine::unloadEffect(const std::string& path)
{
    // Sounds are loaded under their full path, so the name has to be resolved here too before it
    // can match. An empty result is passed over without a log line.
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) return;
    getBackend()->unloadEffect(full);
}

void AudioEngine::setEffectsVolume(float volume)
{
    _effectsVolume = clampVolume(volume);
    // With no output open the value is only kept, and setBackend() applies it later.
    if (_backend) _backend->setEffectsVolume(_effectsVolume);
}

} // namespace engine
