#pragma once
// Sound on a real device through SDL2_mixer: music as one streamed track, effects as decoded
// chunks on mixer channels. Gain and pan are applied per channel; pitch is not (no resampling).

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; null (logged) when there is none.
    static std::unique_ptr<MixerAudioBackend> open();
    ~MixerAudioBackend() override;

    const char* getName() const override { return "sdl-mixer"; }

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

    // The mixer channel the effect plays on, or -1 when it is not playing (for tests).
    int getChannelOfEffect(unsigned int id) const;

private:
    MixerAudioBackend();

    Mix_Music* loadMusic(const std::string& path);
    Mix_Chunk* loadChunk(const std::string& path);
    void applyChannelVolume(int channel);

    // Loaded music by path; one track plays at a time.
    std::unordered_map<std::string, Mix_Music*> _musics;
    std::string _musicPath;
    // Decoded effects by path; null remembers a file that would not decode.
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    // Which effect id owns each channel, and its gain; a finished effect's channel is reused.
    std::vector<unsigned int> _channelIds;
    std::vector<float> _channelGains;
    float _effectsVolume = 1.0f;
};

} // namespace engine
