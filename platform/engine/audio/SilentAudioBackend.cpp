/*
 * Stands in for a sound device without making a sound: requests go through record, and just enough
 * state is kept beside the call list to answer the queries. Music is one path with a paused flag,
 * and effects are a map from id to path and paused flag. Play and preload calls answer true
 * without looking at any file. Nothing here ends a track or an effect by itself, so it counts as
 * running until a stop, or for effects an unload, takes it away.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

// The caller fills in the returned entry and must be done with the reference before the next
// record call, which may move or reset that entry.
AudioCall& SilentAudioBackend::record(AudioCall::Kind kind)
{
    if (!_recordsCalls) {
        // With recording off, one spare entry takes the writes so _calls does not grow; the reset
        // keeps fields of an earlier call from lingering.
        _unrecorded = AudioCall();
        _unrecorded.kind = kind;
        return _unrecorded;
    }
    _calls.emplace_back();
    _calls.back().kind = kind;
    return _calls.back();
}

std::vector<AudioCall> SilentAudioBackend::getCalls(AudioCall::Kind kind) const
{
    std::vector<AudioCall> matching;
    for (const AudioCall& call : _calls) {
        if (call.kind == kind) matching.push_back(call);
    }
    return matching;
}

bool SilentAudioBackend::preloadMusic(const std::string& path)
{
    record(AudioCall::Kind::PreloadMusic).path = path;
    return true;
}

bool SilentAudioBackend::playMusic(const std::string& path, bool loop)
{
    AudioCall& call = record(AudioCall::Kind::PlayMusic);
    call.path = path;
    call.loop = loop;
    _musicPath = path;
    _musicLoop = loop;
    _musicPaused = false;
    return true;
}

void SilentAudioBackend::stopMusic(bool releaseData)
{
    record(AudioCall::Kind::StopMusic).releaseData = releaseData;
    // An empty path is the mark for "no music" that pauseMusic and isMusicPlaying test.
    _musicPath.clear();
    _musicLoop = false;
    _musicPaused = false;
}

void SilentAudioBackend::pauseMusic()
{
    record(AudioCall::Kind::PauseMusic);
    // Without a track the call is still recorded, but there is nothing to pause.
    if (!_musicPath.empty()) _musicPaused = true;
}

void SilentAudioBackend::resumeMusic()
{
    record(AudioCall::Kind::ResumeMusic);
    _musicPaused = false;
}

void SilentAudioBackend::rewindMusic()
{
    // Only the call is noted: a paused track stays paused after a rewind.
    record(AudioCall::Kind::RewindMusic);
}

bool SilentAudioBackend::isMusicPlaying() const
{
    return !_musicPath.empty() && !_musicPaused;
}

void SilentAudioBackend::setMusicVolume(float volume)
{
    record(AudioCall::Kind::MusicVolume).volume = volume;
    _musicVolume = volume;
}

bool SilentAudioBackend::preloadEffect(const std::string& path)
{
    record(AudioCall::Kind::PreloadEffect).path = path;
    return true;
}

void SilentAudioBackend::unloadEffect(const std::string& path)
{
    record(AudioCall::Kind::UnloadEffect).path = path;
    // As on a device, unloading a sound stops its running copies.
    for (auto it = _effects.begin(); it != _effects.end();) {
        // erase hands back the entry after the removed one; advancing the erased iterator itself
        // would be invalid.
        it = it->second.path == path ? _effects.erase(it) : std::next(it);
    }
}

bool SilentAudioBackend::playEffect(unsigned int id, const std::string& path, bool loop, float pitch, float pan,
                                    float gain)
{
    AudioCall& call = record(AudioCall::Kind::PlayEffect);
    call.id = id;
    call.path = path;
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    // Playing under an id already in use replaces that effect, and the new one starts unpaused.
    _effects[id] = Effect{path, false};
    return true;
}

void SilentAudioBackend::stopEffect(unsigned int id)
{
    record(AudioCall::Kind::StopEffect).id = id;
    _effects.erase(id);
}

void SilentAudioBackend::stopAllEffects()
{
    record(AudioCall::Kind::StopAllEffects);
    _effects.clear();
}

void SilentAudioBackend::pauseEffect(unsigned int id)
{
    record(AudioCall::Kind::PauseEffect).id = id;
    auto it = _effects.find(id);
    if (it != _effects.end()) it->second.paused = true;
}

void SilentAudioBackend::resumeEffect(unsigned int id)
{
    record(AudioCall::Kind::ResumeEffect).id = id;
    auto it = _effects.find(id);
    if (it != _effects.end()) it->second.paused = false;
}

void SilentAudioBackend::pauseAllEffects()
{
    record(AudioCall::Kind::PauseAllEffects);
    for (auto& entry : _effects) entry.second.paused = true;
}

void SilentAudioBackend::resumeAllEffects()
{
    record(AudioCall::Kind::ResumeAllEffects);
    for (auto& entry : _effects) entry.second.paused = false;
}

void SilentAudioBackend::setEffectsVolume(float volume)
{
    record(AudioCall::Kind::EffectsVolume).volume = volume;
    _effectsVolume = volume;
}

bool SilentAudioBackend::isEffectRunning(unsigned int id) const
{
    return _effects.count(id) > 0;
}

bool SilentAudioBackend::isEffectPaused(unsigned int id) const
{
    auto it = _effects.find(id);
    return it != _effects.end() && it->second.paused;
}

} // namespace engine
