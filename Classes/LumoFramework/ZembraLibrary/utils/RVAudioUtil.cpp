/*
 * Plays music and effects through the audio engine under a set of switches and volumes that
 * persist in the settings store. The settings are loaded once, when the singleton is made, and
 * written back after each switch change; volume changes are stored only with the next save. Play
 * requests consult the switches first, while stop requests go straight to the engine. The last
 * music path is remembered so that switching sound on can start it again. A separate mark,
 * m_playingModelEffect, lets one model effect run at a time.
 */
#include "LumoFramework/ZembraLibrary/utils/RVAudioUtil.h"

#include <algorithm>

#include "LumoFramework/ZembraLibrary/utils/FileUtility.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/files/SettingsStore.h"

// These keys name values already saved on devices; changing one makes its setting fall back to the
// default.
static const char* const KEY_ALL_AUDIO = "AllAudio";
static const char* const KEY_VOICE_AUDIO = "VoiceAudio";
static const char* const KEY_BG_MUSIC = "BgMusic";
static const char* const KEY_EFFECT_MUSIC = "EffectMusic";
static const char* const KEY_BG_VOLUME = "BgVolume";
static const char* const KEY_EFFECT_VOLUME = "EffectVolume";

namespace {

// Answered in place of a sound id when the switches keep an effect from playing.
const unsigned int kNoSoundId = 0xFFFFFFFFu;
// Scheduling and unscheduling the timer must use this same key, or resetVoiceMark would not find
// it.
const char* kModelEffectKey = "QVBAudio";
const char* kClickSound = "sounds/ui/bt_common.mp3";

float clampVolume(float volume)
{
    // A damaged setting may hold NaN: it reads as silence, not as a volume that never clamps.
    if (!(volume >= 0.0f)) return 0.0f;
    return std::min(volume, 1.0f);
}

} // namespace

RVAudioUtil* RVAudioUtil::getInstance()
{
    // The settings are loaded inside the initialiser, so no caller can get an instance whose
    // switches are not yet read.
    static RVAudioUtil* instance = [] {
        RVAudioUtil* made = new RVAudioUtil();
        made->loadAudioConfig();
        return made;
    }();
    return instance;
}

RVAudioUtil::RVAudioUtil() : m_audioEngine(engine::AudioEngine::getInstance()) {}

RVAudioUtil::~RVAudioUtil() = default;

void RVAudioUtil::loadAudioConfig()
{
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    m_allAudio = settings->getBoolForKey(KEY_ALL_AUDIO, true);
    m_voiceAudio = settings->getBoolForKey(KEY_VOICE_AUDIO, true);
    m_bgMusic = settings->getBoolForKey(KEY_BG_MUSIC, true);
    m_effectMusic = settings->getBoolForKey(KEY_EFFECT_MUSIC, true);
    m_bgVolume = clampVolume(settings->getFloatForKey(KEY_BG_VOLUME, 1.0f));
    m_effectVolume = clampVolume(settings->getFloatForKey(KEY_EFFECT_VOLUME, 1.0f));
    // A switched-off channel is silenced at the engine only; the member keeps the saved volume, so
    // the next save does not overwrite it with 0.
    m_audioEngine->setBackgroundMusicVolume(m_bgMusic ? m_bgVolume : 0.0f);
    m_audioEngine->setEffectsVolume(m_effectMusic ? m_effectVolume : 0.0f);
}

void RVAudioUtil::saveAudioConfig()
{
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    settings->setBoolForKey(KEY_ALL_AUDIO, m_allAudio);
    settings->setBoolForKey(KEY_VOICE_AUDIO, m_voiceAudio);
    settings->setBoolForKey(KEY_BG_MUSIC, m_bgMusic);
    settings->setBoolForKey(KEY_EFFECT_MUSIC, m_effectMusic);
    settings->setFloatForKey(KEY_BG_VOLUME, m_bgVolume);
    settings->setFloatForKey(KEY_EFFECT_VOLUME, m_effectVolume);
    settings->flush();
}

void RVAudioUtil::exitStopAndSaveConfig()
{
    stopAllEffect();
    stopBackGroundMusic();
    saveAudioConfig();
}

