#pragma once
// The sound output of tests and of machines without an audio device: plays nothing, keeps the
// state a listener would hear (music on or paused, volumes, effects running) and, for tests, records
// every call.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// One call the engine made, with the arguments that matter for its kind.
struct AudioCall {
    enum class Kind {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        RewindMusic,
        MusicVolume,
        PreloadEffect,
        UnloadEffect,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PauseEffect,
        ResumeEffect,
        PauseAllEffects,
        ResumeAllEffects,
        EffectsVolume,
    };

    Kind kind = Kind::PlayEffect;
    std::string path;
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    float volume = 0.0f;
    unsigned int id = 0;
    bool releaseData = false;
};

class SilentAudioBackend : public AudioBackend {
public:
    // Without a record, a long run (the desktop program's hours of sounds) holds only the state.
    explicit SilentAudioBackend(bool recordsCalls = true) : _recordsCalls(recordsCalls) {}

    const char* getName() const override { return "silent"; }

    bool preloadMusic(const std::string& path) override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    bool playEffect(unsigned int id, const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void pauseEffect(unsigned int id) override;
    void resumeEffect(unsigned int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;

    // Every call so far, oldest first (none when made without a record).
    const std::vector<AudioCall>& getCalls() const { return _calls; }
    // The calls of one kind, oldest first.
    std::vector<AudioCall> getCalls(AudioCall::Kind kind) const;
    void clearCalls() { _calls.clear(); }

    // The music file started last and not stopped since ("" when none).
    const std::string& getMusicPath() const { return _musicPath; }
    bool isMusicLooping() const { return _musicLoop; }
    float getMusicVolume() const { return _musicVolume; }
    float getEffectsVolume() const { return _effectsVolume; }
    // Silence cannot end by itself, so an effect counts as running until it is stopped.
    bool isEffectRunning(unsigned int id) const;
    bool isEffectPaused(unsigned int id) const;
    size_t getRunningEffectCount() const { return _effects.size(); }

private:
    struct Effect {
        std::string path;
        bool paused = false;
    };

    AudioCall& record(AudioCall::Kind kind);

    bool _recordsCalls;
    std::vector<AudioCall> _calls;
    // What record() fills when no record is kept.
    AudioCall _unrecorded;
    std::string _musicPath;
    bool _musicLoop = false;
    bool _musicPaused = false;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    std::map<unsigned int, Effect> _effects;
};

} // namespace engine
