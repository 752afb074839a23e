/*
 * Plays one sound file as an effect, on request or on entering, and keeps the id of the latest
 * sound so that stop can end it.
 */
#include "editor/layout/AudioComponent.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"

namespace engine {
namespace editor {

const char* const AudioComponent::kNameSuffix = "_Audio";

AudioComponent* AudioComponent::create()
{
    return engine::create(new AudioComponent());
}

bool AudioComponent::init()
{
    return Component::init();
}

void AudioComponent::setVolume(float volume)
{
    // Clamped to 0 to 1, so 1.5 becomes 1; play reads it when a sound starts.
    _volume = std::min(1.0f, std::max(0.0f, volume));
}

unsigned int AudioComponent::play()
{
    if (_file.empty()) return AudioEngine::kNoSound;
    _soundId = AudioEngine::getInstance()->playEffect(_file, _loop, 1.0f, 0.0f, _volume);
    return _soundId;
}

void AudioComponent::stop()
{
    if (_soundId == AudioEngine::kNoSound) return;
    AudioEngine::getInstance()->stopEffect(_soundId);
    _soundId = AudioEngine::kNoSound;
}

void AudioComponent::onEnter()
{
    if (_playOnEnter) play();
}

void AudioComponent::onExit()
{
    // Only a looping sound is stopped on exit; others are left playing.
    if (_loop) stop();
}

} // namespace editor
} // namespace engine
