#pragma once
// What the audio engine asks of a sound output: one music track and many numbered effects.
// Paths arrive already resolved to full paths; volumes are 0..1.

#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend();

    // A short name for logs ("silent", "sdl-mixer").
    virtual const char* getName() const = 0;

    virtual bool preloadMusic(const std::string& path) = 0;
    // Replaces whatever music was playing; false when the file cannot be played.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void rewindMusic() = 0;
    // Playing and not paused.
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual bool preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // Starts an effect under the engine's id; false when the file cannot be played.
    virtual bool playEffect(unsigned int id, const std::string& path, bool loop, float pitch, float pan,
                            float gain) = 0;
    // Calls with an id that is not playing (finished, never started) do nothing.
    virtual void stopEffect(unsigned int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseEffect(unsigned int id) = 0;
    virtual void resumeEffect(unsigned int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

} // namespace engine
