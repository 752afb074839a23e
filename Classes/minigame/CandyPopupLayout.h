#pragma once
// What the candy popups share: a layout filling the screen with its timeline running, a last-frame step
// that clears itself, and the board's sounds played straight on the audio engine (not gated by the
// game's sound switches).

#include <functional>
#include <string>

#include "editor/layout/LayoutReader.h"

namespace candy {

// Loads the layout, sizes it to the screen, lays it out, adds it to parent and runs its timeline on it.
// A file that gives no node adds nothing (logged by the reader); the timeline may be null.
engine::editor::LayoutReader::Layout attachLayout(engine::Node* parent, const std::string& file, int zOrder = 0);

// Plays the animation once; at its last frame the callback is cleared and then step runs. False (step
// not run, logged) without a timeline or without that animation.
bool playOnceThen(engine::editor::Timeline* timeline, const std::string& animation, std::function<void()> step);

// One effect: no loop, pitch 1, pan 0, gain 1.
void playSound(const std::string& file);

} // namespace candy
