#pragma once
// The simple audio engine: one background music track and numbered sound effects, with a music
// volume and an effects volume (0..1). Paths resolve through the file utilities.
//
// Sound output: SDL2_mixer on the audio device, or a silent backend (machines without a device, or
// SALON_AUDIO=silent), which records every call only when a test asks for it. The first use picks one.
//
// Bad input never stops the game: a sound that cannot be found or decoded is logged (once per
// path) and playEffect still returns a fresh id that plays nothing. Every play gets a new id so
// that a caller stopping a stale id later can never stop another sound; no id is 0 or kNoSound.

#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend;

class AudioEngine {
public:
    // All bits set: the id the game uses for "nothing was played"; never handed out here.
    static constexpr unsigned int kNoSound = 0xFFFFFFFFu;

    // The one instance, made on first use and never freed.
    static AudioEngine* getInstance();

    void preloadBackgroundMusic(const std::string& path);
    // Replaces the music playing; an empty path just stops it, a missing file stops it and logs.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    // releaseData also drops the decoded track.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume() const { return _musicVolume; }
    // Clamped to 0..1.
    void setBackgroundMusicVolume(float volume);

    // pitch is recorded only (no resampling); pan -1 (left) .. 1 (right); gain 0..1.
    unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    void pauseEffect(unsigned int soundId);
    void resumeEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    float getEffectsVolume() const { return _effectsVolume; }
    // Clamped to 0..1.
    void setEffectsVolume(float volume);

    // The output in use, chosen on first call: silent when SALON_AUDIO=silent, else the device,
    // else silent; a silent output chosen here keeps no record of the calls.
    AudioBackend* getBackend();
    // Switches to a fresh silent backend (tests read its record) and returns it.
    SilentAudioBackend* useSilentBackend();
    // Switches to the audio device; false (logged) when none opens, and the output is silent.
    bool useDeviceBackend();
    // Closes the output (the device at exit); the next use picks one again.
    void end();

    // Test seam: the id the next playEffect hands out (0 and kNoSound are still skipped).
    void setNextEffectId(unsigned int id) { _nextEffectId = id; }

private:
    AudioEngine() = default;

    void setBackend(std::unique_ptr<AudioBackend> backend);
    unsigned int takeEffectId();
    // The full path of a sound, or "" after logging (once per path) why it cannot be played.
    std::string resolveSound(const std::string& path, const char* what);
    void reportOnce(const std::string& path, const char* message);

    std::unique_ptr<AudioBackend> _backend;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    unsigned int _nextEffectId = 1;
    std::set<std::string> _reported;
};

} // namespace engine
