/*
 * Gives the base class of the audio outputs its default destructor, out of line.
 */
#include "engine/audio/AudioBackend.h"

namespace engine {

AudioBackend::~AudioBackend() = default;

} // namespace engine
