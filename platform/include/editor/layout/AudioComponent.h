#pragma once
// The sound a layout gives a node: a sound file with its loop flag and volume, played as an effect of the
// audio engine. A widget's click sound sits on the widget's child named after it with "_Audio" appended,
// as a component of that same name (see FORMAT.md).

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Component.h"

namespace engine {
namespace editor {

class AudioComponent : public Component {
public:
    // The suffix of the child (and of its component) that holds a widget's sound.
    static const char* const kNameSuffix;

    static AudioComponent* create();
    bool init() override;

    const std::string& getFile() const { return _file; }
    void setFile(const std::string& file) { _file = file; }
    bool isLoop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    // 0..1, the gain of each play (the audio engine's effects volume applies on top).
    float getVolume() const { return _volume; }
    void setVolume(float volume);
    // Played each time the owner comes on stage.
    bool isPlayOnEnter() const { return _playOnEnter; }
    void setPlayOnEnter(bool play) { _playOnEnter = play; }

    // Plays the sound once (or looped) and answers its id; AudioEngine::kNoSound without a file.
    unsigned int play();
    // Stops the sound this component played last.
    void stop();
    // The id of the last play, or AudioEngine::kNoSound.
    unsigned int getSoundId() const { return _soundId; }

    void onEnter() override;
    // A looped sound ends with its node's time on stage.
    void onExit() override;

protected:
    AudioComponent() = default;

private:
    std::string _file;
    bool _loop = false;
    float _volume = 1.0f;
    bool _playOnEnter = false;
    unsigned int _soundId = AudioEngine::kNoSound;
};

} // namespace editor
} // namespace engine