void RVAudioUtil::playBackGroundMusic(const std::string& path)
{
    bool changed = false;
    if (path != m_bgMusicPath) {
        // Remembered before the switches are tested, so a track requested while sound is off can
        // be started later by openBgMusic or switchAllAudio.
        m_bgMusicPath = path;
        changed = true;
    }
    if (!m_allAudio || !m_bgMusic) return;
    // An empty path is a request for silence.
    if (m_bgMusicPath.empty()) {
        m_audioEngine->stopBackgroundMusic();
        return;
    }
    // Asking for the track already remembered does not restart it.
    if (changed) {
        m_audioEngine->stopBackgroundMusic();
        m_audioEngine->playBackgroundMusic(m_bgMusicPath, true);
    }
    // Also reached for an unchanged path: every call that gets here sets m_bgVolume to 0.5.
    setBgMusicVolume(0.5f);
}

void RVAudioUtil::stopBackGroundMusic()
{
    m_audioEngine->stopBackgroundMusic();
}

void RVAudioUtil::pauseBackgroundMusic()
{
    m_audioEngine->pauseBackgroundMusic();
}

void RVAudioUtil::resumeBackgroundMusic()
{
    // Pausing is unconditional, but resuming respects the switches, so returning to the game does
    // not bring back music that was turned off.
    if (m_allAudio && m_bgMusic) m_audioEngine->resumeBackgroundMusic();
}

void RVAudioUtil::preloadBackgroundMusic(const std::string& path)
{
    m_audioEngine->preloadBackgroundMusic(path);
}

