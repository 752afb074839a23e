/*
 * Plays music and effects through SDL_mixer. open() brings up SDL audio, the decoders and the
 * device, and the destructor takes them down in reverse. Loaded files are cached by path in
 * _musics and _chunks, which own them. Music has a stream of its own, while effects share a fixed
 * set of channels; _channelIds and _channelGains, indexed by channel, tie each channel to the
 * effect started on it and to that effect's gain.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Enough for a tool sound, a voice line and a burst of clicks at once.
constexpr int kChannelCount = 32;

// Maps 0 to 1 onto SDL_mixer's 0 to 128, so 0.5 gives 64. NaN is caught first because neither the
// clamp nor lround would give a usable number for it.
int mixerVolume(float volume)
{
    if (std::isnan(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("AudioEngine: SDL audio is unavailable: %s", SDL_GetError());
        return nullptr;
    }
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    int formats = Mix_Init(wanted);
    // Not fatal: sounds in other formats can still play.
    if ((formats & MIX_INIT_MP3) == 0) log("AudioEngine: the mixer cannot decode MP3: %s", Mix_GetError());
    // Asks for 44100 Hz, stereo and 1024 sample frames per buffer, about 23 ms. On failure the
    // earlier steps are undone here, since no object exists yet whose destructor could do it.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("AudioEngine: cannot open the audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannelCount);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

// Id 0 means no effect. The gains start at 1 so that setEffectsVolume() also works on channels
// that have not played yet.
MixerAudioBackend::MixerAudioBackend() : _channelIds(kChannelCount, 0), _channelGains(kChannelCount, 1.0f) {}

MixerAudioBackend::~MixerAudioBackend()
{
    // Halt before freeing: the mixer's thread may still be reading a chunk.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : _chunks) {
        // loadChunk() stores failed loads as null; _musics holds only loaded tracks and needs no
        // such check.
        if (entry.second) Mix_FreeChunk(entry.second);
    }
    for (auto& entry : _musics) Mix_FreeMusic(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* MixerAudioBackend::loadMusic(const std::string& path)
{
    auto it = _musics.find(path);
    if (it != _musics.end()) return it->second;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    // A failure is not cached, unlike in loadChunk(), so the next request tries the file again.
    if (!music) {
        log("AudioEngine: cannot decode the music %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    _musics[path] = music;
    return music;
}

bool MixerAudioBackend::preloadMusic(const std::string& path)
{
    return loadMusic(path) != nullptr;
}

bool MixerAudioBackend::playMusic(const std::string& path, bool loop)
{
    Mix_Music* music = loadMusic(path);
    if (!music) return false;
    // A count of -1 repeats without end, and 0 plays the track once.
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        log("AudioEngine: cannot play the music %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    // Recorded only on success, so that stopMusic() knows which track to release.
    _musicPath = path;
    return true;
}

void MixerAudioBackend::stopMusic(bool releaseData)
{
    Mix_HaltMusic();
    // Only the track started last is freed; other loaded tracks stay cached.
    if (releaseData && !_musicPath.empty()) {
        auto it = _musics.find(_musicPath);
        if (it != _musics.end()) {
            Mix_FreeMusic(it->second);
            _musics.erase(it);
        }
    }
    _musicPath.clear();
}

void MixerAudioBackend::pauseMusic()
{
    Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic()
{
    Mix_ResumeMusic();
}

void MixerAudioBackend::rewindMusic()
{
    Mix_RewindMusic();
}

bool MixerAudioBackend::isMusicPlaying() const
{
    // Mix_PlayingMusic() still reports a paused track as playing, hence the second test.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void MixerAudioBackend::setMusicVolume(float volume)
{
    Mix_VolumeMusic(mixerVolume(volume));
}

Mix_Chunk* MixerAudioBackend::loadChunk(const std::string& path)
{
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) log("AudioEngine: cannot decode the sound %s: %s", path.c_str(), Mix_GetError());
    // A failure is remembered too, so a broken click sound is not decoded again at every click.
    _chunks[path] = chunk;
    return chunk;
}

bool MixerAudioBackend::preloadEffect(const std::string& path)
{
    return loadChunk(path) != nullptr;
}

void MixerAudioBackend::unloadEffect(const std::string& path)
{
    auto it = _chunks.find(path);
    if (it == _chunks.end()) return;
    if (it->second) {
        // The mixer may still be reading the chunk, so each channel that holds it is halted before
        // the memory is freed.
        for (int channel = 0; channel < kChannelCount; ++channel) {
            if (Mix_GetChunk(channel) == it->second) {
                Mix_HaltChannel(channel);
                _channelIds[channel] = 0;
            }
        }
        Mix_FreeChunk(it->second);
    }
    // This drops a remembered failure too, so a later load tries the file again.
    _chunks.erase(it);
}

bool MixerAudioBackend::playEffect(unsigned int id, const std::string& path, bool loop, float pitch, float pan,
                                   float gain)
{
    Mix_Chunk* chunk = loadChunk(path);
    if (!chunk) return false;
    // The first -1 asks for any free channel. When all are busy the call fails and the new sound
    // is dropped; none that is playing is cut off.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannelCount) {
        log("AudioEngine: no free channel for %s: %s", path.c_str(), Mix_GetError());
        return false;
    }
    _channelIds[channel] = id;
    // Kept so that a later change of the effects volume can be combined with it again.
    _channelGains[channel] = gain;
    applyChannelVolume(channel);
    // Pan -1 (left) .. 1 (right); the centre leaves both sides at full.
    float clamped = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // Only the side away from the pan is turned down: 0.5 gives left 128 and right 255.
    Uint8 left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - clamped)));
    Uint8 right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + clamped)));
    Mix_SetPanning(channel, left, right);
    return true;
}

int MixerAudioBackend::getChannelOfEffect(unsigned int id) const
{
    if (id == 0) return -1;
    for (int channel = 0; channel < kChannelCount; ++channel) {
        // An id stays in the table after its sound ends by itself, so the channel must also be
        // playing. Paused channels count as playing, which lets resumeEffect() find them.
        if (_channelIds[channel] == id && Mix_Playing(channel)) return channel;
    }
    return -1;
}

void MixerAudioBackend::stopEffect(unsigned int id)
{
    int channel = getChannelOfEffect(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    _channelIds[channel] = 0;
}

void MixerAudioBackend::stopAllEffects()
{
    // Here -1 means every effect channel; music is not one of them and plays on.
    Mix_HaltChannel(-1);
    std::fill(_channelIds.begin(), _channelIds.end(), 0u);
}

void MixerAudioBackend::pauseEffect(unsigned int id)
{
    int channel = getChannelOfEffect(id);
    if (channel >= 0) Mix_Pause(channel);
}

void MixerAudioBackend::resumeEffect(unsigned int id)
{
    int channel = getChannelOfEffect(id);
    if (channel >= 0) Mix_Resume(channel);
}

void MixerAudioBackend::pauseAllEffects()
{
    Mix_Pause(-1);
}

void MixerAudioBackend::resumeAllEffects()
{
    // This also resumes effects that were paused one at a time with pauseEffect().
    Mix_Resume(-1);
}

void MixerAudioBackend::setEffectsVolume(float volume)
{
    _effectsVolume = volume;
    for (int channel = 0; channel < kChannelCount; ++channel) applyChannelVolume(channel);
}

void MixerAudioBackend::applyChannelVolume(int channel)
{
    // The product is clamped, not its parts: volume 0.25 with gain 2 gives 0.5, or 64. A channel
    // keeps its volume between sounds, so playEffect() has to set it anew each time.
    Mix_Volume(channel, mixerVolume(_effectsVolume * _channelGains[channel]));
}

} // namespace engine
