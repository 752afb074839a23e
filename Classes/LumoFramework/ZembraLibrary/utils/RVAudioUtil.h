#pragma once
// The one way the game plays sound: each screen's looped music, effects and the girls' voice lines.
// The player's switches and volumes live in the settings store; at most one voice line is marked
// playing at a time. GL thread only.

#include <string>
#include <vector>

namespace engine {
class AudioEngine;
}

class RVAudioUtil {
public:
    // Made on first use (reading the stored switches and volumes) and never freed.
    static RVAudioUtil* getInstance();
    virtual ~RVAudioUtil();

    // Reads the switches (default on) and volumes (default 1.0) and applies the volumes, 0 for a
    // switch that is off.
    void loadAudioConfig();
    // Writes the four switches and two volumes and flushes the store.
    void saveAudioConfig();
    void exitStopAndSaveConfig();

    // Remembers the path; plays it looped when all audio and music are on. The same path asked for
    // again keeps playing; "" stops the music. Every play sets the music volume to 0.5.
    void playBackGroundMusic(const std::string& path);
    void stopBackGroundMusic();
    void pauseBackgroundMusic();
    // Only while all audio and music are on.
    void resumeBackgroundMusic();
    void preloadBackgroundMusic(const std::string& path);

    // The engine's sound id, or all bits set when all audio or effects are off.
    unsigned int playEffect(const std::string& path, bool loop);
    // Stops soundId first (only when it plays the new one).
    unsigned int playEffectWithStop(const std::string& path, bool loop, unsigned int soundId);
    void stopEffectBySoundId(unsigned int soundId);
    void stopAllEffect();
    // Does nothing: effects are stopped by id.
    void stopEffectByPath(const std::string& path);
    // One entry drawn at random, not looped.
    void playRandomEffect(const std::vector<std::string>& paths);
    // Plays a voice line of the given length unless one is marked playing; such a line is dropped.
    void playModelEffect(const std::string& path, float seconds);
    void preloadEffect(const std::string& path);
    // Every ".mp3" of "sounds/ui", "sounds/voice" and "sounds/tool".
    void preloadAllEffects();

    // The screens' audio toggle: flips the master switch, restarting the remembered music or
    // stopping everything, and saves.
    void switchAllAudio();
    void switchAllAudioByVoice();
    // All audio and voice on: what the audio toggle shows and when click sounds play.
    bool getAudioState();
    void openAllAudio();
    void closeAllAudio();
    void openBgMusic();
    void closeBgMusic();
    void openAllEffect();
    void closeAllEffect();
    // Clamped to 0..1 and applied while the switch is on, otherwise ignored; saved with the next
    // saveAudioConfig.
    void setBgMusicVolume(float volume);
    void setEffectMusicVolume(float volume);
    bool getBgMusicState();
    bool getEffectState();
    float getBgVolume();
    float getEffectVolume();

    // Counts calls; from the 240th on, each clears the voice-line mark.
    void update(float dt);

    // For tests: no voice line marked playing and the update count at 0, as at the first use (a new
    // stage drops the timer that would clear the mark).
    void resetVoiceMark();

private:
    RVAudioUtil();
    RVAudioUtil(const RVAudioUtil&) = delete;
    RVAudioUtil& operator=(const RVAudioUtil&) = delete;

    float m_updateCount = 0.0f;
    std::string m_playingModelEffect;
    bool m_allAudio = true;
    bool m_voiceAudio = true;
    bool m_bgMusic = true;
    bool m_effectMusic = true;
    std::string m_bgMusicPath;
    float m_bgVolume = 1.0f;
    float m_effectVolume = 1.0f;
    engine::AudioEngine* m_audioEngine = nullptr;
};
