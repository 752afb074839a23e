#pragma once
// The headless tour: a small text file of steps (waits, touches, back presses, scenes, popups, a random
// seed, a jump of the wall clock) that the desktop program plays on the headless stage, writing a
// screenshot after each step. The format is described at the top of tour/launch.tour.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

struct TourStep {
    enum class Kind {
        Wait,
        Tap,
        Down,
        Move,
        Up,
        Back,
        Enter,
        Popup,
        Seed,
        Later
    };

    Kind kind = Kind::Wait;
    // Wait: seconds of game time.
    float seconds = 0.0f;
    // Touches: a point of the design resolution (points, origin bottom-left).
    engine::Vec2 point;
    // Enter: the scene's class name ("MapScene"...), entered through the loading screen.
    std::string scene;
    // Popup: the popup's class name ("GiftCenterLayer"...), opened over the current scene.
    std::string popup;
    // Seed: the engine's random numbers start again from it, so what follows draws the same each run.
    long seed = 0;
    // Later: the wall clock jumps that many hours ahead, as if the phone had lain unused meanwhile.
    float hours = 0.0f;
    // The line of the file, from 1.
    int line = 0;
    // What the line's comment says about the screen after the step, spaces trimmed; may be empty.
    std::string comment;

    // The step's word in the file ("wait", "tap"...), also the screenshot's name.
    const char* word() const;
};

// A tour is a quick look: larger files or more steps are certainly a mistake.
constexpr size_t kMaxTourBytes = 1 << 20;
constexpr size_t kMaxTourSteps = 10000;

// The steps of a tour text; false with the first error ("line 3: ...") when a line is not a step, the
// text is empty, holds no step or is over the limits. Words quoted in errors are printable().
bool parseTour(const std::string& text, std::vector<TourStep>* steps, std::string* error);

// The text safe to show on a terminal: printable ASCII as it is, every other byte as \xNN.
std::string printable(const std::string& text);