unsigned int RVAudioUtil::playEffect(const std::string& path, bool loop)
{
    if (!m_allAudio || !m_effectMusic) return kNoSoundId;
    return m_audioEngine->playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

unsigned int RVAudioUtil::playEffectWithStop(const std::string& path, bool loop, unsigned int soundId)
{
    // Tested before the stop: with effects off, soundId is left alone and no new sound starts.
    if (!m_allAudio || !m_effectMusic) return kNoSoundId;
    m_audioEngine->stopEffect(soundId);
    return playEffect(path, loop);
}

void RVAudioUtil::stopEffectBySoundId(unsigned int soundId)
{
    m_audioEngine->stopEffect(soundId);
}

void RVAudioUtil::stopAllEffect()
{
    m_audioEngine->stopAllEffects();
}

void RVAudioUtil::stopEffectByPath(const std::string& path) {}

void RVAudioUtil::playRandomEffect(const std::vector<std::string>& paths)
{
    // The draw is taken modulo the length: an empty list has nothing to draw from.
    if (paths.empty()) return;
    // The remainder picks the entry: with 3 paths, a draw of 7 gives index 1.
    int index = static_cast<int>(engine::random48() % static_cast<long>(paths.size()));
    engine::logAt(engine::LogLevel::Debug, "================>index:%d", index);
    playEffect(paths[static_cast<size_t>(index)], false);
}

void RVAudioUtil::playModelEffect(const std::string& path, float seconds)
{
    // A non-empty mark means a model effect is still within its time; the new request is dropped,
    // not queued.
    if (!m_playingModelEffect.empty()) {
        engine::log("model effect is playing.");
        return;
    }
    // Set whatever playEffect answers, so the mark holds for the given time even when effects are
    // off. An empty path leaves the mark empty and blocks nothing.
    m_playingModelEffect = path;
    playEffect(path, false);
    engine::Director* director = engine::Director::getInstance();
    // The timer clears the mark after the given seconds; the length comes from the caller, not
    // from the sound file. The lambda captures this, which stays valid because getInstance never
    // deletes the instance.
    director->getScheduler()->schedule([this](float) { m_playingModelEffect.clear(); }, this, 0.0f, 0, seconds,
                                       director->isPaused(), kModelEffectKey);
}

void RVAudioUtil::preloadEffect(const std::string& path)
{
    m_audioEngine->preloadEffect(path);
}

void RVAudioUtil::preloadAllEffects()
{
    for (const char* folder : {"sounds/ui", "sounds/voice", "sounds/tool"}) {
        for (const std::string& sound : FileUtility::getSoundFileName(folder)) preloadEffect(sound);
    }
}

void RVAudioUtil::switchAllAudio()
{
    playEffect(kClickSound, false);
    m_allAudio = !m_allAudio;
    if (m_allAudio) {
        m_audioEngine->playBackgroundMusic(m_bgMusicPath, true);
    } else {
        // Stopped rather than paused, so switching on again plays the remembered track anew.
        m_audioEngine->stopBackgroundMusic();
        m_audioEngine->stopAllEffects();
    }
    saveAudioConfig();
}

void RVAudioUtil::switchAllAudioByVoice()
{
    m_voiceAudio = !m_voiceAudio;
    if (m_voiceAudio) {
        m_audioEngine->setBackgroundMusicVolume(m_bgVolume);
        m_audioEngine->setEffectsVolume(1.0f);
    } else {
        m_audioEngine->setBackgroundMusicVolume(0.0f);
        m_audioEngine->setEffectsVolume(0.0f);
    }
    saveAudioConfig();
}

bool RVAudioUtil::getAudioState()
{
    return m_allAudio && m_voiceAudio;
}

void RVAudioUtil::openAllAudio()
{
    // Set first, so the saves inside the two open calls already store it as true.
    m_allAudio = true;
    openBgMusic();
    openAllEffect();
    saveAudioConfig();
}

void RVAudioUtil::closeAllAudio()
{
    closeBgMusic();
    closeAllEffect();
    m_allAudio = false;
    // The saves inside the two close calls ran before m_allAudio became false; this one stores the
    // final value.
    saveAudioConfig();
}

void RVAudioUtil::openBgMusic()
{
    m_bgMusic = true;
    saveAudioConfig();
    // Without a remembered path only the switch changes, and the next playBackGroundMusic starts
    // the music.
    if (!m_bgMusicPath.empty()) m_audioEngine->playBackgroundMusic(m_bgMusicPath, true);
}

void RVAudioUtil::closeBgMusic()
{
    m_audioEngine->stopBackgroundMusic();
    m_bgMusic = false;
    saveAudioConfig();
}

void RVAudioUtil::openAllEffect()
{
    // Only allows later effects; those that closeAllEffect stopped are not started again.
    m_effectMusic = true;
    saveAudioConfig();
}

void RVAudioUtil::closeAllEffect()
{
    m_audioEngine->stopAllEffects();
    m_effectMusic = false;
    saveAudioConfig();
}

void RVAudioUtil::setBgMusicVolume(float volume)
{
    // While music is off the request is dropped entirely: m_bgVolume keeps its value and nothing
    // is applied later.
    if (!m_bgMusic) return;
    m_bgVolume = clampVolume(volume);
    m_audioEngine->setBackgroundMusicVolume(m_bgVolume);
}

void RVAudioUtil::setEffectMusicVolume(float volume)
{
    if (!m_effectMusic) return;
    m_effectVolume = clampVolume(volume);
    m_audioEngine->setEffectsVolume(m_effectVolume);
}

bool RVAudioUtil::getBgMusicState()
{
    return m_bgMusic;
}

bool RVAudioUtil::getEffectState()
{
    return m_effectMusic;
}

float RVAudioUtil::getBgVolume()
{
    // The stored volume, which can be above 0 while the music is switched off or muted.
    return m_bgVolume;
}

float RVAudioUtil::getEffectVolume()
{
    return m_effectVolume;
}

void RVAudioUtil::resetVoiceMark()
{
    // The timer is cancelled as well as the mark; left running, it could clear the mark of the
    // next model effect too early.
    engine::Director::getInstance()->getScheduler()->unschedule(kModelEffectKey, this);
    m_playingModelEffect.clear();
    m_updateCount = 0.0f;
}

void RVAudioUtil::update(float dt)
{
    // Counts calls, not time, and ignores dt: 240 calls are 4 seconds at 60 calls per second.
    // resetVoiceMark starts the count again.
    m_updateCount += 1.0f;
    if (m_updateCount >= 240.0f) m_playingModelEffect.clear();
}
